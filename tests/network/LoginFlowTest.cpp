// The sign-in flows and the receive path over the real client, against scripted game servers on
// loopback.
#include <string>
#include <vector>

#include "ClientFixture.h"
#include "ScriptedServer.h"
#include "app/TrackingManager.h"
#include "game/ChessView.h"
#include "network/LoginManager.h"
#include "network/Socket.h"
#include "protocol/LoginPackets.h"
#include "protocol/TablePackets.h"
#include "protocol/TransportPackets.h"
#include "scene/Director.h"
#include "scene/Scheduler.h"
#include "services/Clock.h"
#include "services/CredentialStore.h"
#include "services/MainThread.h"

namespace {

// A test calls serve() or refuseConnections() before it touches the network, since server stays
// null until serve() has run. What the client sends is read back through nextFrame() and
// nextLoginRequest(), and what the server answers takes effect only once dispatchUntil() has
// stepped the clock.
class LoginFlowTest : public ClientFixture {
  protected:
    // Points the client at a new scripted server.
    void serve() {
        server = std::make_unique<ScriptedServer>();
        // ASSERT leaves only this helper, not the test that called it, so callers wrap serve() in
        // ASSERT_NO_FATAL_FAILURE to stop there as well.
        ASSERT_TRUE(server->listening()) << server->failure();
        config->serverHostOverride = ScriptedServer::kAddress;
        config->serverPortOverride = server->port();
    }

    // Points the client at a port where nobody listens.
    void refuseConnections() {
        config->serverHostOverride = ScriptedServer::kAddress;
        config->serverPortOverride = nobody.port();
    }

    // The next whole frame the client sent.
    Bytes nextFrame() {
        // A frame opens with its length in four bytes. When fewer arrive, they are returned as
        // they are and the caller judges by the size.
        Bytes frame = server->receive(4);
        if (frame.size() < 4) return frame;
        // The length is big-endian and counts its own four bytes: 00 00 00 0A is 10, which leaves
        // 6 bytes to read. Each byte is widened to unsigned before its shift, because a top byte
        // of 0x80 or more would not fit a signed int.
        const uint32_t length = uint32_t(frame[0]) << 24 | uint32_t(frame[1]) << 16 |
                                uint32_t(frame[2]) << 8 | frame[3];
        const Bytes rest = server->receive(length - 4);
        frame.insert(frame.end(), rest.begin(), rest.end());
        return frame;
    }

    game_protocol::LoginRequestPacket nextLoginRequest() {
        const Bytes frame = nextFrame();
        game_protocol::LoginRequestPacket request;
        EXPECT_GE(frame.size(), 5u);
        // ASSERT can't be used in a function that returns a value, so a short frame fails the
        // EXPECT above and yields a default request instead of being read past its end. The class
        // id is the byte right after the length.
        if (frame.size() >= 5) {
            EXPECT_EQ(frame[4], game_protocol::LoginRequestPacket::kClassId);
            request.load(frame);
        }
        return request;
    }

    void reply(const wire::ProtocolObject& packet) { server->send(packet.save()); }

    void replyLoginSuccess(int pid, const std::string& name) {
        game_protocol::LoginResponsePacket success;
        success.pid = pid;
        // The profile is a JSON text inside the outer JSON, hence the escaped quotes. The name is
        // pasted in unescaped, so it must hold no quote or backslash. The pid has to be non-zero,
        // as the router takes a reply with pid 0 for a failed login.
        const std::string data =
            R"({"evt":"0","data":"{\"Username\":\")" + name + R"(\",\"AG\":100}"})";
        success.data.assign(data.begin(), data.end());
        reply(success);
    }

    // Steps the director's clock a tick at a time until the condition holds; the client's
    // dispatch runs on that clock.
    template <class Condition>
    bool dispatchUntil(Condition condition) {
        return eventually([&] {
            // The tick comes before the check, so each attempt dispatches first and then looks at
            // the result.
            stage::Director::getInstance()->getScheduler()->update(0.1f);
            return condition();
        });
    }

