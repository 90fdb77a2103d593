/*
 * Checks both directions of the bridge to Java: the requests the game sends out and the numbered
 * events it receives. Outgoing calls are judged by the JSON text they leave in the log, since no
 * Java VM is present to take them. Incoming events go through handlerCallC and are judged by the
 * fields of GameConfigManager and the keys of UserDefault they change. Log text is part of the
 * contract here, so rewording a log line breaks these tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/GameConfigManager.h"
#include "app/JavaCall.h"
#include "services/UserDefault.h"
#include "support/ShellFixture.h"

using Bridge = ShellTest;

TEST(BridgeRequests, AreCompactJsonWithTheirParametersInOrder) {
    EXPECT_EQ(JavaCall::buildRequest(9, {}), R"({"functionName":9,"params":[]})");
    EXPECT_EQ(JavaCall::buildRequest(105, {"key", "value"}),
              R"({"functionName":105,"params":["key","value"]})");
    // The parameter holds two quotes and a backslash; each must come out escaped, or the request
    // would no longer parse as JSON.
    EXPECT_EQ(JavaCall::buildRequest(69, {"say \"hi\"\\"}),
              R"({"functionName":69,"params":["say \"hi\"\\"]})");
}

TEST_F(Bridge, NamedRequestsCarryTheirParameters) {
    struct Case {
        void (*send)();
        std::string request;
    };
    const Case cases[] = {
        {[] { JavaCall::getFriendInfo(""); }, R"({"functionName":500,"params":[]})"},
        {[] { JavaCall::getFriendInfo("42"); }, R"({"functionName":500,"params":["42"]})"},
        {[] { JavaCall::setWakeLock(true); }, R"({"functionName":108,"params":["1"]})"},
        {[] { JavaCall::setWakeLock(false); }, R"({"functionName":108,"params":["0"]})"},
        {[] { JavaCall::sendTagOneSignal("k", "v"); },
         R"({"functionName":105,"params":["k","v"]})"},
        {[] { JavaCall::setPrivateFbAppId("app"); }, R"({"functionName":3,"params":["app"]})"},
        {[] { JavaCall::sendShareRefrenceCode("c"); }, R"({"functionName":502,"params":["c"]})"},
        {[] { JavaCall::playVoice("v"); }, R"({"functionName":602,"params":["v"]})"},
    };
    for (const Case& c : cases) {
        // Clearing the log first ties the lines found below to this case; otherwise "Call Android
        // done" from an earlier round would satisfy the check.
        log->clear();
        c.send();
        // Without a Java VM the request is logged and dropped.
        EXPECT_TRUE(log->contains("callOut Start " + c.request)) << c.request;
        EXPECT_TRUE(log->contains("Call Android done"));
        EXPECT_FALSE(log->contains("callOut Done "));
    }
}

TEST_F(Bridge, EventsSetTheirFieldsAndStoreTheirTexts) {
    auto* config = GameConfigManager::getInstance();
    auto& store = stage::UserDefault::getInstance();
    JavaCall::handlerCallC(1, "device-7");
    JavaCall::handlerCallC(16, "velkor.chess");
    JavaCall::handlerCallC(17, "1.2.3");
    JavaCall::handlerCallC(202, "player-1");
    EXPECT_EQ(config->deviceId, "device-7");
    EXPECT_EQ(config->packageId, "velkor.chess");
    EXPECT_EQ(config->appVersion, "1.2.3");
    EXPECT_EQ(store.getStringForKey("onesignal_playerid"), "player-1");
    // Event 202 stores the player id alone. The token has its own event, 203, and its own key.
    EXPECT_FALSE(store.hasKey("onesignal_tokenid"));
    // An empty text is a value like any other: it overwrites "device-7" instead of being ignored.
    JavaCall::handlerCallC(1, "");
    EXPECT_EQ(config->deviceId, "");

    // "01x" must count as connected although it starts with 0 and is not equal to "1", so neither
    // a comparison with "1" nor a look at the first character would pass.
    const std::pair<const char*, bool> states[] = {
        {"1", true}, {"0", false}, {"01x", true}, {"", false}};
    for (const auto& [text, connected] : states) {
        JavaCall::handlerCallC(5, text);
        EXPECT_EQ(config->isInternetConnected, connected) << '"' << text << '"';
    }
    JavaCall::handlerCallC(4242, "unknown");
    EXPECT_TRUE(log->contains("=========>ANDROID_CALL_C____4242_____unknown"));
}

TEST_F(Bridge, CredentialsStayOutOfTheLog) {
    JavaCall::handlerCallC(203, "secret-token");
    JavaCall::handlerCallC(0, "social-secret");
    EXPECT_EQ(stage::UserDefault::getInstance().getStringForKey("onesignal_tokenid"),
              "secret-token");
    // Both texts contain "secret", so one search covers the two events. The lines themselves must
    // still appear, with the event number but without the text.
    EXPECT_FALSE(log->containsPart("secret"));
    EXPECT_TRUE(log->containsPart("ANDROID_CALL_C____203_____"));
    EXPECT_TRUE(log->containsPart("ANDROID_CALL_C____0_____"));
}

TEST_F(Bridge, TheConnectivityCheckAsksOnceAndKeepsTheLastAnswerWithoutAVm) {
    auto* config = GameConfigManager::getInstance();
    config->isInternetConnected = true;
    JavaCall::handlerCallC(9, "");
    EXPECT_EQ(log->count(R"(callOut Start {"functionName":9,"params":[]})"), 1);
    EXPECT_TRUE(log->contains("Return true"));
    // Flipping the field shows that the result follows the stored answer and is not a constant
    // true.
    config->isInternetConnected = false;
    EXPECT_FALSE(JavaCall::checkInternetConnection());
    // The router's own check answers yes whatever was last reported.
    EXPECT_TRUE(config->checkInternetConnection());
}
