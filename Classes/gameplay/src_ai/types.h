// The engine's vocabulary: colours, squares, pieces, moves, castling rights,
// values, packed middle-game/endgame scores and depths, with their fixed
// numeric encodings. Everything here is a tiny pure function usable from any
// thread; the only global is the piece value table, written once at start-up.
#pragma once

#include <cstddef>
#include <cstdint>

#include "check.h"

using Bitboard = uint64_t;
using Key = uint64_t;

// No legal chess position has more than 218 moves, so a list of this size holds every move of one.
constexpr int MAX_MOVES = 256;
constexpr int MAX_PLY = 128;

// A move fits in 16 bits, which the transposition table relies on: bits 0-5 destination, 6-11
// origin, 12-13 promotion piece counted from the knight, 14-15 move type. MOVE_NONE reads as a1a1
// and MOVE_NULL, 65 = (1 << 6) + 1, as b1b1, so neither can equal a real move.
enum Move : int {
    MOVE_NONE,
    MOVE_NULL = 65,
};

enum MoveType {
    NORMAL,
    PROMOTION = 1 << 14,
    ENPASSANT = 2 << 14,
    CASTLING = 3 << 14,
};

enum Color { WHITE, BLACK, COLOR_NB = 2 };

enum CastlingSide { KING_SIDE, QUEEN_SIDE, CASTLING_SIDE_NB = 2 };

// Each right has its own bit, so a set of rights is a number from 0 to 15 and can index an array
// of CASTLING_RIGHT_NB.
enum CastlingRight {
    NO_CASTLING,
    WHITE_OO,
    WHITE_OOO = WHITE_OO << 1,
    BLACK_OO = WHITE_OO << 2,
    BLACK_OOO = WHITE_OO << 3,
    ANY_CASTLING = WHITE_OO | WHITE_OOO | BLACK_OO | BLACK_OOO,
    CASTLING_RIGHT_NB = 16
};

enum Phase { PHASE_ENDGAME, PHASE_MIDGAME = 128, MG = 0, EG = 1, PHASE_NB = 2 };

enum ScaleFactor {
    SCALE_FACTOR_DRAW = 0,
    SCALE_FACTOR_ONEPAWN = 48,
    SCALE_FACTOR_NORMAL = 64,
    SCALE_FACTOR_MAX = 128,
    SCALE_FACTOR_NONE = 255
};

// Both bits set means exact. The transposition table packs the bound into the low two bits beside
// its generation, so no value may exceed 3.
enum Bound { BOUND_NONE, BOUND_UPPER, BOUND_LOWER, BOUND_EXACT = BOUND_UPPER | BOUND_LOWER };

// Values must stay within 16 signed bits, because the transposition table stores them as int16_t;
// the largest, 32002, does.
enum Value : int {
    VALUE_ZERO = 0,
    VALUE_DRAW = 0,
    VALUE_KNOWN_WIN = 10000,
    VALUE_MATE = 32000,
    VALUE_INFINITE = 32001,
    VALUE_NONE = 32002,

    // With MAX_PLY at 128 this is 31744, so a mate score up to 256 plies away lies at or above it.
    VALUE_MATE_IN_MAX_PLY = VALUE_MATE - 2 * MAX_PLY,
    VALUE_MATED_IN_MAX_PLY = -VALUE_MATE + 2 * MAX_PLY,

    PawnValueMg = 171,
    PawnValueEg = 240,
    KnightValueMg = 764,
    KnightValueEg = 848,
    BishopValueMg = 826,
    BishopValueEg = 891,
    RookValueMg = 1282,
    RookValueEg = 1373,
    QueenValueMg = 2526,
    QueenValueEg = 2646,

    MidgameLimit = 15258,
    EndgameLimit = 3915
};

enum PieceType {
    NO_PIECE_TYPE,
    PAWN,
    KNIGHT,
    BISHOP,
    ROOK,
    QUEEN,
    KING,
    ALL_PIECES = 0,
    PIECE_TYPE_NB = 8
};

// Bit 3 is the colour and the low three bits are the piece type. Black therefore starts at 9, and
// the numbers 7, 8 and 15 name no piece.
enum Piece {
    NO_PIECE,
    W_PAWN = 1,
    W_KNIGHT,
    W_BISHOP,
    W_ROOK,
    W_QUEEN,
    W_KING,
    B_PAWN = 9,
    B_KNIGHT,
    B_BISHOP,
    B_ROOK,
    B_QUEEN,
    B_KING,
    PIECE_NB = 16
};

// The FEN letter of each piece, indexed by its value.
constexpr const char* PieceLetters = " PNBRQK  pnbrqk";