    // Searches each captured log line for each secret as a substring. An empty secret would be
    // found in any line, so pass only values that are really set.
    void expectNoSecretIn(const std::vector<std::string>& secrets) {
        for (const std::string& line : log.texts()) {
            for (const std::string& secret : secrets) {
                EXPECT_EQ(line.find(secret), std::string::npos) << "logged: " << line;
            }
        }
    }

    std::unique_ptr<ScriptedServer> server;
    const ClosedPort nobody;
};

TEST_F(LoginFlowTest, PlayNowRegistersANewGuestAndLaterLogsInWithIt) {
    ASSERT_NO_FATAL_FAILURE(serve());
    // The guest's name takes whole seconds from this clock: 1700000000123 ms gives 1700000000, and
    // the 123 ms are dropped.
    stage::setCalendarMillis(1700000000123);
    // A registration goes out over the connection that is already open, so the test connects
    // first. The later login of the stored guest opens its own.
    ASSERT_TRUE(Socket::getInstance()->connect("", Socket::kGameServerPort));
    ASSERT_TRUE(server->accept());

    LoginManager::playNow();
    const auto registration = nextLoginRequest();
    // The whole text is compared, which fixes the order of the members too. Signid is the client
    // key that ClientSetup.cpp puts in the environment before the tests run.
    EXPECT_EQ(
        registration.user,
        R"({"Userid":1,"From":"tolbrix","gameid":10000,"deviceId":"dev-1","Signid":"K3Y-0f-this-client-21","loginCount":1,"versionCode":"1.2.3","language":"en","Reg":1,"Username":"Te.1700000000_dev-1","Usertype":1})");
    EXPECT_EQ(registration.operatorid, 3000);
    EXPECT_TRUE(registration.credentials.empty());
    const std::string password = registration.password;
    EXPECT_EQ(password.size(), 32u);
    EXPECT_EQ(password.find("1700000000"), std::string::npos) << "not the number in the name";
    EXPECT_EQ(seen.tracked, std::vector<int>{TRACKING_LOGIN_PLAYNOW_CLICK});

    auto& store = stage::UserDefault::getInstance();
    // The plain store gets the name and the clicked flag, while the password goes to the
    // credential store alone.
    EXPECT_EQ(store.getStringForKey("USER_PLAY_NOW_CHECKERS"), "Te.1700000000_dev-1");
    EXPECT_TRUE(store.getBoolForKey("CLICKED_PLAY_NOW_CHECKERS"));
    EXPECT_FALSE(store.hasKey("PASS_PLAY_NOW_CHECKERS"));
    EXPECT_EQ(stage::CredentialStore::getInstance().getCredential("PASS_PLAY_NOW_CHECKERS"),
              password);

    replyLoginSuccess(31, "Te.1700000000_dev-1");
    ASSERT_TRUE(dispatchUntil([&] { return play->loggedIn; }));
    EXPECT_EQ(play->currentUser->pid, 31);
    EXPECT_EQ(play->currentUser->name, "Te.1700000000_dev-1");

    // Emptied so that the event of the second playNow() can be checked by itself.
    seen.tracked.clear();
    LoginManager::playNow();
    ASSERT_TRUE(server->accept()) << "a stored account logs in on a new connection";
    const auto login = nextLoginRequest();
    EXPECT_EQ(login.password, password);
    // The login of a stored account carries this single byte, where the registration above carried
    // none.
    EXPECT_EQ(login.credentials, std::vector<uint8_t>{0x01});
    // The comma in the searched text ends the number, so a count of 20 would not pass for 2.
    EXPECT_NE(login.user.find(R"("loginCount":2,)"), std::string::npos) << login.user;
    EXPECT_NE(login.user.find(R"("language":"mym",)"), std::string::npos) << login.user;
    EXPECT_EQ(login.user.find("Reg"), std::string::npos);
    EXPECT_EQ(seen.tracked, std::vector<int>{TRACKING_CONTINUE_CLICK});
    EXPECT_TRUE(play->loginPending);

    expectNoSecretIn({password, kTestClientKey});
    stage::useRealCalendar();
}

