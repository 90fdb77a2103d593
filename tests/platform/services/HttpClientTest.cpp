/*
 * Runs an HttpClient against servers on loopback and checks what reaches the response handler:
 * status, body, tag, final address or error. An answer travels from the client into the
 * main-thread queue, and its handler runs only when the test drains that queue, so every test that
 * expects an answer has to wait and drain. The tests cover the time, size and redirect limits, the
 * addresses and certificates that are refused, and what becomes of handlers when requests are
 * cancelled or the client is destroyed.
 */
#include "services/HttpClient.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>

#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "LoopbackHttpServer.h"
#include "services/MainThread.h"

namespace stage {
namespace {

using ::testing::HasSubstr;
using Reply = testing::LoopbackHttpServer::Reply;

// Gives each test a fresh server and a client with tight limits. Members are destroyed in reverse
// order, so the client goes before the server it talks to.
class Http : public ::testing::Test {
  protected:
    // Small limits keep the failing cases quick: a silent server costs 400 ms, and a body of
    // 50'000 bytes is well over the allowed 10'000.
    static HttpClient::Limits testLimits() {
        HttpClient::Limits limits;
        limits.timeoutMillis = 400;
        limits.maxResponseBytes = 10'000;
        limits.maxRedirects = 3;
        return limits;
    }

    void SetUp() override {
        // The loopback server is reached directly, whatever the machine's proxy.
        for (const char* name :
             {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"}) {
            unsetenv(name);
        }
        // The thread that runs the test becomes the main thread. Draining next clears work an
        // earlier test left queued, which would otherwise upset the tests that count or wait for
        // queued work.
        setMainThread();
        drainMainThreadQueue();
    }

    // Sends the request and runs the main-thread queue until its answer comes.
    std::optional<HttpResponse> fetch(HttpRequest request) {
        return fetch(client, std::move(request));
    }
    std::optional<HttpResponse> fetch(HttpClient& through, HttpRequest request) {
        std::optional<HttpResponse> answer;
        // Replaces whatever handler the caller put in the request, which is why callers leave
        // onResponse empty.
        request.onResponse = [&answer](const HttpResponse& r) { answer = r; };
        through.send(std::move(request));
        // The deadline turns a lost answer into an empty optional instead of a hang, so callers
        // check that there is an answer before reading it. Waiting in steps of 100 ms lets the
        // loop look at the deadline even when nothing is queued.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!answer && std::chrono::steady_clock::now() < giveUp) {
            waitForMainThreadWork(std::chrono::milliseconds(100));
            drainMainThreadQueue();
        }
        return answer;
    }

    std::optional<HttpResponse> get(const std::string& url) {
        return fetch(
            {.method = HttpMethod::get, .url = url, .tag = url, .body = {}, .onResponse = {}});
    }

    testing::LoopbackHttpServer server;
    HttpClient client{testLimits()};
};

TEST_F(Http, AGetAnswersOnTheMainThreadWithTheBodyAndTheTag) {
    server.answer("/cf_links.json", {200, R"({"url_dis_register":"x"})", {}, false, false});
    // Waits by hand instead of through fetch, because the handler must also record which thread it
    // runs on.
    std::optional<bool> onMain;
    std::optional<HttpResponse> answer;
    client.send({.method = HttpMethod::get,
                 .url = server.url("/cf_links.json"),
                 .tag = "links",
                 .body = {},
                 .onResponse = [&](const HttpResponse& r) {
                     onMain = isMainThread();
                     answer = r;
                 }});
    while (!answer) {
        ASSERT_TRUE(waitForMainThreadWork(std::chrono::seconds(10)));
        drainMainThreadQueue();
    }
    EXPECT_TRUE(*onMain);
    EXPECT_TRUE(answer->succeeded);
    EXPECT_EQ(answer->statusCode, 200);
    EXPECT_EQ(answer->tag, "links");
    EXPECT_EQ(answer->body, R"({"url_dis_register":"x"})");
}

TEST_F(Http, APostSendsItsJsonBody) {
    server.answer("/register", {200, R"({"id":"2700"})", {}, false, false});
    const std::string body = R"({"bundleID":"velkor.chess","operatorID":3000})";
    const auto answer = fetch({.method = HttpMethod::post,
                               .url = server.url("/register"),
                               .tag = "",
                               .body = body,
                               .onResponse = {}});
    ASSERT_TRUE(answer && answer->succeeded);
    EXPECT_EQ(answer->body, R"({"id":"2700"})");
    // The server's own record shows what went over the wire; the answer alone would not reveal a
    // lost body or a wrong content type.
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].body, body);
    EXPECT_THAT(seen[0].headers, HasSubstr("Content-Type: application/json"));
}

TEST_F(Http, AnErrorStatusIsAWholeResponseWithItsCode) {
    // No answer was set up for this path, so the server replies 404. succeeded says that a whole
    // response arrived, not that the status was a good one; callers must look at statusCode as
    // well.
    const auto answer = get(server.url("/missing"));
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->succeeded);
    EXPECT_EQ(answer->statusCode, 404);
}

