// How games end: every finish the host decides, its winner and the records,
// and the draw offer with each reason for refusing it.

#include "HostFixture.h"
#include "host/Local.h"
#include "network/SocketSend.h"
#include "services/Log.h"
#include "services/UserDefault.h"

namespace {

using FinishTest = HostTest;

// Type stays -1 when no finish came, so a missing finish fails the comparison with the expected
// type instead of crashing the test.
struct Outcome {
    int type = -1;
    std::vector<std::pair<std::string, bool>> seats;  // name, isWin
};

// Takes the null that last() gives when there is no such event. The seats sit as JSON text in the
// event's "data" member, so they are parsed a second time; data has to outlive the loop because
// the seat values point into it. The seats keep the order in which the host sent them, and the
// tests compare that order too.
Outcome outcomeOf(const Reply* finish) {
    Outcome out;
    if (!finish) return out;
    out.type = json::getInt(finish->doc(), "type");
    const json::Document data = finish->inner("data");
    if (const json::Value* seats = json::arrayMember(data, "ArrP")) {
        for (const json::Value& s : seats->GetArray()) {
            out.seats.emplace_back(json::getString(s, "name"), json::getBool(s, "isWin"));
        }
    }
    return out;
}

// Reads a record as it was written to storage, apart from the copy in the host's profile. A key
// that was not written reads as 0, the same as a stored zero.
int stored(const char* key) {
    return stage::UserDefault::getInstance().getIntegerForKey(key, 0);
}

using Seats = std::vector<std::pair<std::string, bool>>;

TEST_F(FinishTest, TheUsersMateWinsAndCountsForTheUserAgainstTheComputer) {
    startComputerGame("W");
    setPosition("k7/8/1K6/8/8/8/8/7R w");
    // The rook checks along the eighth rank and covers b8, while the king on b6 guards a7 and b7,
    // so Black has no reply.
    move("h1", "h8");
    const Outcome out = outcomeOf(last("finish"));
    EXPECT_EQ(out.type, FINISH_CHECKMATE);
    EXPECT_EQ(out.seats, (Seats{{"Player", true}, {"Computer 1", false}}));
    EXPECT_EQ(Local::getInstance()->profile().WIN, 1);
    EXPECT_EQ(stored("WIN"), 1);
    // The AI_ records count from the computer's side: a win for the user is stored under AI_LOSE
    // and a loss under AI_WIN.
    EXPECT_EQ(stored("AI_LOSE"), 1);
    EXPECT_EQ(stored("AI_WIN"), 0);

    // A finished game stays finished.
    clearReplies();
    // The replies were cleared just before, so an answer to any of these four requests would show
    // up in received.
    SocketSend::sendOfferDraw();
    SocketSend::sendResign();
    SocketSend::sendEndTime();
    move("a8", "a7");
    EXPECT_TRUE(received.empty());
    EXPECT_FALSE(Local::getInstance()->searching());
}

// One position in which the user, playing White, runs out of time. The user's seat loses or draws
// in each case, so computerWins alone settles the expected seats and whether a loss is added.
struct TimeOut {
    const char* what;
    const char* fen;
    int type;
    bool computerWins;
};

TEST_F(FinishTest, TheUsersTimeOutLosesUnlessTheComputerCannotMate) {
    // What the computer still has on the board decides the result, not who stands better. A lone
    // king cannot mate, so the user with a queen gets a draw; a single knight is enough for a loss
    // when the user has a pawn.
    const TimeOut cases[] = {
        {"from the start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", FINISH_TIME_OUT,
         true},
        {"queen against a lone king", "7k/8/8/8/8/8/8/KQ6 w", FINISH_TIME_OUT_DRAW, false},
        {"pawn against a knight", "7k/7n/8/8/8/8/P7/K7 w", FINISH_TIME_OUT, true},
    };
    // The cases share one profile and one store, so the records add up from game to game. After
    // the three cases the expected total is 1, 1 and 2.
    int losses = 0;
    for (const TimeOut& c : cases) {
        SCOPED_TRACE(c.what);
        startComputerGame("W");
        setPosition(c.fen);
        SocketSend::sendEndTime();
        const Outcome out = outcomeOf(last("finish"));
        EXPECT_EQ(out.type, c.type);
        EXPECT_EQ(out.seats, (Seats{{"Player", false}, {"Computer 1", c.computerWins}}));
        losses += c.computerWins ? 1 : 0;
        EXPECT_EQ(Local::getInstance()->profile().LOSE, losses);
        EXPECT_EQ(stored("AI_WIN"), losses);
        // Without this, a case that produced no finish would be judged by the finish of the case
        // before it.
        clearReplies();
    }
}

TEST_F(FinishTest, TheResultListsTheSeatsInTheViewsOrder) {
    // Has to be set before the game starts, because the fixture copies it into the table view when
    // the join reply arrives. The user is seated first and the computer is then put in front,
    // which gives the order computer, user.
    viewSeatsNewFirst = true;
    startComputerGame("W");
    SocketSend::sendResign();
    EXPECT_EQ(outcomeOf(last("finish")).seats, (Seats{{"Computer 1", true}, {"Player", false}}));
}

TEST_F(FinishTest, ResigningGivesTheGameToTheOtherSide) {
    // The user has Black and resigns while White, the computer, is to move. The loss still goes to
    // the user, so against the computer the turn does not decide who resigns.
    startComputerGame("B");
    SocketSend::sendResign();
    EXPECT_EQ(outcomeOf(last("finish")).seats, (Seats{{"Player", false}, {"Computer 1", true}}));
    EXPECT_EQ(Local::getInstance()->profile().LOSE, 1);

    // Between two players the side to move resigns.
    startTwoPlayerGame("Ann", "Ben");
    // After this move Black is to move, so the resignation is Ben's and Ann wins. LOSE stays at
    // the 1 from the game before, as a game between two players leaves the profile alone.
    move("e2", "e4");
    SocketSend::sendResign();
    const Outcome out = outcomeOf(last("finish"));
    EXPECT_EQ(out.type, FINISH_RESIGN);
    EXPECT_EQ(out.seats, (Seats{{"Ann", true}, {"Ben", false}}));
    EXPECT_EQ(Local::getInstance()->profile().LOSE, 1);
}

// The computer's only move is a promotion that mates.
TEST_F(FinishTest, TheComputersMateCountsAsTheUsersLoss) {
    startComputerGame("W");
    // The pawn on a7 is blocked, and b7 and b8 are guarded by the pawn on a6 and the knight on d7.
    // That leaves the pawn on e2, and a queen on e1 mates the king shut in behind g2 and h2.
    setPosition("k7/p2N4/P7/8/8/8/4p1PP/7K b");
    computerMoves();
    // The finish does not come with the move: the host needs up to half a second more to complete
    // the promotion, so time is advanced before the result is read.
    EXPECT_EQ(count("finish"), 0u);
    driver->advance(0.5f);
    const Outcome out = outcomeOf(last("finish"));
    EXPECT_EQ(out.type, FINISH_CHECKMATE);
    EXPECT_EQ(out.seats, (Seats{{"Player", false}, {"Computer 1", true}}));
    EXPECT_EQ(Local::getInstance()->profile().LOSE, 1);
    EXPECT_EQ(stored("LOSE"), 1);
    EXPECT_EQ(stored("AI_WIN"), 1);
    EXPECT_EQ(stored("AI_LOSE"), 0);
}

// One row of the table below. The moves are played from fen in order and the last one is expected
// to bring the ending. For a draw winner stays empty, so both seats are expected without a win.
struct Ending {
    const char* what;
    // Endings of several moves need both sides' moves; the others are played
    // by the user against the computer, where a draw must leave the records.
    bool twoPlayers;
    const char* fen;
    std::vector<std::pair<const char*, const char*>> moves;
    int quietMoves;
    int type;  // FINISH_NONE: the game goes on
    TeamCode winner;
};

TEST_F(FinishTest, EndingsThatTheBoardDecides) {
    // Some rows turn on a detail. The knights bring back the first position after moves four and
    // eight, its third appearance; the checks repeat in the same way but finish with their own
    // type. A quiet count of 49 becomes 50 and draws, while 50 becomes 51 and play goes on. After
    // the rook goes to b8 the bishop can take it and leave White without a move, so that row goes
    // on as well. Bishops on b2 and c1 share a colour and cannot mate; b2 and h1 do not.
    const Ending cases[] = {
        {"mate between two players",
         true,
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",
         {{"f2", "f3"}, {"e7", "e5"}, {"g2", "g4"}, {"d8", "h4"}},
         0,
         FINISH_CHECKMATE,
         "B"},
        {"stalemate", false, "k7/8/8/1Q6/8/8/8/K7 w", {{"b5", "b6"}}, 0, FINISH_STALEMATE, ""},
        {"threefold by knights",
         true,
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",
         {{"g1", "f3"},
          {"g8", "f6"},
          {"f3", "g1"},
          {"f6", "g8"},
          {"g1", "f3"},
          {"g8", "f6"},
          {"f3", "g1"},
          {"f6", "g8"}},
         0,
         FINISH_THREE_FOLD,
         ""},
        {"threefold by checks",
         true,
         "8/7k/8/7Q/8/8/8/K7 b",
         {{"h7", "g8"},
          {"h5", "e8"},
          {"g8", "h7"},
          {"e8", "h5"},
          {"h7", "g8"},
          {"h5", "e8"},
          {"g8", "h7"},
          {"e8", "h5"}},
         0,
         FINISH_CHECK_THREE_FOLD,
         ""},
        {"fiftieth quiet move",
         false,
         "4k3/8/8/8/8/8/8/R3K3 w",
         {{"a1", "a2"}},
         49,
         FINISH_FIFTY_MOVE,
         ""},
        {"fifty-first quiet move",
         false,
         "4k3/8/8/8/8/8/8/R3K3 w",
         {{"a1", "a2"}},
         50,
         FINISH_NONE,
         ""},
        {"fifty moves, but a reply would stalemate the mover",
         false,
         "8/1R6/8/4b3/8/7p/5k1P/7K w",
         {{"b7", "b8"}},
         49,
         FINISH_NONE,
         ""},
        {"fifty moves, and a reply would mate the mover",
         false,
         "4r3/1R6/8/4b3/8/7p/5k1P/7K w",
         {{"b7", "a7"}},
         49,
         FINISH_FIFTY_MOVE,
         ""},
        {"knight against a lone king",
         false,
         "4k3/8/8/8/8/8/3p4/3NK3 w",
         {{"e1", "d2"}},
         0,
         FINISH_INSUFFICIENT,
         ""},
        {"bishops on one colour",
         false,
         "4k3/8/8/8/8/8/1p6/B1b1K3 w",
         {{"a1", "b2"}},
         0,
         FINISH_INSUFFICIENT,
         ""},
        {"bishops on both colours",
         false,
         "4k3/8/8/8/8/8/1p6/B3K2b w",
         {{"a1", "b2"}},
         0,
         FINISH_NONE,
         ""},
    };
    for (const Ending& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.twoPlayers) {
            startTwoPlayerGame("Ann", "Ben");
        } else {
            startComputerGame("W");
        }
        // Both seats start from the same quiet count, so it does not matter which side makes the
        // decisive move. Setting the position also makes the host announce a turn, hence the
        // clearing after it.
        setPosition(c.fen, c.quietMoves);
        clearReplies();
        for (const auto& [from, to] : c.moves) move(from, to);
        // Shows that the host accepted every move in the row; a refused one would make the ending
        // below meaningless.
        EXPECT_EQ(count("move"), c.moves.size());
        const Outcome out = outcomeOf(last("finish"));
        if (c.type == FINISH_NONE) {
            EXPECT_EQ(count("finish"), 0u);
        } else {
            const Seats seats = c.twoPlayers
                                    ? Seats{{"Ann", c.winner == "W"}, {"Ben", c.winner == "B"}}
                                    : Seats{{"Player", false}, {"Computer 1", false}};
            EXPECT_EQ(out.type, c.type);
            EXPECT_EQ(out.seats, seats);
            // The move that ends the game names no next player, so the view gives the turn to
            // nobody.
            EXPECT_EQ(json::getString(last("move")->doc(), "nname"), "");
        }
        // Only a game against the computer with a winner counts.
        EXPECT_EQ(Local::getInstance()->profile().WIN, 0);
        EXPECT_EQ(Local::getInstance()->profile().LOSE, 0);
        EXPECT_EQ(stored("AI_WIN"), 0);
        EXPECT_EQ(stored("AI_LOSE"), 0);
    }
}

