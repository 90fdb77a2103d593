/*
 * Runs the start-up configuration chain against a local HTTP server: fetch the links document,
 * register to get a distribution id, then fetch the update information with that id. Each step
 * takes its address or id from the step before, and the raw replies are kept in UserDefault as
 * config_1, config_2 and config_3. When a step fails, the chain goes on from the stored document.
 * Replies reach the loader through the main thread queue, so a test has to drain that queue for
 * the chain to advance.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/GameApplication.h"
#include "app/GameConfigManager.h"
#include "app/LoadingGame.h"
#include "services/MainThread.h"
#include "services/UserDefault.h"
#include "support/LoopbackHttpServer.h"
#include "support/ShellFixture.h"

namespace {

using Reply = LoopbackHttpServer::Reply;

// Compared as a whole string, so member order and number formatting count. The bundle and version
// are the values set in SetUp.
constexpr const char* kRegisterBody =
    R"({"bundleID":"velkor.chess","version":"1.0","operatorID":3000,"os":"Android_quobe","publisher":"quobe_android_v2_official"})";

class ConfigChain : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Puts the first-run documents into the store before a test adds its own. Tests without a
        // usable reply depend on them, for instance for the id 2700.
        static_cast<GameApplication*>(velkor_app_init(nullptr))->setUserDefault();
        auto* config = GameConfigManager::getInstance();
        config->packageId = "velkor.chess";
        config->appVersion = "1.0";
        config->deviceId = "dev-1";
    }

    // Builds a links document that points back at this server. The two placeholders are left for
    // the loader to fill: with id 77 and device dev-1 the default template becomes
    // /getupdateinfo/77/dev-1.
    std::string links(const std::string& updateTemplate = "/getupdateinfo/%dis_id%/%dev_id%") {
        return R"({"url_dis_register":")" + server.base() +
               R"(/register","url_dis_get_update_info":")" + server.base() + updateTemplate + "\"}";
    }

    // Runs the chain to its last log line, answering its requests as they end.
    void runChain() {
        LoadingGame* loader = LoadingGame::create();
        loader->linksUrl = server.base() + "/cf_links.json";
        loader->startLoading(false);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The loop ends on the last log line, on a logged exception, or after 20 seconds. The
        // assertion below then tells a finished chain from the other two endings.
        while (!log->contains("Load config 3 done") && !log->containsPart("ex: ") &&
               std::chrono::steady_clock::now() < deadline) {
            // Waiting and draining alternate because handling one reply starts the next request,
            // whose answer is queued later. A single drain would handle the first step at most.
            stage::waitForMainThreadWork(std::chrono::milliseconds(100));
            stage::drainMainThreadQueue();
        }
        ASSERT_TRUE(log->contains("Load config 3 done"));
        // Every request has ended; the loader, made to outlive its creator,
        // may go.
        loader->release();
    }

    std::string stored(const char* key) {
        return stage::UserDefault::getInstance().getStringForKey(key);
    }

    LoopbackHttpServer server;
};

}  // namespace

TEST_F(ConfigChain, GoodRepliesAreStoredAndEachStepFollowsThePrevious) {
    server.reply("/cf_links.json", {200, links()});
    server.reply("/register", {200, R"({"id":"77"})"});
    server.reply("/getupdateinfo/77/dev-1", {200, R"({"latest":"2.0"})"});
    runChain();

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].body, kRegisterBody);
    EXPECT_EQ(requests[2].path, "/getupdateinfo/77/dev-1");
    EXPECT_EQ(stored("config_1"), links());
    EXPECT_EQ(stored("config_2"), R"({"id":"77"})");
    EXPECT_EQ(stored("config_3"), R"({"latest":"2.0"})");
    EXPECT_EQ(stored("url_dis_register"), server.base() + "/register");
    // The id from the registration reply replaces the first-run one and also appears in the third
    // request path checked above.
    EXPECT_EQ(GameConfigManager::getInstance()->distributionId, "77");
    for (const char* line : {"Load config 1 done", "Load config 2 done", "Game Connect true"}) {
        EXPECT_TRUE(log->contains(line)) << line;
    }
}

TEST_F(ConfigChain, AFailedStepGoesOnFromTheStoredDocument) {
    // The last good links document names this server; today the links fail.
    stage::UserDefault::getInstance().setStringForKey("config_1", links());
    server.reply("/cf_links.json", {500, "down"});
    server.reply("/register", {200, R"({"id":"5"})"});
    server.reply("/getupdateinfo/5/dev-1", {200, "{}"});
    runChain();
    EXPECT_TRUE(log->contains("Load fail config1"));
    EXPECT_EQ(stored("config_1"), links());
    // The failed links request counts too: one for the links, one for the registration and one for
    // the update information.
    EXPECT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(stored("config_3"), "{}");
}

TEST_F(ConfigChain, StatusCodesOutside200To299CountAsFailures) {
    const std::pair<int, bool> statuses[] = {{200, true}, {299, true}, {300, false}, {404, false}};
    for (const auto& [status, kept] : statuses) {
        log->clear();
        // The store starts each round with a document that differs from links(), so equality
        // afterwards proves that this round's reply was saved.
        stage::UserDefault::getInstance().setStringForKey("config_1", "{\"previous\":1}");
        server.reply("/cf_links.json", {status, links()});
        runChain();
        EXPECT_EQ(stored("config_1") == links(), kept) << status;
        EXPECT_EQ(log->contains("Load fail config1"), !kept) << status;
    }
}

TEST_F(ConfigChain, EmptyMalformedAndDroppedRepliesStoreNothing) {
    struct Case {
        Reply reply;
        const char* line;
    };
    const Case cases[] = {
        {{200, ""}, "Load success data config_1 ra null"},
        {{200, "{\"url_dis_register\":"}, "cf_1: {\"url_dis_register\":"},
        {{200, "", true}, "Load fail config1"},
        // A reply is only ever an argument of the log, never its format.
        {{200, "%s%s%n%d"}, "cf_1: %s%s%n%d"},
    };
    for (const Case& c : cases) {
        log->clear();
        // The stored links keep the later steps on this server, although the links reply of each
        // case is unusable.
        stage::UserDefault::getInstance().setStringForKey("config_1", links());
        server.reply("/cf_links.json", c.reply);
        // With this reply unreadable, the id comes from the first-run document {"id":"2700"},
        // which is why the next path contains 2700.
        server.reply("/register", {200, "not json"});
        server.reply("/getupdateinfo/2700/dev-1", {200, "[]"});
        runChain();
        EXPECT_TRUE(log->contains(c.line)) << c.line;
        EXPECT_EQ(stored("config_1"), links());
        // The registration reply did not parse: the first-run id is used.
        EXPECT_TRUE(log->contains("cf_2: not json"));
        EXPECT_EQ(GameConfigManager::getInstance()->distributionId, "2700");
        // An empty array parses as JSON, so it is stored even though it is not an object.
        EXPECT_EQ(stored("config_3"), "[]");
    }
    // The log is cleared at the start of each round, so this line has to come from the last case.
    EXPECT_TRUE(log->contains("doc config error"));
}

TEST_F(ConfigChain, IdsStayInsideTheirPathSegments) {
    // The device id tries to climb out of its segment and to start a query. Its slashes, question
    // mark and equals sign must arrive percent-encoded, which keeps it one segment.
    GameConfigManager::getInstance()->deviceId = "../../admin?x=1";
    server.reply("/cf_links.json", {200, links()});
    server.reply("/register", {200, R"({"id":".."})"});
    runChain();
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    // An id that is exactly ".." becomes empty, hence the double slash. The dots inside the longer
    // device id may stay, because the encoded slashes stop them from forming segments of their
    // own.
    EXPECT_EQ(requests[2].path, "/getupdateinfo//..%2F..%2Fadmin%3Fx%3D1");
}

TEST_F(ConfigChain, OnlyTheFirstPlaceholdersAreFilled) {
    server.reply("/cf_links.json", {200, links("/info/%dev_id%/%dev_id%")});
    server.reply("/register", {200, R"({"id":"9"})"});
    runChain();
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    // The second %dev_id% is sent unchanged, and the absence of %dis_id% from the template does
    // not stop the request.
    EXPECT_EQ(requests[2].path, "/info/dev-1/%dev_id%");
}

TEST_F(ConfigChain, WithTheFirstRunDocumentsAndNoNetworkTheChainStillEnds) {
    // The default endpoints lie under .invalid and fail at once.
    server.reply("/cf_links.json", {503, ""});
    runChain();
    for (const char* line : {"Load fail config1", "Load fail config2", "Load fail config3"}) {
        EXPECT_TRUE(log->contains(line)) << line;
    }
    EXPECT_EQ(GameConfigManager::getInstance()->distributionId, "2700");
    EXPECT_TRUE(log->containsPart("url url_dis_get_update_info "));
    EXPECT_TRUE(log->containsPart("/getupdateinfo/2700/dev-1"));
}

TEST_F(ConfigChain, AppliedStoredUpdateInformationSendsNothing) {
    LoadingGame* loader = LoadingGame::create();
    // With true the loader applies the stored config_3 at once, so the log can be checked without
    // draining the queue.
    loader->startLoading(true);
    loader->release();
    EXPECT_TRUE(log->containsPart("result config3 "));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ConfigChain, ALoaderFreedBeforeItsAnswerComesDropsTheAnswer) {
    server.reply("/cf_links.json", {200, links()});
    // Work left over from the set-up would satisfy the wait further down, so the queue is emptied
    // before the loader starts.
    stage::drainMainThreadQueue();
    auto* loader = new LoadingGame();
    loader->linksUrl = server.base() + "/cf_links.json";
    loader->startLoading(false);
    // Gives up the reference from new while the request is still under way, so the answer finds no
    // loader.
    loader->release();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server.requests().empty() && std::chrono::steady_clock::now() < deadline) {
        stage::waitForMainThreadWork(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(server.requests().size(), 1u);
    // The answer is the only work the main thread is handed.
    ASSERT_TRUE(stage::waitForMainThreadWork(std::chrono::seconds(10)));
    stage::drainMainThreadQueue();
    // "config 1" is part of the line "Load config 1 done", which a handled answer would write.
    EXPECT_FALSE(log->containsPart("config 1"));
    EXPECT_FALSE(log->containsPart("Config:"));
}
