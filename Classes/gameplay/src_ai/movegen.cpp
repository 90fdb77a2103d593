#include "movegen.h"

#include "position.h"

namespace {

// At most one castling move for the right Cr. The squares the king crosses
// and its target are tested here, so a generated castling move is legal.
template <CastlingRight Cr, bool Checks, bool Chess960>
ExtMove* generate_castling(const Position& pos, ExtMove* moveList, Color us) {
    constexpr bool KingSide = (Cr == WHITE_OO || Cr == BLACK_OO);

    if (pos.castling_impeded(Cr) || !pos.can_castle(Cr)) return moveList;

    const Square kfrom = pos.square<KING>(us);
    const Square rfrom = pos.castling_rook_square(Cr);
    const Square kto = relative_square(us, KingSide ? SQ_G1 : SQ_C1);
    const Bitboard enemies = pos.pieces(~us);

    ENGINE_CHECK(!pos.checkers());

    const Direction step = Chess960 ? (kto > kfrom ? WEST : EAST) : (KingSide ? WEST : EAST);

    for (Square s = kto; s != kfrom; s += step)
        if (pos.attackers_to(s) & enemies) return moveList;

    // In Chess960 the castling rook itself may have hidden an enemy rook or
    // queen aiming at the king's target along the back rank.
    if (Chess960 && (attacks_bb<ROOK>(kto, pos.pieces() ^ rfrom) & pos.pieces(~us, ROOK, QUEEN)))
        return moveList;

    const Move m = make<CASTLING>(kfrom, rfrom);

    if (Checks && !pos.gives_check(m)) return moveList;

    *moveList++ = m;
    return moveList;
}

template <GenType Type, Direction D>
ExtMove* emit_promotions(ExtMove* moveList, Square to, Square ksq) {
    if (Type == CAPTURE_MOVES || Type == EVASION_MOVES || Type == NON_EVASION_MOVES)
        *moveList++ = make<PROMOTION>(to - D, to, QUEEN);

    if (Type == QUIET_MOVES || Type == EVASION_MOVES || Type == NON_EVASION_MOVES) {
        *moveList++ = make<PROMOTION>(to - D, to, ROOK);
        *moveList++ = make<PROMOTION>(to - D, to, BISHOP);
        *moveList++ = make<PROMOTION>(to - D, to, KNIGHT);
    }

    // Only a knight promotion can check where a queen promotion does not;
    // the queen's checks come with the captures.
    if (Type == QUIET_CHECK_MOVES && (PseudoAttacks[KNIGHT][to] & ksq))
        *moveList++ = make<PROMOTION>(to - D, to, KNIGHT);

    return moveList;
}

template <Color Us, GenType Type>
ExtMove* generate_pawn_moves(const Position& pos, ExtMove* moveList, Bitboard target) {
    constexpr Color Them = (Us == WHITE ? BLACK : WHITE);
    constexpr Bitboard TRank8BB = (Us == WHITE ? Rank8BB : Rank1BB);
    constexpr Bitboard TRank7BB = (Us == WHITE ? Rank7BB : Rank2BB);
    constexpr Bitboard TRank3BB = (Us == WHITE ? Rank3BB : Rank6BB);
    constexpr Direction Up = (Us == WHITE ? NORTH : SOUTH);
    constexpr Direction UpRight = (Us == WHITE ? NORTH_EAST : SOUTH_WEST);
    constexpr Direction UpLeft = (Us == WHITE ? NORTH_WEST : SOUTH_EAST);

    Bitboard emptySquares = 0;

    const Bitboard pawnsOn7 = pos.pieces(Us, PAWN) & TRank7BB;
    const Bitboard pawnsNotOn7 = pos.pieces(Us, PAWN) & ~TRank7BB;

    const Bitboard enemies = (Type == EVASION_MOVES   ? pos.pieces(Them) & target
                              : Type == CAPTURE_MOVES ? target
                                                      : pos.pieces(Them));

    // Single and double pushes; promotions come separately.
    if (Type != CAPTURE_MOVES) {
        emptySquares = (Type == QUIET_MOVES || Type == QUIET_CHECK_MOVES ? target : ~pos.pieces());

        Bitboard b1 = shift<Up>(pawnsNotOn7) & emptySquares;
        Bitboard b2 = shift<Up>(b1 & TRank3BB) & emptySquares;

        if (Type == EVASION_MOVES) {
            b1 &= target;
            b2 &= target;
        }

        if (Type == QUIET_CHECK_MOVES) {
            const Square ksq = pos.square<KING>(Them);

            b1 &= pos.attacks_from<PAWN>(ksq, Them);
            b2 &= pos.attacks_from<PAWN>(ksq, Them);

            // A push off the enemy king's file uncovers a check from behind.
            if (pawnsNotOn7 & pos.blockers_for_king(Them)) {
                const Bitboard dc1 = shift<Up>(pawnsNotOn7 & pos.blockers_for_king(Them)) &
                                     emptySquares & ~file_bb(ksq);
                const Bitboard dc2 = shift<Up>(dc1 & TRank3BB) & emptySquares;

                b1 |= dc1;
                b2 |= dc2;
            }
        }

        while (b1) {
            const Square to = pop_lsb(&b1);
            *moveList++ = make_move(to - Up, to);
        }

        while (b2) {
            const Square to = pop_lsb(&b2);
            *moveList++ = make_move(to - Up - Up, to);
        }
    }

    if (pawnsOn7 && (Type != EVASION_MOVES || (target & TRank8BB))) {
        if (Type == CAPTURE_MOVES) emptySquares = ~pos.pieces();

        if (Type == EVASION_MOVES) emptySquares &= target;

        Bitboard b1 = shift<UpRight>(pawnsOn7) & enemies;
        Bitboard b2 = shift<UpLeft>(pawnsOn7) & enemies;
        Bitboard b3 = shift<Up>(pawnsOn7) & emptySquares;

        const Square ksq = pos.square<KING>(Them);

        while (b1) moveList = emit_promotions<Type, UpRight>(moveList, pop_lsb(&b1), ksq);

        while (b2) moveList = emit_promotions<Type, UpLeft>(moveList, pop_lsb(&b2), ksq);

        while (b3) moveList = emit_promotions<Type, Up>(moveList, pop_lsb(&b3), ksq);
    }

    if (Type == CAPTURE_MOVES || Type == EVASION_MOVES || Type == NON_EVASION_MOVES) {
        Bitboard b1 = shift<UpRight>(pawnsNotOn7) & enemies;
        Bitboard b2 = shift<UpLeft>(pawnsNotOn7) & enemies;

        while (b1) {
            const Square to = pop_lsb(&b1);
            *moveList++ = make_move(to - UpRight, to);
        }

        while (b2) {
            const Square to = pop_lsb(&b2);
            *moveList++ = make_move(to - UpLeft, to);
        }

        if (pos.ep_square() != SQ_NONE) {
            ENGINE_CHECK(rank_of(pos.ep_square()) == relative_rank(Us, RANK_6));

            // As an evasion, en passant only helps when the pawn that just
            // made its double step is the checker.
            if (Type == EVASION_MOVES && !(target & (pos.ep_square() - Up))) return moveList;

            b1 = pawnsNotOn7 & pos.attacks_from<PAWN>(pos.ep_square(), Them);

            ENGINE_CHECK(b1);

            while (b1) *moveList++ = make<ENPASSANT>(pop_lsb(&b1), pos.ep_square());
        }
    }

    return moveList;
}

template <PieceType Pt, bool Checks>
ExtMove* emit_piece_moves(const Position& pos, ExtMove* moveList, Color us, Bitboard target) {
    static_assert(Pt != KING && Pt != PAWN, "kings and pawns have their own generators");

    const Square* pl = pos.squares<Pt>(us);

    for (Square from = *pl; from != SQ_NONE; from = *++pl) {
        if (Checks) {
            if ((Pt == BISHOP || Pt == ROOK || Pt == QUEEN) &&
                !(PseudoAttacks[Pt][from] & target & pos.check_squares(Pt)))
                continue;

            // A piece shielding the enemy king was handled with the
            // discovered checks.
            if (pos.blockers_for_king(~us) & from) continue;
        }

        Bitboard b = pos.attacks_from<Pt>(from) & target;

        if (Checks) b &= pos.check_squares(Pt);

        while (b) *moveList++ = make_move(from, pop_lsb(&b));
    }

    return moveList;
}

template <Color Us, GenType Type>
ExtMove* emit_all_moves(const Position& pos, ExtMove* moveList, Bitboard target) {
    constexpr bool Checks = Type == QUIET_CHECK_MOVES;

    moveList = generate_pawn_moves<Us, Type>(pos, moveList, target);
    moveList = emit_piece_moves<KNIGHT, Checks>(pos, moveList, Us, target);
    moveList = emit_piece_moves<BISHOP, Checks>(pos, moveList, Us, target);
    moveList = emit_piece_moves<ROOK, Checks>(pos, moveList, Us, target);
    moveList = emit_piece_moves<QUEEN, Checks>(pos, moveList, Us, target);

    if (Type != QUIET_CHECK_MOVES && Type != EVASION_MOVES) {
        const Square ksq = pos.square<KING>(Us);
        Bitboard b = pos.attacks_from<KING>(ksq) & target;
        while (b) *moveList++ = make_move(ksq, pop_lsb(&b));
    }

    if (Type != CAPTURE_MOVES && Type != EVASION_MOVES && pos.can_castle(Us)) {
        constexpr CastlingRight OO = Us == WHITE ? WHITE_OO : BLACK_OO;
        constexpr CastlingRight OOO = Us == WHITE ? WHITE_OOO : BLACK_OOO;
        if (pos.is_chess960()) {
            moveList = generate_castling<OO, Checks, true>(pos, moveList, Us);
            moveList = generate_castling<OOO, Checks, true>(pos, moveList, Us);
        } else {
            moveList = generate_castling<OO, Checks, false>(pos, moveList, Us);
            moveList = generate_castling<OOO, Checks, false>(pos, moveList, Us);
        }
    }

    return moveList;
}

}  // namespace