class DrawOfferTest : public HostTest {
  protected:
    // Ten pawn moves for each side, so that either may offer a draw.
    void playTenMovesEach() {
        // The first eight rounds move each file's pawn one step, a2 to a3 and a7 to a6 up to h.
        // Rounds nine and ten come back to a and b, whose pawns now stand on the third and sixth
        // ranks and step to the fourth and fifth. No pawn captures and no other piece moves.
        const char* files = "abcdefghab";
        for (int i = 0; i < 10; ++i) {
            const std::string file(1, files[i]);
            const bool second = i >= 8;
            move(file + (second ? "3" : "2"), file + (second ? "4" : "3"));
            move(file + (second ? "6" : "7"), file + (second ? "5" : "6"));
        }
        // Counts all move events since the last clearing, so the helper has to start with none
        // recorded.
        ASSERT_EQ(count("move"), 20u);
    }
};

// A row has one thing that speaks against the draw. White offers with ownClock on its clock,
// against 60 for Black.
struct Refusal {
    const char* reason;  // the log line's last part
    const char* fen;
    int ownClock;
    bool tenMoves;
};

TEST_F(DrawOfferTest, EachReasonForRefusingADraw) {
    // In order: White is in check from e2; no moves have been made; Black threatens mate with the
    // rook from c8 to c1; White has 8 seconds against 60; each side has just a rook.
    const Refusal cases[] = {
        {"| Checking", "4k3/8/8/8/8/8/4r3/Q3K3 w", 60, true},
        {"| Turn < 10", "4k3/8/8/8/8/8/8/Q3K3 w", 60, false},
        {"| End game", "2r3k1/1Q6/8/8/8/8/5PPP/6K1 w", 60, true},
        {"| Time end", "4k3/8/8/8/8/8/8/Q3K3 w", 8, true},
        {"Opponent point 1.0", "4k2r/8/8/8/8/8/8/R3K3 w", 60, true},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.reason);
        startTwoPlayerGame("Ann", "Ben");
        // The moves come before the position because setPosition swaps the board but leaves the
        // number of moves made as it was.
        if (c.tenMoves) playTenMovesEach();
        setPosition(c.fen);
        seat("W").clock = c.ownClock;
        seat("B").clock = 60;
        clearReplies();
        // Has to exist before the offer, as the reason is found in the log and not in the reply.
        const stage::LogCapture log;
        SocketSend::sendOfferDraw();
        ASSERT_EQ(count("draw"), 1u);
        EXPECT_EQ(count("finish"), 0u);
        EXPECT_EQ(json::getString(last("draw")->doc(), "msg"), "Not now");
        // A refused offer is spent all the same: a seat starts with 3 and has 2 left, and the
        // reply carries that rest.
        EXPECT_EQ(json::getInt(last("draw")->doc(), "time"), 2);
        EXPECT_EQ(seat("W").drawLeft, 2);
        EXPECT_TRUE(log.containsPart(c.reason));
    }
}

