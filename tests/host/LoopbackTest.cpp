// The loopback: requests in, replies out as the packets a game server sends.

#include "HostFixture.h"
#include "host/Local.h"
#include "host/SendData.h"
#include "network/SocketSend.h"
#include "protocol/LoginPackets.h"
#include "protocol/TablePackets.h"
#include "protocol/TransportPackets.h"
#include "scene/Director.h"
#include "services/Log.h"

namespace {

using LoopbackTest = HostTest;

// Copies the text byte for byte without parsing it, so a test can send a payload that is empty or
// malformed.
game_protocol::GameTransportPacket gamePacket(const std::string& payload) {
    game_protocol::GameTransportPacket packet;
    packet.payload.assign(payload.begin(), payload.end());
    return packet;
}

TEST_F(LoopbackTest, SignInReplyIsALoginPacketWithTheUsersIdAndStatusZero) {
    signIn();
    // Stops the test when nothing arrived, since received[0] below would then read past the end.
    ASSERT_EQ(received.size(), 1u);
    const Reply& login = received[0];
    EXPECT_EQ(login.classId, game_protocol::LoginResponsePacket::kClassId);
    EXPECT_EQ(login.status, 0);
    EXPECT_EQ(login.name, "");
    EXPECT_EQ(login.message, "");
    EXPECT_EQ(login.pid, Local::getInstance()->profile().Userid);
    EXPECT_GE(login.pid, 1);
    EXPECT_EQ(login.evt, "0");
}

TEST_F(LoopbackTest, RepliesCarryTheCompactTextOfTheirJsonAndDataIsJsonText) {
    startComputerGame("W");
    const Reply* ctable = last("ctable");
    ASSERT_NE(ctable, nullptr);
    EXPECT_EQ(ctable->text, json::write(ctable->doc()));
    // This searches string values too: a name like "Computer 1" anywhere in the reply would fail
    // it.
    EXPECT_EQ(ctable->text.find(' '), std::string::npos);
    EXPECT_EQ(ctable->pid, Local::getInstance()->profile().Userid);
    const json::Document data = ctable->inner("data");
    const json::Value* seats = json::arrayMember(data, "ArrP");
    ASSERT_NE(seats, nullptr);
    // Even against the computer, this reply lists a single seat, the user's.
    ASSERT_EQ(seats->Size(), 1u);
    EXPECT_EQ(json::getString((*seats)[0], "name"), "Player");
    // 180 is startComputerGame's default for seconds, which the call above leaves out.
    EXPECT_EQ(json::getInt((*seats)[0], "time"), 180);
    // Members in the order the screens read them.
    EXPECT_EQ(json::write((*seats)[0]).substr(0, 8), R"({"name":)");
}

TEST_F(LoopbackTest, NameChangeAnswersWithAServicePacketAndIsStored) {
    SocketSend::sendEditName("Mira");
    const Reply* reply = last("editname");
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->classId, game_protocol::ServiceTransportPacket::kClassId);
    EXPECT_EQ(reply->idType, 1);
    EXPECT_EQ(reply->contractName, "com.morvane.services.api.ServiceContract");
    EXPECT_EQ(json::getString(reply->doc(), "name"), "Mira");
    // With the list emptied, received.at(0) below is the new sign-in's reply, so the name read
    // there has outlived the request that changed it.
    clearReplies();
    signIn();
    EXPECT_EQ(json::getString(received.at(0).inner("data"), "Username"), "Mira");
}

TEST_F(LoopbackTest, AMessageIsAGameEventWithItsText) {
    Local::getInstance()->sendMessage("Table closes soon");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].classId, game_protocol::GameTransportPacket::kClassId);
    EXPECT_EQ(received[0].text, R"({"evt":"message","msg":"Table closes soon"})");
}

TEST_F(LoopbackTest, UnknownEventsAndInvalidJsonGetNoReply) {
    startComputerGame("W");
    clearReplies();
    // Captured only once the game has started, because the exact comparison below would fail on
    // log lines from its start.
    const stage::LogCapture log;
    // In order: an event the host doesn't know, text that doesn't parse, no text at all, and an
    // "evt" that is a number instead of a string.
    for (const char* payload : {R"({"evt":"chattable"})", "{not json", "", R"({"evt":7})"}) {
        auto packet = gamePacket(payload);
        SendData::sendGPacket(&packet);
    }
    EXPECT_TRUE(received.empty());
    // Each payload logs one line, but only the first has a name to show; the numeric 7 is logged
    // as an empty name, just like unparsable text.
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"EVT GAME DATA chattable", "EVT GAME DATA ",
                                                     "EVT GAME DATA ", "EVT GAME DATA "}));
}

TEST_F(LoopbackTest, LeavingAnswersWithALeavePacketAndEndsTheGame) {
    startComputerGame("W");
    clearReplies();
    SocketSend::sendBackGame();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].classId, game_protocol::LeaveResponsePacket::kClassId);
    // Nothing of the game answers any more; leaving still does.
    for (auto* send : {&SocketSend::sendResign, &SocketSend::sendOfferDraw,
                       &SocketSend::sendEndTime, &SocketSend::sendUndo, &SocketSend::sendSuggest}) {
        // These senders share one signature without arguments, so one loop can call them;
        // moveChess takes arguments and is called separately.
        send();
    }
    SocketSend::moveChess("e4", "W");
    // The one reply is still the first leave packet, so the five requests and the move added none.
    EXPECT_EQ(received.size(), 1u);
    SocketSend::sendBackGame();
    EXPECT_EQ(received.size(), 2u);
}

// A saved game shown on another board is no game of the host's: nothing
// that arrives meanwhile may act on it.
TEST_F(LoopbackTest, WithAnotherBoardOnScreenGameRequestsAreIgnored) {
    startTwoPlayerGame("Ann", "Ben");
    // Keeps the game's view alive once the director has switched scenes, as door.view is only a
    // weak pointer.
    const stage::RefPtr<TestTableView> game(view());
    auto* replay = TestTableView::create();
    stage::Director::getInstance()->replaceScene(replay);
    // From here the door hands out the replay's board instead of the one the game began on.
    door.view = replay;
    clearReplies();
    // White's e4 would be a legal opening move in the started game, so the silence comes from the
    // changed board and not from the move.
    SocketSend::moveChess("e4", "W");
    SocketSend::sendResign();
    SocketSend::sendSuggest();
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(Local::getInstance()->history().empty());
    SocketSend::sendBackGame();
    // Leaving doesn't depend on the board shown: it is the one request here that gets a reply.
    EXPECT_EQ(received.size(), 1u);
}

}  // namespace
