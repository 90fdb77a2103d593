#include "endgame.h"

#include <algorithm>

#include "bitbase.h"
#include "bitboard.h"
#include "movegen.h"
#include "position.h"

namespace {

// Drives the losing king toward the edge of the board.
constexpr int LoserKingEdgeBonus[SQUARE_NB] = {
    100, 90, 80, 70, 70, 80, 90, 100,  //
    90,  70, 60, 50, 50, 60, 70, 90,   //
    80,  60, 40, 30, 30, 40, 60, 80,   //
    70,  50, 30, 20, 20, 30, 50, 70,   //
    70,  50, 30, 20, 20, 30, 50, 70,   //
    80,  60, 40, 30, 30, 40, 60, 80,   //
    90,  70, 60, 50, 50, 60, 70, 90,   //
    100, 90, 80, 70, 70, 80, 90, 100,  //
};

// Drives the losing king toward a1 or h8, the corners a dark-squared bishop covers.
constexpr int LoserKingCornerBonus[SQUARE_NB] = {
    200, 190, 180, 170, 160, 150, 140, 130,  //
    190, 180, 170, 160, 150, 140, 130, 140,  //
    180, 170, 155, 140, 140, 125, 140, 150,  //
    170, 160, 140, 120, 110, 140, 150, 160,  //
    160, 150, 140, 110, 120, 140, 160, 170,  //
    150, 140, 125, 140, 140, 155, 170, 180,  //
    140, 130, 140, 150, 160, 170, 180, 190,  //
    130, 140, 150, 160, 170, 180, 190, 200,  //
};

// By king distance: bring the kings together, or the knight away from its king.
constexpr int KingClosenessBonus[8] = {0, 0, 100, 80, 60, 40, 20, 10};
constexpr int KnightFarnessBonus[8] = {0, 5, 20, 40, 60, 80, 90, 100};

constexpr Square flip_vertical(Square s) {
    return Square(s ^ 56);
}

}  // namespace

bool verify_material(const Position& pos, Color c, Value npm, int pawnCount) {
    return pos.non_pawn_material(c) == npm && pos.count<PAWN>(c) == pawnCount;
}

Square normalize(const Position& pos, Color strongSide, Square sq) {
    ENGINE_CHECK(pos.count<PAWN>(strongSide) == 1);

    if (file_of(pos.square<PAWN>(strongSide)) >= FILE_E) sq = Square(sq ^ 7);

    return strongSide == WHITE ? sq : flip_vertical(sq);
}

Endgames::Endgames() {
    add<KPK>("KPK");
    add<KNNK>("KNNK");
    add<KBNK>("KBNK");
    add<KRKP>("KRKP");
    add<KRKB>("KRKB");
    add<KRKN>("KRKN");
    add<KQKP>("KQKP");
    add<KQKR>("KQKR");

    add<KNPK>("KNPK");
    add<KNPKB>("KNPKB");
    add<KRPKR>("KRPKR");
    add<KRPKB>("KRPKB");
    add<KBPKB>("KBPKB");
    add<KBPKN>("KBPKN");
    add<KBPPKB>("KBPPKB");
    add<KRPPKRP>("KRPPKRP");
}

// The material key of a code does not depend on where the pieces stand, so a
// position built from the code alone gives it, once per strong side.
template <EndgameCode E, typename T>
void Endgames::add(const char* code) {
    for (Color c : {WHITE, BLACK}) {
        StateInfo st;
        Position pos;
        const Key key = pos.set(code, c, &st).material_key();
        map<T>()[key] = std::make_unique<Endgame<E>>(c);
    }
}

// Two knights cannot force mate.
template <>
Value Endgame<KNNK>::operator()(const Position&) const {
    return VALUE_DRAW;
}