// Middle-game and endgame worth of each piece. The white half is fixed; the
// black half is copied from it when the piece-square tables are built.
extern Value PieceValue[PHASE_NB][PIECE_NB];

enum Depth : int {
    ONE_PLY = 1,
    DEPTH_ZERO = 0,
    DEPTH_QS_CHECKS = 0,
    DEPTH_QS_NO_CHECKS = -1,
    DEPTH_QS_RECAPTURES = -5,
    DEPTH_NONE = -6,
    DEPTH_MAX = MAX_PLY
};

// A square is rank * 8 + file, so a1 is 0, h1 is 7 and a8 is 56; the bit tricks below depend on
// this order.
enum Square : int {
    SQ_A1,
    SQ_B1,
    SQ_C1,
    SQ_D1,
    SQ_E1,
    SQ_F1,
    SQ_G1,
    SQ_H1,
    SQ_A2,
    SQ_B2,
    SQ_C2,
    SQ_D2,
    SQ_E2,
    SQ_F2,
    SQ_G2,
    SQ_H2,
    SQ_A3,
    SQ_B3,
    SQ_C3,
    SQ_D3,
    SQ_E3,
    SQ_F3,
    SQ_G3,
    SQ_H3,
    SQ_A4,
    SQ_B4,
    SQ_C4,
    SQ_D4,
    SQ_E4,
    SQ_F4,
    SQ_G4,
    SQ_H4,
    SQ_A5,
    SQ_B5,
    SQ_C5,
    SQ_D5,
    SQ_E5,
    SQ_F5,
    SQ_G5,
    SQ_H5,
    SQ_A6,
    SQ_B6,
    SQ_C6,
    SQ_D6,
    SQ_E6,
    SQ_F6,
    SQ_G6,
    SQ_H6,
    SQ_A7,
    SQ_B7,
    SQ_C7,
    SQ_D7,
    SQ_E7,
    SQ_F7,
    SQ_G7,
    SQ_H7,
    SQ_A8,
    SQ_B8,
    SQ_C8,
    SQ_D8,
    SQ_E8,
    SQ_F8,
    SQ_G8,
    SQ_H8,
    // Equal to SQUARE_NB, so it is one past the end of an array indexed by square.
    SQ_NONE,
    SQUARE_NB = 64
};

// A step is plain addition and does not notice the board's edge: h1 + EAST is 7 + 1 = 8, which is
// a2.
enum Direction : int {
    NORTH = 8,
    EAST = 1,
    SOUTH = -NORTH,
    WEST = -EAST,
    NORTH_EAST = NORTH + EAST,
    SOUTH_EAST = SOUTH + EAST,
    SOUTH_WEST = SOUTH + WEST,
    NORTH_WEST = NORTH + WEST
};

enum File : int { FILE_A, FILE_B, FILE_C, FILE_D, FILE_E, FILE_F, FILE_G, FILE_H, FILE_NB };

enum Rank : int { RANK_1, RANK_2, RANK_3, RANK_4, RANK_5, RANK_6, RANK_7, RANK_8, RANK_NB };

// A middle-game value in the low 16 bits and an endgame value above them,
// packed so that sums and differences act on both halves at once.
enum Score : int { SCORE_ZERO };

// A negative mg borrows one from the upper half: make_score(-1, 5) is 0x50000 - 1 = 0x4FFFF.
constexpr Score make_score(int mg, int eg) {
    return static_cast<Score>(static_cast<int>(static_cast<unsigned int>(eg) << 16) + mg);
}

// The endgame half is read after adding 0x8000, which undoes the borrow a
// negative middle-game half takes from it.
constexpr Value eg_value(Score s) {
    // For 0x4FFFF the sum is 0x57FFF, whose upper half is 5 again; a bare shift would give 4.
    return static_cast<Value>(
        static_cast<int16_t>(static_cast<uint16_t>((static_cast<unsigned>(s) + 0x8000u) >> 16)));
}

constexpr Value mg_value(Score s) {
    return static_cast<Value>(
        static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned>(s))));
}

#define ENABLE_BASE_OPERATORS_ON(T)               \
    constexpr T operator+(T d1, T d2) {           \
        return static_cast<T>(int(d1) + int(d2)); \
    }                                             \
    constexpr T operator-(T d1, T d2) {           \
        return static_cast<T>(int(d1) - int(d2)); \
    }                                             \
    constexpr T operator-(T d) {                  \
        return static_cast<T>(-int(d));           \
    }                                             \
    inline T& operator+=(T& d1, T d2) {           \
        return d1 = d1 + d2;                      \
    }                                             \
    inline T& operator-=(T& d1, T d2) {           \
        return d1 = d1 - d2;                      \
    }

