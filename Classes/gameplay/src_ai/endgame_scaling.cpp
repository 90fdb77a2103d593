// The scaling rules: each recognises book draws, or nearly drawn positions, of
// one material configuration and otherwise leaves the verdict to the default
// factor (SCALE_FACTOR_NONE).
#include <algorithm>

#include "bitbase.h"
#include "bitboard.h"
#include "endgame.h"
#include "position.h"

namespace {

// Two connected-looking pawns blocked by the defending king, by the rank of
// the more advanced one.
constexpr int BlockedPawnsScale[RANK_NB] = {0, 9, 10, 14, 21, 44, 0, 0};

}  // namespace

// A rook pawn whose promotion square the bishop does not cover, with the
// defending king there; or a knight pawn blocked by an enemy pawn on its
// seventh rank with the defending king beside it.
template <>
ScaleFactor Endgame<BISHOP_PAWNS>::operator()(const Position& pos) const {
    ENGINE_CHECK(pos.non_pawn_material(strongSide) == BishopValueMg);
    ENGINE_CHECK(pos.count<PAWN>(strongSide) >= 1);

    const Bitboard pawns = pos.pieces(strongSide, PAWN);
    const File pawnsFile = file_of(lsb(pawns));

    if ((pawnsFile == FILE_A || pawnsFile == FILE_H) && !(pawns & ~file_bb(pawnsFile))) {
        const Square bishop = pos.square<BISHOP>(strongSide);
        const Square queening = relative_square(strongSide, make_square(pawnsFile, RANK_8));
        const Square weakKing = pos.square<KING>(weakSide);

        if (opposite_colors(queening, bishop) && distance(queening, weakKing) <= 1)
            return SCALE_FACTOR_DRAW;
    }

    if ((pawnsFile == FILE_B || pawnsFile == FILE_G) && !(pos.pieces(PAWN) & ~file_bb(pawnsFile)) &&
        pos.non_pawn_material(weakSide) == 0 && pos.count<PAWN>(weakSide) >= 1) {
        const Square weakPawn = backmost_sq(weakSide, pos.pieces(weakSide, PAWN));
        const Square strongKing = pos.square<KING>(strongSide);
        const Square weakKing = pos.square<KING>(weakSide);
        const Square bishop = pos.square<BISHOP>(strongSide);

        if (relative_rank(strongSide, weakPawn) == RANK_7 &&
            (pos.pieces(strongSide, PAWN) & (weakPawn + pawn_push(weakSide))) &&
            (opposite_colors(bishop, weakPawn) || pos.count<PAWN>(strongSide) == 1)) {
            const int strongKingDistance = distance(weakPawn, strongKing);
            const int weakKingDistance = distance(weakPawn, weakKing);

            if (relative_rank(strongSide, weakKing) >= RANK_7 && weakKingDistance <= 2 &&
                weakKingDistance <= strongKingDistance)
                return SCALE_FACTOR_DRAW;
        }
    }

    return SCALE_FACTOR_NONE;
}

// The fortress: king on its first two ranks, rook on the third guarded by a
// pawn beside the king, the attacking king kept out.
template <>
ScaleFactor Endgame<QUEEN_VS_ROOK_PAWNS>::operator()(const Position& pos) const {
    ENGINE_CHECK(verify_material(pos, strongSide, QueenValueMg, 0));
    ENGINE_CHECK(pos.count<ROOK>(weakSide) == 1);
    ENGINE_CHECK(pos.count<PAWN>(weakSide) >= 1);

    const Square weakKing = pos.square<KING>(weakSide);
    const Square rook = pos.square<ROOK>(weakSide);

    if (relative_rank(weakSide, weakKing) <= RANK_2 &&
        relative_rank(weakSide, pos.square<KING>(strongSide)) >= RANK_4 &&
        relative_rank(weakSide, rook) == RANK_3 &&
        (pos.pieces(weakSide, PAWN) & pos.attacks_from<KING>(weakKing) &
         pos.attacks_from<PAWN>(rook, strongSide)))
        return SCALE_FACTOR_DRAW;

    return SCALE_FACTOR_NONE;
}

