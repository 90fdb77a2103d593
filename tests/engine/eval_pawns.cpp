#include "eval_fixture.h"

namespace {

using PawnStructure = EvalTest;

::testing::AssertionResult scoreIs(Score s, int mg, int eg) {
    if (mg_value(s) == mg && eg_value(s) == eg) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << mg_value(s) << ", " << eg_value(s)
                                         << ") instead of (" << mg << ", " << eg << ")";
}

TEST_F(PawnStructure, WithoutPawnsEverythingIsEmpty) {
    setUp("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    const Pawns::Entry* e = Pawns::probe(pos);
    for (Color c : {WHITE, BLACK}) {
        EXPECT_TRUE(scoreIs(e->pawn_score(c), 0, 0));
        EXPECT_EQ(e->passed_pawns(c), 0u);
        EXPECT_EQ(e->pawn_attacks(c), 0u);
        EXPECT_EQ(e->semiopenFiles[c], 0xFF);
    }
    EXPECT_EQ(e->open_files(), 8);
    EXPECT_EQ(e->pawn_asymmetry(), 0);
}

// White's structure score for small pawn formations, worked out by hand.
TEST_F(PawnStructure, ScoresFormationsByTheirBonusesAndPenalties) {
    struct Case {
        const char* fen;
        int mg, eg;
        int weakUnopposed;
    };
    const Case cases[] = {
        // A phalanx on the fourth rank: two times (47, 11).
        {"4k3/8/8/8/3PP3/8/8/4K3 w - - 0 1", 94, 22, 0},
        // d4 supported by c3 (35, 8); c3 is neither isolated nor backward.
        {"4k3/8/8/8/3P4/2P5/8/4K3 w - - 0 1", 35, 8, 0},
        // Isolated and doubled: two isolated pawns, the front one also doubled.
        {"4k3/8/8/8/8/3P4/3P4/4K3 w - - 0 1", -44, -74, 2},
        // A supported doubled pawn keeps its bonus and takes no doubled penalty.
        {"4k3/8/8/8/8/3P4/2PP4/4K3 w - - 0 1", 77, -8, 0},
        // d2 backward against e4; e3 opposed and supported (29, 0).
        {"4k3/8/8/8/4p3/4P3/3P4/4K3 w - - 0 1", 5, -12, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        setUp(c.fen);
        const Pawns::Entry* e = Pawns::probe(pos);
        EXPECT_TRUE(scoreIs(e->pawn_score(WHITE), c.mg, c.eg));
        EXPECT_EQ(e->weak_unopposed(WHITE), c.weakUnopposed);
    }
}

TEST_F(PawnStructure, FindsPassedPawnsAndCandidates) {
    struct Case {
        const char* fen;
        Bitboard whitePassed;
    };
    const Case cases[] = {
        {"4k3/8/8/4P3/8/8/8/4K3 w - - 0 1", SquareBB[SQ_E5]},
        // A lever that an own supporter answers.
        {"4k3/8/3p4/4P3/5P2/8/8/4K3 w - - 0 1", SquareBB[SQ_E5] | SquareBB[SQ_F4]},
        // The same lever without support: no candidate.
        {"4k3/8/3p4/4P3/8/8/8/4K3 w - - 0 1", 0},
        // Blocked on the fifth rank by one pawn; the supporter's advance
        // square is guarded by only one enemy pawn.
        {"4k3/8/4p3/4P3/3P4/8/8/4K3 w - - 0 1", SquareBB[SQ_E5]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        setUp(c.fen);
        EXPECT_EQ(Pawns::probe(pos)->passed_pawns(WHITE), c.whitePassed);
    }
}

TEST_F(PawnStructure, KingSafetyWeighsShelterStormAndPawnDistance) {
    // No pawns at all, king on g1: 258 - (100 + 1) - (121 + 1) - (98 + 4).
    setUp("4k3/8/8/8/8/8/8/6K1 w - - 0 1");
    EXPECT_TRUE(scoreIs(Pawns::probe(pos)->king_safety<WHITE>(pos, SQ_G1), -67, 0));

    // The start: the king's own shelter (250) beats g1 (229) and c1 (218).
    setUp("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    Pawns::Entry* e = Pawns::probe(pos);
    EXPECT_TRUE(scoreIs(e->king_safety<WHITE>(pos, SQ_E1), 250, -16));
    EXPECT_TRUE(scoreIs(e->king_safety<BLACK>(pos, SQ_E8), 250, -16));
    EXPECT_EQ(e->shelter_storm<WHITE>(pos, SQ_G1), 229);
    EXPECT_EQ(e->shelter_storm<WHITE>(pos, SQ_C1), 218);
}

TEST_F(PawnStructure, OneEntryServesOnePawnConfigurationAndCastlingRefreshesShelter) {
    // Without the castling rights the king's own poor shelter counts; with
    // them, the better one on g1. The pawns, and so the entry, are the same.
    Position other;
    setUp("4k3/8/8/8/8/8/PPP3PP/4K2R w - - 0 1");
    setUp(other, "4k3/8/8/8/8/8/PPP3PP/4K2R w K - 0 1");

    Pawns::Entry* e = Pawns::probe(pos);
    EXPECT_EQ(Pawns::probe(other), e);

    const Score without = e->king_safety<WHITE>(pos, SQ_E1);
    const Score with = e->king_safety<WHITE>(other, SQ_E1);
    EXPECT_EQ(mg_value(with), e->shelter_storm<WHITE>(other, SQ_G1));
    EXPECT_EQ(mg_value(without), e->shelter_storm<WHITE>(pos, SQ_E1));
    EXPECT_GT(mg_value(with), mg_value(without));
    EXPECT_EQ(e->king_safety<WHITE>(pos, SQ_E1), without);
}

}  // namespace