// Enough material to mate a bare king: push the king to the edge and bring
// the own king close. Unless stalemate ends it first.
template <>
Value Endgame<LONE_KING>::operator()(const Position& pos) const {
    ENGINE_CHECK(verify_material(pos, weakSide, VALUE_ZERO, 0));
    ENGINE_CHECK(!pos.checkers());

    if (pos.side_to_move() == weakSide && !MoveList<LEGAL>(pos).size()) return VALUE_DRAW;

    const Square strongKing = pos.square<KING>(strongSide);
    const Square weakKing = pos.square<KING>(weakSide);

    Value result = pos.non_pawn_material(strongSide) + pos.count<PAWN>(strongSide) * PawnValueEg +
                   LoserKingEdgeBonus[weakKing] +
                   KingClosenessBonus[distance(strongKing, weakKing)];

    const Bitboard bishops = pos.pieces(strongSide, BISHOP);
    if (pos.pieces(strongSide, QUEEN, ROOK) || (bishops && pos.pieces(strongSide, KNIGHT)) ||
        ((bishops & ~DarkSquares) && (bishops & DarkSquares)))
        result = std::min(Value(result + VALUE_KNOWN_WIN), Value(VALUE_MATE_IN_MAX_PLY - 1));

    return strongSide == pos.side_to_move() ? result : -result;
}

// Bishop and knight mate only in a corner of the bishop's colour. Mirroring
// the kings for a light-squared bishop lets one corner table serve both.
template <>
Value Endgame<KBNK>::operator()(const Position& pos) const {
    ENGINE_CHECK(verify_material(pos, strongSide, KnightValueMg + BishopValueMg, 0));
    ENGINE_CHECK(verify_material(pos, weakSide, VALUE_ZERO, 0));

    Square strongKing = pos.square<KING>(strongSide);
    Square weakKing = pos.square<KING>(weakSide);

    if (opposite_colors(pos.square<BISHOP>(strongSide), SQ_A1)) {
        strongKing = flip_vertical(strongKing);
        weakKing = flip_vertical(weakKing);
    }

    const Value result = VALUE_KNOWN_WIN + KingClosenessBonus[distance(strongKing, weakKing)] +
                         LoserKingCornerBonus[weakKing];

    return strongSide == pos.side_to_move() ? result : -result;
}

// King and pawn against king is known exactly.
template <>
Value Endgame<KPK>::operator()(const Position& pos) const {
    ENGINE_CHECK(verify_material(pos, strongSide, VALUE_ZERO, 1));
    ENGINE_CHECK(verify_material(pos, weakSide, VALUE_ZERO, 0));

    const Square strongKing = normalize(pos, strongSide, pos.square<KING>(strongSide));
    const Square weakKing = normalize(pos, strongSide, pos.square<KING>(weakSide));
    const Square pawn = normalize(pos, strongSide, pos.square<PAWN>(strongSide));

    const Color us = strongSide == pos.side_to_move() ? WHITE : BLACK;

    if (!Bitbases::probe(strongKing, pawn, weakKing, us)) return VALUE_DRAW;

    const Value result = VALUE_KNOWN_WIN + PawnValueEg + Value(rank_of(pawn));

    return strongSide == pos.side_to_move() ? result : -result;
}