TEST_F(Http, ASlowServerRunsIntoTheTimeLimit) {
    // The last flag makes the server take the request and stay silent, so only the client's own
    // limit can end the wait.
    server.answer("/slow", {200, "", {}, false, true});
    const auto answer = get(server.url("/slow"));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->succeeded);
    EXPECT_THAT(answer->error, HasSubstr("no answer within 400 ms"));
    EXPECT_TRUE(answer->body.empty());
}

TEST_F(Http, AResponseAboveTheSizeLimitFailsWhetherOrNotItsLengthIsAnnounced) {
    // The fourth field picks chunked transfer, which announces no length. The first path can be
    // refused by its header, while the second can be caught only by counting bytes as they arrive.
    server.answer("/announced", {200, std::string(50'000, 'a'), {}, false, false});
    server.answer("/chunked", {200, std::string(50'000, 'a'), {}, true, false});
    // Exactly 10'000 bytes must pass: the limit is the largest size allowed, not the first one
    // refused.
    server.answer("/just-fits", {200, std::string(10'000, 'a'), {}, true, false});
    for (const char* path : {"/announced", "/chunked"}) {
        const auto answer = get(server.url(path));
        ASSERT_TRUE(answer) << path;
        EXPECT_FALSE(answer->succeeded) << path;
        EXPECT_THAT(answer->error, HasSubstr("larger than 10000 bytes")) << path;
        // The part received before the limit was hit is not handed on.
        EXPECT_TRUE(answer->body.empty()) << path;
    }
    const auto fits = get(server.url("/just-fits"));
    ASSERT_TRUE(fits);
    EXPECT_TRUE(fits->succeeded);
    EXPECT_EQ(fits->body.size(), 10'000u);
}

TEST_F(Http, RedirectsAreFollowedOnlyToHttpAndHttps) {
    server.answer("/good", {200, "arrived", {}, false, false});
    // The Location is relative, so it has to be resolved against the server's address;
    // effectiveUrl below must show the resolved target, not the address first asked for.
    server.answer("/moved", {302, "", {"Location: /good"}, false, false});
    server.answer("/to-file", {302, "", {"Location: file:///etc/passwd"}, false, false});
    server.answer("/to-ftp", {301, "", {"Location: ftp://127.0.0.1/x"}, false, false});
    server.answer("/to-invalid", {307, "", {"Location: http://config.invalid/x"}, false, false});
    // Points at itself, so only the redirect count can end it: three are followed and the fourth
    // goes over the limit.
    server.answer("/loop", {302, "", {"Location: /loop"}, false, false});

    const auto moved = get(server.url("/moved"));
    ASSERT_TRUE(moved);
    EXPECT_TRUE(moved->succeeded);
    EXPECT_EQ(moved->body, "arrived");
    EXPECT_EQ(moved->effectiveUrl, server.url("/good"));

    // Each case pairs a path with the reason expected in the error, so a redirect that fails for
    // some other cause, such as a refused connection, does not pass.
    const struct {
        const char* path;
        const char* why;
    } refused[] = {{"/to-file", "only http and https"},
                   {"/to-ftp", "only http and https"},
                   {"/to-invalid", "under .invalid"},
                   {"/loop", "more than 3 redirects"}};
    for (const auto& c : refused) {
        const auto answer = get(server.url(c.path));
        ASSERT_TRUE(answer) << c.path;
        EXPECT_FALSE(answer->succeeded) << c.path;
        EXPECT_THAT(answer->error, HasSubstr(c.why)) << c.path;
    }
}

TEST_F(Http, APostRedirectedWith303ContinuesAsAGet) {
    server.answer("/register", {303, "", {"Location: /done"}, false, false});
    server.answer("/done", {200, "ok", {}, false, false});
    const auto answer = fetch({.method = HttpMethod::post,
                               .url = server.url("/register"),
                               .tag = "",
                               .body = "{}",
                               .onResponse = {}});
    ASSERT_TRUE(answer && answer->succeeded);
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    // After a 303 the second request must be a GET and must drop the posted body.
    EXPECT_EQ(seen[1].method, "GET");
    EXPECT_EQ(seen[1].body, "");
}

TEST_F(Http, AnInvalidHostOrASchemeOtherThanHttpFailsAtOnce) {
    // The .invalid check has to hold for a name below it, for capitals with a trailing dot, and
    // for the bare name itself. The rest have another scheme or none at all.
    for (const char* url :
         {"http://api.example.invalid/register", "https://Config.INVALID./links", "http://invalid/",
          "ftp://127.0.0.1/file", "file:///etc/passwd", "not a url"}) {
        std::optional<HttpResponse> answer;
        client.send({.method = HttpMethod::get,
                     .url = url,
                     .tag = url,
                     .body = {},
                     .onResponse = [&answer](const HttpResponse& r) { answer = r; }});
        // The failure is already queued when send returns: no name was looked up.
        EXPECT_EQ(drainMainThreadQueue(), 1) << url;
        ASSERT_TRUE(answer) << url;
        EXPECT_FALSE(answer->succeeded) << url;
        EXPECT_EQ(answer->tag, url);
        EXPECT_FALSE(answer->error.empty());
    }
    EXPECT_TRUE(server.requests().empty());
}

// A TLS server on loopback whose certificate no authority signed: it takes
// one connection and would answer it if the handshake got through.
class SelfSignedServer {
  public:
    // Builds a certificate in memory and starts listening before the thread exists, so a client
    // may connect as soon as the constructor returns.
    SelfSignedServer()
        : context_(SSL_CTX_new(TLS_server_method())), listener_(socket(AF_INET, SOCK_STREAM, 0)) {
        EVP_PKEY* key = EVP_RSA_gen(2048);
        X509* cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from an hour ago until an hour from now, so the dates give no reason for a
        // refusal.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name and the certificate is signed with its own key,
        // which makes it self-signed.
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());

        SSL_CTX_use_certificate(context_, cert);
        SSL_CTX_use_PrivateKey(context_, key);
        // The context holds its own references to the certificate and the key, so the local ones
        // are released here.
        X509_free(cert);
        EVP_PKEY_free(key);

        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is still zero, so the system picks a free one; getsockname then reads back
        // which, and url() uses it.
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            std::abort();
        listen(listener_, 1);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            const int client = accept(listener_, nullptr, nullptr);
            // accept also fails when the destructor shuts the listener down, which lets the thread
            // end if no client ever came.
            if (client < 0) return;
            SSL* ssl = SSL_new(context_);
            SSL_set_fd(ssl, client);
            if (SSL_accept(ssl) == 1) {
                const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
                // One byte less than the array, because the closing NUL is not part of the reply.
                SSL_write(ssl, reply, sizeof reply - 1);
            }
            SSL_free(ssl);
            close(client);
        });
    }
    // The order matters: shutdown wakes a thread still blocked in accept, join waits for it to
    // finish, and only then is the context freed, since the thread makes its SSL session from it.
    ~SelfSignedServer() {
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
        SSL_CTX_free(context_);
    }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

  private:
    SSL_CTX* context_ = nullptr;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

TEST_F(Http, AnHttpsServerWhoseCertificateNobodyVouchesForIsRefused) {
    SelfSignedServer tls;
    // The handshake and the check against the system's certificates outlast the
    // fixture's short limit on a loaded machine or an instrumented build; the
    // refusal is what counts here, so this client waits longer.
    HttpClient::Limits limits = testLimits();
    limits.timeoutMillis = 10'000;
    HttpClient patient(limits);
    const auto answer = fetch(
        patient,
        {.method = HttpMethod::get, .url = tls.url(), .tag = {}, .body = {}, .onResponse = {}});
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->succeeded);
    EXPECT_THAT(answer->error, HasSubstr("certificate"));
    EXPECT_TRUE(answer->body.empty());
}

TEST_F(Http, CancelledRequestsNeverCallTheirHandlers) {
    server.answer("/slow", {200, "", {}, false, true});
    server.answer("/good", {200, "after", {}, false, false});
    bool slowAnswered = false;
    client.send({.method = HttpMethod::get,
                 .url = server.url("/slow"),
                 .tag = "",
                 .body = {},
                 .onResponse = [&slowAnswered](const HttpResponse&) { slowAnswered = true; }});
    // Called straight after send, while the silent server still holds the request open.
    client.cancelAll();
    // A second request on the same client shows that it still works after the cancel, and waiting
    // for its answer drains the queue, where a handler that was wrongly kept could run.
    const auto after = get(server.url("/good"));
    ASSERT_TRUE(after);
    EXPECT_EQ(after->body, "after");
    EXPECT_FALSE(slowAnswered);
}

TEST_F(Http, AProgramEndsAtOnceWithARequestStillOpen) {
    server.answer("/slow", {200, "", {}, false, true});
    // A separate process is needed, because what is checked is how a whole program exits with a
    // request open.
    const std::string command =
        std::string(SERVICE_PROBE) + " leave-during-request " + server.url("/slow");
    // The server never answers while it lives, so a program that waited would hang here.
    EXPECT_EQ(std::system(command.c_str()), 0);
    // Shows that the request really reached the server; a program that left before sending would
    // also have returned 0.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(Http, AClientThatIsGoneCallsNoHandlerEvenForAnAnswerAlreadyQueued) {
    server.answer("/good", {200, "late", {}, false, false});
    bool answered = false;
    {
        HttpClient shortLived(testLimits());
        shortLived.send({.method = HttpMethod::get,
                         .url = server.url("/good"),
                         .tag = "",
                         .body = {},
                         .onResponse = [&answered](const HttpResponse&) { answered = true; }});
        // Waits until the answer is queued but does not drain it, so the client is destroyed
        // between the arrival of the answer and the call of its handler.
        ASSERT_TRUE(waitForMainThreadWork(std::chrono::seconds(10)));
    }
    // Runs what the client left in the queue; the handler must stay uncalled although its answer
    // had arrived.
    drainMainThreadQueue();
    EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace stage
