#include "eval_fixture.h"

namespace {

using MaterialTable = EvalTest;

TEST_F(MaterialTable, ClassifiesMaterialConfigurations) {
    struct Case {
        const char* fen;
        int phase;
        bool evaluation;  // a specialised evaluation function
        bool whiteScaling, blackScaling;
        int whiteFactor, blackFactor;
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 128, false, false, false, 64,
         64},
        // Two rooks against the bare king: the lone-king rule.
        {"4k3/8/8/8/8/8/8/R3K2R w - - 0 1", 0, true, false, false, 64, 64},
        // A registered scaling configuration for the side with the pawn.
        {"4k3/8/8/8/8/2b5/4P3/2B1K3 w - - 0 1", 0, false, true, false, 64, 64},
        // Rook and bishop against rook: both sides scaled down to 14.
        {"4k3/8/8/8/8/8/8/1rB1K2R w - - 0 1", 0, false, false, false, 14, 14},
        // One pawn each and nothing else.
        {"4k3/4p3/8/8/8/8/4P3/4K3 w - - 0 1", 0, false, true, true, 48, 48},
        // Three pawns against the bare king.
        {"4k3/8/8/8/8/8/PPP5/4K3 w - - 0 1", 0, false, true, false, 64, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        setUp(c.fen);
        const Material::Entry* e = Material::probe(pos);
        EXPECT_EQ(e->game_phase(), c.phase);
        EXPECT_EQ(e->specialized_eval_exists(), c.evaluation);
        EXPECT_EQ(e->scalingFunction[WHITE] != nullptr, c.whiteScaling);
        EXPECT_EQ(e->scalingFunction[BLACK] != nullptr, c.blackScaling);
        EXPECT_EQ(e->factor[WHITE], c.whiteFactor);
        EXPECT_EQ(e->factor[BLACK], c.blackFactor);
    }
}

TEST_F(MaterialTable, ThePhaseRunsBetweenTheMaterialLimits) {
    // Two rooks a side: (5128 - 3915) x 128 / 11343 = 13.
    setUp("r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1");
    EXPECT_EQ(Material::probe(pos)->game_phase(), 13);
}

TEST_F(MaterialTable, ImbalanceRewardsTheBishopPair) {
    // White: 1667 for the pair, 2 x 84 for bishops facing two knights. Black:
    // 2 x 3 for its knights. (1835 - 6) / 16 = 114, truncated.
    setUp("1n2k1n1/8/8/8/8/8/8/2B1KB2 w - - 0 1");
    const Score imbalance = Material::probe(pos)->imbalance();
    EXPECT_EQ(mg_value(imbalance), 114);
    EXPECT_EQ(eg_value(imbalance), 114);

    setUp("2b1kb2/8/8/8/8/8/8/1N2K1N1 w - - 0 1");
    EXPECT_EQ(mg_value(Material::probe(pos)->imbalance()), -114);
}

TEST_F(MaterialTable, TheSameMaterialSharesOneEntry) {
    Position other;
    setUp("4k3/8/8/3n4/8/8/8/R3K3 w - - 0 1");
    setUp(other, "r3k3/8/8/8/8/8/2N5/4K3 b - - 0 1");
    EXPECT_NE(Material::probe(pos), Material::probe(other));

    setUp(other, "3k4/8/8/8/8/2n5/8/1R2K3 b - - 0 1");
    EXPECT_EQ(Material::probe(pos), Material::probe(other));
}

}  // namespace