TEST_F(LoginFlowTest, AGuestIsKeptOnlyWhenItsRegistrationWasSent) {
    refuseConnections();
    // The result is not checked: nobody listens on this port, and playNow() then has no connection
    // to register over.
    Socket::getInstance()->connect("", Socket::kGameServerPort);
    LoginManager::playNow();
    auto& store = stage::UserDefault::getInstance();
    EXPECT_FALSE(store.hasKey("USER_PLAY_NOW_CHECKERS"));
    EXPECT_EQ(stage::CredentialStore::getInstance().getCredential("PASS_PLAY_NOW_CHECKERS"), "");

    // A name left without its password is no account: a new guest is registered.
    ASSERT_NO_FATAL_FAILURE(serve());
    // SetUp removed the password and the refused attempt stored none, so this name stands alone.
    store.setStringForKey("USER_PLAY_NOW_CHECKERS", "Te.5_old");
    ASSERT_TRUE(Socket::getInstance()->connect("", Socket::kGameServerPort));
    ASSERT_TRUE(server->accept());
    LoginManager::playNow();
    const auto registration = nextLoginRequest();
    EXPECT_NE(registration.user.find(R"("Reg":1)"), std::string::npos);
    EXPECT_NE(store.getStringForKey("USER_PLAY_NOW_CHECKERS"), "Te.5_old");
}

TEST_F(LoginFlowTest, JoinGameEventAndPingArriveOverTheClient) {
    ASSERT_NO_FATAL_FAILURE(serve());
    ASSERT_TRUE(Socket::getInstance()->connect("", Socket::kGameServerPort));
    ASSERT_TRUE(server->accept());

    game_protocol::JoinResponsePacket join;
    join.tableid = 3;
    reply(join);
    ASSERT_TRUE(dispatchUntil([&] { return seen.showGameCalls == 1; }));
    EXPECT_TRUE(play->inGame);
    EXPECT_EQ(play->currentTableId, 3);

    // The event passes straight through because the fixture sets gameId to 10000 and seeds a
    // single empty batch of delayed events. With another game id it would not be dispatched.
    game_protocol::GameTransportPacket move;
    const std::string text = R"({"evt":"move","PGNMove":"e4","turn":"W"})";
    move.payload.assign(text.begin(), text.end());
    reply(move);
    ASSERT_TRUE(dispatchUntil([&] { return !seen.dispatched.empty(); }));
    EXPECT_EQ(seen.dispatched, std::vector<std::string>{text});

    // 512 needs more than one byte. An answer that kept just the low byte would carry 0 and fail
    // the comparison.
    server->send(pingFrame(512));
    EXPECT_TRUE(dispatchUntil([&] { return log.contains("received PingPacket 512"); }));
    EXPECT_EQ(nextFrame(), pingFrame(512)) << "answered with the same id";
}

TEST_F(LoginFlowTest, AFailedReceiveSetsTheNetworkErrorOnTheMainThread) {
    ASSERT_NO_FATAL_FAILURE(serve());
    ASSERT_TRUE(Socket::getInstance()->connect("", Socket::kGameServerPort));
    ASSERT_TRUE(server->accept());
    // The fixture's SetUp does not reset this code, so the test does it before it relies on 0.
    play->networkErrorCode = 0;
    server->resetClient();
    ASSERT_TRUE(eventually([] { return !Socket::getInstance()->isConnected(); }));
    EXPECT_EQ(play->networkErrorCode, 0) << "only the main thread writes the play state";
    // The queue is drained again on each attempt, since the error may be queued a little after the
    // connection is seen as closed.
    ASSERT_TRUE(eventually([&] {
        stage::drainMainThreadQueue();
        return play->networkErrorCode == 1000;
    }));
}