// Rook and pawn against rook: the known drawing set-ups (the defending king in
// front of the pawn, the rook checking from behind or from the side), and
// the known wins graded by how far the pawn still has to go.
template <>
ScaleFactor Endgame<KRPKR>::operator()(const Position& pos) const {
    ENGINE_CHECK(verify_material(pos, strongSide, RookValueMg, 1));
    ENGINE_CHECK(verify_material(pos, weakSide, RookValueMg, 0));

    const Square strongKing = normalize(pos, strongSide, pos.square<KING>(strongSide));
    const Square weakKing = normalize(pos, strongSide, pos.square<KING>(weakSide));
    const Square strongRook = normalize(pos, strongSide, pos.square<ROOK>(strongSide));
    const Square pawn = normalize(pos, strongSide, pos.square<PAWN>(strongSide));
    const Square weakRook = normalize(pos, strongSide, pos.square<ROOK>(weakSide));

    const File f = file_of(pawn);
    const Rank r = rank_of(pawn);
    const Square queening = make_square(f, RANK_8);
    const int tempo = pos.side_to_move() == strongSide;
    const Square inFront = pawn + NORTH;

    // The third-rank defence.
    if (r <= RANK_5 && distance(weakKing, queening) <= 1 && strongKing <= SQ_H5 &&
        (rank_of(weakRook) == RANK_6 || (r <= RANK_3 && rank_of(strongRook) != RANK_6)))
        return SCALE_FACTOR_DRAW;

    // The king on the promotion square with the rook ready to check from behind.
    if (r == RANK_6 && distance(weakKing, queening) <= 1 && rank_of(strongKing) + tempo <= RANK_6 &&
        (rank_of(weakRook) == RANK_1 || (!tempo && distance<File>(weakRook, pawn) >= 3)))
        return SCALE_FACTOR_DRAW;

    if (r >= RANK_6 && weakKing == queening && rank_of(weakRook) == RANK_1 &&
        (!tempo || distance(strongKing, pawn) >= 2))
        return SCALE_FACTOR_DRAW;

    // A rook pawn on the seventh with the rook in front of it: the defending
    // king shelters on g7 or h7 and its rook checks from the side.
    if (pawn == SQ_A7 && strongRook == SQ_A8 && (weakKing == SQ_H7 || weakKing == SQ_G7) &&
        file_of(weakRook) == FILE_A &&
        (rank_of(weakRook) <= RANK_3 || file_of(strongKing) >= FILE_D ||
         rank_of(strongKing) <= RANK_5))
        return SCALE_FACTOR_DRAW;

    // The defending king blocks the pawn and the attacking king is too far.
    if (r <= RANK_5 && weakKing == inFront && distance(strongKing, pawn) - tempo >= 2 &&
        distance(strongKing, weakRook) - tempo >= 2)
        return SCALE_FACTOR_DRAW;

    // The pawn on the seventh with the rook behind it and the king in time.
    if (r == RANK_7 && f != FILE_A && file_of(strongRook) == f && strongRook != queening &&
        (distance(strongKing, queening) < distance(weakKing, queening) - 2 + tempo) &&
        (distance(strongKing, queening) < distance(weakKing, strongRook) + tempo))
        return ScaleFactor(SCALE_FACTOR_MAX - 2 * distance(strongKing, queening));

    // The rook behind the pawn and the defending king cut off from its path.
    if (f != FILE_A && file_of(strongRook) == f && strongRook < pawn &&
        (distance(strongKing, queening) < distance(weakKing, queening) - 2 + tempo) &&
        (distance(strongKing, inFront) < distance(weakKing, inFront) - 2 + tempo) &&
        (distance(weakKing, strongRook) + tempo >= 3 ||
         (distance(strongKing, queening) < distance(weakKing, strongRook) + tempo &&
          (distance(strongKing, inFront) < distance(weakKing, strongRook) + tempo))))
        return ScaleFactor(SCALE_FACTOR_MAX - 8 * distance(pawn, queening) -
                           2 * distance(strongKing, queening));

    // A pawn not yet past its fourth rank with the defending king ahead of it.
    if (r <= RANK_4 && weakKing > pawn) {
        if (file_of(weakKing) == file_of(pawn)) return ScaleFactor(10);
        if (distance<File>(weakKing, pawn) == 1 && distance(strongKing, weakKing) > 2)
            return ScaleFactor(24 - 2 * distance(strongKing, weakKing));
    }

    return SCALE_FACTOR_NONE;
}