TEST_F(DrawOfferTest, AnOfferFromTheSideAheadIsAcceptedAndTheLastOfferIsKept) {
    startTwoPlayerGame("Ann", "Ben");
    playTenMovesEach();
    setPosition("4k3/8/8/8/8/8/8/Q3K3 w");
    seat("W").drawLeft = 0;
    clearReplies();
    SocketSend::sendOfferDraw();
    // With no offers left the request is dropped without even a refusal.
    EXPECT_TRUE(received.empty());

    seat("W").drawLeft = 1;
    SocketSend::sendOfferDraw();
    const Outcome out = outcomeOf(last("finish"));
    EXPECT_EQ(out.type, FINISH_DRAW_AGREE);
    EXPECT_EQ(out.seats, (Seats{{"Ann", false}, {"Ben", false}}));
    // An accepted offer is paid for like a refused one, so the last one brings the count from 1 to
    // 0.
    EXPECT_EQ(seat("W").drawLeft, 0);
}

TEST_F(DrawOfferTest, ADrawAgreedWithTheComputerChangesNoRecord) {
    setLevel(2);
    startComputerGame("W");
    for (int i = 0; i < 10; ++i) {
        userMovesAnything();
        computerMoves();
    }
    // The moves are whatever comes first, so the game could end by itself; a finished game would
    // ignore the offer below.
    ASSERT_EQ(count("finish"), 0u);
    setPosition("4k3/8/8/8/8/8/8/Q3K3 w");
    SocketSend::sendOfferDraw();
    const Outcome out = outcomeOf(last("finish"));
    EXPECT_EQ(out.type, FINISH_DRAW_AGREE);
    EXPECT_EQ(out.seats, (Seats{{"Player", false}, {"Computer 2", false}}));
    EXPECT_EQ(Local::getInstance()->profile().WIN, 0);
    EXPECT_EQ(Local::getInstance()->profile().LOSE, 0);
    EXPECT_EQ(stored("AI_WIN"), 0);
    EXPECT_EQ(stored("AI_LOSE"), 0);
}

TEST_F(DrawOfferTest, AgainstTheComputerTheUsersSeatOffersAndPays) {
    startComputerGame("B");
    // White, the computer, is to move here, yet the offer is charged to the user's Black seat and
    // the computer keeps its 3.
    SocketSend::sendOfferDraw();
    EXPECT_EQ(json::getInt(last("draw")->doc(), "time"), 2);
    EXPECT_EQ(seat("B").drawLeft, 2);
    EXPECT_EQ(seat("W").drawLeft, 3);
}

}  // namespace
