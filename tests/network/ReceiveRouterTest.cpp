/*
 * Hands packets straight to a receive router, with no socket in between, and checks what they
 * change in the play state, the stores, the log and the recorded calls of the fake world. Small
 * helpers wrap a text or a status in the matching packet, so each test reads as a series of
 * arrivals. Game events pass a gate that depends on the queue of delayed batches and on whether a
 * game scene is open, and a table of cases covers it. The last tests skip the router and call the
 * login data handlers directly with a document of the same shape. The play state belongs to a
 * singleton that the fixture resets before each test, while within a test the effects of
 * successive packets add up.
 */
#include <array>
#include <string>
#include <vector>

#include "ClientFixture.h"
#include "app/GameUIManager.h"
#include "app/TrackingManager.h"
#include "game/ChessView.h"
#include "network/HandleServicePacket.h"
#include "network/SocketReceive.h"
#include "protocol/LoginPackets.h"
#include "protocol/SystemPackets.h"
#include "protocol/TablePackets.h"
#include "protocol/TransportPackets.h"
#include "services/CredentialStore.h"

namespace {

std::vector<uint8_t> bytes(const std::string& text) {
    // The braces pick the iterator constructor, as string iterators can't be elements of a byte
    // vector. The payload gets no terminating zero.
    return {text.begin(), text.end()};
}

class ReceiveRouterTest : public ClientFixture {
  protected:
    // The router returns 1 for a game event whether it is handled, held or dropped, so the outcome
    // has to be read from seen.dispatched and play->delayEvents.
    void gameEvent(const std::string& text) {
        game_protocol::GameTransportPacket packet;
        packet.payload = bytes(text);
        EXPECT_EQ(router.handlePacket(&packet), 1);
    }
    void serviceEvent(const std::string& text) {
        game_protocol::ServiceTransportPacket packet;
        packet.payload = bytes(text);
        router.handlePacket(&packet);
    }
    // Status and pid decide the outcome: success takes status 0 together with a pid, and either
    // one alone fails. The code and message are fillers that no test here looks at.
    void loginReply(int status, int pid, const std::string& data = "") {
        game_protocol::LoginResponsePacket reply;
        reply.status = status;
        reply.pid = pid;
        reply.code = 4;
        reply.message = "m";
        reply.data = bytes(data);
        router.handlePacket(&reply);
    }
    ChessView* openGame() {
        GameUIManager::getInstance()->showGame();
        // Opening the scene counts as a call in itself, so the count is cleared and later checks
        // see just the calls the router makes.
        seen.showGameCalls = 0;
        // The fake world owns the scene. The pointer is borrowed and must not be used after the
        // world is reset.
        return seen.gameScene.get();
    }
    SocketReceive router;
};

// A plain copy of a delayed batch that can be written in braces in the table, both for the queue
// before the event and for the one expected after it.
struct Batch {
    float delay;
    std::vector<std::string> texts;
};

// One run of the gate: the queue before, whether a game scene is open, the texts expected to be
// dispatched in order, and the queue after. A null logLine means that the log is not checked.
struct GateCase {
    const char* what;
    std::vector<Batch> before;
    bool gameScene;
    std::vector<std::string> handled;
    std::vector<Batch> after;
    const char* logLine;
};

// While the front batch's delay runs, an event joins the last batch if a game scene is open and is
// dropped if none is. Once the delay is over, a queue of several batches gives up its front: from
// 0 with a and b, 1, 1, the texts a and b are dispatched, the front goes, and the new event waits
// in the last batch. With one batch, the event is handled at once if that batch is empty and joins
// it if not.
TEST_F(ReceiveRouterTest, TheDelayGateHandlesHoldsOrDropsEachEvent) {
    const std::string t = R"({"evt":"move","PGNMove":"e4"})";
    const std::vector<GateCase> cases = {
        {"seeded queue", {{0, {}}}, false, {t}, {{0, {}}}, "No vao cai nay 4"},
        {"delay running, one batch", {{2.5f, {}}}, true, {}, {{2.5f, {t}}}, "No vao cai nay 1"},
        {"delay running, no game scene", {{2.5f, {}}}, false, {}, {{2.5f, {}}}, nullptr},
        {"delay running, two batches",
         {{2.5f, {"a"}}, {1, {}}},
         true,
         {},
         {{2.5f, {"a"}}, {1, {t}}},
         "No vao cai nay 2"},
        {"delay over, three batches: the front's texts are handled as it goes",
         {{0, {R"({"evt":"a"})", R"({"evt":"b"})"}}, {1, {}}, {1, {}}},
         false,
         {R"({"evt":"a"})", R"({"evt":"b"})"},
         {{1, {}}, {1, {t}}},
         "No vao cai nay 3"},
        {"delay over, one batch still holding texts",
         {{0, {"x", "y"}}},
         false,
         {},
         {{0, {"x", "y", t}}},
         "No vao cai nay 4"},
        {"no batch at all", {}, false, {t}, {}, nullptr},
    };
    for (const GateCase& c : cases) {
        // Clears what the previous case dispatched and its scene as well, so it has to come before
        // openGame().
        fake::reset();
        log.clear();
        if (c.gameScene) openGame();
        // SetUp seeds one empty batch, which would otherwise stand in front of the batches of the
        // case.
        play->delayEvents.clear();
        for (const Batch& batch : c.before) {
            DELAYEVT delayed;
            delayed.delay = batch.delay;
            delayed.packets.assign(batch.texts.begin(), batch.texts.end());
            play->delayEvents.push_back(delayed);
        }
        gameEvent(t);
        EXPECT_EQ(seen.dispatched, c.handled) << c.what;
        // The sizes must agree before the loop indexes both queues. A mismatch ends the test, so
        // later cases don't run.
        ASSERT_EQ(play->delayEvents.size(), c.after.size()) << c.what;
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            // Exact comparison of floats is fine here: 0, 1 and 2.5 have exact binary forms and
            // the gate does no arithmetic on them.
            EXPECT_EQ(play->delayEvents[i].delay, c.after[i].delay) << c.what << " batch " << i;
            const std::vector<std::string> texts(play->delayEvents[i].packets.begin(),
                                                 play->delayEvents[i].packets.end());
            EXPECT_EQ(texts, c.after[i].texts) << c.what << " batch " << i;
        }
        if (c.logLine != nullptr) {
            EXPECT_TRUE(log.contains(c.logLine)) << c.what;
        }
    }
}

