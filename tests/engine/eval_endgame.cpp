#include "eval_fixture.h"

namespace {

using EndgameEvaluation = EvalTest;

Key codeKey(const char* code, Color strong) {
    StateInfo st;
    Position p;
    return p.set(code, strong, &st).material_key();
}

TEST_F(EndgameEvaluation, TheRegistryKnowsEachConfigurationForBothStrongSides) {
    const Endgames& endgames = thread->endgames;
    for (const char* code : {"KPK", "KNNK", "KBNK", "KRKP", "KRKB", "KRKN", "KQKP", "KQKR"})
        for (Color c : {WHITE, BLACK}) {
            const EndgameBase<Value>* e = endgames.probe<Value>(codeKey(code, c));
            ASSERT_NE(e, nullptr) << code;
            EXPECT_EQ(e->strongSide, c);
            EXPECT_EQ(endgames.probe<ScaleFactor>(codeKey(code, c)), nullptr);
        }
    for (const char* code :
         {"KNPK", "KNPKB", "KRPKR", "KRPKB", "KBPKB", "KBPKN", "KBPPKB", "KRPPKRP"})
        for (Color c : {WHITE, BLACK}) {
            const EndgameBase<ScaleFactor>* e = endgames.probe<ScaleFactor>(codeKey(code, c));
            ASSERT_NE(e, nullptr) << code;
            EXPECT_EQ(e->strongSide, c);
        }

    EXPECT_NE(codeKey("KRKP", WHITE), codeKey("KRKP", BLACK));
    setUp("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(endgames.probe<Value>(pos.material_key()), nullptr);
    EXPECT_EQ(endgames.probe<ScaleFactor>(pos.material_key()), nullptr);
}

// The specialised value is the whole evaluation: no tempo, from the side to
// move's point of view, and the same for the colour mirror.
TEST_F(EndgameEvaluation, ValueEvaluatorsGiveTheirVerdicts) {
    struct Case {
        const char* fen;
        int value;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/1N2K1N1 w - - 0 1", 0},
        {"4k3/8/8/8/8/8/8/1N2K1N1 b - - 0 1", 0},
        // Lone king: rook 1282 + edge 100 + closeness 100 + known win.
        {"7k/5R2/6K1/8/8/8/8/8 w - - 0 1", 11482},
        {"7k/5R2/6K1/8/8/8/8/8 b - - 0 1", -11482},
        // ... unless the bare king is stalemated.
        {"7k/8/7K/8/8/8/8/6R1 b - - 0 1", 0},
        // Two bishops mate only on both square colours.
        {"4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", 11732},
        {"4k3/8/8/8/8/4B3/8/2B1K3 w - - 0 1", 1732},
        // King and pawn: won by the bitbase, 10000 + 240 + rank 4.
        {"3k4/8/3K4/3P4/8/8/8/8 w - - 0 1", 10244},
        {"3k4/8/3K4/3P4/8/8/8/8 b - - 0 1", -10244},
        {"4k3/8/4K3/4P3/8/8/8/8 w - - 0 1", 10244},  // mirrored from the e-file
        // Black strong: the d5/d4/d7 opposition, won only with the defender to move.
        {"8/8/8/4p3/4k3/8/4K3/8 w - - 0 1", -10243},
        {"8/8/8/4p3/4k3/8/4K3/8 b - - 0 1", 0},
        {"k7/8/1K6/P7/8/8/8/8 w - - 0 1", 0},
        // Bishop and knight: the dark bishop's corner a1 (a3: 180, closeness 60).
        {"8/8/8/8/8/k7/8/B1N1K3 w - - 0 1", 10000 + 60 + 180},
        // ... and a light bishop mirrors the kings toward a8 and h1 (a6: 150).
        {"8/8/8/8/8/k7/8/1BN1K3 w - - 0 1", 10000 + 60 + 150},
        // Rook against pawn: the strong king in front of the pawn.
        {"R7/8/8/4k3/6p1/8/6K1/8 w - - 0 1", 1373 - 2},
        // ... the pawn supported on its sixth rank, the strong king far away.
        {"R6K/8/8/8/8/2pk4/8/8 w - - 0 1", 80 - 8 * 5},
        // ... otherwise a race: 200 - 8 x (6 - 2 - 2).
        {"R6K/8/8/8/3k4/2p5/8/8 w - - 0 1", 184},
        // Rook against bishop and against knight; a bare king for comparison.
        {"k7/8/8/8/8/8/8/1b2K2R w - - 0 1", 100},
        {"k7/8/8/8/8/8/7n/4K2R w - - 0 1", 100 + 100},
        {"k7/8/8/8/8/8/8/4K2R w - - 0 1", 1282 + 100 + 10 + 10000},
        // Queen against rook.
        {"k7/8/8/8/8/8/1r5Q/4K3 w - - 0 1", 2646 - 1373 + 100 + 10},
        // Queen against a pawn on its seventh rank: the rook and bishop pawns
        // guarded by their king keep the draw in sight; others lose 2406 more.
        {"3Q3K/8/8/8/8/8/pk6/8 b - - 0 1", -20},
        {"3Q3K/8/8/8/8/8/1pk5/8 b - - 0 1", -(20 + 2406)},
        {"3Q3K/8/8/8/8/8/2p5/1k6 b - - 0 1", -10},
        {"3Q3K/8/8/8/8/8/4pk2/8 b - - 0 1", -(20 + 2406)},
        {"3Q3K/8/8/8/8/8/5pk1/8 b - - 0 1", -20},
        {"3Q3K/8/8/8/8/8/7p/6k1 b - - 0 1", -10},
        {"3Q3K/8/8/8/4k3/8/p7/8 b - - 0 1", -(60 + 2406)},
        {"3Q3K/8/8/8/8/p7/1k6/8 b - - 0 1", -(20 + 2406)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        setUp(c.fen);
        ASSERT_TRUE(Material::probe(pos)->specialized_eval_exists());
        EXPECT_EQ(Eval::evaluate(pos), c.value);

        // The colour mirror is the same ending with the other side strong.
        Position mirror;
        setUp(mirror, c.fen);
        mirror.flip();
        EXPECT_EQ(Eval::evaluate(mirror), c.value);
    }
}

}  // namespace
