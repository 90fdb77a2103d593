#include "eval_fixture.h"

namespace {

using EndgameScaling = EvalTest;

// The raw verdict of the scaling function that the material table chose for
// the given strong side (255: no verdict), and the same for the colour mirror.
TEST_F(EndgameScaling, ScalingRulesRecogniseTheirDrawsAndWins) {
    struct Case {
        const char* fen;
        Color strong;
        int factor;
    };
    const Case cases[] = {
        // Rook pawn with the bishop of the wrong colour, the king in the corner.
        {"1k6/8/8/8/8/8/P7/2B1K3 w - - 0 1", WHITE, 0},
        {"1k6/8/8/8/8/8/P7/1B2K3 w - - 0 1", WHITE, 255},
        // The queen against the rook-and-pawn fortress.
        {"6k1/5p2/4r3/8/Q7/8/4K3/8 w - - 0 1", WHITE, 0},
        // Rook and pawn against rook: the defending king on the promotion
        // square with the rook on the back rank...
        {"3k4/8/3P4/4K3/8/8/7R/r7 b - - 0 1", WHITE, 0},
        // ... and the won pawn on the seventh, rook behind it, king beside q.
        {"8/3PK3/8/8/8/7k/r7/3R4 w - - 0 1", WHITE, 126},
        // Rook and pawn against bishop: only rook pawns have a rule.
        {"4k3/8/8/8/2b5/8/4P3/4K2R w - - 0 1", WHITE, 255},
        // Two pawns blocked in front of the king: the scale of the fifth rank.
        {"1r6/6k1/6p1/6P1/5P2/8/8/R5K1 w - - 0 1", WHITE, 21},
        // Rook-file pawns with the king in front of them.
        {"8/8/k7/8/P7/P7/8/4K3 w - - 0 1", WHITE, 0},
        {"8/8/k7/8/1P6/P7/8/4K3 w - - 0 1", WHITE, 255},
        // Opposite bishops and a pawn not yet past its fifth rank.
        {"4k3/8/8/8/8/3b4/4P3/2B1K3 w - - 0 1", WHITE, 0},
        // Bishop and pawn against knight: the king blocks on the other colour.
        {"n7/8/4k3/8/4P3/8/8/2B1K3 w - - 0 1", WHITE, 0},
        // Knight and rook pawn on the seventh, the king in the corner.
        {"k7/P7/8/8/8/8/8/4K1N1 w - - 0 1", WHITE, 0},
        // The bishop on the path: the defending king's distance to the pawn.
        {"8/2b5/8/8/4P3/3k4/8/6NK w - - 0 1", WHITE, 1},
        // One pawn each: the bitbase draw, and a far advanced centre pawn.
        {"k7/8/1K6/P6p/8/8/8/8 w - - 0 1", WHITE, 0},
        {"k7/8/8/4P3/8/8/7p/K7 w - - 0 1", WHITE, 255},
        // The same for Black, on Black's side of the board.
        {"8/8/8/8/p6P/1k6/8/K7 b - - 0 1", BLACK, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        setUp(c.fen);
        const Material::Entry* e = Material::probe(pos);
        ASSERT_NE(e->scalingFunction[c.strong], nullptr);
        EXPECT_EQ((*e->scalingFunction[c.strong])(pos), c.factor);

        Position mirror;
        setUp(mirror, c.fen);
        mirror.flip();
        const Material::Entry* m = Material::probe(mirror);
        ASSERT_NE(m->scalingFunction[~c.strong], nullptr);
        EXPECT_EQ((*m->scalingFunction[~c.strong])(mirror), c.factor);
    }
}

TEST_F(EndgameScaling, NoVerdictFallsBackToTheMaterialFactor) {
    // A pawn of each side, the white one far advanced: no verdict, so the
    // one-pawn factor applies.
    setUp("k7/8/8/4P3/8/8/7p/K7 w - - 0 1");
    EXPECT_EQ(Material::probe(pos)->scale_factor(pos, WHITE), SCALE_FACTOR_ONEPAWN);
    setUp("1k6/8/8/8/8/8/P7/2B1K3 w - - 0 1");
    EXPECT_EQ(Material::probe(pos)->scale_factor(pos, WHITE), SCALE_FACTOR_DRAW);
}

TEST_F(EndgameScaling, ADrawnScaleLeavesOnlyTheMiddleGameHalfAndTheTempo) {
    // The wrong rook pawn: phase 0 and scale 0 leave nothing but the tempo.
    setUp("1k6/8/8/8/8/8/P7/2B1K3 w - - 0 1");
    EXPECT_EQ(Eval::evaluate(pos), Eval::TempoBonus);
    setUp("1k6/8/8/8/8/8/P7/2B1K3 b - - 0 1");
    EXPECT_EQ(Eval::evaluate(pos), Eval::TempoBonus);
}

}  // namespace
