#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <sstream>
#include <thread>

#include "engine_test_host.h"
#include "evaluate.h"
#include "movegen.h"
#include "search.h"
#include "thread.h"
#include "tt.h"
#include "uci.h"

namespace {

// An independent oracle: can the side to move force mate within n moves?
// Plain minimax over legal moves, nothing of the engine's search.
bool forcesMate(Position& pos, int n);

bool isMated(Position& pos) {
    return pos.checkers() && !MoveList<LEGAL>(pos).size();
}

bool everyReplyLosesWithin(Position& pos, int n) {
    const MoveList<LEGAL> replies(pos);
    if (!replies.size()) return pos.checkers();
    if (n == 0) return false;
    StateInfo st;
    for (const auto& r : replies) {
        pos.do_move(r, st);
        const bool lost = forcesMate(pos, n);
        pos.undo_move(r);
        if (!lost) return false;
    }
    return true;
}

bool forcesMate(Position& pos, int n) {
    StateInfo st;
    for (const auto& m : MoveList<LEGAL>(pos)) {
        pos.do_move(m, st);
        const bool mates = isMated(pos) || (n > 1 && everyReplyLosesWithin(pos, n - 1));
        pos.undo_move(m);
        if (mates) return true;
    }
    return false;
}

class SearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Search::clear();
        Options["Skill Level"] << UCI::Option(20, 0, 20);
        Options["MultiPV"] << UCI::Option(1, 1, 500);
        Options["Contempt"] << UCI::Option(0, -100, 100);
        testHost().script.clear();
        testHost().chosen = testHost().suggested = MOVE_NONE;
        Threads.main()->levelInput = LevelChoiceInput{};
        Threads.main()->levelInput.level = 18;
    }
    void TearDown() override { Options["Skill Level"] << UCI::Option(0, 0, 20); }
};

struct MateCase {
    const char* fen;
    int moves;
};

const MateCase MateCases[] = {
    {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 1},
    {"k7/8/2K5/8/8/8/8/7R w - - 0 1", 2},
    {"r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1", 3},
    {"3k4/8/8/8/3K4/8/8/7Q w - - 0 1", 4},
};

TEST_F(SearchTest, FindsMatesWithTheRightDistance) {
    for (const MateCase& c : MateCases) {
        TestPosition p(c.fen);
        ASSERT_TRUE(forcesMate(p.pos, c.moves)) << c.fen;
        ASSERT_TRUE(c.moves == 1 || !forcesMate(p.pos, c.moves - 1)) << c.fen;

        searchAndWait(p, "depth " + std::to_string(2 * c.moves + 4));
        const Search::RootMove& best = Threads.main()->rootMoves[0];
        EXPECT_EQ(best.score, mate_in(2 * c.moves - 1)) << c.fen;
        EXPECT_EQ(UCI::value(best.score), "mate " + std::to_string(c.moves));

        // The chosen move must keep the mate within reach.
        StateInfo st;
        p.pos.do_move(best.pv[0], st);
        EXPECT_TRUE(isMated(p.pos) || everyReplyLosesWithin(p.pos, c.moves - 1)) << c.fen;
        p.pos.undo_move(best.pv[0]);
        EXPECT_EQ(testHost().chosen, best.pv[0]);
        EXPECT_EQ(testHost().suggested, best.pv[0]);
    }
}

TEST_F(SearchTest, MatedOrStalematedRootHandsNothingOver) {
    for (const char* fen : {"R3k3/8/4K3/8/8/8/8/8 b - - 0 1", "k7/8/1Q6/8/8/8/8/7K b - - 0 1"}) {
        TestPosition p(fen);
        testHost().chosen = make_move(SQ_A2, SQ_A3);
        searchAndWait(p, "depth 3");
        EXPECT_EQ(testHost().chosen, make_move(SQ_A2, SQ_A3)) << fen;
        EXPECT_EQ(Threads.main()->rootMoves.size(), 1u);
        EXPECT_EQ(Threads.main()->rootMoves[0].pv[0], MOVE_NONE);
    }
}

