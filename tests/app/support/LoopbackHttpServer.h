// A small HTTP/1.1 server on 127.0.0.1 for tests: it answers each path with a
// scripted reply (status and body), or drops the connection unanswered, and
// records every request it read. One connection at a time on its own thread.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer {
  public:
    struct Reply {
        int status = 200;
        std::string body;
        bool dropConnection = false;
    };
    struct Request {
        std::string method;
        std::string path;
        std::string body;
        std::string contentType;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // http://127.0.0.1:<port>
    std::string base() const;
    // Paths without a reply get 404.
    void reply(const std::string& path, Reply r);
    std::vector<Request> requests() const;

  private:
    void serve();
    void answer(int connection);

    int listener_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<Request> requests_;
    std::jthread thread_;
};