TEST_F(ReceiveRouterTest, GameEventsInArrivalOrderOnlyForTheChessGame) {
    gameEvent(R"({"evt":"a"})");
    // Text that does not parse is still dispatched, as an empty object, and the log keeps the raw
    // text.
    gameEvent("not json");
    EXPECT_EQ(seen.dispatched, (std::vector<std::string>{R"({"evt":"a"})", "{}"}));
    EXPECT_TRUE(log.contains("not json"));

    // For another game id the event is logged but not dispatched, so the count stays at 2.
    play->gameId = 7;
    gameEvent(R"({"evt":"b"})");
    EXPECT_EQ(seen.dispatched.size(), 2u);
    EXPECT_TRUE(log.contains(R"(GameTransportPacket: {"evt":"b"})"));
}

TEST_F(ReceiveRouterTest, AChatNamingTwoSeatedPlayersPassesTheGateAtOnce) {
    ChessView* scene = openGame();
    // The first name is made of digits because the chat below carries Name as the number 42, which
    // has to match a seat name held as text.
    for (const char* name : {"42", "bob"}) {
        scene->seats.push_back(std::make_unique<Player>());
        scene->seats.back()->name = name;
    }
    // A running delay would hold any other event, so a dispatch below can only come from the two
    // names.
    play->delayEvents.front().delay = 2.5f;

    const std::string chat = R"({"evt":"chattable","Name":42,"NName":"bob","Data":"hi"})";
    gameEvent(chat);
    EXPECT_EQ(scene->chatEvents, std::vector<std::string>{chat});
    EXPECT_EQ(seen.dispatched, std::vector<std::string>{chat});
    EXPECT_TRUE(log.contains("No vao cai nay 0"));

    // "eve" has no seat. The scene still receives the chat, but the event itself waits behind the
    // delay and the dispatched count stays at 1.
    const std::string stranger = R"({"evt":"chattable","Name":42,"NName":"eve"})";
    gameEvent(stranger);
    EXPECT_EQ(scene->chatEvents.size(), 2u);
    EXPECT_EQ(seen.dispatched.size(), 1u) << "held by the gate like any game event";
}

