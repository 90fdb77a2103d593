/*
 * Runs HTTP transfers on one worker thread with curl's multi interface and hands each outcome to
 * the main thread. A request is checked by refusal(), queued under the mutex, started by run(),
 * and ends in completed(), which either follows a redirect on the same handle or calls finish(). A
 * generation counter carries cancellation: each request remembers the value it was sent under, and
 * work or answers from an older value are dropped. The curl handles and the map of active
 * transfers belong to the worker thread, while other threads reach it through the queue, the
 * counter and curl_multi_wakeup().
 */
#include "services/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "services/Clock.h"
#include "services/Log.h"
#include "services/MainThread.h"

namespace stage {
namespace {

std::string lower(std::string text) {
    // The lambda takes an unsigned char because std::tolower() is undefined for negative values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Why a URL may not be fetched, or nothing when it may.
std::optional<std::string> refusal(const std::string& url) {
    CURLU* parsed = curl_url();
    if (!parsed) return "out of memory";
    std::optional<std::string> reason;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        reason = "malformed URL";
    } else {
        char* scheme = nullptr;
        char* host = nullptr;
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0);
        curl_url_get(parsed, CURLUPART_HOST, &host, 0);
        const std::string schemeText = lower(scheme ? scheme : "");
        std::string hostText = lower(host ? host : "");
        while (!hostText.empty() && hostText.back() == '.') hostText.pop_back();
        if (schemeText != "http" && schemeText != "https") {
            reason = "only http and https are fetched, not \"" + schemeText + "\"";
        } else if (hostText.empty()) {
            reason = "no host";
        } else if (hostText == "invalid" || hostText.ends_with(".invalid")) {
            // Such a name never exists, so it is not looked up at all.
            reason = "the host " + hostText + " is under .invalid";
        }
        // curl allocated both strings, so they go back through curl_free(), which accepts null.
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(parsed);
    return reason;
}

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Hands the response to the main thread unless the requests of its
// generation have been cancelled by then.
void deliver(std::shared_ptr<std::atomic<std::uint64_t>> generation, std::uint64_t sentIn,
             std::function<void(const HttpResponse&)> handler, HttpResponse response) {
    if (!handler) return;
    runOnMainThread([generation = std::move(generation), sentIn, handler = std::move(handler),
                     response = std::move(response)] {
        // Compared when the closure runs, not when it is queued, so a cancelAll() in between still
        // silences the handler.
        if (generation->load() == sentIn) handler(response);
    });
}

}  // namespace

struct HttpClient::Worker {
    // One request across all its redirect hops. curl holds pointers to this object and to its
    // errorText, so it lives on the heap and must not move while its handle is in use.
    struct Transfer {
        HttpRequest request;
        std::uint64_t generation = 0;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        // The URL and method of the current hop; request keeps the original ones.
        std::string url;
        HttpMethod method = HttpMethod::get;
        std::string body;
        std::size_t maxBytes = 0;
        // Set by onWrite() so that completed() can tell an oversized body from other write errors.
        bool tooLarge = false;
        int redirects = 0;
        // Taken once in start() and not reset by redirects, so all hops share one time budget.
        std::int64_t startedMillis = 0;
        char errorText[CURL_ERROR_SIZE] = {};
    };

    // Written only during construction, before the thread starts, so both sides read it without
    // the mutex.
    Limits limits;
    std::mutex mutex;
    std::deque<std::pair<HttpRequest, std::uint64_t>> pending;  // guarded by mutex
    bool stopping = false;                                      // guarded by mutex
    // Only ever grows. It is shared with the closures queued for the main thread, which may
    // outlive this object.
    std::shared_ptr<std::atomic<std::uint64_t>> generation =
        std::make_shared<std::atomic<std::uint64_t>>(0);
    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> active;  // worker thread only
    std::thread thread;

    explicit Worker(const Limits& l) : limits(l), multi(curl_multi_init()) {
        initialiseCurlOnce();

        // Started last, since run() uses the members set up above.
        thread = std::thread([this] { run(); });
    }

    ~Worker() {
        // The worker must have ended before the multi handle is freed, because run() uses it until
        // then.
        stop();
        curl_multi_cleanup(multi);
    }

    // Ends every transfer and the thread; later requests are never started.
    void stop() {
        {
            std::lock_guard lock(mutex);
            generation->fetch_add(1);  // answers already queued stay unheard
            stopping = true;
        }
        // Cuts short the wait in curl_multi_poll(), which could otherwise delay the join by up to
        // a second. The call may come from another thread than the one using the handle.
        curl_multi_wakeup(multi);
        // A second stop() finds the thread already joined and skips this.
        if (thread.joinable()) thread.join();
    }

