#include <gtest/gtest.h>

#include "engine_test_host.h"
#include "movegen.h"
#include "search.h"
#include "thread.h"
#include "uci.h"

namespace {

// Counts leaves by making every move, independently of the engine's own
// counting, so generation and make/undo are both exercised.
uint64_t leaves(Position& pos, int depth) {
    if (depth == 0) return 1;
    uint64_t n = 0;
    StateInfo st;
    for (const auto& m : MoveList<LEGAL>(pos)) {
        pos.do_move(m, st);
        n += leaves(pos, depth - 1);
        pos.undo_move(m);
    }
    return n;
}

struct PerftCase {
    const char* fen;
    bool chess960;
    int depth;
    uint64_t count;
};

// Published counts of the standard test positions: the start, the castling
// and pin-heavy middle game, the en passant pin endgame, promotions both
// ways, a check-rich middle game, and Chess960 castling with rooks on other
// files.
const PerftCase PerftCases[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", false, 5, 4865609},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", false, 4, 4085603},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", false, 5, 674624},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", false, 4, 422333},
    {"r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", false, 4, 422333},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", false, 4, 2103487},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", false, 4, 3894594},
    {"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9", true, 4, 326672},
    {"2nnrbkr/p1qppppp/8/1ppb4/6PP/3PP3/PPP2P2/BQNNRBKR w HEhe - 1 9", true, 4, 667366},
};

TEST(MoveGeneration, PerftCountsOfTheStandardPositions) {
    for (const PerftCase& c : PerftCases) {
        TestPosition p(c.fen, c.chess960);
        EXPECT_EQ(leaves(p.pos, c.depth), c.count) << c.fen;
    }
}

TEST(MoveGeneration, EngineLeafCountMatches) {
    TestPosition p(PerftCases[1].fen);
    testing::internal::CaptureStdout();
    const uint64_t n = Search::perft(p.pos, Depth(3));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(n, 97862u);
    EXPECT_NE(out.find("e1g1: "), std::string::npos);
}