// Rook and rook pawn against bishop: the drawing set-ups when the bishop
// controls the pawn's path and the king stands in front.
template <>
ScaleFactor Endgame<KRPKB>::operator()(const Position& pos) const {
    ENGINE_CHECK(verify_material(pos, strongSide, RookValueMg, 1));
    ENGINE_CHECK(verify_material(pos, weakSide, BishopValueMg, 0));

    if (!(pos.pieces(PAWN) & (FileABB | FileHBB))) return SCALE_FACTOR_NONE;

    const Square weakKing = pos.square<KING>(weakSide);
    const Square bishop = pos.square<BISHOP>(weakSide);
    const Square pawn = pos.square<PAWN>(strongSide);
    const Rank rk = relative_rank(strongSide, pawn);
    const Direction push = pawn_push(strongSide);

    if (rk == RANK_5 && !opposite_colors(bishop, pawn)) {
        const int d = distance(pawn + 3 * push, weakKing);

        if (d <= 2 && !(d == 0 && weakKing == pos.square<KING>(strongSide) + 2 * push))
            return ScaleFactor(24);
        return ScaleFactor(48);
    }

    if (rk == RANK_6 && distance(pawn + 2 * push, weakKing) <= 1 &&
        (PseudoAttacks[BISHOP][bishop] & (pawn + push)) && distance<File>(bishop, pawn) >= 2)
        return ScaleFactor(8);

    return SCALE_FACTOR_NONE;
}

// Two pawns against one, none passed, the defending king in front of both.
template <>
ScaleFactor Endgame<KRPPKRP>::operator()(const Position& pos) const {
    ENGINE_CHECK(verify_material(pos, strongSide, RookValueMg, 2));
    ENGINE_CHECK(verify_material(pos, weakSide, RookValueMg, 1));

    const Square pawn1 = pos.squares<PAWN>(strongSide)[0];
    const Square pawn2 = pos.squares<PAWN>(strongSide)[1];
    const Square weakKing = pos.square<KING>(weakSide);

    if (pos.pawn_passed(strongSide, pawn1) || pos.pawn_passed(strongSide, pawn2))
        return SCALE_FACTOR_NONE;

    const Rank r = std::max(relative_rank(strongSide, pawn1), relative_rank(strongSide, pawn2));

    if (distance<File>(weakKing, pawn1) <= 1 && distance<File>(weakKing, pawn2) <= 1 &&
        relative_rank(strongSide, weakKing) > r) {
        ENGINE_CHECK(r > RANK_1 && r < RANK_7);
        return ScaleFactor(BlockedPawnsScale[r]);
    }

    return SCALE_FACTOR_NONE;
}

// Pawns on one rook file with the defending king in front of them.
template <>
ScaleFactor Endgame<PAWNS_VS_KING>::operator()(const Position& pos) const {
    ENGINE_CHECK(pos.non_pawn_material(strongSide) == VALUE_ZERO);
    ENGINE_CHECK(pos.count<PAWN>(strongSide) >= 2);
    ENGINE_CHECK(verify_material(pos, weakSide, VALUE_ZERO, 0));

    const Square weakKing = pos.square<KING>(weakSide);
    const Bitboard pawns = pos.pieces(strongSide, PAWN);

    if (!(pawns & ~forward_ranks_bb(weakSide, weakKing)) &&
        !((pawns & ~FileABB) && (pawns & ~FileHBB)) && distance<File>(weakKing, lsb(pawns)) <= 1)
        return SCALE_FACTOR_DRAW;

    return SCALE_FACTOR_NONE;
}