// Rook against pawn: a win when the strong king stops the pawn or the weak
// king is far from it and the rook; otherwise a race measured in king steps.
template <>
Value Endgame<KRKP>::operator()(const Position& pos) const {
    ENGINE_CHECK(verify_material(pos, strongSide, RookValueMg, 0));
    ENGINE_CHECK(verify_material(pos, weakSide, VALUE_ZERO, 1));

    const Square strongKing = relative_square(strongSide, pos.square<KING>(strongSide));
    const Square weakKing = relative_square(strongSide, pos.square<KING>(weakSide));
    const Square rook = relative_square(strongSide, pos.square<ROOK>(strongSide));
    const Square pawn = relative_square(strongSide, pos.square<PAWN>(weakSide));
    const Square queening = make_square(file_of(pawn), RANK_1);
    const int weakTempo = pos.side_to_move() == weakSide;
    const int strongTempo = pos.side_to_move() == strongSide;

    Value result;

    // The strong king stands in front of the pawn, or the weak king is too far
    // from both the pawn and the rook: the rook wins.
    if ((strongKing < pawn && file_of(strongKing) == file_of(pawn)) ||
        (distance(weakKing, pawn) >= 3 + weakTempo && distance(weakKing, rook) >= 3))
        result = RookValueEg - distance(strongKing, pawn);

    else if (rank_of(weakKing) <= RANK_3 && distance(weakKing, pawn) == 1 &&
             rank_of(strongKing) >= RANK_4 && distance(strongKing, pawn) > 2 + strongTempo)
        result = Value(80 - 8 * distance(strongKing, pawn));

    else
        result = Value(200 - 8 * (distance(strongKing, pawn + SOUTH) -
                                  distance(weakKing, pawn + SOUTH) - distance(pawn, queening)));

    return strongSide == pos.side_to_move() ? result : -result;
}

// Rook against bishop is a draw at heart; the weak king on the edge is the
// only danger.
template <>
Value Endgame<KRKB>::operator()(const Position& pos) const {
    ENGINE_CHECK(verify_material(pos, strongSide, RookValueMg, 0));
    ENGINE_CHECK(verify_material(pos, weakSide, BishopValueMg, 0));

    const auto result = Value(LoserKingEdgeBonus[pos.square<KING>(weakSide)]);
    return strongSide == pos.side_to_move() ? result : -result;
}

// Rook against knight: the edge, and a knight cut off from its king.
template <>
Value Endgame<KRKN>::operator()(const Position& pos) const {
    ENGINE_CHECK(verify_material(pos, strongSide, RookValueMg, 0));
    ENGINE_CHECK(verify_material(pos, weakSide, KnightValueMg, 0));

    const Square weakKing = pos.square<KING>(weakSide);
    const Square weakKnight = pos.square<KNIGHT>(weakSide);
    const auto result =
        Value(LoserKingEdgeBonus[weakKing] + KnightFarnessBonus[distance(weakKing, weakKnight)]);
    return strongSide == pos.side_to_move() ? result : -result;
}

// Queen against pawn wins unless a rook or bishop pawn on its seventh rank,
// guarded by its king, holds the draw.
template <>
Value Endgame<KQKP>::operator()(const Position& pos) const {
    ENGINE_CHECK(verify_material(pos, strongSide, QueenValueMg, 0));
    ENGINE_CHECK(verify_material(pos, weakSide, VALUE_ZERO, 1));

    const Square strongKing = pos.square<KING>(strongSide);
    const Square weakKing = pos.square<KING>(weakSide);
    const Square pawn = pos.square<PAWN>(weakSide);
    constexpr Bitboard DrawingFiles = FileABB | FileCBB | FileFBB | FileHBB;

    auto result = Value(KingClosenessBonus[distance(strongKing, weakKing)]);

    if (relative_rank(weakSide, pawn) != RANK_7 || distance(weakKing, pawn) != 1 ||
        !(DrawingFiles & pawn))
        result += QueenValueEg - PawnValueEg;

    return strongSide == pos.side_to_move() ? result : -result;
}

// Queen against rook: a win, found by driving the king to the edge.
template <>
Value Endgame<KQKR>::operator()(const Position& pos) const {
    ENGINE_CHECK(verify_material(pos, strongSide, QueenValueMg, 0));
    ENGINE_CHECK(verify_material(pos, weakSide, RookValueMg, 0));

    const Square strongKing = pos.square<KING>(strongSide);
    const Square weakKing = pos.square<KING>(weakSide);

    const Value result = QueenValueEg - RookValueEg + LoserKingEdgeBonus[weakKing] +
                         KingClosenessBonus[distance(strongKing, weakKing)];

    return strongSide == pos.side_to_move() ? result : -result;
}