TEST_F(ReceiveRouterTest, AFailedLoginReplyChangesNothingButClosesTheWait) {
    // The two ways to fail: status 0 without a pid, and a pid with a status other than 0. The log
    // is cleared for each, so that the first failure's line can't stand in for the second's.
    for (auto [status, pid] : {std::pair{0, 0}, std::pair{1, 5}}) {
        play->loginPending = true;
        log.clear();
        loginReply(status, pid);
        EXPECT_TRUE(log.contains("Login Fail"));
        EXPECT_TRUE(play->loginPending);
        EXPECT_FALSE(play->loggedIn);
        EXPECT_EQ(play->currentUser->pid, 0);
        EXPECT_TRUE(seen.toHost.empty());
    }
    // One for each failed reply, as the fake world is not reset inside the loop.
    EXPECT_EQ(seen.closeProcessCalls, 2);
}

TEST_F(ReceiveRouterTest, ASuccessfulLoginSignsInFillsTheProfileAndSendsTheClientInformation) {
    play->loginPending = true;
    // Makes the sign-in send a second message that selects the game, after which the router clears
    // the flag.
    play->selectGameAfterLogin = true;
    // AG is 3000000000, above the 2147483647 a signed 32-bit number can hold, so the check on gold
    // fails if the value passes through an int on its way.
    const std::string data =
        R"({"evt":"0","data":"{\"Username\":\"ann\",\"AG\":3000000000,\"VIP\":2,\"A\":5,\"WIN\":3,\"LOSE\":1,\"OD\":9,\"gameid\":27,\"Tinyurl\":\"\"}"})";
    loginReply(0, 77, data);

    EXPECT_TRUE(log.contains("Login Success"));
    EXPECT_FALSE(play->loginPending);
    EXPECT_TRUE(play->loggedIn);
    const User& user = *play->currentUser;
    EXPECT_EQ(user.pid, 77);
    EXPECT_EQ(user.name, "ann");
    EXPECT_EQ(user.gold, 3000000000LL);
    EXPECT_EQ(user.vip, 2);
    EXPECT_EQ(user.avatarId, 5);
    EXPECT_EQ(user.win, 3);
    EXPECT_EQ(user.lose, 1);
    EXPECT_EQ(user.od, 9);
    EXPECT_EQ(play->gameServerGameId, 27);
    EXPECT_EQ(play->gameId, 10000) << "the server's game id is kept apart from the client's";
    EXPECT_EQ(stage::UserDefault::getInstance().getStringForKey("UserName"), "ann");
    EXPECT_EQ(seen.updateSceneCalls, 1);

    // The order counts: the client's information goes first, then the choice of game. The size is
    // asserted because both entries are indexed next.
    ASSERT_EQ(seen.toHost.size(), 2u);
    EXPECT_EQ(
        seen.toHost[0].payload,
        R"({"evt":"displayrule","VersionId":"1.2.3","PackageId":"velkor.chess","OperatorId":3000,"Os":"Android_quobe","PublisherId":"quobe_android_v2_official"})");
    EXPECT_EQ(seen.toHost[1].payload, R"({"evt":"selectG2","gameid":10000})");
    EXPECT_FALSE(play->selectGameAfterLogin);
}