// Bishop and pawn against bishop: the defending king blocks the pawn on a
// square the strong bishop cannot attack, or the bishops are of opposite
// colours and the pawn's path is held.
template <>
ScaleFactor Endgame<KBPKB>::operator()(const Position& pos) const {
    ENGINE_CHECK(verify_material(pos, strongSide, BishopValueMg, 1));
    ENGINE_CHECK(verify_material(pos, weakSide, BishopValueMg, 0));

    const Square pawn = pos.square<PAWN>(strongSide);
    const Square strongBishop = pos.square<BISHOP>(strongSide);
    const Square weakBishop = pos.square<BISHOP>(weakSide);
    const Square weakKing = pos.square<KING>(weakSide);

    if (file_of(weakKing) == file_of(pawn) &&
        relative_rank(strongSide, pawn) < relative_rank(strongSide, weakKing) &&
        (opposite_colors(weakKing, strongBishop) || relative_rank(strongSide, weakKing) <= RANK_6))
        return SCALE_FACTOR_DRAW;

    if (opposite_colors(strongBishop, weakBishop)) {
        if (relative_rank(strongSide, pawn) <= RANK_5) return SCALE_FACTOR_DRAW;

        const Bitboard path = forward_file_bb(strongSide, pawn);

        if (path & pos.pieces(weakSide, KING)) return SCALE_FACTOR_DRAW;

        if ((pos.attacks_from<BISHOP>(weakBishop) & path) && distance(weakBishop, pawn) >= 3)
            return SCALE_FACTOR_DRAW;
    }

    return SCALE_FACTOR_NONE;
}

// Bishop and two pawns against a bishop of the other colour: the defending
// king and bishop blockade the pawns.
template <>
ScaleFactor Endgame<KBPPKB>::operator()(const Position& pos) const {
    ENGINE_CHECK(verify_material(pos, strongSide, BishopValueMg, 2));
    ENGINE_CHECK(verify_material(pos, weakSide, BishopValueMg, 0));

    const Square strongBishop = pos.square<BISHOP>(strongSide);
    const Square weakBishop = pos.square<BISHOP>(weakSide);

    if (!opposite_colors(strongBishop, weakBishop)) return SCALE_FACTOR_NONE;

    const Square weakKing = pos.square<KING>(weakSide);
    const Square pawn1 = pos.squares<PAWN>(strongSide)[0];
    const Square pawn2 = pos.squares<PAWN>(strongSide)[1];

    // block1 stops the more advanced pawn; block2 is beside it, on the other
    // pawn's file.
    Square block1, block2;
    if (relative_rank(strongSide, pawn1) > relative_rank(strongSide, pawn2)) {
        block1 = pawn1 + pawn_push(strongSide);
        block2 = make_square(file_of(pawn2), rank_of(pawn1));
    } else {
        block1 = pawn2 + pawn_push(strongSide);
        block2 = make_square(file_of(pawn1), rank_of(pawn2));
    }

    const Bitboard weakBishopBB = pos.pieces(weakSide, BISHOP);

    switch (distance<File>(pawn1, pawn2)) {
        case 0:
            if (file_of(weakKing) == file_of(block1) &&
                relative_rank(strongSide, weakKing) >= relative_rank(strongSide, block1) &&
                opposite_colors(weakKing, strongBishop))
                return SCALE_FACTOR_DRAW;
            return SCALE_FACTOR_NONE;

        case 1:
            if (weakKing == block1 && opposite_colors(weakKing, strongBishop) &&
                (weakBishop == block2 || (pos.attacks_from<BISHOP>(block2) & weakBishopBB) ||
                 distance<Rank>(pawn1, pawn2) >= 2))
                return SCALE_FACTOR_DRAW;

            if (weakKing == block2 && opposite_colors(weakKing, strongBishop) &&
                (weakBishop == block1 || (pos.attacks_from<BISHOP>(block1) & weakBishopBB)))
                return SCALE_FACTOR_DRAW;
            return SCALE_FACTOR_NONE;

        default:
            return SCALE_FACTOR_NONE;
    }
}

