/*
 * Builds the piece-square table that gives each piece on each square one score, with a middlegame
 * and an endgame half. The bonuses are written for White only and for half the files; init folds
 * the file, adds the material value and derives the black entries by negation. It also copies
 * White's piece values to Black, so both the table and the black half of PieceValue are complete
 * only after init has run. Running init again yields the same numbers, since it reads nothing but
 * White's values and the constant bonuses.
 */
#include "psqt.h"

#include <algorithm>

namespace PSQT {

// Zero until init runs; the NO_PIECE row stays zero afterwards, because the loop there covers only
// real pieces and their black counterparts.
Score psq[PIECE_NB][SQUARE_NB];

namespace {

// Short name that keeps the bonus table readable; the middlegame part comes first.
constexpr Score S(int mg, int eg) {
    return make_score(mg, eg);
}

// Positional bonus for a white piece by kind, rank (rank 1 first) and the
// file's distance from the nearer edge (a/h, b/g, c/f, d/e). Folding the board
// onto four files keeps every bonus symmetric between the two wings.
constexpr Score PieceSquareBonus[PIECE_TYPE_NB - 1][RANK_NB][4] = {
    {},
    {
        // Pawn
        {S(0, 0), S(0, 0), S(0, 0), S(0, 0)},
        {S(-11, 7), S(6, -4), S(7, 8), S(3, -2)},
        {S(-18, -4), S(-2, -5), S(19, 5), S(24, 4)},
        {S(-17, 3), S(-9, 3), S(20, -8), S(35, -3)},
        {S(-6, 8), S(5, 9), S(3, 7), S(21, -6)},
        {S(-6, 8), S(-8, -5), S(-6, 2), S(-2, 4)},
        {S(-4, 3), S(20, -9), S(-8, 1), S(-4, 18)},
        {S(0, 0), S(0, 0), S(0, 0), S(0, 0)},
    },
    {
        // Knight
        {S(-161, -105), S(-96, -82), S(-80, -46), S(-73, -14)},
        {S(-83, -69), S(-43, -54), S(-21, -17), S(-10, 9)},
        {S(-71, -50), S(-22, -39), S(0, -7), S(9, 28)},
        {S(-25, -41), S(18, -25), S(43, 6), S(47, 38)},
        {S(-26, -46), S(16, -25), S(38, 3), S(50, 40)},
        {S(-11, -54), S(37, -38), S(56, -7), S(65, 27)},
        {S(-63, -65), S(-19, -50), S(5, -24), S(14, 13)},
        {S(-195, -109), S(-67, -89), S(-42, -50), S(-29, -13)},
    },
    {
        // Bishop
        {S(-44, -58), S(-13, -31), S(-25, -37), S(-34, -19)},
        {S(-20, -34), S(20, -9), S(12, -14), S(1, 4)},
        {S(-9, -23), S(27, 0), S(21, -3), S(11, 16)},
        {S(-11, -26), S(28, -3), S(21, -5), S(10, 16)},
        {S(-11, -26), S(27, -4), S(16, -7), S(9, 14)},
        {S(-17, -24), S(16, -2), S(12, 0), S(2, 13)},
        {S(-23, -34), S(17, -10), S(6, -12), S(-2, 6)},
        {S(-35, -55), S(-11, -32), S(-19, -36), S(-29, -17)},
    },
    {
        // Rook
        {S(-25, 0), S(-16, 0), S(-16, 0), S(-9, 0)},
        {S(-21, 0), S(-8, 0), S(-3, 0), S(0, 0)},
        {S(-21, 0), S(-9, 0), S(-4, 0), S(2, 0)},
        {S(-22, 0), S(-6, 0), S(-1, 0), S(2, 0)},
        {S(-22, 0), S(-7, 0), S(0, 0), S(1, 0)},
        {S(-21, 0), S(-7, 0), S(0, 0), S(2, 0)},
        {S(-12, 0), S(4, 0), S(8, 0), S(12, 0)},
        {S(-23, 0), S(-15, 0), S(-11, 0), S(-5, 0)},
    },
    {
        // Queen
        {S(0, -71), S(-4, -56), S(-3, -42), S(-1, -29)},
        {S(-4, -56), S(6, -30), S(9, -21), S(8, -5)},
        {S(-2, -39), S(6, -17), S(9, -8), S(9, 5)},
        {S(-1, -29), S(8, -5), S(10, 9), S(7, 19)},
        {S(-3, -27), S(9, -5), S(8, 10), S(7, 21)},
        {S(-2, -40), S(6, -16), S(8, -10), S(10, 3)},
        {S(-2, -55), S(7, -30), S(7, -21), S(6, -6)},
        {S(-1, -74), S(-4, -55), S(-1, -43), S(0, -30)},
    },
    {
        // King
        {S(267, 0), S(320, 48), S(270, 75), S(195, 84)},
        {S(264, 43), S(304, 92), S(238, 143), S(180, 132)},
        {S(200, 83), S(245, 138), S(176, 167), S(110, 165)},
        {S(177, 106), S(185, 169), S(148, 169), S(110, 179)},
        {S(149, 108), S(177, 163), S(115, 200), S(66, 203)},
        {S(118, 95), S(159, 155), S(84, 176), S(41, 174)},
        {S(87, 50), S(128, 99), S(63, 122), S(20, 139)},
        {S(63, 9), S(88, 55), S(47, 80), S(0, 90)},
    },
};

}  // namespace

void init() {
    for (Piece pc = W_PAWN; pc <= W_KING; ++pc) {
        const Piece black = ~pc;
        PieceValue[MG][black] = PieceValue[MG][pc];
        PieceValue[EG][black] = PieceValue[EG][pc];

        const Score value = make_score(PieceValue[MG][pc], PieceValue[EG][pc]);
        for (Square s = SQ_A1; s <= SQ_H8; ++s) {
            // Files a to h give 0, 1, 2, 3, 3, 2, 1, 0, so the index never leaves the four
            // columns.
            const int edgeDistance = std::min(int(file_of(s)), 7 - int(file_of(s)));
            // The bonus rows must stay in piece-type order, with the empty row first. A white
            // knight on g1 reads rank row 0, column 1, and adds S(-96, -82) to its material, the
            // same as on b1.
            psq[pc][s] = value + PieceSquareBonus[type_of(pc)][rank_of(s)][edgeDistance];
            // A black piece on the mirrored square is worth exactly the opposite.
            psq[black][~s] = -psq[pc][s];
        }
    }
}

}  // namespace PSQT