#define ENABLE_INCR_OPERATORS_ON(T)            \
    inline T& operator++(T& d) {               \
        return d = static_cast<T>(int(d) + 1); \
    }                                          \
    inline T& operator--(T& d) {               \
        return d = static_cast<T>(int(d) - 1); \
    }

// Dividing by an int keeps the type, while dividing two values of the type gives a plain int
// ratio, as in d / ONE_PLY.
#define ENABLE_FULL_OPERATORS_ON(T)            \
    ENABLE_BASE_OPERATORS_ON(T)                \
    ENABLE_INCR_OPERATORS_ON(T)                \
    constexpr T operator*(int i, T d) {        \
        return static_cast<T>(i * int(d));     \
    }                                          \
    constexpr T operator*(T d, int i) {        \
        return static_cast<T>(int(d) * i);     \
    }                                          \
    constexpr T operator/(T d, int i) {        \
        return static_cast<T>(int(d) / i);     \
    }                                          \
    constexpr int operator/(T d1, T d2) {      \
        return int(d1) / int(d2);              \
    }                                          \
    inline T& operator*=(T& d, int i) {        \
        return d = static_cast<T>(int(d) * i); \
    }                                          \
    inline T& operator/=(T& d, int i) {        \
        return d = static_cast<T>(int(d) / i); \
    }

ENABLE_FULL_OPERATORS_ON(Value)
ENABLE_FULL_OPERATORS_ON(Depth)
ENABLE_FULL_OPERATORS_ON(Direction)

ENABLE_INCR_OPERATORS_ON(PieceType)
ENABLE_INCR_OPERATORS_ON(Piece)
ENABLE_INCR_OPERATORS_ON(Color)
ENABLE_INCR_OPERATORS_ON(Square)
ENABLE_INCR_OPERATORS_ON(File)
ENABLE_INCR_OPERATORS_ON(Rank)

// Packed scores add and subtract in wrapping arithmetic, as one integer.
constexpr Score operator+(Score a, Score b) {
    // The borrow settles itself in the sum: (-1, 5) + (3, 2) is 0x4FFFF + 0x20003 = 0x70002, which
    // reads as (2, 7).
    return static_cast<Score>(
        static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b)));
}
constexpr Score operator-(Score a, Score b) {
    return static_cast<Score>(
        static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b)));
}
constexpr Score operator-(Score a) {
    return static_cast<Score>(static_cast<int>(0u - static_cast<unsigned>(a)));
}
inline Score& operator+=(Score& a, Score b) {
    return a = a + b;
}
inline Score& operator-=(Score& a, Score b) {
    return a = a - b;
}

#undef ENABLE_FULL_OPERATORS_ON
#undef ENABLE_INCR_OPERATORS_ON
#undef ENABLE_BASE_OPERATORS_ON

// Mixed arithmetic between a value and an int keeps the value's type.
constexpr Value operator+(Value v, int i) {
    // Without the conversion to int, v + i would select this same operator and recurse without
    // end.
    return static_cast<Value>(int(v) + i);
}
constexpr Value operator-(Value v, int i) {
    return static_cast<Value>(int(v) - i);
}
inline Value& operator+=(Value& v, int i) {
    return v = v + i;
}
inline Value& operator-=(Value& v, int i) {
    return v = v - i;
}

constexpr Square operator+(Square s, Direction d) {
    return static_cast<Square>(int(s) + int(d));
}
constexpr Square operator-(Square s, Direction d) {
    return static_cast<Square>(int(s) - int(d));
}
inline Square& operator+=(Square& s, Direction d) {
    return s = s + d;
}
inline Square& operator-=(Square& s, Direction d) {
    return s = s - d;
}

// Scores are divided half by half, each half truncating toward zero.
inline Score operator/(Score s, int i) {
    // Dividing the packed integer would leak the endgame remainder downwards: (0, 3) / 2 would be
    // 0x18000, with a middle-game half of -32768 instead of 0.
    return make_score(mg_value(s) / i, eg_value(s) / i);
}

// Multiplication acts on the packed integer; each half must stay in 16 bits.
// Always inlined: the evaluation multiplies in its inner loops, and a call
// there cost more than the multiplication and its check.
[[gnu::always_inline]] inline Score operator*(Score s, int i) {
    auto result =
        static_cast<Score>(static_cast<int>(static_cast<unsigned>(s) * static_cast<unsigned>(i)));
    // Compares both halves with the true products, which differ once a half overflows: 20000 * 2
    // reads back as -25536.
    ENGINE_CHECK(eg_value(result) == (i * eg_value(s)) && mg_value(result) == (i * mg_value(s)));
    return result;
}

