// The tablebases at the root and inside the search, judged by the solver.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "bitboard.h"
#include "engine_test_host.h"
#include "movegen.h"
#include "search.h"
#include "solved_tables.h"
#include "syzygy/tablebases.h"
#include "thread.h"
#include "uci.h"

using namespace tbtest;

namespace {

// The solver's verdict of a king-and-piece ending, the stronger side white.
Verdict solved(const Position& pos) {
    const Bitboard piece = pos.pieces(WHITE) & ~pos.pieces(KING);
    const char letter = " PNBRQK"[type_of(pos.piece_on(lsb(piece)))];
    return SolvedTables::get().solver(letter).verdict(
        {pos.side_to_move() == WHITE, int(pos.square<KING>(WHITE)), int(lsb(piece)),
         int(pos.square<KING>(BLACK))});
}

// The legal moves whose reply position the solver rates as `after` for the
// side then to move; also each move's distance there.
std::set<Move> moves_leading_to(Position& pos, int after,
                                std::map<Move, int>* distances = nullptr) {
    std::set<Move> out;
    StateInfo st;
    for (const Move m : MoveList<LEGAL>(pos)) {
        pos.do_move(m, st);
        const bool threePieces = popcount(pos.pieces()) == 3;
        const Verdict v = threePieces ? solved(pos) : Verdict{};
        pos.undo_move(m);
        if (v.wdl == after) out.insert(m);
        if (distances) (*distances)[m] = v.dtz;
    }
    return out;
}

std::set<Move> root_set(const Search::RootMoves& rootMoves) {
    std::set<Move> out;
    for (const Search::RootMove& rm : rootMoves) out.insert(rm.pv[0]);
    return out;
}

class RootFilter : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ::testing::internal::CaptureStdout();
        Options["SyzygyPath"] = SolvedTables::get().dir();
        ::testing::internal::GetCapturedStdout();
    }
    static void TearDownTestSuite() { Options["SyzygyPath"] = std::string("<empty>"); }

    void SetUp() override {
        Search::clear();
        Options["Skill Level"] << UCI::Option(20, 0, 20);
        Options["MultiPV"] << UCI::Option(1, 1, 500);
        Threads.main()->levelInput = LevelChoiceInput{};
        Threads.main()->levelInput.level = 18;
    }
    void TearDown() override { Options["Skill Level"] << UCI::Option(0, 0, 20); }

    static Search::RootMoves all_moves(const Position& pos) {
        Search::RootMoves rootMoves;
        for (const Move m : MoveList<LEGAL>(pos)) rootMoves.emplace_back(m);
        return rootMoves;
    }
};

TEST_F(RootFilter, ASearchWithThePathSetKeepsOnlyWinningRootMoves) {
    // King and pawn; and a rook that the black king attacks.
    for (const char* fen : {"4k3/8/4K3/4P3/8/8/8/8 w - - 0 1", "8/8/8/8/8/2k5/1R6/7K w - - 0 1"}) {
        TestPosition p(fen);
        const std::set<Move> winning = moves_leading_to(p.pos, -2);
        ASSERT_FALSE(winning.empty()) << fen;
        ASSERT_LT(winning.size(), MoveList<LEGAL>(p.pos).size())
            << fen << ": some move must not win";

        ::testing::internal::CaptureStdout();
        searchAndWait(p, "depth 6");
        ::testing::internal::GetCapturedStdout();

        EXPECT_TRUE(Tablebases::RootInTB) << fen;
        const std::set<Move> kept = root_set(Threads.main()->rootMoves);
        EXPECT_FALSE(kept.empty()) << fen;
        for (Move m : kept)
            EXPECT_TRUE(winning.count(m)) << fen << " keeps " << UCI::move(m, false);
        EXPECT_TRUE(winning.count(testHost().chosen)) << fen;
    }
}

