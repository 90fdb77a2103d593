// Square sets as 64-bit words and the lookup tables every part of the engine
// reads: masks by file, rank and colour, distances, lines between squares and
// the attacks of each piece kind, sliders through magic multiplication. The
// tables are filled once by Bitboards::init before any search and are read
// without locks by all threads afterwards.
#pragma once

#include <string>

#include "types.h"

namespace Bitboards {

void init();
std::string pretty(Bitboard b);

}  // namespace Bitboards

constexpr Bitboard AllSquares = ~Bitboard(0);
constexpr Bitboard DarkSquares = 0xAA55AA55AA55AA55ULL;

constexpr Bitboard FileABB = 0x0101010101010101ULL;
constexpr Bitboard FileBBB = FileABB << 1;
constexpr Bitboard FileCBB = FileABB << 2;
constexpr Bitboard FileDBB = FileABB << 3;
constexpr Bitboard FileEBB = FileABB << 4;
constexpr Bitboard FileFBB = FileABB << 5;
constexpr Bitboard FileGBB = FileABB << 6;
constexpr Bitboard FileHBB = FileABB << 7;

constexpr Bitboard Rank1BB = 0xFF;
constexpr Bitboard Rank2BB = Rank1BB << (8 * 1);
constexpr Bitboard Rank3BB = Rank1BB << (8 * 2);
constexpr Bitboard Rank4BB = Rank1BB << (8 * 3);
constexpr Bitboard Rank5BB = Rank1BB << (8 * 4);
constexpr Bitboard Rank6BB = Rank1BB << (8 * 5);
constexpr Bitboard Rank7BB = Rank1BB << (8 * 6);
constexpr Bitboard Rank8BB = Rank1BB << (8 * 7);

extern uint8_t PopCnt16[1 << 16];
extern int SquareDistance[SQUARE_NB][SQUARE_NB];

extern Bitboard SquareBB[SQUARE_NB];
extern Bitboard FileBB[FILE_NB];
extern Bitboard RankBB[RANK_NB];
extern Bitboard AdjacentFilesBB[FILE_NB];
extern Bitboard ForwardRanksBB[COLOR_NB][RANK_NB];
extern Bitboard BetweenBB[SQUARE_NB][SQUARE_NB];
extern Bitboard LineBB[SQUARE_NB][SQUARE_NB];
extern Bitboard DistanceRingBB[SQUARE_NB][8];
extern Bitboard ForwardFileBB[COLOR_NB][SQUARE_NB];
extern Bitboard PassedPawnMask[COLOR_NB][SQUARE_NB];
extern Bitboard PawnAttackSpan[COLOR_NB][SQUARE_NB];
extern Bitboard PseudoAttacks[PIECE_TYPE_NB][SQUARE_NB];
extern Bitboard PawnAttacks[COLOR_NB][SQUARE_NB];

// The slider lookup record of one square. The index folds the 64-bit product
// into two 32-bit multiplications, which is just as fast on 32-bit phones.
struct Magic {
    Bitboard mask;
    Bitboard magic;
    Bitboard* attacks;
    unsigned shift;

    unsigned index(Bitboard occupied) const {
        unsigned lo = unsigned(occupied) & unsigned(mask);
        unsigned hi = unsigned(occupied >> 32) & unsigned(mask >> 32);
        return (lo * unsigned(magic) ^ hi * unsigned(magic >> 32)) >> shift;
    }
};

extern Magic RookMagics[SQUARE_NB];
extern Magic BishopMagics[SQUARE_NB];

inline Bitboard operator&(Bitboard b, Square s) {
    ENGINE_CHECK(s >= SQ_A1 && s <= SQ_H8);
    return b & SquareBB[s];
}

inline Bitboard operator|(Bitboard b, Square s) {
    ENGINE_CHECK(s >= SQ_A1 && s <= SQ_H8);
    return b | SquareBB[s];
}

inline Bitboard operator^(Bitboard b, Square s) {
    ENGINE_CHECK(s >= SQ_A1 && s <= SQ_H8);
    return b ^ SquareBB[s];
}

inline Bitboard& operator|=(Bitboard& b, Square s) {
    return b = b | s;
}
inline Bitboard& operator^=(Bitboard& b, Square s) {
    return b = b ^ s;
}

constexpr bool more_than_one(Bitboard b) {
    return b & (b - 1);
}