TEST_F(LoginFlowTest, TheDirectorsClockDispatchesOneFramePerTenthOfASecond) {
    ASSERT_NO_FATAL_FAILURE(serve());
    ASSERT_TRUE(Socket::getInstance()->connect("", Socket::kGameServerPort));
    ASSERT_TRUE(server->accept());
    Bytes two;
    for (const char* text : {R"({"evt":"a"})", R"({"evt":"b"})"}) {
        game_protocol::GameTransportPacket event;
        event.payload.assign(text, text + std::char_traits<char>::length(text));
        const Bytes frame = event.save();
        two.insert(two.end(), frame.begin(), frame.end());
    }
    // Both frames leave in one send, so the client has to part them by their length fields.
    server->send(two);
    // Both frames must be queued before the first tick. A tick on an empty queue would dispatch
    // nothing and upset the count of one frame per tick.
    ASSERT_TRUE(eventually([] { return Socket::getInstance()->queuedFrameCount() == 2; }));

    auto* clock = stage::Director::getInstance()->getScheduler();
    clock->update(0.1f);
    EXPECT_EQ(seen.dispatched, std::vector<std::string>{R"({"evt":"a"})"});
    clock->update(0.1f);
    EXPECT_EQ(seen.dispatched, (std::vector<std::string>{R"({"evt":"a"})", R"({"evt":"b"})"}));
}

TEST_F(LoginFlowTest, AReconnectWaitsForThePendingLoginThenLogsInAgain) {
    ASSERT_NO_FATAL_FAILURE(serve());
    // The overrides set by serve() decide where the client really connects. This host shows up
    // only in the log line checked below, next to port 4123 rather than the scripted server's
    // port.
    play->loginHost = "ignored-host";
    play->loginName = "ann";
    play->loginPassword = "pw-ann-1";
    LoginManager::loginGame(play->loginHost);
    ASSERT_TRUE(server->accept());
    auto first = nextLoginRequest();
    EXPECT_NE(first.user.find(R"("loginCount":1,)"), std::string::npos);
    EXPECT_EQ(first.password, "pw-ann-1");
    EXPECT_TRUE(play->loginPending);
    EXPECT_EQ(seen.showProgressCalls, 1);
    EXPECT_TRUE(log.contains("connect to ip : ignored-host , port : 4123"));

    LoginManager::reconnect();
    // Nothing should arrive, so the wait is kept to 100 ms; a longer one would only slow the test.
    EXPECT_FALSE(server->accept(std::chrono::milliseconds(100))) << "a login is in flight";

    replyLoginSuccess(8, "ann");
    ASSERT_TRUE(dispatchUntil([&] { return !play->loginPending; }));
    EXPECT_EQ(seen.closeProcessCalls, 1) << "the reply ends the wait";

    // With a social login the token travels as the password, and the request has the number 1 as
    // Username in place of "ann".
    play->socialLogin = true;
    play->loginToken = "FB-token-9";
    LoginManager::reconnect();
    ASSERT_TRUE(server->accept());
    const auto second = nextLoginRequest();
    EXPECT_NE(second.user.find(R"("loginCount":2,)"), std::string::npos);
    EXPECT_NE(second.user.find(R"("Username":1,"Usertype":2})"), std::string::npos) << second.user;
    EXPECT_EQ(second.password, "FB-token-9");
    // One for the first login and one for this reconnect. The reconnect made while a login was
    // pending added none.
    EXPECT_EQ(seen.showProgressCalls, 2);
    expectNoSecretIn({"pw-ann-1", "FB-token-9", kTestClientKey});
}

TEST_F(LoginFlowTest, AFailedConnectEndsTheWaitAtOnceWhileTheOfflineHostPlays) {
    refuseConnections();
    LoginManager::loginGame("");
    EXPECT_EQ(seen.closeProcessCalls, 1);
    EXPECT_FALSE(play->loginPending) << "no request was sent, so none is waited for";
    // This attempt is refused too and closes the wait a second time, which is the 2 still expected
    // after the last login below.
    LoginManager::reconnect();
    EXPECT_EQ(seen.showProgressCalls, 2) << "so a later reconnect tries again";

    // From here on a failed connect no longer closes the wait, so the third login leaves the count
    // at 2.
    config->sendViaSocket = true;
    LoginManager::loginGame("");
    EXPECT_EQ(seen.closeProcessCalls, 2) << "with the server playing, the wait runs its course";
}

}  // namespace