// Captures, quiet moves, or both (non-evasions), when not in check.
template <GenType Type>
ExtMove* generate(const Position& pos, ExtMove* moveList) {
    static_assert(Type == CAPTURE_MOVES || Type == QUIET_MOVES || Type == NON_EVASION_MOVES,
                  "this kind has its own generator");
    ENGINE_CHECK(!pos.checkers());

    const Color us = pos.side_to_move();

    const Bitboard target = Type == CAPTURE_MOVES ? pos.pieces(~us)
                            : Type == QUIET_MOVES ? ~pos.pieces()
                                                  : ~pos.pieces(us);

    return us == WHITE ? emit_all_moves<WHITE, Type>(pos, moveList, target)
                       : emit_all_moves<BLACK, Type>(pos, moveList, target);
}

template ExtMove* generate<CAPTURE_MOVES>(const Position&, ExtMove*);
template ExtMove* generate<QUIET_MOVES>(const Position&, ExtMove*);
template ExtMove* generate<NON_EVASION_MOVES>(const Position&, ExtMove*);

// Quiet moves that give check: first those of pieces that uncover a check,
// then the direct checks.
template <>
ExtMove* generate<QUIET_CHECK_MOVES>(const Position& pos, ExtMove* moveList) {
    ENGINE_CHECK(!pos.checkers());

    const Color us = pos.side_to_move();
    Bitboard dc = pos.blockers_for_king(~us) & pos.pieces(us);

    while (dc) {
        const Square from = pop_lsb(&dc);
        const PieceType pt = type_of(pos.piece_on(from));

        if (pt == PAWN) continue;  // pawn pushes are generated with the pawns

        Bitboard b = pos.attacks_from(pt, from) & ~pos.pieces();

        // A king only uncovers the check when it leaves the line.
        if (pt == KING) b &= ~PseudoAttacks[QUEEN][pos.square<KING>(~us)];

        while (b) *moveList++ = make_move(from, pop_lsb(&b));
    }

    return us == WHITE ? emit_all_moves<WHITE, QUIET_CHECK_MOVES>(pos, moveList, ~pos.pieces())
                       : emit_all_moves<BLACK, QUIET_CHECK_MOVES>(pos, moveList, ~pos.pieces());
}