TEST_F(ReceiveRouterTest, JoinRepliesOpenANewGameSceneEachTime) {
    game_protocol::JoinResponsePacket join;
    join.tableid = 12;
    router.handlePacket(&join);
    EXPECT_TRUE(play->inGame);
    EXPECT_EQ(play->currentTableId, 12);
    EXPECT_EQ(seen.showGameCalls, 1);
    // The same table again still opens a scene, since the router does not compare it with the
    // current one.
    router.handlePacket(&join);
    EXPECT_EQ(seen.showGameCalls, 2);

    // A refused join must leave the current table alone, so its id differs from the one in use: 99
    // would show up in place of 12.
    join.status = 3;
    join.tableid = 99;
    router.handlePacket(&join);
    EXPECT_EQ(play->currentTableId, 12);
    EXPECT_EQ(seen.showGameCalls, 2);
    EXPECT_TRUE(log.contains("error 3 "));
    EXPECT_TRUE(seen.tracked.empty()) << "no table was asked for in this run";

    // The 64 in the list below is this call's own event. The failed join adds 66 and 69, which it
    // did not do before 64 had been sent.
    TrackingManager::SendTracking(static_cast<TRACKING_TYPE>(64), "");
    router.handlePacket(&join);
    EXPECT_EQ(seen.tracked, (std::vector<int>{64, 66, 69}));
}

TEST_F(ReceiveRouterTest, ALeaveReplyLeavesOnlyARunningGame) {
    game_protocol::LeaveResponsePacket leave;
    // No scene is open yet, so the router has nothing to leave and must not reach for one.
    router.handlePacket(&leave);
    ChessView* scene = openGame();
    leave.status = 2;
    router.handlePacket(&leave);
    EXPECT_EQ(scene->leaveCalls, 0);
    leave.status = 0;
    router.handlePacket(&leave);
    EXPECT_EQ(scene->leaveCalls, 1);
}

TEST_F(ReceiveRouterTest, ServiceRepliesRenameTheUserAndIgnoreTheRest) {
    serviceEvent(R"({"evt":"editname","name":"zoe"})");
    EXPECT_EQ(play->currentUser->name, "zoe");
    EXPECT_EQ(seen.updateSceneCalls, 1);
    EXPECT_EQ(seen.updatePopupCalls, 1);

    // An unknown event, an empty payload and broken JSON each leave the name as the first reply
    // set it.
    serviceEvent(R"({"evt":"other","name":"x"})");
    serviceEvent("");
    serviceEvent("{broken");
    EXPECT_EQ(play->currentUser->name, "zoe");
    EXPECT_TRUE(log.contains("Error parse handleServiceTransportPacket"));
}

TEST_F(ReceiveRouterTest, APingOrAGameEventClearsTheNetworkError) {
    play->networkErrorCode = 1000;
    game_protocol::PingPacket ping(3);
    router.handlePacket(&ping);
    EXPECT_EQ(play->networkErrorCode, 0);

    play->networkErrorCode = 1000;
    gameEvent(R"({"evt":"move"})");
    EXPECT_EQ(play->networkErrorCode, 0);

    play->networkErrorCode = 1000;
    serviceEvent(R"({"evt":"editname","name":"x"})");
    EXPECT_EQ(play->networkErrorCode, 1000) << "a service reply says nothing of the game link";
}

TEST_F(ReceiveRouterTest, OtherClassesAreConsumedAndIgnored) {
    // The return value of 1 says that the packet was consumed, even though the router does no more
    // than log it.
    game_protocol::ForcedLogoutPacket logout;
    EXPECT_EQ(router.handlePacket(&logout), 1);
    EXPECT_TRUE(log.contains("Log vao handle forced logout packet"));
    game_protocol::TableSnapshotListPacket snapshots;
    EXPECT_EQ(router.handlePacket(&snapshots), 1);
    EXPECT_TRUE(log.contains("received packet classId ==========  153 "));
}

using LoginDataTest = ClientFixture;

// Builds what the router would pass on after a login: the profile stays a text under "data" and is
// not a nested object, so a caller can also put in text that does not parse. Members are made with
// the document's own allocator because they live in its memory.
json::Document loginData(const std::string& profileText) {
    json::Document document;
    document.SetObject();
    document.AddMember("evt", "0", document.GetAllocator());
    document.AddMember("data", json::stringValue(profileText, document.GetAllocator()),
                       document.GetAllocator());
    return document;
}

