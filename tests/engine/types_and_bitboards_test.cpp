/*
 * Checks the engine's lowest layer against hand-computed values: packed moves and scores,
 * side-relative squares, piece values, and the precomputed attack and line tables. Expected sets
 * are mostly written as square lists turned into bitboards by one helper. Sliding attacks are
 * instead compared with a slow ray walk that shares no lookup with the code under test.
 */
#include <gtest/gtest.h>

#include "bitboard.h"
#include "types.h"

namespace {

// Repeated squares are harmless because the bits are ORed, and an empty list gives the empty set.
Bitboard squares(std::initializer_list<Square> list) {
    Bitboard b = 0;
    for (Square s : list) b |= SquareBB[s];
    return b;
}

TEST(EngineTypes, MovesPackOriginDestinationPromotionAndKind) {
    const Move castle = make<CASTLING>(SQ_E1, SQ_H1);
    // Castling is stored as the king's square and the rook's square: kind 3 << 14, e1 = 4 << 6 and
    // h1 = 7 add up to 0xC107.
    EXPECT_EQ(int(castle), 0xC107);
    const Move promotion = make<PROMOTION>(SQ_E7, SQ_E8, QUEEN);
    EXPECT_EQ(int(promotion), 0x7D3C);
    EXPECT_EQ(promotion_type(promotion), QUEEN);
    EXPECT_EQ(from_sq(promotion), SQ_E7);
    EXPECT_EQ(to_sq(promotion), SQ_E8);
    EXPECT_FALSE(is_ok(MOVE_NONE));
    EXPECT_FALSE(is_ok(MOVE_NULL));
}

TEST(EngineTypes, PackedScoresKeepBothHalvesThroughArithmetic) {
    const Score s = make_score(-10, 20);
    EXPECT_EQ(mg_value(s), -10);
    EXPECT_EQ(eg_value(s), 20);
    // Midgame: -10 - 30000 - 5 = -30015; endgame: 20 - 30000 + 7 = -29973. Large negative halves
    // show whether a borrow leaks from one into the other.
    const Score sum = s + make_score(-30000, -30000) - make_score(5, -7);
    EXPECT_EQ(mg_value(sum), -30015);
    EXPECT_EQ(eg_value(sum), -29973);
    EXPECT_EQ(mg_value(s * 3), -30);
    EXPECT_EQ(eg_value(s * 3), 60);
    // Division truncates each half toward zero.
    EXPECT_EQ(mg_value(make_score(-7, 7) / 2), -3);
    EXPECT_EQ(eg_value(make_score(-7, 7) / 2), 3);
}

TEST(EngineTypes, SquaresSeenFromEachSide) {
    EXPECT_EQ(relative_square(BLACK, SQ_A1), SQ_A8);
    EXPECT_EQ(relative_rank(BLACK, RANK_1), RANK_8);
    EXPECT_TRUE(opposite_colors(SQ_A1, SQ_B1));
    EXPECT_FALSE(opposite_colors(SQ_A1, SQ_B2));
    EXPECT_EQ(BLACK | QUEEN_SIDE, BLACK_OOO);
}

TEST(EngineTypes, BlackPieceValuesAreFilledAtStartUp) {
    EXPECT_EQ(PieceValue[EG][B_KNIGHT], KnightValueEg);
    EXPECT_EQ(PieceValue[MG][B_QUEEN], QueenValueMg);
    EXPECT_EQ(PieceValue[MG][W_KING], VALUE_ZERO);
}

TEST(Bitboards, StepAttacksStayOnTheBoard) {
    EXPECT_EQ(PseudoAttacks[KNIGHT][SQ_A1], squares({SQ_B3, SQ_C2}));
    EXPECT_EQ(PseudoAttacks[KING][SQ_H8], squares({SQ_G8, SQ_G7, SQ_H7}));
    EXPECT_EQ(PawnAttacks[WHITE][SQ_A2], squares({SQ_B3}));
    EXPECT_EQ(PawnAttacks[BLACK][SQ_H7], squares({SQ_G6}));
    // Ring index 0 holds the squares at distance 1, hence the king's attacks.
    EXPECT_EQ(DistanceRingBB[SQ_E4][0], PseudoAttacks[KING][SQ_E4]);
}

TEST(Bitboards, LinesAndSquaresBetween) {
    EXPECT_EQ(popcount(BetweenBB[SQ_A1][SQ_H8]), 6);
    EXPECT_TRUE(BetweenBB[SQ_A1][SQ_H8] & SQ_B2);
    EXPECT_FALSE(BetweenBB[SQ_A1][SQ_H8] & SQ_H8);
    // Squares that share no rank, file or diagonal have nothing between them.
    EXPECT_EQ(BetweenBB[SQ_A1][SQ_B3], 0u);
    // The line runs from edge to edge through both squares, not just from one to the other.
    EXPECT_EQ(popcount(LineBB[SQ_B2][SQ_D4]), 8);
    EXPECT_TRUE(LineBB[SQ_B2][SQ_D4] & SQ_A1);
    EXPECT_TRUE(aligned(SQ_A1, SQ_C3, SQ_H8));
    EXPECT_FALSE(aligned(SQ_A1, SQ_C3, SQ_H7));
}

// The magic lookup must agree with walking the rays, for every square and a
// spread of occupancies.
TEST(Bitboards, MagicLookupAgreesWithRayWalking) {
    // A step over the edge wraps to the far side of the board, as h1 + EAST gives a2; the distance
    // test ends the ray there. The blocker is added before the break, since a slider attacks the
    // first occupied square.
    auto walk = [](Square s, Bitboard occ, std::initializer_list<Direction> dirs) {
        Bitboard b = 0;
        for (Direction d : dirs)
            for (Square t = s + d; is_ok(t) && distance(t, t - d) == 1; t += d) {
                b |= t;
                if (occ & t) break;
            }
        return b;
    };
    uint64_t seed = 0x9E3779B97F4A7C15ULL;
    for (int i = 0; i < 2000; ++i) {
        // The fixed seed repeats the same occupancies on every run.
        seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
        // ANDing two shifted copies thins the occupancy, so that rays of varied length occur.
        const Bitboard occ = seed & (seed >> 3);
        const auto s = Square(i % 64);
        ASSERT_EQ(attacks_bb<ROOK>(s, occ), walk(s, occ, {NORTH, EAST, SOUTH, WEST}));
        ASSERT_EQ(attacks_bb<BISHOP>(s, occ),
                  walk(s, occ, {NORTH_EAST, SOUTH_EAST, SOUTH_WEST, NORTH_WEST}));
    }
    EXPECT_EQ(attacks_bb<ROOK>(SQ_A1, squares({SQ_A4, SQ_D1})),
              squares({SQ_A2, SQ_A3, SQ_A4, SQ_B1, SQ_C1, SQ_D1}));
}

TEST(Bitboards, PrettyDrawsTheMarkedSquares) {
    const std::string text = Bitboards::pretty(squares({SQ_A8, SQ_H1}));
    // Each text line is 33 characters plus a newline, so this compares the top border and rank 8
    // only.
    EXPECT_EQ(text.substr(0, 34 + 34),
              "+---+---+---+---+---+---+---+---+\n| X |   |   |   |   |   |   |   |\n");
}

using BitboardsDeath = ::testing::Test;

TEST(BitboardsDeath, LowestBitOfAnEmptySetIsRefused) {
    EXPECT_DEATH(static_cast<void>(lsb(0)), "Check `b' failed");
}

}  // namespace