// Bishop and pawn against knight: the defending king in front of the pawn on
// a square the bishop cannot attack, or not far advanced.
template <>
ScaleFactor Endgame<KBPKN>::operator()(const Position& pos) const {
    ENGINE_CHECK(verify_material(pos, strongSide, BishopValueMg, 1));
    ENGINE_CHECK(verify_material(pos, weakSide, KnightValueMg, 0));

    const Square pawn = pos.square<PAWN>(strongSide);
    const Square strongBishop = pos.square<BISHOP>(strongSide);
    const Square weakKing = pos.square<KING>(weakSide);

    if (file_of(weakKing) == file_of(pawn) &&
        relative_rank(strongSide, pawn) < relative_rank(strongSide, weakKing) &&
        (opposite_colors(weakKing, strongBishop) || relative_rank(strongSide, weakKing) <= RANK_6))
        return SCALE_FACTOR_DRAW;

    return SCALE_FACTOR_NONE;
}

// Knight and rook pawn on the seventh with the defending king in the corner.
template <>
ScaleFactor Endgame<KNPK>::operator()(const Position& pos) const {
    ENGINE_CHECK(verify_material(pos, strongSide, KnightValueMg, 1));
    ENGINE_CHECK(verify_material(pos, weakSide, VALUE_ZERO, 0));

    const Square pawn = normalize(pos, strongSide, pos.square<PAWN>(strongSide));
    const Square weakKing = normalize(pos, strongSide, pos.square<KING>(weakSide));

    if (pawn == SQ_A7 && distance(SQ_A8, weakKing) <= 1) return SCALE_FACTOR_DRAW;

    return SCALE_FACTOR_NONE;
}

// Knight and pawn against bishop: with the bishop on the pawn's path, the
// nearer the defending king, the closer to a draw.
template <>
ScaleFactor Endgame<KNPKB>::operator()(const Position& pos) const {
    ENGINE_CHECK(verify_material(pos, strongSide, KnightValueMg, 1));
    ENGINE_CHECK(verify_material(pos, weakSide, BishopValueMg, 0));

    const Square pawn = pos.square<PAWN>(strongSide);
    const Square bishop = pos.square<BISHOP>(weakSide);
    const Square weakKing = pos.square<KING>(weakSide);

    if (forward_file_bb(strongSide, pawn) & pos.attacks_from<BISHOP>(bishop))
        return ScaleFactor(distance(weakKing, pawn));

    return SCALE_FACTOR_NONE;
}

// One pawn each: the bitbase answers for the own pawn with the opponent's
// pawn left out. When that says no win the ending is scored as a draw; a win,
// or any far advanced pawn off the rook file, is left to the general score.
template <>
ScaleFactor Endgame<PAWN_VS_PAWN>::operator()(const Position& pos) const {
    ENGINE_CHECK(verify_material(pos, strongSide, VALUE_ZERO, 1));
    ENGINE_CHECK(verify_material(pos, weakSide, VALUE_ZERO, 1));

    const Square strongKing = normalize(pos, strongSide, pos.square<KING>(strongSide));
    const Square weakKing = normalize(pos, strongSide, pos.square<KING>(weakSide));
    const Square pawn = normalize(pos, strongSide, pos.square<PAWN>(strongSide));

    const Color us = strongSide == pos.side_to_move() ? WHITE : BLACK;

    if (rank_of(pawn) >= RANK_5 && file_of(pawn) != FILE_A) return SCALE_FACTOR_NONE;

    return Bitbases::probe(strongKing, pawn, weakKing, us) ? SCALE_FACTOR_NONE : SCALE_FACTOR_DRAW;
}
