/*
 * Plays the server side of a TCP connection on loopback with plain POSIX sockets. The constructor
 * binds and listens, accept() appends each new connection to clients_, and sending, receiving and
 * closing then work on the back of that list, except in sendOn, which takes an index. Failures end
 * up in failure_, in a false or in a short result, not in an exception. The free functions at the
 * end build the wire frames that tests send and expect.
 */
#include "ScriptedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// poll also reports a hang-up or an error as ready, so a closed peer ends the wait and the next
// recv tells what happened. The guard matters because poll skips negative descriptors and would
// sleep through the whole timeout.
bool waitReadable(int descriptor, std::chrono::milliseconds timeout) {
    if (descriptor < 0) return false;
    pollfd entry{descriptor, POLLIN, 0};
    return ::poll(&entry, 1, static_cast<int>(timeout.count())) > 0;
}

// A stream socket bound to a free loopback port; its port, or -1 with the reason in `failure`.
int bindLoopback(int& port, std::string& failure) {
    const int descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
    if (descriptor < 0) {
        failure = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = 0;
    ::inet_pton(AF_INET, ScriptedServer::kAddress, &where.sin_addr);
    socklen_t size = sizeof where;
    if (::bind(descriptor, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 ||
        ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&where), &size) != 0) {
        failure = std::string("bind: ") + std::strerror(errno);
        ::close(descriptor);
        return -1;
    }
    // Set on success only, in host byte order; the return value is the descriptor.
    port = ntohs(where.sin_port);
    return descriptor;
}

}  // namespace

ScriptedServer::ScriptedServer() {
    int bound = 0;
    listener_ = bindLoopback(bound, failure_);
    if (listener_ < 0) return;
    // The backlog lets a client's connect complete before accept() is called, so one thread can do
    // both in turn.
    if (::listen(listener_, 4) != 0) {
        failure_ = std::string("listen: ") + std::strerror(errno);
        ::close(listener_);
        listener_ = -1;
        return;
    }
    port_ = bound;
}

ScriptedServer::~ScriptedServer() {
    for (int client : clients_) ::close(client);
    if (listener_ >= 0) ::close(listener_);
}

bool ScriptedServer::accept(std::chrono::milliseconds timeout) {
    if (!waitReadable(listener_, timeout)) return false;
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) return false;
    // Without this, a small second write could be held back until the first is acknowledged.
    const int yes = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    clients_.push_back(client);
    return true;
}

void ScriptedServer::send(const Bytes& bytes) {
    if (!clients_.empty()) sendOn(clients_.size() - 1, bytes);
}

void ScriptedServer::sendOn(std::size_t connection, const Bytes& bytes) {
    if (connection >= clients_.size()) return;
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t result =
            ::send(clients_[connection], bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (result <= 0) return;
        sent += static_cast<std::size_t>(result);
    }
}

Bytes ScriptedServer::receive(std::size_t count, std::chrono::milliseconds timeout) {
    Bytes bytes;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (bytes.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Less than a millisecond left rounds to 0 and ends the loop. A negative value must not
        // reach poll, which would then wait without limit.
        if (left.count() <= 0 || !waitReadable(latest(), left)) break;
        uint8_t chunk[65536];
        const ssize_t result =
            ::recv(latest(), chunk, std::min(sizeof chunk, count - bytes.size()), 0);
        if (result <= 0) break;
        bytes.insert(bytes.end(), chunk, chunk + result);
    }
    return bytes;
}

bool ScriptedServer::clientClosed(std::chrono::milliseconds timeout) {
    if (clients_.empty()) return false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!waitReadable(latest(), std::chrono::milliseconds(50))) continue;
        uint8_t byte = 0;
        const ssize_t result = ::recv(latest(), &byte, 1, 0);
        // Data sent before the close is read and thrown away; a reset counts as closed too.
        if (result <= 0) return true;
    }
    return false;
}

void ScriptedServer::closeClient() {
    if (clients_.empty()) return;
    ::close(clients_.back());
    clients_.pop_back();
}

void ScriptedServer::resetClient() {
    if (clients_.empty()) return;
    // Lingering for zero seconds makes close send a reset instead of a normal end of stream.
    const linger abort{1, 0};
    ::setsockopt(clients_.back(), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    ::close(clients_.back());
    clients_.pop_back();
}

ClosedPort::ClosedPort() {
    std::string failure;
    descriptor_ = bindLoopback(port_, failure);
}

ClosedPort::~ClosedPort() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

Bytes frameOf(uint8_t classId, const Bytes& fields) {
    // The length counts its own four bytes and the class id, so a frame without fields has length
    // 5.
    const auto size = static_cast<uint32_t>(fields.size() + 5);
    Bytes frame;
    frame.reserve(size);
    for (int shift = 24; shift >= 0; shift -= 8) frame.push_back(uint8_t(size >> shift));
    frame.push_back(classId);
    for (uint8_t byte : fields) frame.push_back(byte);
    return frame;
}

// Big-endian: id 256 gives 00 00 00 09 07 00 00 01 00. The unsigned cast keeps the bits of
// negative ids.
Bytes pingFrame(int32_t id) {
    const auto value = static_cast<uint32_t>(id);
    return frameOf(
        7, {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)});
}