    void submit(HttpRequest request) {
        // Read before the checks and the lock: if cancelAll() comes in between, the request is
        // queued with an outdated number and run() drops it.
        const std::uint64_t sentIn = generation->load();
        if (auto reason = refusal(request.url)) {
            HttpResponse response;
            response.tag = request.tag;
            response.error = *reason;
            log("HTTP %s refused: %s", request.url.c_str(), reason->c_str());
            // A refusal takes the same path as any other answer, so the handler is not called from
            // inside send().
            deliver(generation, sentIn, std::move(request.onResponse), std::move(response));
            return;
        }
        {
            std::lock_guard lock(mutex);
            pending.emplace_back(std::move(request), sentIn);
        }
        curl_multi_wakeup(multi);
    }

    void cancelAll() {
        {
            std::lock_guard lock(mutex);
            generation->fetch_add(1);
            // Running transfers are not touched from this thread; the worker sees the new
            // generation on its next pass and drops them itself.
            pending.clear();
        }
        curl_multi_wakeup(multi);
    }

    // Keeps the body, and stops the transfer once it outgrows the limit.
    static size_t onWrite(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        // Counts what is already kept plus the new piece: with a limit of 100 bytes and 90 kept, a
        // piece of 20 is refused whole. Returning fewer bytes than were offered makes curl abort
        // the transfer.
        if (t->body.size() + bytes > t->maxBytes) {
            t->tooLarge = true;
            return 0;
        }
        t->body.append(data, bytes);
        return bytes;
    }

