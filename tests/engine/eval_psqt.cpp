/*
 * Checks table entries against fixed numbers, Black's piece values against White's, and that the
 * start position's entries cancel out.
 */
#include "eval_fixture.h"
#include "psqt.h"

namespace {

using PieceSquareTable = EvalTest;

TEST_F(PieceSquareTable, EntriesHoldMaterialPlusBonusAndBlackMirrorsWhite) {
    struct Case {
        Piece pc;
        Square s;
        int mg, eg;
    };
    // Each entry is piece value plus square bonus: the knight on a1 has 764 - 161 = 603 and 848 -
    // 105 = 743. A king's value is 0, so (320, 48) is all bonus, the same on b1 and g1. Black's
    // entries are negated, with the ranks mirrored.
    const Case cases[] = {
        {W_KNIGHT, SQ_A1, 603, 743},  {B_KNIGHT, SQ_A8, -603, -743}, {W_KING, SQ_G1, 320, 48},
        {W_KING, SQ_B1, 320, 48},     {B_KING, SQ_G8, -320, -48},    {W_PAWN, SQ_E8, 171, 240},
        {W_PAWN, SQ_A1, 171, 240},    {B_PAWN, SQ_H1, -171, -240},   {W_PAWN, SQ_B7, 191, 231},
        {W_QUEEN, SQ_D4, 2533, 2665}, {W_ROOK, SQ_H7, 1270, 1373},   {B_BISHOP, SQ_C5, -847, -886},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.s));
        EXPECT_EQ(mg_value(PSQT::psq[c.pc][c.s]), c.mg);
        EXPECT_EQ(eg_value(PSQT::psq[c.pc][c.s]), c.eg);
    }
}

TEST_F(PieceSquareTable, BlackPieceValuesAreCopiedFromWhite) {
    EXPECT_EQ(PieceValue[MG][B_KNIGHT], 764);
    EXPECT_EQ(PieceValue[EG][B_KNIGHT], 848);
    EXPECT_EQ(PieceValue[EG][B_QUEEN], 2646);
    EXPECT_EQ(PieceValue[MG][B_KING], 0);
}

TEST_F(PieceSquareTable, TheStartPositionSumsToZero) {
    setUp("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_EQ(pos.psq_score(), SCORE_ZERO);
}

}  // namespace
