#include "eval_fixture.h"

namespace {

// Each term as the trace records it, worked out by hand for small positions.
class EvaluationTerms : public EvalTest {
  protected:
    ::testing::AssertionResult termIs(int term, Color c, int mg, int eg) {
        const Score s = Trace::scores[term][c];
        if (mg_value(s) == mg && eg_value(s) == eg) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "(" << mg_value(s) << ", " << eg_value(s)
                                             << ") instead of (" << mg << ", " << eg << ")";
    }
};

TEST_F(EvaluationTerms, PieceTerms) {
    struct Case {
        const char* fen;
        int term;
        Color c;
        int mg, eg;
    };
    const Case cases[] = {
        // Outpost on d5 supported by e4: 2 x (36, 12), less 4 squares from the king.
        {"4k3/8/8/3N4/4P3/8/8/4K3 w - - 0 1", KNIGHT, WHITE, 72 - 12, 24 - 20},
        // Unsupported: 2 x (22, 6) less the same distance.
        {"4k3/8/8/3N4/8/8/8/4K3 w - - 0 1", KNIGHT, WHITE, 44 - 12, 12 - 20},
        {"4k3/8/8/8/3n4/8/8/4K3 b - - 0 1", KNIGHT, BLACK, 44 - 12, 12 - 20},
        // A rook of mobility 2 shut in by its king: 2 x (92 - 44, 0) without
        // castling rights, once with them; and 3 squares from the king.
        {"1n2k3/8/8/8/8/8/7P/4K2R w - - 0 1", ROOK, WHITE, -96 - 9, 0},
        {"1n2k3/8/8/8/8/8/7P/4K2R w K - 0 1", ROOK, WHITE, -48 - 9, 0},
        // A pinned bishop moves only along the pin: c3 and b4 count (16, -3).
        {"4k3/8/8/8/1b6/8/3B4/4K3 w - - 0 1", Trace::MOBILITY, WHITE, 16, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        setUp(c.fen);
        Eval::trace(pos);
        EXPECT_TRUE(termIs(c.term, c.c, c.mg, c.eg));
    }
}

TEST_F(EvaluationTerms, KingSafetyWithoutPawnsOrAttackers) {
    // Shelters of -67 (g1) and -56 (a8), each less the empty-flank (20, 80).
    setUp("k7/n7/8/8/8/8/8/1N4K1 w - - 0 1");
    Eval::trace(pos);
    EXPECT_TRUE(termIs(KING, WHITE, -87, -80));
    EXPECT_TRUE(termIs(KING, BLACK, -76, -80));
}

TEST_F(EvaluationTerms, AnUndefendedPawnAttackedByAKnight) {
    // (0, 31) for the minor's target and (52, 30) for being undefended.
    setUp("k7/8/8/3p4/1N6/8/8/6K1 w - - 0 1");
    Eval::trace(pos);
    EXPECT_TRUE(termIs(Trace::THREAT, WHITE, 52, 61));
    EXPECT_TRUE(termIs(Trace::THREAT, BLACK, 0, 0));
}

TEST_F(EvaluationTerms, PassedPawns) {
    // e6 with a free path and the rook behind it: rank (172, 170), king
    // proximity +60 -60 in the endgame, path 26 x 12 = 312, file (-20, -12).
    setUp("n6k/8/4P3/8/8/8/8/K3R3 w - - 0 1");
    Eval::trace(pos);
    EXPECT_TRUE(termIs(Trace::PASSED, WHITE, 464, 470));

    // Blocked by an enemy knight: no path bonus, one square of path penalty.
    setUp("7k/4n3/4P3/8/8/8/8/K3R3 w - - 0 1");
    Eval::trace(pos);
    EXPECT_TRUE(termIs(Trace::PASSED, WHITE, 172 - 8 - 20, 170 - 1 - 12));
}

}  // namespace
