#include "ScriptedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "network/Socket.h"

namespace {

bool waitReadable(int descriptor, std::chrono::milliseconds timeout) {
    pollfd entry{descriptor, POLLIN, 0};
    return ::poll(&entry, 1, static_cast<int>(timeout.count())) > 0;
}

}  // namespace

ScriptedServer::ScriptedServer(const std::string& address) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(Socket::kGameServerPort);
    ::inet_pton(AF_INET, address.c_str(), &where.sin_addr);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 ||
        ::listen(listener_, 4) != 0) {
        ::close(listener_);
        listener_ = -1;
    }
}

ScriptedServer::~ScriptedServer() {
    for (int client : clients_) ::close(client);
    if (listener_ >= 0) ::close(listener_);
}

bool ScriptedServer::accept(std::chrono::milliseconds timeout) {
    if (!waitReadable(listener_, timeout)) return false;
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) return false;
    const int yes = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    clients_.push_back(client);
    return true;
}

void ScriptedServer::send(const Bytes& bytes) {
    sendOn(clients_.size() - 1, bytes);
}

void ScriptedServer::sendOn(std::size_t connection, const Bytes& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t result =
            ::send(clients_.at(connection), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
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
        if (left.count() <= 0 || !waitReadable(clients_.back(), left)) break;
        uint8_t chunk[65536];
        const ssize_t result =
            ::recv(clients_.back(), chunk, std::min(sizeof chunk, count - bytes.size()), 0);
        if (result <= 0) break;
        bytes.insert(bytes.end(), chunk, chunk + result);
    }
    return bytes;
}

bool ScriptedServer::clientClosed(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!waitReadable(clients_.back(), std::chrono::milliseconds(50))) continue;
        uint8_t byte = 0;
        const ssize_t result = ::recv(clients_.back(), &byte, 1, 0);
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
    const linger abort{1, 0};
    ::setsockopt(clients_.back(), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    ::close(clients_.back());
    clients_.pop_back();
}

Bytes frameOf(uint8_t classId, const Bytes& fields) {
    const auto size = static_cast<uint32_t>(fields.size() + 5);
    Bytes frame;
    frame.reserve(size);
    for (int shift = 24; shift >= 0; shift -= 8) frame.push_back(uint8_t(size >> shift));
    frame.push_back(classId);
    for (uint8_t byte : fields) frame.push_back(byte);
    return frame;
}

Bytes pingFrame(int32_t id) {
    const auto value = static_cast<uint32_t>(id);
    return frameOf(
        7, {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)});
}