// A score times a score is meaningless.
Score operator*(Score, Score) = delete;

constexpr Color operator~(Color c) {
    return static_cast<Color>(c ^ BLACK);
}

// SQ_A8 is 56, the three rank bits, so the XOR mirrors the rank and keeps the file: e2 (12)
// becomes e7 (52).
constexpr Square operator~(Square s) {
    return static_cast<Square>(s ^ SQ_A8);
}

constexpr File operator~(File f) {
    return static_cast<File>(f ^ FILE_H);
}

// Meant for real pieces: NO_PIECE would become 8, which is no piece.
constexpr Piece operator~(Piece pc) {
    return static_cast<Piece>(pc ^ 8);
}

// Combines a colour and a side into one right: black and queen side shift by 1 + 2 = 3, giving 8,
// BLACK_OOO.
constexpr CastlingRight operator|(Color c, CastlingSide s) {
    return static_cast<CastlingRight>(WHITE_OO << ((s == QUEEN_SIDE) + 2 * c));
}

// A nearer mate scores higher: 31997 at ply 3 against 31995 at ply 5. mated_in is the exact
// negative, so the side being mated prefers the longer line.
constexpr Value mate_in(int ply) {
    return static_cast<Value>(VALUE_MATE - ply);
}

constexpr Value mated_in(int ply) {
    return static_cast<Value>(-VALUE_MATE + ply);
}

constexpr Square make_square(File f, Rank r) {
    return static_cast<Square>((r << 3) + f);
}

constexpr Piece make_piece(Color c, PieceType pt) {
    return static_cast<Piece>((c << 3) + pt);
}

constexpr PieceType type_of(Piece pc) {
    return static_cast<PieceType>(pc & 7);
}

inline Color color_of(Piece pc) {
    // NO_PIECE >> 3 is 0 and would pass for WHITE.
    ENGINE_CHECK(pc != NO_PIECE);
    return static_cast<Color>(pc >> 3);
}

constexpr bool is_ok(Square s) {
    return s >= SQ_A1 && s <= SQ_H8;
}

constexpr File file_of(Square s) {
    return static_cast<File>(s & 7);
}

constexpr Rank rank_of(Square s) {
    return static_cast<Rank>(s >> 3);
}

// White multiplies to 0 and leaves the square alone; black flips the rank bits, so both colours
// can share tables written from White's side.
constexpr Square relative_square(Color c, Square s) {
    return static_cast<Square>(s ^ (c * 56));
}

constexpr Rank relative_rank(Color c, Rank r) {
    return static_cast<Rank>(r ^ (c * 7));
}

constexpr Rank relative_rank(Color c, Square s) {
    return relative_rank(c, rank_of(s));
}

constexpr bool opposite_colors(Square s1, Square s2) {
    // A square's colour is the parity of file plus rank. The XOR holds the differing file bits low
    // and rank bits above them, so bit 0 of the folded result is 1 when the parities differ: a1
    // and b1 give 1, a1 and b2 give 0.
    int s = int(s1) ^ int(s2);
    return ((s >> 3) ^ s) & 1;
}

constexpr Direction pawn_push(Color c) {
    return c == WHITE ? NORTH : SOUTH;
}

constexpr Square from_sq(Move m) {
    return static_cast<Square>((m >> 6) & 0x3F);
}

constexpr Square to_sq(Move m) {
    return static_cast<Square>(m & 0x3F);
}

// Origin and destination as one index below 4096; promotions to different pieces on the same
// squares share it.
constexpr int from_to(Move m) {
    return m & 0xFFF;
}

constexpr MoveType type_of(Move m) {
    return static_cast<MoveType>(m & (3 << 14));
}

// Meaningful only for a PROMOTION move; an ordinary move has zero in these bits and reads as
// KNIGHT.
constexpr PieceType promotion_type(Move m) {
    return static_cast<PieceType>(((m >> 12) & 3) + KNIGHT);
}

constexpr Move make_move(Square from, Square to) {
    return static_cast<Move>((from << 6) + to);
}

// The piece must be between KNIGHT and QUEEN, since a larger offset would spill into the type
// bits. Promoting e7 to e8 with a queen gives 16384 + (3 << 12) + (52 << 6) + 60 = 32060.
template <MoveType T>
constexpr Move make(Square from, Square to, PieceType pt = KNIGHT) {
    return static_cast<Move>(T + ((pt - KNIGHT) << 12) + (from << 6) + to);
}

// Rejects MOVE_NONE and MOVE_NULL, whose origin and destination coincide; it says nothing about
// legality.
constexpr bool is_ok(Move m) {
    return from_sq(m) != to_sq(m);
}
