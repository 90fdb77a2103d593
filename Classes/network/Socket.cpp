#include "network/Socket.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

#include "network/DefaultSocket.h"
#include "protocol/ProtocolObjectFactory.h"
#include "protocol/SystemPackets.h"
#include "services/Log.h"
#include "wire/PacketManager.h"
#include "wire/StreamError.h"

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(17);
constexpr std::size_t kLengthBytes = 4;
constexpr int32_t kSmallestFrame = 5;
constexpr int32_t kLargestFrame = 400000000;
// A frame's buffer grows by at most this much per receive, so its length word alone claims no
// memory.
constexpr std::size_t kReceiveChunk = 64u << 10;
constexpr std::size_t kPingFrameSize = 9;

// The classes a client accepts from a server.
bool isAcceptedClass(int classId) {
    switch (classId) {
        case 7:
        case 11:
        case 14:
        case 31:
        case 37:
        case 100:
        case 101:
        case 153:
            return true;
        default:
            return false;
    }
}

}  // namespace

Socket::Socket() : socket(std::make_unique<DefaultSocket>()) {}

Socket::~Socket() {
    stopNetworkThread();
}

void Socket::startNetworkThread() {
    if (reader.joinable()) return;
    reader = std::jthread([this](const std::stop_token& stop) { networkThread(stop); });
}

void Socket::stopNetworkThread() {
    if (!reader.joinable()) return;
    reader.request_stop();
    generation.fetch_add(1);
    socket->closeSocket();  // a receive blocked on the connection returns
    receiveQueueSpace.notify_all();
    reader.join();
}

void Socket::networkThread(const std::stop_token& stop) {
    std::mutex sleepMutex;
    std::condition_variable_any sleeper;
    while (!stop.stop_requested()) {
        // While connected the receive itself waits for the server; the pause only paces the
        // polls of an idle client.
        if (!connected.load()) {
            std::unique_lock lock(sleepMutex);
            sleeper.wait_for(lock, stop, kPollInterval, [] { return false; });
            continue;
        }
        readPacket(stop);
    }
}

bool Socket::waitForQueueSpace(const std::stop_token& stop) {
    std::unique_lock lock(receiveMutex);
    return receiveQueueSpace.wait(lock, stop, [this] {
        return !connected.load() ||
               (receiveQueue.size() < kMaxQueuedFrames && receiveQueueBytes < kMaxQueuedBytes);
    });
}

void Socket::readPacket(const std::stop_token& stop) {
    if (!connected.load()) return;
    if (!waitForQueueSpace(stop) || !connected.load()) return;

    std::lock_guard connection(connectionMutex);
    if (!connected.load()) return;
    const std::uint64_t reading = generation.load();
    const int descriptor = socket->getPeerSock();

    wire::WireBuffer frame;
    const long headerResult = receiveInto(descriptor, frame, kLengthBytes);
    if (headerResult <= 0) {
        onReceiveEnded(headerResult, reading);
        return;
    }
    uint32_t wireLength = 0;
    std::memcpy(&wireLength, frame.data(), kLengthBytes);
    const auto length = static_cast<int32_t>(wire::byteSwap(wireLength));
    if (length < 0) {
        stage::log("bytesToRead = %d, false", length);
        return;
    }
    // Skipped as four bytes alone: the next read takes what follows as a new length.
    if (length < kSmallestFrame || length > kLargestFrame) return;

    const long bodyResult =
        receiveInto(descriptor, frame, static_cast<std::size_t>(length) - kLengthBytes);
    if (bodyResult <= 0) {
        onReceiveEnded(bodyResult, reading);
        return;
    }

    std::lock_guard lock(receiveMutex);
    if (generation.load() != reading) return;  // the queue was emptied for a new connection
    receiveQueueBytes += frame.size();
    receiveQueue.push_back(std::move(frame));
}

long Socket::receiveInto(int descriptor, wire::WireBuffer& frame, std::size_t count) {
    const std::size_t end = frame.size() + count;
    long result = 1;
    while (frame.size() < end) {
        const std::size_t start = frame.size();
        const std::size_t want = std::min(end - start, kReceiveChunk);
        frame.resize(start + want);
        do {
            result = ::recv(descriptor, frame.data() + start, want, 0);
        } while (result < 0 && errno == EINTR);
        frame.resize(start + static_cast<std::size_t>(result > 0 ? result : 0));
        if (result <= 0) return result;
    }
    return result;
}

void Socket::onReceiveEnded(long result, std::uint64_t readingGeneration) {
    // A connect or reset since this read began ended it on purpose.
    if (generation.load() != readingGeneration || !connected.load()) return;
    if (result < 0) {
        stage::log("___________________byteRead__0__ = %d, false", static_cast<int>(result));
        reportReadError();
    } else {
        stage::log("___________________byteRead__1__ = %d, true", static_cast<int>(result));
    }
    // Nothing more can arrive. Frames already queued are still dispatched; frames waiting to be
    // sent would go to the next connection, so they are dropped.
    connected.store(false);
    std::lock_guard lock(sendMutex);
    sendQueue.clear();
}

