// The computer's moves and their think time, the engine's per-game options,
// hints, and what becomes of a search whose game is over.

#include "HostFixture.h"
#include "app/GamePlayManager.h"
#include "board/Chess.h"
#include "board/PGNUtil.h"
#include "gameplay/src_ai/search.h"
#include "gameplay/src_ai/uci.h"
#include "host/Local.h"
#include "network/SocketSend.h"
#include "scene/Director.h"
#include "scene/Scheduler.h"
#include "services/Log.h"
#include "services/MainThread.h"

namespace {

constexpr float kFrame = 1.0f / 60;

using ComputerTest = HostTest;

TEST_F(ComputerTest, TheFirstMovesWaitTheEarlyTimeOfTheGameLength) {
    const std::pair<int, float> cases[] = {{60, 1.2f},  {120, 5.2f}, {180, 2.2f},
                                           {300, 2.2f}, {600, 3.2f}, {900, 5.2f}};
    for (const auto& [seconds, expected] : cases) {
        SCOPED_TRACE(seconds);
        startComputerGame("B", seconds);
        EXPECT_NEAR(awaitComputerMove(), expected, 2 * kFrame);
    }
}

TEST_F(ComputerTest, LaterMovesWaitLongerAndALowClockShortensTheWait) {
    // A fixed depth, so that the same game is played every time.
    setLevel(2);
    startComputerGame("B");
    for (int i = 0; i < 6; ++i) {
        computerMoves();
        userMovesAnything();
    }
    struct Case {
        int clock;
        float expected;
    };
    // After six moves: 3 s; at or below 10 s on the clock: 1 s; and the wait
    // never takes the clock below 10 s (12 s left: 2 s).
    for (const Case c : {Case{100, 3.2f}, Case{10, 1.2f}, Case{12, 2.2f}}) {
        SCOPED_TRACE(c.clock);
        seat("W").clock = c.clock;
        EXPECT_NEAR(awaitComputerMove(), c.expected, 2 * kFrame);
        userMovesAnything();
    }
}

// From the seventh move on, longer games wait a random time within a range.
TEST_F(ComputerTest, LaterMovesOfLongerGamesWaitWithinTheirRange) {
    setLevel(2);
    struct Case {
        int seconds;
        float low, high;
    };
    for (const Case c :
         {Case{600, 7.2f, 15.2f}, Case{900, 10.2f, 15.2f}, Case{1800, 10.2f, 30.2f}}) {
        SCOPED_TRACE(c.seconds);
        startComputerGame("B", c.seconds);
        for (int i = 0; i < 6; ++i) {
            computerMoves();
            userMovesAnything();
        }
        for (int i = 0; i < 4; ++i) {
            const float waited = awaitComputerMove();
            EXPECT_GE(waited, c.low - 2 * kFrame);
            EXPECT_LT(waited, c.high + 2 * kFrame);
            userMovesAnything();
        }
    }
}

TEST_F(ComputerTest, TheSearchTimeIsTakenOffTheWait) {
    startComputerGame("B");
    ASSERT_TRUE(stage::waitForMainThreadWork(std::chrono::milliseconds(10000)));
    stage::Director::getInstance()->getScheduler()->update(0.5f);
    EXPECT_NEAR(awaitComputerMove(), 1.7f, 2 * kFrame);
}

// Nothing in the game turns the automatic moves on; with them the user's
// moves come from the engine and the computer answers without a think time.
TEST_F(ComputerTest, WithAutomaticMovesTheGamePlaysItself) {
    setLevel(2);
    GamePlayManager::getInstance()->autoMode = true;
    startComputerGame("W");
    EXPECT_EQ(int(Options["Minimum Thinking Time"]), 0);
    float waited = 0;
    while (count("move") < 6 && count("finish") == 0 && waited < 5) {
        awaitSearch();
        driver->frame(kFrame);
        waited += kFrame;
    }
    GamePlayManager::getInstance()->autoMode = false;
    const std::vector<Reply> moves = replies("move");
    ASSERT_GE(moves.size(), 6u);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        EXPECT_EQ(json::getString(moves[i].doc(), "name"), i % 2 == 0 ? "Player" : "Computer 2");
    }
    // Six moves, each computer move 0.2 s after its search.
    EXPECT_LT(waited, 1.0f);
}

// The user's only moves are promotions. While the choice waits, the pawn on
// the last rank is no position for the engine, so no automatic move is
// searched until the queen stands there.
TEST_F(ComputerTest, AnAutomaticPromotionWaitsForItsQueenBeforeTheNextSearch) {
    GamePlayManager::getInstance()->autoMode = true;
    startComputerGame("W");
    const stage::LogCapture log;
    setPosition("6bK/P4k2/8/8/8/8/8/8 w");
    for (int i = 0; i < 60 && count("move") < 2; ++i) {
        awaitSearch();
        driver->frame(kFrame);
    }
    GamePlayManager::getInstance()->autoMode = false;
    ASSERT_EQ(count("move"), 2u);
    EXPECT_EQ(json::getString(last("promote")->doc(), "type"), "Q");
    const ChessBoard* chessBoard = board();
    ASSERT_NE(chessBoard, nullptr);
    EXPECT_EQ(chessBoard->boardMap[0][7], "QW");
    EXPECT_EQ(json::getString(last("move")->doc(), "name"), "Computer 1");
    EXPECT_FALSE(log.containsPart("the engine refused"));
}

