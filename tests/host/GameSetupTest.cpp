// Setting up a game: the join reply, the seats, the start of play and turns.

#include "HostFixture.h"
#include "host/Local.h"
#include "network/SocketSend.h"
#include "protocol/TablePackets.h"

namespace {

using GameSetupTest = HostTest;

// Gives an empty name when the seat list is missing or too short, so a wrong reply fails the
// comparison instead of reading past the list.
std::string seatName(const Reply& reply, int index = 0) {
    const json::Document data = reply.inner("data");
    const json::Value* seats = json::arrayMember(data, "ArrP");
    return seats && seats->Size() > static_cast<unsigned>(index)
               ? json::getString((*seats)[index], "name")
               : "";
}

TEST_F(GameSetupTest, AGameAgainstTheComputerSeatsBothSidesAndStartsAfterSevenTenths) {
    setLevel(7);
    // This form of the call takes a team and means a game against the computer; the form with two
    // names can mean a game between two players.
    SocketSend::sendPlayNow(10000, 0, 300, "B");
    // Events come from game packets, so the join reply is absent here although it is the first
    // thing received, as the next line checks.
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"ctable", "jtable"}));
    EXPECT_EQ(received.front().classId, game_protocol::JoinResponsePacket::kClassId);
    EXPECT_EQ(seatName(*last("ctable")), "Player");
    EXPECT_EQ(seatName(*last("jtable")), "Computer 7");
    EXPECT_EQ(json::getInt(last("jtable")->doc(), "time"), 300);

    // Stops just short of the 0.7 seconds. The first step of 0.04 below then reaches 0.72, past
    // the start, and the wait ends on that very frame.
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
    // An empty second name is what makes the opponent the computer, though the call is the one
    // used for two players.
    EXPECT_TRUE(Local::getInstance()->againstComputer());
}

TEST_F(GameSetupTest, TwoPlayersGetOneSeatEventWhiteFirstAndWhiteMovesFirst) {
    startTwoPlayerGame("Ann", "Ben");
    // Both seats come in one event here, where a game against the computer sends ctable and jtable
    // one after the other.
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"stable", "sgame"}));
    EXPECT_EQ(seatName(*last("stable"), 0), "Ann");
    EXPECT_EQ(seatName(*last("stable"), 1), "Ben");
    EXPECT_EQ(json::getString(last("sgame")->doc(), "name"), "Ann");
    EXPECT_FALSE(Local::getInstance()->searching());
}

TEST_F(GameSetupTest, ATurnRequestRestartsPlayWithWhiteForAnEmptyTeam) {
    startTwoPlayerGame("Ann", "Ben");
    // The host answers with a new sgame that names the player holding the requested team, which is
    // how the view learns whose turn it is.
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
    // The test fixes just that the names differ and takes the computer's name from the reply
    // below, so the way it is made distinct may change.
    EXPECT_NE(seatName(*last("jtable")), "Computer 1");
    EXPECT_EQ(Local::getInstance()->getUserTeam(), "W");
    move("e2", "e4");
    // The real proof: after the user's move the host starts a search, so it has told the
    // computer's seat from the user's.
    EXPECT_TRUE(Local::getInstance()->searching());
    computerMoves();
    EXPECT_EQ(json::getString(last("move")->doc(), "name"), seatName(*last("jtable")));
}

// Each seat is found by its own name, so each clock, move and result reaches
// the seat it belongs to; a second player of the first one's name gets a mark.
TEST_F(GameSetupTest, TwoPlayersOfOneNameKeepTheirOwnClocksAndResults) {
    startTwoPlayerGame("Ann", "Ann");
    EXPECT_EQ(seatName(*last("stable"), 0), "Ann");
    // Read from the reply rather than spelled out, since the form of the mark is the host's
    // affair.
    const std::string second = seatName(*last("stable"), 1);
    EXPECT_NE(second, "Ann");
    EXPECT_EQ(json::getString(last("sgame")->doc(), "name"), "Ann");
    // Two different clocks make a mix-up visible, because the time in a move event belongs to the
    // player who moves next. After Ann's f2 to f3 it has to be 150, the second player's, and after
    // the reply 170.
    seat("W").clock = 170;
    seat("B").clock = 150;

    const struct {
        const char* from;
        const char* to;
        std::string mover;
        std::string next;
        int clock;
    } steps[] = {{"f2", "f3", "Ann", second, 150},
                 {"e7", "e5", second, "Ann", 170},
                 {"g2", "g4", "Ann", second, 150}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.from);
        move(step.from, step.to);
        const json::Value& moved = last("move")->doc();
        EXPECT_EQ(json::getString(moved, "name"), step.mover);
        EXPECT_EQ(json::getString(moved, "nname"), step.next);
        EXPECT_EQ(json::getInt(moved, "time"), step.clock);
    }

    // Black's queen mates, so the win has to go to the marked name and not to the first Ann.
    move("d8", "h4");
    const Reply* finish = last("finish");
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(json::getInt(finish->doc(), "type"), FINISH_CHECKMATE);
    const json::Document data = finish->inner("data");
    const json::Value* results = json::arrayMember(data, "ArrP");
    // Stops the test here if a seat is missing, as the lines below index both.
    ASSERT_TRUE(results && results->Size() == 2);
    EXPECT_EQ(json::getString((*results)[0], "name"), "Ann");
    EXPECT_FALSE(json::getBool((*results)[0], "isWin"));
    EXPECT_EQ(json::getString((*results)[1], "name"), second);
    EXPECT_TRUE(json::getBool((*results)[1], "isWin"));
}

