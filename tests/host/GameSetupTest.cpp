// Setting up a game: the join reply, the seats, the start of play and turns.

#include "HostFixture.h"
#include "host/Local.h"
#include "network/SocketSend.h"
#include "protocol/TablePackets.h"

namespace {

using GameSetupTest = HostTest;

std::string seatName(const Reply& reply, int index = 0) {
    const json::Document data = reply.inner("data");
    const json::Value* seats = json::arrayMember(data, "ArrP");
    return seats && seats->Size() > static_cast<unsigned>(index)
               ? json::getString((*seats)[index], "name")
               : "";
}

TEST_F(GameSetupTest, AGameAgainstTheComputerSeatsBothSidesAndStartsAfterSevenTenths) {
    setLevel(7);
    SocketSend::sendPlayNow(10000, 0, 300, "B");
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"ctable", "jtable"}));
    EXPECT_EQ(received.front().classId, game_protocol::JoinResponsePacket::kClassId);
    EXPECT_EQ(seatName(*last("ctable")), "Player");
    EXPECT_EQ(seatName(*last("jtable")), "Computer 7");
    EXPECT_EQ(json::getInt(last("jtable")->doc(), "time"), 300);

    driver->advance(0.68f);
    EXPECT_EQ(count("sgame"), 0u);
    EXPECT_FALSE(Local::getInstance()->searching());
    // Frame by frame, so that the search cannot end before it is looked at.
    ASSERT_TRUE(driver->advanceUntil([this] { return count("sgame") > 0; }, 0.04f));
    ASSERT_EQ(count("sgame"), 1u);
    // The computer plays white, so its first search starts with the game.
    EXPECT_EQ(json::getString(last("sgame")->doc(), "name"), "Computer 7");
    EXPECT_TRUE(Local::getInstance()->searching());
    computerMoves();
    EXPECT_EQ(json::getString(last("move")->doc(), "nname"), "Player");
}

TEST_F(GameSetupTest, OneNameAloneStillMeansTheComputer) {
    SocketSend::sendPlayNow(10000, 180, "Ann", "");
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"ctable", "jtable"}));
    EXPECT_TRUE(Local::getInstance()->againstComputer());
}

TEST_F(GameSetupTest, TwoPlayersGetOneSeatEventWhiteFirstAndWhiteMovesFirst) {
    startTwoPlayerGame("Ann", "Ben");
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"stable", "sgame"}));
    EXPECT_EQ(seatName(*last("stable"), 0), "Ann");
    EXPECT_EQ(seatName(*last("stable"), 1), "Ben");
    EXPECT_EQ(json::getString(last("sgame")->doc(), "name"), "Ann");
    EXPECT_FALSE(Local::getInstance()->searching());
}

TEST_F(GameSetupTest, ATurnRequestRestartsPlayWithWhiteForAnEmptyTeam) {
    startTwoPlayerGame("Ann", "Ben");
    SocketSend::setTurn("B");
    EXPECT_EQ(json::getString(last("sgame")->doc(), "name"), "Ben");
    SocketSend::setTurn("");
    EXPECT_EQ(json::getString(last("sgame")->doc(), "name"), "Ann");
    EXPECT_EQ(Local::getInstance()->sideToMove(), "W");
}

// A user who took the computer's seat name would hold both seats, and the
// host would never see the computer's turn.
TEST_F(GameSetupTest, AUserNamedLikeTheComputerKeepsASeatOfTheirOwn) {
    SocketSend::sendEditName("Computer 1");
    startComputerGame("W");
    EXPECT_EQ(seatName(*last("ctable")), "Computer 1");
    EXPECT_NE(seatName(*last("jtable")), "Computer 1");
    EXPECT_EQ(Local::getInstance()->getUserTeam(), "W");
    move("e2", "e4");
    EXPECT_TRUE(Local::getInstance()->searching());
    computerMoves();
    EXPECT_EQ(json::getString(last("move")->doc(), "name"), seatName(*last("jtable")));
}

}  // namespace