// Moves out of check: the king steps off every checking line, and against a
// single checker a piece may also take it or step in between.
template <>
ExtMove* generate<EVASION_MOVES>(const Position& pos, ExtMove* moveList) {
    ENGINE_CHECK(pos.checkers());

    const Color us = pos.side_to_move();
    const Square ksq = pos.square<KING>(us);
    Bitboard sliderAttacks = 0;
    Bitboard sliders = pos.checkers() & ~pos.pieces(KNIGHT, PAWN);

    // The whole line through a slider and the king stays attacked, also the
    // part behind the king; the slider's own square may be taken.
    while (sliders) {
        const Square checksq = pop_lsb(&sliders);
        sliderAttacks |= LineBB[checksq][ksq] ^ checksq;
    }

    Bitboard b = pos.attacks_from<KING>(ksq) & ~pos.pieces(us) & ~sliderAttacks;
    while (b) *moveList++ = make_move(ksq, pop_lsb(&b));

    if (more_than_one(pos.checkers())) return moveList;

    const Square checksq = lsb(pos.checkers());
    const Bitboard target = between_bb(checksq, ksq) | checksq;

    return us == WHITE ? emit_all_moves<WHITE, EVASION_MOVES>(pos, moveList, target)
                       : emit_all_moves<BLACK, EVASION_MOVES>(pos, moveList, target);
}

// The legal moves. Only moves that can be illegal are tested: those of a
// pinned piece, king moves and en passant captures.
template <>
ExtMove* generate<LEGAL>(const Position& pos, ExtMove* moveList) {
    const Color us = pos.side_to_move();
    const Bitboard pinned = pos.blockers_for_king(us) & pos.pieces(us);
    const Square ksq = pos.square<KING>(us);
    ExtMove* cur = moveList;

    moveList = pos.checkers() ? generate<EVASION_MOVES>(pos, moveList)
                              : generate<NON_EVASION_MOVES>(pos, moveList);
    while (cur != moveList)
        if ((pinned || from_sq(*cur) == ksq || type_of(*cur) == ENPASSANT) && !pos.legal(*cur))
            *cur = (--moveList)->move;
        else
            ++cur;

    return moveList;
}