// The lookups over the seats follow the view's seat order and answer only for
// exact texts, and only while the table is on screen.
TEST_F(GameSetupTest, SeatLookupsAnswerForExactNamesAndTeamsWhileTheTableIsShown) {
    viewSeatsNewFirst = true;
    startTwoPlayerGame("Ann", "Ben");
    Local* host = Local::getInstance();
    // Holds the players by reference, because they are still used after the table has been left
    // and must not depend on the view for their lifetime.
    const stage::RefPtr<Player> ann(view()->seatNamed("Ann")->player);
    const stage::RefPtr<Player> ben(view()->seatNamed("Ben")->player);
    const struct {
        const char* text;
        Player* byName;
        Player* byTeam;
    } cases[] = {{"Ann", ann.get(), nullptr}, {"Ben", ben.get(), nullptr},
                 {"W", nullptr, ann.get()},   {"B", nullptr, ben.get()},
                 {"ann", nullptr, nullptr},   {"w", nullptr, nullptr},
                 {"", nullptr, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(host->getPlByName(c.text), c.byName);
        EXPECT_EQ(host->getPlByTeam(c.text), c.byTeam);
    }

    move("g1", "f3");
    const PLAYER_INFO info = host->getInfo(ann.get());
    // New seats go in front, so Ben, seated second, is at index 0 and Ann at 1.
    EXPECT_EQ(info.seat, 1);
    EXPECT_EQ(info.name, "Ann");
    EXPECT_EQ(info.team, "W");
    EXPECT_EQ(info.movesMade, 1);
    // A knight move without capture counts as quiet; a pawn move would not show this counter at
    // work.
    EXPECT_EQ(info.quietMoves, 1);
    // Any player object of a seat's name finds that seat's record.
    const stage::RefPtr<Player> other(stage::make<Player>());
    other->name = "Ben";
    EXPECT_EQ(host->getInfo(other.get()).seat, 0);
    other->name = "Zed";
    // An unknown name and a null player both get a fresh record with seat -1, so callers have to
    // look at the seat before they trust the rest.
    for (const Player* nobody : {other.get(), static_cast<Player*>(nullptr)}) {
        const PLAYER_INFO fresh = host->getInfo(nobody);
        EXPECT_EQ(fresh.seat, -1);
        EXPECT_EQ(fresh.name, "");
        EXPECT_EQ(fresh.movesMade, 0);
    }

    // Leaving takes the table off the screen, and the same lookups that worked above now find
    // nothing.
    SocketSend::sendBackGame();
    EXPECT_EQ(host->getPlByName("Ann"), nullptr);
    EXPECT_EQ(host->getPlByTeam("W"), nullptr);
    EXPECT_EQ(host->getInfo(ann.get()).seat, -1);
}

TEST_F(GameSetupTest, SquaresAndPieceCodesComeApartAndTogether) {
    const struct {
        int x;
        int y;
        const char* square;
    } squares[] = {{0, 0, "a1"}, {7, 7, "h8"}, {4, 3, "e4"}, {1, 6, "b7"}};
    for (const auto& s : squares) {
        SCOPED_TRACE(s.square);
        EXPECT_EQ(Local::getPos(s.x, s.y), s.square);
        EXPECT_EQ(Local::getPosX(s.square), s.x);
        EXPECT_EQ(Local::getPosY(s.square), s.y);
    }
    const struct {
        const char* code;
        const char* type;
        const char* team;
    } codes[] = {{"QW", "Q", "W"}, {"PB", "P", "B"}, {"", "", ""}};
    for (const auto& c : codes) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Local::getChessType(c.code), c.type);
        EXPECT_EQ(Local::getChessTeam(c.code), c.team);
    }
}

}  // namespace