TEST_F(ComputerTest, EachLevelInstallsItsEngineOptions) {
    struct Case {
        int level;
        bool twoPlayers;
        int skill, hash, contempt;
        bool ponder;
    };
    const Case cases[] = {{1, false, 0, 16, 12, false},   {7, false, 4, 16, 12, false},
                          {15, false, 13, 16, 12, false}, {16, false, 18, 128, 0, true},
                          {18, false, 0, 128, 0, true},   {18, true, 7, 16, 12, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        setLevel(c.level);
        if (c.twoPlayers) {
            startTwoPlayerGame("Ann", "Ben");
        } else {
            startComputerGame("W");
        }
        EXPECT_EQ(int(Options["Skill Level"]), c.skill);
        EXPECT_EQ(int(Options["Hash"]), c.hash);
        EXPECT_EQ(int(Options["Contempt"]), c.contempt);
        EXPECT_EQ(int(Options["Ponder"]), c.ponder ? 1 : 0);
        EXPECT_EQ(int(Options["Minimum Thinking Time"]), 20);
    }
}

TEST_F(ComputerTest, EachLevelSearchesToItsDepth) {
    const std::pair<int, int> cases[] = {{1, 0}, {2, 2}, {5, 5},  {6, 6}, {7, 6},
                                         {8, 7}, {9, 7}, {10, 8}, {18, 8}};
    for (const auto& [level, depth] : cases) {
        SCOPED_TRACE(level);
        setLevel(level);
        startComputerGame("B");
        computerMoves();
        EXPECT_EQ(Search::Limits.depth, depth);
    }
}

TEST_F(ComputerTest, AHintIsALegalMoveAndCostsOne) {
    startComputerGame("W");
    SocketSend::sendSuggest();
    const Reply* hint = last("suggest");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(json::getInt(hint->doc(), "time"), 2);
    EXPECT_EQ(seat("W").hintLeft, 2);
    const std::string san = json::getString(hint->doc(), "PGNMove");
    const SquarePos from = PGNUtil::getOpos(san, "W");
    const SquarePos to = PGNUtil::getNpos(san, "W");
    Chess* piece = board()->findChess(from);
    ASSERT_NE(piece, nullptr) << san;
    const std::vector<SquarePos> legal = board()->legalMoves(*piece);
    EXPECT_NE(std::find(legal.begin(), legal.end(), to), legal.end()) << san;

    seat("W").hintLeft = 0;
    clearReplies();
    SocketSend::sendSuggest();
    EXPECT_TRUE(received.empty());
}

TEST_F(ComputerTest, HintsAndUndosWhileTheComputerIsToMoveAreIgnoredAndFree) {
    startComputerGame("W");
    move("e2", "e4");
    ASSERT_TRUE(Local::getInstance()->searching());
    clearReplies();
    SocketSend::sendSuggest();
    SocketSend::sendUndo();
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(seat("W").hintLeft, 3);
    EXPECT_EQ(seat("W").undoLeft, 3);
    computerMoves();
}

// Each way a game ends while the computer thinks; its move must never come.
TEST_F(ComputerTest, ASearchWhoseGameIsOverPlaysNothing) {
    const std::pair<const char*, void (*)()> endings[] = {
        {"resigned", [] { SocketSend::sendResign(); }},
        {"left", [] { SocketSend::sendBackGame(); }},
        {"timed out", [] { SocketSend::sendEndTime(); }},
    };
    for (const auto& [what, end] : endings) {
        SCOPED_TRACE(what);
        startComputerGame("B");
        ASSERT_TRUE(Local::getInstance()->searching());
        end();
        EXPECT_LT(awaitComputerMove(5), 0);
        clearReplies();
    }
    // The search has finished and its move waits for the think time.
    startComputerGame("B");
    awaitSearch();
    SocketSend::sendResign();
    EXPECT_LT(awaitComputerMove(5), 0);
}

TEST_F(ComputerTest, ARestartOrANewGameDropsTheSearchStillRunning) {
    startComputerGame("B");
    SocketSend::setTurn("W");
    computerMoves();
    EXPECT_LT(awaitComputerMove(5), 0);
    EXPECT_EQ(count("move"), 1u);

    clearReplies();
    startComputerGame("B");
    startComputerGame("W");
    EXPECT_LT(awaitComputerMove(5), 0);
}

// The stopwatch of a search that was dropped must not run on into the next
// game's first move, or that move would come at once.
TEST_F(ComputerTest, ADroppedSearchLeavesNoStopwatchRunning) {
    startComputerGame("B");
    SocketSend::sendResign();
    awaitSearch();
    driver->advance(10);
    startComputerGame("B");
    EXPECT_NEAR(awaitComputerMove(), 2.2f, 2 * kFrame);
}

}  // namespace