void Socket::dispatchResponseCallbacks(float) {
    wire::WireBuffer frame;
    {
        std::lock_guard lock(receiveMutex);
        if (receiveQueue.empty()) return;
        frame = std::move(receiveQueue.front());
        receiveQueue.pop_front();
        receiveQueueBytes -= frame.size();
    }
    receiveQueueSpace.notify_all();

    std::unique_ptr<wire::ProtocolObject> packet(
        game_protocol::ProtocolObjectFactory::create(frame));
    if (!packet) {
        stage::log("OBJECT NULL");
        return;
    }
    const int classId = packet->classId();
    stage::log("==========================>  %d", classId);
    if (classId == 0 || classId == 1) return;
    if (isDataError(packet.get()) == 1) return;
    if (isLostData(packet.get(), frame) == 1) return;
    try {
        packet->load(frame);
    } catch (const wire::StreamError& error) {
        stage::log("drop packet %d: %s", classId, error.condition());
        return;
    }
    wire::PacketManager::getInstance()->broadcastPacket(packet.get());
}

int Socket::isDataError(wire::ProtocolObject* packet) {
    return isAcceptedClass(packet->classId()) ? 0 : 1;
}

int Socket::isLostData(wire::ProtocolObject* packet, const wire::WireBuffer& frame) {
    // A ping too short for its id is lost; any well-formed ping is answered, whatever its id.
    return packet->classId() == game_protocol::PingPacket::kClassId && frame.size() < kPingFrameSize
               ? 1
               : 0;
}

std::size_t Socket::queuedFrameCount() const {
    std::lock_guard lock(receiveMutex);
    return receiveQueue.size();
}

bool Socket::connect(const char* requestedHost, int requestedPort) {
    stage::log("game id : %d", currentGameId());
    stage::log("connect to ip : %s , port : %d", requestedHost != nullptr ? requestedHost : "",
               requestedPort);
    host = configuredHost();
    port = configuredPort();
    stage::log("After: connect to  ip : %s, port : %d", host.c_str(), port);

    // The old connection is shut down first so that a receive blocked on it returns and lets
    // go of the descriptor before it is replaced.
    generation.fetch_add(1);
    connected.store(false);
    socket->closeSocket();
    receiveQueueSpace.notify_all();

    std::lock_guard connection(connectionMutex);
    generation.fetch_add(1);
    const bool ok = socket->connectSocket(host.c_str(), port);
    connected.store(ok);
    return ok;
}

bool Socket::sendPacket(wire::ProtocolObject* packet) {
    if (!connected.load() || packet == nullptr) return false;
    wire::WireBuffer frame;
    try {
        frame = packet->save();
    } catch (const wire::StreamError& error) {
        stage::log("unable to encode packet %d: %s", packet->classId(), error.condition());
        return false;
    }
    {
        std::lock_guard lock(sendMutex);
        sendQueue.push_back(std::move(frame));
    }
    if (sending.load()) {
        stage::log("push to queue sendPacket");
        return true;
    }
    stage::log("sendPacket classId %d \n", packet->classId());
    processSending();
    return true;
}

void Socket::processSending() {
    // The drain runs on one thread at a time; a frame queued while it was finishing is picked up
    // by the check after it lets go.
    while (connected.load() && !sending.exchange(true)) {
        while (connected.load()) {
            wire::WireBuffer frame;
            {
                std::lock_guard lock(sendMutex);
                if (sendQueue.empty()) break;
                frame = sendQueue.front();
            }
            const int sent = DefaultSocket::sendAll(socket->getPeerSock(),
                                                    reinterpret_cast<const char*>(frame.data()),
                                                    static_cast<int>(frame.size()));
            if (sent < 0) {
                onConnectionClose();
                break;
            }
            std::lock_guard lock(sendMutex);
            if (!sendQueue.empty()) sendQueue.pop_front();
        }
        sending.store(false);
        std::lock_guard lock(sendMutex);
        if (sendQueue.empty()) break;
    }
}

void Socket::onConnectionClose() {
    if (connected.load()) onDisconnected();
}

void Socket::onDisconnected() {
    emptyRequestQueue();
    stage::log("emptyRequestQueue");
}

void Socket::emptyRequestQueue() {
    generation.fetch_add(1);
    connected.store(false);
    {
        std::lock_guard lock(sendMutex);
        sendQueue.clear();
    }
    {
        std::lock_guard lock(receiveMutex);
        receiveQueue.clear();
        receiveQueueBytes = 0;
    }
    receiveQueueSpace.notify_all();
}