TEST_F(RootFilter, AWinKeepsEveryMoveThatZeroesInTimeUnlessThePositionRepeated) {
    TestPosition p("8/8/8/8/3k4/8/3K4/R7 w - - 0 1");
    std::map<Move, int> distance;
    const std::set<Move> winning = moves_leading_to(p.pos, -2, &distance);

    Search::RootMoves rootMoves = all_moves(p.pos);
    Value score;
    ASSERT_TRUE(Tablebases::root_probe(p.pos, rootMoves, score));
    EXPECT_EQ(root_set(rootMoves), winning) << "every win zeroes well inside 99 plies";
    EXPECT_EQ(score, VALUE_MATE - MAX_PLY - 1);

    // After the rook went away and came back, only the quickest wins stay.
    for (const char* m : {"a1a2", "d4e4", "a2a1", "e4d4"}) p.play(m);
    // A mating move scores 1, any other one more than the reply's distance.
    auto score_of = [&](Move m) { return distance[m] == -1 ? 1 : 1 - distance[m]; };
    int quickest = 1000;
    for (Move m : winning) quickest = std::min(quickest, score_of(m));
    std::set<Move> fastest;
    for (Move m : winning)
        if (score_of(m) == quickest) fastest.insert(m);
    ASSERT_LT(fastest.size(), winning.size());

    rootMoves = all_moves(p.pos);
    ASSERT_TRUE(Tablebases::root_probe(p.pos, rootMoves, score));
    EXPECT_EQ(root_set(rootMoves), fastest);
}

TEST_F(RootFilter, ALossKeepsEveryMoveOnlyWhileTheFiftyMoveRuleIsNear) {
    // Black to move and lost; each reply's distance for white decides.
    const std::string placement = "8/8/8/8/3k4/8/3K4/R7 b - - ";
    TestPosition p(placement + "0 1");
    std::map<Move, int> distance;
    moves_leading_to(p.pos, 2, &distance);
    int longest = 0;
    for (const auto& [m, d] : distance) longest = std::max(longest, d);
    std::set<Move> slowest;
    for (const auto& [m, d] : distance)
        if (d == longest) slowest.insert(m);

    Value score;
    Search::RootMoves rootMoves = all_moves(p.pos);
    ASSERT_TRUE(Tablebases::root_probe(p.pos, rootMoves, score));
    EXPECT_EQ(rootMoves.size(), MoveList<LEGAL>(p.pos).size()) << "far from the fifty-move limit";
    EXPECT_EQ(score, -VALUE_MATE + MAX_PLY + 1);

    // With the counter so high that the slowest loss reaches the limit, only
    // the slowest moves stay.
    const int cnt50 = 100 + 2 * -(longest + 1);
    TestPosition late(placement + std::to_string(cnt50) + " 1");
    rootMoves = all_moves(late.pos);
    ASSERT_TRUE(Tablebases::root_probe(late.pos, rootMoves, score));
    EXPECT_EQ(root_set(rootMoves), slowest);
}

TEST_F(RootFilter, AWinBeyondTheFiftyMoveRuleScoresBelowAPawnAndAHalf) {
    const std::string placement = "8/8/8/8/3k4/8/3K4/R7 w - - ";
    TestPosition p(placement + "0 1");
    const int dtz = solved(p.pos).dtz;
    const int cnt50 = 101 - dtz;
    TestPosition late(placement + std::to_string(cnt50) + " 1");
    Search::RootMoves rootMoves = all_moves(late.pos);
    Value score;
    ASSERT_TRUE(Tablebases::root_probe(late.pos, rootMoves, score));
    EXPECT_EQ(score, (200 - dtz - cnt50) * 240 / 200);
}

TEST_F(RootFilter, TheSearchProbesTablesInsideTheTree) {
    // Four pieces at the root, three after the rook takes the knight.
    TestPosition p("8/8/4k3/8/R2n4/8/3K4/8 w - - 0 1");
    ::testing::internal::CaptureStdout();
    searchAndWait(p, "depth 6");
    ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(Tablebases::RootInTB);
    EXPECT_GT(Threads.tb_hits(), 0u);
}

}  // namespace