TEST_F(LoginDataTest, DataThatIsNotAProfileChangesNothing) {
    play->currentUser->name = "kept";
    play->currentUser->gold = 5;
    // An array, plain text and a number. Two of them are valid JSON, so parsing alone is not
    // enough to accept a profile.
    for (const char* text : {"[1,2]", "not json", "7"}) {
        HandleServicePacket::handleDataLogin(loginData(text));
    }
    // Here the profile is valid and only the outer event differs from "0", which is enough to have
    // it ignored.
    json::Document wrongEvent = loginData(R"({"Username":"other"})");
    wrongEvent["evt"] = "1";
    HandleServicePacket::handleDataLogin(wrongEvent);
    EXPECT_EQ(play->currentUser->name, "kept");
    EXPECT_EQ(play->currentUser->gold, 5);
    EXPECT_TRUE(seen.tracked.empty());
}

TEST_F(LoginDataTest, EachSignInKindSendsItsAnalyticsEvent) {
    play->playNowLogin = true;
    play->loginName = "Te.1_dev";
    play->loginPassword = "secret-1";
    HandleServicePacket::handleDataLogin(loginData("{}"));
    // The same call gives a different event because the first one left the guest's name and
    // password stored. These keys lack the _CHECKERS ending of those that playNow() fills.
    HandleServicePacket::handleDataLogin(loginData("{}"));
    EXPECT_EQ(seen.tracked,
              (std::vector<int>{TRACKING_LOGIN_PLAYNOW_SUCCESS, TRACKING_CONTINUE_SUCCESS}));
    auto& store = stage::UserDefault::getInstance();
    EXPECT_EQ(store.getStringForKey("USER_PLAY_NOW"), "Te.1_dev");
    EXPECT_FALSE(store.hasKey("PASS_PLAY_NOW")) << "a password never enters the plain store";
    EXPECT_EQ(stage::CredentialStore::getInstance().getCredential("PASS_PLAY_NOW"), "secret-1");

    seen.tracked.clear();
    play->playNowLogin = false;
    play->socialLogin = true;
    HandleServicePacket::handleDataLogin(loginData("{}"));
    play->socialLogin = false;
    HandleServicePacket::handleDataLogin(loginData("{}"));
    // The flags are the same as for the plain login just before, so this click is what turns the
    // next success into a registration.
    TrackingManager::SendTracking(TRACKING_REGISTER_CLICK, "");
    HandleServicePacket::handleDataLogin(loginData("{}"));
    EXPECT_EQ(seen.tracked, (std::vector<int>{TRACKING_FACEBOOK_SUCCESS, TRACKING_LOGIN_SUCCESS,
                                              TRACKING_REGISTER_CLICK, TRACKING_REGISTER_SUCCESS}));
}

TEST_F(LoginDataTest, TheMailMessageAndRoomListHandlersChangeNothing) {
    play->currentUser->name = "kept";
    play->currentUser->gold = 5;
    json::Document rename;
    ASSERT_TRUE(json::parse(R"({"evt":"editname","name":"zoe"})", rename));
    const json::Document profile = loginData(R"({"Username":"other","AG":9})");
    // The two documents are ones that would show a change if acted on: a rename to "zoe", and a
    // profile with another name and a balance of 9. The array holds pointers because RapidJSON
    // values can't be copied.
    for (const json::Value* document : std::array<const json::Value*, 2>{&rename, &profile}) {
        HandleServicePacket::handlerMailData(*document);
        HandleServicePacket::handlerMessageCmd(*document);
        HandleServicePacket::handlerListRoomCmd(*document);
    }
    HandleServicePacket::convertStringToArray(R"(["a","b"])");
    HandleServicePacket::convertStringToArray("");
    EXPECT_EQ(play->currentUser->name, "kept");
    EXPECT_EQ(play->currentUser->gold, 5);
    EXPECT_EQ(seen.updateSceneCalls, 0);
    EXPECT_EQ(seen.updatePopupCalls, 0);
    EXPECT_TRUE(seen.tracked.empty());
    // A successful sign-in writes this key, so its absence shows that the profile was not applied.
    EXPECT_FALSE(stage::UserDefault::getInstance().hasKey("UserName"));
}

}  // namespace