TEST(MoveGeneration, StartPositionOrder) {
    TestPosition p("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    std::string order;
    for (const auto& m : MoveList<LEGAL>(p.pos)) order += UCI::move(m, false) + " ";
    EXPECT_EQ(order,
              "a2a3 b2b3 c2c3 d2d3 e2e3 f2f3 g2g3 h2h3 a2a4 b2b4 c2c4 d2d4 e2e4 f2f4 g2g4 h2h4 "
              "b1a3 b1c3 g1f3 g1h3 ");
}

TEST(MoveGeneration, MateAndStalemateHaveNoMoves) {
    TestPosition mate("R3k3/8/4K3/8/8/8/8/8 b - - 0 1");
    EXPECT_EQ(MoveList<LEGAL>(mate.pos).size(), 0u);
    TestPosition stalemate("k7/8/1Q6/8/8/8/8/7K b - - 0 1");
    EXPECT_EQ(MoveList<LEGAL>(stalemate.pos).size(), 0u);
}

TEST(MoveGeneration, DoubleCheckAllowsOnlyKingMovesOffTheLines) {
    // Rook on e1 and bishop on b2 both check the king on e5; stepping away
    // along either line stays in check.
    TestPosition p("8/8/8/4k3/8/8/1B6/4R1K1 b - - 0 1");
    std::vector<std::string> moves;
    for (const auto& m : MoveList<LEGAL>(p.pos)) moves.push_back(UCI::move(m, false));
    EXPECT_EQ(moves, (std::vector<std::string>{"e5f4", "e5d5", "e5f5", "e5d6"}));
}

TEST(MoveGeneration, KingMayTakeAnUnprotectedChecker) {
    TestPosition p("4k3/4R3/8/8/8/8/8/6K1 b - - 0 1");
    bool takes = false;
    for (const auto& m : MoveList<LEGAL>(p.pos)) takes |= UCI::move(m, false) == "e8e7";
    EXPECT_TRUE(takes);
}

TEST(MoveGeneration, PromotionsSplitBetweenCapturesAndQuietMoves) {
    TestPosition p("1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1");
    ExtMove list[MAX_MOVES];
    std::vector<std::string> captures, quiets;
    for (ExtMove* m = list; m < generate<CAPTURE_MOVES>(p.pos, list); ++m)
        captures.push_back(UCI::move(*m, false));
    ExtMove* end = generate<QUIET_MOVES>(p.pos, list);
    for (ExtMove* m = list; m < end; ++m)
        if (type_of(m->move) == PROMOTION) quiets.push_back(UCI::move(*m, false));
    EXPECT_EQ(captures, (std::vector<std::string>{"a7b8q", "a7a8q"}));
    EXPECT_EQ(quiets,
              (std::vector<std::string>{"a7b8r", "a7b8b", "a7b8n", "a7a8r", "a7a8b", "a7a8n"}));
}

TEST(MoveGeneration, QuietChecksIncludeDiscoveriesOnce) {
    // The knight on e4 shields the rook's line to the king on e8.
    TestPosition p("4k3/8/8/8/4N3/8/8/4R1K1 w - - 0 1");
    ExtMove list[MAX_MOVES];
    ExtMove* end = generate<QUIET_CHECK_MOVES>(p.pos, list);
    std::vector<std::string> moves;
    for (ExtMove* m = list; m < end; ++m) moves.push_back(UCI::move(*m, false));
    // All eight knight moves uncover the check; d6 and f6 check directly as
    // well but appear only once.
    EXPECT_EQ(moves.size(), 8u);
    EXPECT_EQ(std::count(moves.begin(), moves.end(), "e4d6"), 1);
}

TEST(MoveGeneration, QueenSideCastlingThroughAnAttackedB1IsFine) {
    TestPosition p("1r2k3/8/8/8/8/8/8/R3K3 w Q - 0 1");
    bool castles = false;
    for (const auto& m : MoveList<LEGAL>(p.pos)) castles |= type_of(m.move) == CASTLING;
    EXPECT_TRUE(castles);
    TestPosition attacked("2r1k3/8/8/8/8/8/8/R3K3 w Q - 0 1");
    castles = false;
    for (const auto& m : MoveList<LEGAL>(attacked.pos)) castles |= type_of(m.move) == CASTLING;
    EXPECT_FALSE(castles);
}

// Castling rights read from a FEN are played by the generator of their own kind: a king off
// the e-file or a rook off the corner castles only in Chess960, where the move is legal.
TEST(MoveGeneration, CastlingFromOddSquaresOnlyInChess960) {
    struct Case {
        const char* fen;
        std::vector<std::string> castles960;
    } cases[] = {
        {"rk6/8/8/8/8/8/8/4K3 b q - 0 1", {"b8a8"}},
        {"4k3/8/8/8/8/8/8/rR2K3 w Q - 0 1", {}},  // the a1 rook checks c1
        {"4k3/8/8/8/8/8/8/R2K3R w KQ - 0 1", {"d1h1", "d1a1"}},
    };
    for (const Case& c : cases) {
        for (const bool chess960 : {false, true}) {
            TestPosition p(c.fen, chess960);
            const Color us = p.pos.side_to_move();
            std::vector<std::string> castles;
            for (const auto& m : MoveList<LEGAL>(p.pos)) {
                if (type_of(m.move) != CASTLING) continue;
                castles.push_back(UCI::move(m.move, true));
                StateInfo st;
                p.pos.do_move(m.move, st);
                EXPECT_FALSE(p.pos.attackers_to(p.pos.square<KING>(us)) & p.pos.pieces(~us))
                    << c.fen << " " << castles.back();
                p.pos.undo_move(m.move);
            }
            EXPECT_EQ(castles, chess960 ? c.castles960 : std::vector<std::string>{})
                << c.fen << (chess960 ? " (Chess960)" : "");
        }
    }
}

}  // namespace
