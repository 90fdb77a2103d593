#pragma once

// An HTTP client whose transfers run on its own worker thread and whose
// answers arrive on the main thread through the main-thread queue. Only http
// and https are fetched, redirects included; certificates are verified; each
// transfer has a time limit and a size limit; a host under ".invalid" fails at
// once without a name look-up. send() and cancelAll() are safe from any thread.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace stage {

enum class HttpMethod { get, post };

// What a finished request gives its handler.
struct HttpResponse {
    std::string tag;           // the request's tag
    bool succeeded = false;    // a whole response arrived (whatever its status)
    long statusCode = 0;       // the HTTP status, 0 when none arrived
    std::string body;          // the response body, empty on failure
    std::string error;         // why it failed, empty on success
    std::string effectiveUrl;  // the URL that answered, after redirects
};

struct HttpRequest {
    HttpMethod method = HttpMethod::get;
    std::string url;
    std::string tag;
    std::string body;  // sent as JSON with a POST
    // Called once on the main thread when the request ends, unless cancelled.
    std::function<void(const HttpResponse&)> onResponse;
};

class HttpClient {
  public:
    struct Limits {
        long timeoutMillis = 30000;         // whole transfer, redirects included
        long connectTimeoutMillis = 10000;  // each connection
        std::size_t maxResponseBytes = 4 * 1024 * 1024;
        int maxRedirects = 5;
    };

    // The process-wide client, started on first use and never destroyed.
    static HttpClient& getInstance();

    HttpClient();
    explicit HttpClient(const Limits& limits);
    // Stops the worker; no handler of this client runs after it is gone.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the request; its handler runs on the main thread when it ends.
    void send(HttpRequest request);
    // Ends every queued and running request at once; their handlers never run.
    void cancelAll();

    const Limits& limits() const;

  private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

}  // namespace stage