inline Bitboard rank_bb(Rank r) {
    return RankBB[r];
}
inline Bitboard rank_bb(Square s) {
    return RankBB[rank_of(s)];
}
inline Bitboard file_bb(File f) {
    return FileBB[f];
}
inline Bitboard file_bb(Square s) {
    return FileBB[file_of(s)];
}

// Every square moved one step in direction D; squares that would wrap from
// one edge file to the other are dropped first.
template <Direction D>
constexpr Bitboard shift(Bitboard b) {
    return D == NORTH        ? b << 8
           : D == SOUTH      ? b >> 8
           : D == NORTH_EAST ? (b & ~FileHBB) << 9
           : D == SOUTH_EAST ? (b & ~FileHBB) >> 7
           : D == NORTH_WEST ? (b & ~FileABB) << 7
           : D == SOUTH_WEST ? (b & ~FileABB) >> 9
                             : 0;
}

template <Color C>
constexpr Bitboard pawn_attacks_bb(Bitboard b) {
    return C == WHITE ? shift<NORTH_WEST>(b) | shift<NORTH_EAST>(b)
                      : shift<SOUTH_WEST>(b) | shift<SOUTH_EAST>(b);
}

inline Bitboard adjacent_files_bb(File f) {
    return AdjacentFilesBB[f];
}

inline Bitboard between_bb(Square s1, Square s2) {
    return BetweenBB[s1][s2];
}

inline Bitboard forward_ranks_bb(Color c, Square s) {
    return ForwardRanksBB[c][rank_of(s)];
}

inline Bitboard forward_file_bb(Color c, Square s) {
    return ForwardFileBB[c][s];
}

inline Bitboard pawn_attack_span(Color c, Square s) {
    return PawnAttackSpan[c][s];
}

inline Bitboard passed_pawn_mask(Color c, Square s) {
    return PassedPawnMask[c][s];
}

inline bool aligned(Square s1, Square s2, Square s3) {
    return LineBB[s1][s2] & s3;
}

inline int distance(File x, File y) {
    return x < y ? y - x : x - y;
}
inline int distance(Rank x, Rank y) {
    return x < y ? y - x : x - y;
}

template <typename T = Square>
inline int distance(Square x, Square y);

template <>
inline int distance<Square>(Square x, Square y) {
    return SquareDistance[x][y];
}

template <>
inline int distance<File>(Square x, Square y) {
    return distance(file_of(x), file_of(y));
}

template <>
inline int distance<Rank>(Square x, Square y) {
    return distance(rank_of(x), rank_of(y));
}

// Always inlined: a slider lookup is two loads and a multiplication, less
// than the call the compiler would otherwise make of it.
template <PieceType Pt>
[[gnu::always_inline]] inline Bitboard attacks_bb(Square s, Bitboard occupied) {
    const Magic& m = Pt == ROOK ? RookMagics[s] : BishopMagics[s];
    return m.attacks[m.index(occupied)];
}

inline Bitboard attacks_bb(PieceType pt, Square s, Bitboard occupied) {
    ENGINE_CHECK(pt != PAWN);
    switch (pt) {
        case BISHOP:
            return attacks_bb<BISHOP>(s, occupied);
        case ROOK:
            return attacks_bb<ROOK>(s, occupied);
        case QUEEN:
            return attacks_bb<BISHOP>(s, occupied) | attacks_bb<ROOK>(s, occupied);
        default:
            return PseudoAttacks[pt][s];
    }
}

inline int popcount(Bitboard b) {
    return PopCnt16[b & 0xFFFF] + PopCnt16[(b >> 16) & 0xFFFF] + PopCnt16[(b >> 32) & 0xFFFF] +
           PopCnt16[b >> 48];
}

inline Square lsb(Bitboard b) {
    ENGINE_CHECK(b);
    return static_cast<Square>(__builtin_ctzll(b));
}

inline Square msb(Bitboard b) {
    ENGINE_CHECK(b);
    return static_cast<Square>(63 ^ __builtin_clzll(b));
}

inline Square pop_lsb(Bitboard* b) {
    const Square s = lsb(*b);
    *b &= *b - 1;
    return s;
}

inline Square frontmost_sq(Color c, Bitboard b) {
    return c == WHITE ? msb(b) : lsb(b);
}

inline Square backmost_sq(Color c, Bitboard b) {
    return c == WHITE ? lsb(b) : msb(b);
}