TEST_F(SearchTest, SearchMovesRestrictTheRoot) {
    TestPosition p("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    searchAndWait(p, "depth 4 searchmoves a2a3 h2h4");
    ASSERT_EQ(Threads.main()->rootMoves.size(), 2u);
    const std::string best = UCI::move(testHost().chosen, false);
    EXPECT_TRUE(best == "a2a3" || best == "h2h4") << best;
}

TEST_F(SearchTest, SearchMovesThatMatchNothingLeaveAnEmptyRoot) {
    TestPosition p("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    testHost().chosen = make_move(SQ_H7, SQ_H6);
    searchAndWait(p, "depth 3 searchmoves zzzz");
    EXPECT_EQ(testHost().chosen, make_move(SQ_H7, SQ_H6));  // nothing handed over
    EXPECT_EQ(Threads.main()->rootMoves[0].pv[0], MOVE_NONE);
}

TEST_F(SearchTest, ContemptFavoursTheRootSideUntilTheWindowNarrows) {
    Options["Contempt"] << UCI::Option(12, -100, 100);
    TestPosition white("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    searchAndWait(white, "depth 4");
    EXPECT_EQ(Eval::Contempt.load(), make_score(28, 14));  // 12 x 240 / 100, truncated
    TestPosition black("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1");
    searchAndWait(black, "depth 4");
    EXPECT_EQ(Eval::Contempt.load(), -make_score(28, 14));
}

TEST(SearchTables, ReductionsMoveCountsAndBonuses) {
    EXPECT_EQ(Search::reduction_plies(false, false, 2, 5), 1);
    EXPECT_EQ(Search::reduction_plies(false, false, 10, 20), 5);
    EXPECT_EQ(Search::reduction_plies(true, true, 10, 20), 3);
    EXPECT_EQ(Search::reduction_plies(false, true, 1, 63), 0);
    EXPECT_EQ(Search::reduction_plies(false, true, 4, 2), 0);
    EXPECT_EQ(Search::reduction_plies(false, true, 4, 3), 1);
    EXPECT_EQ(Search::reduction_plies(false, true, 4, 34), 3);
    EXPECT_EQ(Search::reduction_plies(false, true, 63, 55), 9);
    EXPECT_EQ(Search::reduction_plies(false, true, 90, 200), 9);  // clamped to the table
    EXPECT_EQ(Search::move_count_limit(false, 3), 7);
    EXPECT_EQ(Search::move_count_limit(true, 3), 14);
    EXPECT_EQ(Search::move_count_limit(false, 15), 94);
    EXPECT_EQ(Search::move_count_limit(true, 15), 230);
    EXPECT_EQ(Search::history_bonus_of(1), 1);
    EXPECT_EQ(Search::history_bonus_of(3), 13);
    EXPECT_EQ(Search::history_bonus_of(17), 321);
    EXPECT_EQ(Search::history_bonus_of(18), 0);
}

TEST(ThreadPool, EverySetReplacesTheThreadsAndClearsThem) {
    Threads.main()->previousScore = Value(5);
    Threads.main()->butterflyHistory[WHITE][100] = 7;
    Threads.set(1);
    ASSERT_EQ(Threads.size(), 1u);
    EXPECT_EQ(Threads.main()->thread_index(), 0u);
    EXPECT_EQ(Threads.main()->previousScore, VALUE_INFINITE);
    EXPECT_EQ(Threads.main()->previousTimeReduction, 1.0);
    EXPECT_EQ(Threads.main()->checkCounter, 0);
    EXPECT_EQ(int(Threads.main()->butterflyHistory[WHITE][100]), 0);
    EXPECT_EQ(int(Threads.main()->continuationHistory[NO_PIECE][0]->at(W_KNIGHT)[SQ_F3]), -1);

    // A thread made and dropped at once leaves nothing running.
    delete new Thread(0);
}

// One thread, a fixed depth: the same tree every time.
TEST_F(SearchTest, FixedDepthSearchIsRepeatable) {
    TestPosition p("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    uint64_t nodes[2];
    for (uint64_t& n : nodes) {
        Search::clear();
        searchAndWait(p, "depth 8");
        n = Threads.nodes_searched();
    }
    EXPECT_EQ(nodes[0], nodes[1]);
    EXPECT_GT(nodes[0], 1000u);
}

TEST_F(SearchTest, SeveralThreadsSearchTogether) {
    Threads.set(4);
    Threads.main()->levelInput.level = 18;
    for (const char* fen : {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                            "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"}) {
        TestPosition p(fen);
        searchAndWait(p, "depth 10");
        EXPECT_TRUE(MoveList<LEGAL>(p.pos).contains(testHost().chosen)) << fen;
    }
    // Without a depth limit the vote between threads takes part; a node
    // limit ends the search. The depth searches above may end on the level's
    // short think time before a busy machine has run every thread, so each
    // thread's share of the work is checked here, where only work ends it.
    TestPosition p("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    searchAndWait(p, "nodes 200000");
    EXPECT_TRUE(MoveList<LEGAL>(p.pos).contains(testHost().chosen));
    for (Thread* th : Threads) EXPECT_GT(th->nodes.load(), 0u);
    Threads.set(1);
    EXPECT_EQ(Threads.size(), 1u);
}

TEST_F(SearchTest, TimedSearchEndsOnTheMinimumThinkingTime) {
    // Level 1 passes no depth: the clock alone ends the search, and the test
    // clock moves one millisecond per reading.
    TestPosition p("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    searchAndWait(p, "depth 0");
    EXPECT_TRUE(MoveList<LEGAL>(p.pos).contains(testHost().chosen));
}

TEST_F(SearchTest, SkillLevelZeroChoosesAmongFourLines) {
    Options["Skill Level"] << UCI::Option(0, 0, 20);
    TestPosition p("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    searchAndWait(p, "depth 3");
    // The handicap's move is put first and handed over as the hint.
    EXPECT_EQ(testHost().suggested, Threads.main()->rootMoves[0].pv[0]);
    EXPECT_TRUE(MoveList<LEGAL>(p.pos).contains(testHost().chosen));
}

// Tells on standard error when the search hands its move over.
class ReportingHost : public TestHost {
  public:
    void setBestMoveComputer(Move m) override {
        std::fprintf(stderr, "handed over %s\n", UCI::move(m, false).c_str());
    }
};

// Leaving the process during a search must stop the search and join its
// threads before the table and the state list they use are freed: the
// stopped search still completes and hands its move over.
TEST(EngineExit, ARunningSearchIsStoppedAndJoinedAtExit) {
    EXPECT_EXIT(
        {
            Engine::setHost(new ReportingHost);  // lives until the process ends
            Threads.main()->levelInput.level = 18;
            TestPosition p("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
            std::istringstream args("infinite");
            UCI::findComputerMove(p.pos, args, p.states);
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "handed over [a-h][1-8][a-h][1-8]");
}

// The game asks for its searches from a worker thread, which then waits for
// the search to end. When the process leaves meanwhile, the exit and the
// worker both wait for the same search: the end of it must wake both.
TEST(EngineExit, ASearchAskedForFromAWorkerDoesNotHoldUpTheExit) {
    EXPECT_EXIT(
        {
            Engine::setHost(new ReportingHost);  // lives until the process ends
            Threads.main()->levelInput.level = 18;
            std::atomic<bool> searching{false};
            std::thread worker([&searching] {
                TestPosition p(
                    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
                std::istringstream args("infinite");
                UCI::findComputerMove(p.pos, args, p.states);
                searching = true;
                Threads.main()->wait_for_search_finished();
                // Parked for good: the exit ends the process around it.
                std::promise<void>().get_future().wait();
            });
            worker.detach();
            while (!searching) std::this_thread::yield();
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "handed over [a-h][1-8][a-h][1-8]");
}

TEST(MoveTexts, ValuesMovesAndSquares) {
    EXPECT_EQ(UCI::value(Value(480)), "cp 200");
    EXPECT_EQ(UCI::value(Value(-1)), "cp 0");
    EXPECT_EQ(UCI::value(Value(31999)), "mate 1");
    EXPECT_EQ(UCI::value(Value(-31998)), "mate -1");
    EXPECT_EQ(UCI::move(make<CASTLING>(SQ_E1, SQ_H1), false), "e1g1");
    EXPECT_EQ(UCI::move(make<CASTLING>(SQ_E1, SQ_H1), true), "e1h1");
    EXPECT_EQ(UCI::move(make<CASTLING>(SQ_E8, SQ_A8), false), "e8c8");
    EXPECT_EQ(UCI::move(make<PROMOTION>(SQ_G7, SQ_G8, KNIGHT), false), "g7g8n");
    EXPECT_EQ(UCI::move(MOVE_NONE, false), "(none)");
    EXPECT_EQ(UCI::move(MOVE_NULL, false), "0000");

    TestPosition p("4k3/4P3/8/8/8/8/8/4K3 w - - 0 1");
    std::string text = "e7e8Q";
    EXPECT_EQ(UCI::to_move(p.pos, text), MOVE_NONE);  // e8 is occupied by the king
    TestPosition q("2k5/4P3/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(UCI::to_move(q.pos, text), make<PROMOTION>(SQ_E7, SQ_E8, QUEEN));
    EXPECT_EQ(text, "e7e8q");
}

}  // namespace
