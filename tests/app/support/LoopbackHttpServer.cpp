/*
 * Plays a scripted HTTP server over plain POSIX sockets. The constructor binds a listening socket
 * and starts a worker thread, which polls for connections and answers them one after another. The
 * test thread sets replies and reads back the recorded requests, while the worker looks up the
 * former and appends the latter; one mutex guards both containers. Each connection carries a
 * single request and is then closed.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace {

// Starts at the first line break, so the request line is skipped. The name is matched
// case-sensitively and must be followed directly by a colon; an absent header gives an empty
// string.
std::string headerValue(const std::string& head, const std::string& name) {
    std::size_t at = 0;
    while ((at = head.find("\r\n", at)) != std::string::npos) {
        at += 2;
        if (head.compare(at, name.size(), name) == 0 &&
            head.compare(at + name.size(), 1, ":") == 0) {
            std::size_t from = at + name.size() + 1;
            while (from < head.size() && head[from] == ' ') ++from;
            // The last header has no line break after it, because the caller cuts the head before
            // the blank line. find then gives npos, and substr clamps the huge count to the rest.
            return head.substr(from, head.find("\r\n", from) - from);
        }
    }
    return {};
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() : listener_(::socket(AF_INET, SOCK_STREAM, 0)) {
    if (listener_ < 0) throw std::runtime_error("no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one, so that
    // base() can name it.
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0) {
        throw std::runtime_error("cannot listen on loopback");
    }
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, when the listener and port are ready for the worker to use.
    thread_ = std::jthread([this](const std::stop_token& stop) { serve(stop); });
}

// The descriptor is closed only after the join, so the worker can't poll a number that the system
// has already given to something else.
LoopbackHttpServer::~LoopbackHttpServer() {
    thread_.request_stop();
    ::shutdown(listener_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
}

std::string LoopbackHttpServer::base() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void LoopbackHttpServer::reply(const std::string& path, Reply r) {
    // A second reply for the same path replaces the first. The worker matches the whole request
    // target, query included.
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(r);
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void LoopbackHttpServer::serve(const std::stop_token& stop) {
    while (!stop.stop_requested()) {
        pollfd waiting{listener_, POLLIN, 0};
        // The 50 ms limit lets an idle worker notice a stop request soon, even when nobody
        // connects.
        if (::poll(&waiting, 1, 50) <= 0) continue;
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        answer(connection);
        ::close(connection);
    }
}

void LoopbackHttpServer::answer(int connection) {
    std::string data;
    char chunk[4096];
    std::size_t headEnd = std::string::npos;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t n = ::recv(connection, chunk, sizeof chunk, 0);
        // A client that closes before its headers are complete is neither recorded nor answered.
        if (n <= 0) return;
        data.append(chunk, static_cast<std::size_t>(n));
    }
    const std::string head = data.substr(0, headEnd);
    const std::size_t wanted = static_cast<std::size_t>(
        std::strtoul(headerValue(head, "Content-Length").c_str(), nullptr, 10));
    // One recv may bring the headers and part of the body. With a Content-Length of 10 and 4 bytes
    // already here, the loop below waits for the other 6. If the client stops early, the shorter
    // body is still recorded.
    std::string body = data.substr(headEnd + 4);
    while (body.size() < wanted) {
        const ssize_t n = ::recv(connection, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        body.append(chunk, static_cast<std::size_t>(n));
    }

    Request request;
    // For "POST /a HTTP/1.1" the spaces are at 4 and 7, so the method is the first 4 characters
    // and the path is the 2 from index 5.
    const std::size_t firstSpace = head.find(' ');
    const std::size_t secondSpace = head.find(' ', firstSpace + 1);
    request.method = head.substr(0, firstSpace);
    request.path = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    request.body = body;
    request.contentType = headerValue(head, "Content-Type");

    Reply r{404, "", false};
    {
        // The request is recorded before any answer goes out, so a client that has its reply will
        // find it in requests(), as will one whose connection is dropped. The reply is copied, so
        // sending needs no lock.
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        if (const auto it = replies_.find(request.path); it != replies_.end()) r = it->second;
    }
    if (r.dropConnection) return;
    // Content-Length tells the client where the body ends. MSG_NOSIGNAL keeps a client that has
    // already gone from killing the test process with SIGPIPE.
    const std::string response = "HTTP/1.1 " + std::to_string(r.status) + " Scripted\r\n" +
                                 "Content-Length: " + std::to_string(r.body.size()) + "\r\n" +
                                 "Connection: close\r\n\r\n" + r.body;
    ::send(connection, response.data(), response.size(), MSG_NOSIGNAL);
}