    // Sets the handle up for the transfer's current URL and method.
    void configure(Transfer& t) {
        CURL* e = t.easy;
        // Clears the options of the previous hop, a POST body included, but keeps the handle's
        // live connections for reuse.
        curl_easy_reset(e);
        curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);  // each hop is checked here first
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        // Keeps curl from using signals for timeouts, which does not work reliably in a program
        // with several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_USERAGENT, "VelkorChess/1");
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::onWrite);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        // Lets curl stop early when the server announces a size over the limit; onWrite() covers
        // responses that announce none.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(limits.maxResponseBytes));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMillis);
        // What remains of the whole budget: with a limit of 30000 ms and 12000 ms spent, this hop
        // gets 18000. The floor of 1 matters because curl takes 0 to mean no time limit.
        const std::int64_t left =
            std::max<std::int64_t>(1, limits.timeoutMillis - (steadyMillis() - t.startedMillis));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
        if (t.method == HttpMethod::post) {
            // curl does not copy this list, so it has to last until release() has taken the handle
            // out of the multi handle.
            t.headers = curl_slist_append(t.headers, "Content-Type: application/json");
            curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // The size has to be set before COPYPOSTFIELDS, which uses it to decide how much to
            // copy; without it the body would end at its first zero byte.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(t.request.body.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, t.request.body.c_str());
        }
    }

    void start(HttpRequest request, std::uint64_t sentIn) {
        auto t = std::make_unique<Transfer>();
        t->request = std::move(request);
        t->generation = sentIn;
        t->url = t->request.url;
        t->method = t->request.method;
        t->startedMillis = steadyMillis();
        t->maxBytes = limits.maxResponseBytes;
        t->easy = curl_easy_init();
        if (!t->easy) {
            // No handle exists here, so finish() leaves the status code at 0, and the transfer
            // never enters the active map.
            finish(*t, false, "out of memory");
            return;
        }
        configure(*t);
        curl_multi_add_handle(multi, t->easy);
        active.emplace(t->easy, std::move(t));
    }

    void release(Transfer& t) {
        // The handle leaves the multi handle before its headers are freed, and it must also be out
        // before it can be set up again or cleaned up.
        curl_multi_remove_handle(multi, t.easy);
        curl_slist_free_all(t.headers);
        t.headers = nullptr;
    }

    // Reports the outcome but leaves the curl handle alone. Callers clean it up afterwards,
    // because the status code is read from it here.
    void finish(Transfer& t, bool succeeded, std::string error) {
        HttpResponse response;
        response.tag = t.request.tag;
        response.succeeded = succeeded;
        response.effectiveUrl = t.url;
        if (t.easy) curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &response.statusCode);
        if (succeeded) {
            response.body = std::move(t.body);
        } else {
            response.error = std::move(error);
            log("HTTP %s failed: %s", t.url.c_str(), response.error.c_str());
        }
        deliver(generation, t.generation, std::move(t.request.onResponse), std::move(response));
    }

    // A transfer has ended: follow its redirect, or hand its response over.
    void completed(CURL* easy, CURLcode result) {
        const auto it = active.find(easy);
        if (it == active.end()) return;
        // Ownership leaves the map first, so each early return below frees the transfer, while a
        // redirect puts it back under the same handle.
        std::unique_ptr<Transfer> owned = std::move(it->second);
        active.erase(it);
        Transfer& t = *owned;
        release(t);

        if (result != CURLE_OK) {
            std::string error;
            if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
                error = "the response is larger than " + std::to_string(limits.maxResponseBytes) +
                        " bytes";
            } else if (result == CURLE_OPERATION_TIMEDOUT) {
                error = "no answer within " + std::to_string(limits.timeoutMillis) + " ms";
            } else {
                // curl's own text for this transfer is more precise, but it can be empty; the
                // general text for the result code then stands in.
                error = t.errorText[0] ? t.errorText : curl_easy_strerror(result);
            }
            finish(t, false, std::move(error));
            curl_easy_cleanup(t.easy);
            return;
        }

        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        char* location = nullptr;
        curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
        // A 3xx status without a target, such as 304, is an ordinary answer. So are 404 and 500:
        // success here means that a whole response arrived.
        const bool redirect = status >= 300 && status < 400 && location && *location;
        if (!redirect) {
            finish(t, true, {});
            curl_easy_cleanup(t.easy);
            return;
        }
        // Copied because the pointer belongs to the handle, which configure() resets below.
        const std::string next = location;
        std::optional<std::string> reason = refusal(next);
        // With a limit of 5, five redirects are followed and the sixth is refused, since the count
        // goes up only after this test.
        if (!reason && t.redirects >= limits.maxRedirects) {
            reason = "more than " + std::to_string(limits.maxRedirects) + " redirects";
        }
        if (reason) {
            finish(t, false, "redirect to " + next + " refused: " + *reason);
            curl_easy_cleanup(t.easy);
            return;
        }
        // 303 always, and 301 and 302 after a POST, continue as a GET.
        if (status == 303 || ((status == 301 || status == 302) && t.method == HttpMethod::post)) {
            t.method = HttpMethod::get;
        }
        ++t.redirects;
        t.url = next;
        // The redirect's own body must not count towards the limit or end up in front of the final
        // answer.
        t.body.clear();
        t.tooLarge = false;
        t.errorText[0] = '\0';
        configure(t);
        curl_multi_add_handle(multi, t.easy);
        active.emplace(t.easy, std::move(owned));
    }

    // Handlers are not called: this runs after a cancellation or at the end of the thread, when
    // the answers are no longer wanted.
    void dropAll() {
        for (auto& [easy, t] : active) {
            release(*t);
            curl_easy_cleanup(easy);
        }
        active.clear();
    }

    // Each pass takes the queue, applies a cancellation, starts new requests, moves the transfers
    // on, collects the finished ones and then waits.
    void run() {
        std::uint64_t seenGeneration = generation->load();
        while (true) {
            std::deque<std::pair<HttpRequest, std::uint64_t>> incoming;
            {
                std::lock_guard lock(mutex);
                if (stopping) break;
                // Swapping empties the queue in one step, so the mutex is not held while transfers
                // are started.
                incoming.swap(pending);
            }
            // Read after the queue is taken, so no request in hand can carry a newer number; an
            // older one was cancelled and is skipped below.
            const std::uint64_t now = generation->load();
            if (now != seenGeneration) {
                dropAll();
                seenGeneration = now;
            }
            for (auto& [request, sentIn] : incoming) {
                if (sentIn == now) start(std::move(request), sentIn);
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                if (message->msg == CURLMSG_DONE)
                    completed(message->easy_handle, message->data.result);
            }
            // Waits for network activity or a wake-up, for one second at most. A wake-up sent
            // before this call still ends it at once, so a request queued during the pass is not
            // left waiting.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        dropAll();
    }
};

HttpClient& HttpClient::getInstance() {
    // Never destroyed, like the game's other services; at exit its worker is
    // stopped before the TLS library's own clean-up, which was set up first.
    static HttpClient* client = [] {
        auto* made = new HttpClient;
        std::atexit([] { getInstance().worker_->stop(); });
        return made;
    }();
    return *client;
}

HttpClient::HttpClient() : HttpClient(Limits{}) {}
HttpClient::HttpClient(const Limits& limits) : worker_(std::make_unique<Worker>(limits)) {}
// Defined here because destroying the unique_ptr needs the complete Worker type; its destructor
// stops and joins the thread.
HttpClient::~HttpClient() = default;

void HttpClient::send(HttpRequest request) {
    worker_->submit(std::move(request));
}

void HttpClient::cancelAll() {
    worker_->cancelAll();
}

const HttpClient::Limits& HttpClient::limits() const {
    return worker_->limits;
}

}  // namespace stage
