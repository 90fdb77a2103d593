#include <functional>
#include <string>
#include <vector>

#include "ClientFixture.h"
#include "network/SocketSend.h"

namespace {

using SendersTest = ClientFixture;

// One call and its expected outcome; `what` only labels failures, and `text` is the whole payload.
struct SenderCase {
    const char* what;
    std::function<void()> send;
    const char* route;
    const char* text;
};

TEST_F(SendersTest, EachSenderWritesItsEventExactlyAndTakesItsRoute) {
    // Payloads are compared as text, so key order and spacing count. The two sendPlayNow forms
    // differ in their second number: an elo in the first, a time in the second. In the rename case
    // the name is a"b\c, and the backslashes in the raw literal are the JSON escapes.
    const std::vector<SenderCase> cases = {
        {"play the computer", [] { SocketSend::sendPlayNow(10000, 100, 180, "W"); }, "service",
         R"({"evt":"searchT","gameid":10000,"elo":100,"time":180,"team":"W"})"},
        {"play a friend", [] { SocketSend::sendPlayNow(10000, 600, "P1", "P2"); }, "service",
         R"({"evt":"searchT","gameid":10000,"time":600,"name1":"P1","name2":"P2"})"},
        {"select game", [] { SocketSend::sendSelectGame(10000); }, "service",
         R"({"evt":"selectG2","gameid":10000})"},
        {"rename, escaped", [] { SocketSend::sendEditName("a\"b\\c"); }, "service",
         R"({"evt":"editname","name":"a\"b\\c"})"},
        {"move", [] { SocketSend::moveChess("e4", "W"); }, "game",
         R"({"evt":"move","PGNMove":"e4","turn":"W"})"},
        {"turn", [] { SocketSend::setTurn("B"); }, "game", R"({"evt":"turn","team":"B"})"},
        {"promote", [] { SocketSend::promoteChess("P1", "Q"); }, "game",
         R"({"evt":"promote","name":"P1","type":"Q"})"},
        {"empty texts", [] { SocketSend::moveChess("", ""); }, "game",
         R"({"evt":"move","PGNMove":"","turn":""})"},
        {"leave", [] { SocketSend::sendBackGame(); }, "game", R"({"evt":"autoExit"})"},
        {"draw", [] { SocketSend::sendOfferDraw(); }, "game", R"({"evt":"draw"})"},
        {"resign", [] { SocketSend::sendResign(); }, "game", R"({"evt":"resign"})"},
        {"time out", [] { SocketSend::sendEndTime(); }, "game", R"({"evt":"endtime"})"},
        {"undo", [] { SocketSend::sendUndo(); }, "game", R"({"evt":"undo"})"},
        {"hint", [] { SocketSend::sendSuggest(); }, "game", R"({"evt":"suggest"})"},
    };
    for (const SenderCase& c : cases) {
        // Cleared for each case, so that the single packet and the log line can only come from
        // this sender.
        seen.toHost.clear();
        log.clear();
        c.send();
        // Must be fatal, as the next line indexes the first packet.
        ASSERT_EQ(seen.toHost.size(), 1u) << c.what;
        const fake::HostPacket& packet = seen.toHost[0];
        EXPECT_EQ(packet.route, c.route) << c.what;
        EXPECT_EQ(packet.payload, c.text) << c.what;
        // The std::string makes this a comparison of text rather than of pointers.
        const std::string prefix = std::string(c.route) == "game"
                                       ? "====> SEND GAME DATA ====> "
                                       : "====> SEND SERVICE DATA ====> ";
        EXPECT_TRUE(log.contains(prefix + c.text)) << c.what;
    }
}

TEST_F(SendersTest, ServicePacketsCarryTheFixedHeaderFields) {
    SocketSend::sendEditName("x");
    json::Document rules;
    rules.SetObject();
    rules.AddMember("evt", "anything", rules.GetAllocator());
    // Takes the other service route. Both packets must still carry sequence 1, so the number does
    // not advance from one send to the next.
    SocketSend::sendServiceId(rules);
    ASSERT_EQ(seen.toHost.size(), 2u);
    EXPECT_EQ(seen.toHost[1].route, "serviceId");
    for (const fake::HostPacket& packet : seen.toHost) {
        EXPECT_EQ(packet.serviceSender, 11111);
        EXPECT_EQ(packet.serviceSequence, 1);
        EXPECT_EQ(packet.contractName, "com.morvane.services.api.ServiceContract");
        EXPECT_EQ(packet.idType, 1);
        EXPECT_EQ(packet.trailer, 0);
    }
}

TEST_F(SendersTest, GamePacketsCarryTheTableAndTheSignedInPlayer) {
    // Set before the send, because the packet is filled in during the call.
    play->currentTableId = 42;
    play->currentUser->pid = 7;
    SocketSend::moveChess("Nf3", "B");
    ASSERT_EQ(seen.toHost.size(), 1u);
    EXPECT_EQ(seen.toHost[0].tableid, 42);
    EXPECT_EQ(seen.toHost[0].pid, 7);
    EXPECT_EQ(seen.toHost[0].trailer, 0);
}

TEST_F(SendersTest, SelectingAGameRemembersItsId) {
    SocketSend::sendSelectGame(10000);
    EXPECT_EQ(stage::UserDefault::getInstance().getIntegerForKey("curGameId"), 10000);
    EXPECT_TRUE(log.contains("Send Select Game Done"));
}

TEST_F(SendersTest, WithTheGameServerChosenButNotConnectedNothingGoesAnywhere) {
    config->sendViaSocket = true;
    // One game sender and one service sender, so that both kinds are covered.
    SocketSend::moveChess("e4", "W");
    SocketSend::sendEditName("x");
    EXPECT_TRUE(seen.toHost.empty());
    EXPECT_FALSE(log.containsPart("sendPacket classId"));
}

}  // namespace
