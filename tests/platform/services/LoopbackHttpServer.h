/*
 * Accepts connections on one thread and gives each client a thread of its own, which reads
 * requests, records them and writes the reply set for their path. The test's thread and those
 * threads share the replies, the records and the stop flag, so they take one mutex for them.
 * Replies are looked up when a request arrives, so answer() has to be called before the client
 * asks. Destruction sets the stop flag, wakes held replies, ends the accepting thread and then
 * joins the connection threads.
 */
#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for tests: each path answers with a
// canned reply, and every request it read is kept for the test to look at.
// A reply marked hold keeps the connection open without answering until the
// server stops.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace stage::testing {

class LoopbackHttpServer {
  public:
    struct Reply {
        int status = 200;
        std::string body;
        std::vector<std::string> headers;  // "Name: value"
        bool chunked = false;              // no Content-Length, body in chunks
        bool hold = false;                 // never answer
    };
    struct Request {
        std::string method;
        std::string path;
        std::string headers;
        std::string body;
    };

    // The port in the address stays zero, so the system picks a free one and servers of several
    // tests do not collide.
    LoopbackHttpServer() : listener_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            std::abort();
        listen(listener_, 16);
        socklen_t length = sizeof address;
        // Asking the socket for its address is how the chosen port becomes known; it arrives in
        // network byte order.
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }

    ~LoopbackHttpServer() {
        {
            // The flag is set under the mutex so that a held connection cannot check it, miss the
            // change and then sleep through the notification.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        // Shutting the listener down makes the blocked accept() return with an error, which ends
        // the accepting thread.
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        acceptor_.join();
        // No lock is needed here, as the accepting thread, the only one that adds to the list, has
        // ended. A thread waiting in recv() leaves when its client closes, so clients must be gone
        // before the server is destroyed.
        for (auto& t : connections_) t.join();
    }

    void answer(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(reply);
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    std::vector<Request> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

  private:
    void acceptLoop() {
        while (true) {
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            std::lock_guard lock(mutex_);
            // A client accepted just as the destructor sets the flag is closed at once instead of
            // getting a new thread.
            if (stopping_) {
                close(client);
                return;
            }
            connections_.emplace_back([this, client] { serve(client); });
        }
    }

    static bool readRequest(int client, Request& request) {
        std::string data;
        char buffer[4096];
        std::size_t headerEnd = 0;
        // The request head may come in several pieces, so reading goes on until the blank line
        // that ends it is there.
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t got = recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) return false;
            data.append(buffer, static_cast<std::size_t>(got));
        }
        const std::string head = data.substr(0, headerEnd);
        const auto firstSpace = head.find(' ');
        const auto secondSpace = head.find(' ', firstSpace + 1);
        request.method = head.substr(0, firstSpace);
        // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from
        // position 4.
        request.path = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        request.headers = head;
        std::size_t contentLength = 0;
        // Header names may be written in either case, so the length is looked for in a lower-case
        // copy and the recorded head stays as sent.
        std::string lower = head;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        if (const auto at = lower.find("content-length:"); at != std::string::npos) {
            contentLength = std::stoul(lower.substr(at + 15));
        }
        // Bytes that came in with the head already belong to the body; the loop below fetches the
        // rest.
        request.body = data.substr(headerEnd + 4);
        while (request.body.size() < contentLength) {
            const ssize_t got = recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) return false;
            request.body.append(buffer, static_cast<std::size_t>(got));
        }
        return true;
    }

    static void sendAll(int client, const std::string& data) {
        std::size_t sent = 0;
        while (sent < data.size()) {
            // The flag turns a write to a closed connection into an error; without it SIGPIPE
            // could end the test process.
            const ssize_t n = send(client, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }

    void serve(int client) {
        Request request;
        while (readRequest(client, request)) {
            Reply reply;
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(request);
                const auto it = replies_.find(request.path);
                // The reply is copied under the lock, so answer() may replace it while this one is
                // being sent. A path without a reply gets 404.
                reply = it == replies_.end() ? Reply{404, "no such path", {}, false, false}
                                             : it->second;
            }
            if (reply.hold) {
                std::unique_lock lock(mutex_);
                // The wait gives up the mutex, so other connections are still served meanwhile.
                released_.wait(lock, [this] { return stopping_; });
                break;
            }
            std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " Reply\r\n";
            for (const auto& header : reply.headers) out += header + "\r\n";
            if (reply.chunked) {
                out += "Transfer-Encoding: chunked\r\n\r\n";
                // Each piece is preceded by its size in hexadecimal: a body of 2500 bytes goes out
                // as 3e8, 3e8 and 1f4. An empty body gives just the closing zero chunk.
                for (std::size_t at = 0; at < reply.body.size(); at += 1000) {
                    const std::string piece = reply.body.substr(at, 1000);
                    char size[16];
                    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
                    out += size + piece + "\r\n";
                }
                out += "0\r\n\r\n";
            } else {
                out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n" +
                       reply.body;
            }
            sendAll(client, out);
        }
        close(client);
    }

    int listener_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    std::map<std::string, Reply> replies_;
    std::vector<Request> requests_;
    std::thread acceptor_;
    std::vector<std::thread> connections_;
};

}  // namespace stage::testing
