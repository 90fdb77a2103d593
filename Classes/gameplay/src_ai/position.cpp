/*
 * Plays and takes back moves on the board, tests moves before they are played, and judges
 * exchanges and draws. do_move links a StateInfo supplied by the caller in front of the current
 * one and updates keys, material and scores by their differences; undo_move puts the pieces back
 * and steps to the previous state, so moves must be undone in reverse order. The check data that
 * set_check_info stores after a move serves legal, gives_check and see_ge for the next one.
 * Position::init has to run before the first key is computed.
 */
#include "position.h"

#include <algorithm>
#include <cstring>

#include "misc.h"
#include "movegen.h"
#include "prng.h"
#include "psqt.h"
#include "thread.h"
#include "tt.h"

// Only the leading entries are given here; the rest, the king's among them, start at zero. see_ge
// also indexes this table with a bare piece type, which lands on these leading entries.
Value PieceValue[PHASE_NB][PIECE_NB] = {
    {VALUE_ZERO, PawnValueMg, KnightValueMg, BishopValueMg, RookValueMg, QueenValueMg},
    {VALUE_ZERO, PawnValueEg, KnightValueEg, BishopValueEg, RookValueEg, QueenValueEg}};

namespace Zobrist {
// Used in two ways: by square for the position and pawn keys, and by running count for the
// material key.
Key psq[PIECE_NB][SQUARE_NB];
// The file is enough, because the side to move already settles the rank.
Key enpassant[FILE_NB];
Key castling[CASTLING_RIGHT_NB];
Key side;
// Starting value of the pawn key, so a position without pawns has this key and not zero.
Key noPawns;
}  // namespace Zobrist

namespace {

// The order decides which random number each piece receives in init, so reordering changes the
// keys.
constexpr Piece Pieces[] = {W_PAWN, W_KNIGHT, W_BISHOP, W_ROOK, W_QUEEN, W_KING,
                            B_PAWN, B_KNIGHT, B_BISHOP, B_ROOK, B_QUEEN, B_KING};

// The least valuable attacker of stm among attackers, for the exchange test:
// its square leaves the occupancy, and sliders behind it join the attackers.
template <PieceType Pt>
PieceType min_attacker(const Bitboard* piecesByType, Square to, Bitboard stmAttackers,
                       Bitboard& occupied, Bitboard& attackers) {
    const Bitboard b = stmAttackers & piecesByType[Pt];
    // Types are tried in rising order from Pt; the KING specialization ends the recursion.
    if (!b)
        return min_attacker<PieceType(Pt + 1)>(piecesByType, to, stmAttackers, occupied, attackers);

    // Isolates the lowest set bit: for b = 1100, ~(b - 1) ends in 0100, so just that one attacker
    // leaves.
    occupied ^= b & ~(b - 1);

    // A pawn captures along a diagonal, so only a diagonal slider can stand behind it. A knight is
    // never on a line with its target and uncovers nothing.
    if (Pt == PAWN || Pt == BISHOP || Pt == QUEEN)
        attackers |=
            attacks_bb<BISHOP>(to, occupied) & (piecesByType[BISHOP] | piecesByType[QUEEN]);

    if (Pt == ROOK || Pt == QUEEN)
        attackers |= attacks_bb<ROOK>(to, occupied) & (piecesByType[ROOK] | piecesByType[QUEEN]);

    // piecesByType does not change during the exchange, so the slider lookup can bring back pieces
    // that were already used; the mask drops them again.
    attackers &= occupied;
    return Pt;
}

// Reached when no other type can capture. The occupancy stays as it is, because see_ge leaves its
// loop after a king capture.
template <>
PieceType min_attacker<KING>(const Bitboard*, Square, Bitboard, Bitboard&, Bitboard&) {
    return KING;
}

}  // namespace

// Fills the key tables from one generator, so the order of the loops is part of what defines the
// keys.
void Position::init() {
    PRNG rng(1070372);

    for (const Piece pc : Pieces)
        for (Square s = SQ_A1; s <= SQ_H8; ++s) Zobrist::psq[pc][s] = rng.rand<Key>();

    for (File f = FILE_A; f <= FILE_H; ++f) Zobrist::enpassant[f] = rng.rand<Key>();

    for (int cr = NO_CASTLING; cr <= ANY_CASTLING; ++cr) {
        Zobrist::castling[cr] = 0;
        auto b = Bitboard(cr);
        while (b) {
            // A single right finds its own slot still zero and draws a number; a combination finds
            // its single rights filled, as they have smaller indices. Slot 3 thus becomes slot 1 ^
            // slot 2, which lets do_move remove lost rights with one XOR.
            Key& k = Zobrist::castling[1 << pop_lsb(&b)];
            Zobrist::castling[cr] ^= k ? k : rng.rand<Key>();
        }
    }

    Zobrist::side = rng.rand<Key>();
    Zobrist::noPawns = rng.rand<Key>();
}

// Prepares what the side to move needs: pins against its own king, and the squares and blockers
// through which it can check the other king. It reads sideToMove, so callers must switch sides
// first.
void Position::set_check_info(StateInfo* si) const {
    si->blockersForKing[WHITE] =
        slider_blockers(pieces(BLACK), square<KING>(WHITE), si->pinnersForKing[WHITE]);
    si->blockersForKing[BLACK] =
        slider_blockers(pieces(WHITE), square<KING>(BLACK), si->pinnersForKing[BLACK]);

    const Square ksq = square<KING>(~sideToMove);

    // Attacks are looked up backwards from the enemy king. For pawns this takes the king's own
    // colour, since a pawn there would hit just those squares from which our pawns hit the king.
    si->checkSquares[PAWN] = attacks_from<PAWN>(ksq, ~sideToMove);
    si->checkSquares[KNIGHT] = attacks_from<KNIGHT>(ksq);
    si->checkSquares[BISHOP] = attacks_from<BISHOP>(ksq);
    si->checkSquares[ROOK] = attacks_from<ROOK>(ksq);
    si->checkSquares[QUEEN] = si->checkSquares[BISHOP] | si->checkSquares[ROOK];
    si->checkSquares[KING] = 0;
}

// The pieces, the side to move, and the castling rights and en passant square in si must be in
// place already; they are read here, not set.
void Position::set_state(StateInfo* si) const {
    si->key = si->materialKey = 0;
    si->pawnKey = Zobrist::noPawns;
    si->nonPawnMaterial[WHITE] = si->nonPawnMaterial[BLACK] = VALUE_ZERO;
    si->psq = SCORE_ZERO;
    si->checkersBB = attackers_to(square<KING>(sideToMove)) & pieces(~sideToMove);

    set_check_info(si);

    for (Bitboard b = pieces(); b;) {
        const Square s = pop_lsb(&b);
        const Piece pc = piece_on(s);
        si->key ^= Zobrist::psq[pc][s];
        si->psq += PSQT::psq[pc][s];
    }

    if (si->epSquare != SQ_NONE) si->key ^= Zobrist::enpassant[file_of(si->epSquare)];

    if (sideToMove == BLACK) si->key ^= Zobrist::side;

    si->key ^= Zobrist::castling[si->castlingRights];

    for (Bitboard b = pieces(PAWN); b;) {
        const Square s = pop_lsb(&b);
        si->pawnKey ^= Zobrist::psq[piece_on(s)][s];
    }

    for (const Piece pc : Pieces) {
        if (type_of(pc) != PAWN && type_of(pc) != KING)
            si->nonPawnMaterial[color_of(pc)] += pieceCount[pc] * PieceValue[MG][pc];

        // One key per copy of the piece: two knights toggle slots 0 and 1. The key thus depends on
        // the counts and not on the squares, and do_move must keep to the same numbering.
        for (int cnt = 0; cnt < pieceCount[pc]; ++cnt) si->materialKey ^= Zobrist::psq[pc][cnt];
    }
}

// Returns the single pieces, of either colour, that stand between s and one of the sliders. There
// must be a piece on s, as its colour decides which sliders count as pinners.
Bitboard Position::slider_blockers(Bitboard sliders, Square s, Bitboard& pinners) const {
    Bitboard blockers = 0;
    pinners = 0;

    // Snipers are sliders that attack s when the pieces in between are taken
    // away.
    Bitboard snipers = ((PseudoAttacks[ROOK][s] & pieces(QUEEN, ROOK)) |
                        (PseudoAttacks[BISHOP][s] & pieces(QUEEN, BISHOP))) &
                       sliders;

    while (snipers) {
        const Square sniperSq = pop_lsb(&snipers);
        const Bitboard b = between_bb(s, sniperSq) & pieces();

        // Two or more pieces in between shield s even after one moves, so none of them is a
        // blocker.
        if (b && !more_than_one(b)) {
            blockers |= b;
            if (b & pieces(color_of(piece_on(s)))) pinners |= sniperSq;
        }
    }
    return blockers;
}

// Finds attackers of both colours. Pawns are looked up with the opposite colour's attacks from s.
// The given occupancy only affects slider lines: a piece missing from it can still be returned, so
// callers that removed pieces must mask the result.
Bitboard Position::attackers_to(Square s, Bitboard occupied) const {
    return (attacks_from<PAWN>(s, BLACK) & pieces(WHITE, PAWN)) |
           (attacks_from<PAWN>(s, WHITE) & pieces(BLACK, PAWN)) |
           (attacks_from<KNIGHT>(s) & pieces(KNIGHT)) |
           (attacks_bb<ROOK>(s, occupied) & pieces(ROOK, QUEEN)) |
           (attacks_bb<BISHOP>(s, occupied) & pieces(BISHOP, QUEEN)) |
           (attacks_from<KING>(s) & pieces(KING));
}

// Expects a pseudo-legal move that already answers any check; what remains to be tested is whether
// it exposes the king.
bool Position::legal(Move m) const {
    ENGINE_CHECK(is_ok(m));

    const Color us = sideToMove;
    const Square from = from_sq(m);

    ENGINE_CHECK(color_of(moved_piece(m)) == us);
    ENGINE_CHECK(piece_on(square<KING>(us)) == make_piece(us, KING));

    // En passant empties two squares of one rank at once, which can uncover
    // an attack on the king along the rank or a diagonal.
    if (type_of(m) == ENPASSANT) {
        const Square ksq = square<KING>(us);
        const Square to = to_sq(m);
        const Square capsq = to - pawn_push(us);
        // The board after the capture: both pawns have left their squares and the capturer stands
        // on to.
        const Bitboard occupied = (pieces() ^ from ^ capsq) | to;

        ENGINE_CHECK(to == ep_square());
        ENGINE_CHECK(moved_piece(m) == make_piece(us, PAWN));
        ENGINE_CHECK(piece_on(capsq) == make_piece(~us, PAWN));
        ENGINE_CHECK(piece_on(to) == NO_PIECE);

        return !(attacks_bb<ROOK>(ksq, occupied) & pieces(~us, QUEEN, ROOK)) &&
               !(attacks_bb<BISHOP>(ksq, occupied) & pieces(~us, QUEEN, BISHOP));
    }

    // The generator already tested the squares a castling king crosses.
    if (type_of(piece_on(from)) == KING)
        return type_of(m) == CASTLING || !(attackers_to(to_sq(m)) & pieces(~us));

    // Any other piece may move when it is not pinned, or stays on the pin line.
    return !(blockers_for_king(us) & from) || aligned(from, to_sq(m), square<KING>(us));
}

// Tests a move that may not come from this position's generator, such as one kept from another
// position. A true result still needs legal() for pins and king steps.
bool Position::pseudo_legal(const Move m) const {
    const Color us = sideToMove;
    const Square from = from_sq(m);
    const Square to = to_sq(m);
    const Piece pc = moved_piece(m);

    // Rare move types are checked against the full list.
    if (type_of(m) != NORMAL) return MoveList<LEGAL>(*this).contains(m);

    // A normal move must have its promotion bits at zero, which promotion_type reads as KNIGHT;
    // otherwise the encoding is not a valid move.
    if (promotion_type(m) - KNIGHT != NO_PIECE_TYPE) return false;

    if (pc == NO_PIECE || color_of(pc) != us) return false;

    if (pieces(us) & to) return false;

    if (type_of(pc) == PAWN) {
        // Promotions were handled above as a rare move type.
        if (rank_of(to) == relative_rank(us, RANK_8)) return false;

        if (!(attacks_from<PAWN>(from, us) & pieces(~us) & to) &&
            !((from + pawn_push(us) == to) && empty(to)) &&
            !((from + 2 * pawn_push(us) == to) && (rank_of(from) == relative_rank(us, RANK_2)) &&
              empty(to) && empty(to - pawn_push(us))))
            return false;
    } else if (!(attacks_from(type_of(pc), from) & to))
        return false;

    // Evasions: a move that ignores the check fails here, since legal() only
    // guards against pins.
    if (checkers()) {
        // A double check can only be answered by the king. Against a single check another piece
        // must capture the checker or step in between. The king's own square is taken out of the
        // occupancy, so it cannot hide from a slider by stepping back along the line.
        if (type_of(pc) != KING) {
            if (more_than_one(checkers())) return false;

            if (!((between_bb(lsb(checkers()), square<KING>(us)) | checkers()) & to)) return false;
        } else if (attackers_to(to, pieces() ^ from) & pieces(~us))
            return false;
    }

    return true;
}

// Works on the board before the move, using the data of set_check_info: first a direct check, then
// a discovered one, then the special moves whose effect those two tests miss.
bool Position::gives_check(Move m) const {
    ENGINE_CHECK(is_ok(m));
    ENGINE_CHECK(color_of(moved_piece(m)) == sideToMove);

    const Square from = from_sq(m);
    const Square to = to_sq(m);

    if (st->checkSquares[type_of(piece_on(from))] & to) return true;

    // The blocker may be ours and still guard the enemy king from our slider; leaving the line
    // opens it.
    if ((st->blockersForKing[~sideToMove] & from) && !aligned(from, to, square<KING>(~sideToMove)))
        return true;

    switch (type_of(m)) {
        case NORMAL:
            return false;

        case PROMOTION:
            // The pawn's old square is emptied, so a new queen or rook also checks a king standing
            // behind it on the file.
            return attacks_bb(promotion_type(m), to, pieces() ^ from) & square<KING>(~sideToMove);

        case ENPASSANT: {
            const Square capsq = make_square(file_of(to), rank_of(from));
            // The captured pawn's square is emptied too, which can open a line that neither test
            // above looked at.
            const Bitboard b = (pieces() ^ from ^ capsq) | to;

            return (attacks_bb<ROOK>(square<KING>(~sideToMove), b) &
                    pieces(sideToMove, QUEEN, ROOK)) |
                   (attacks_bb<BISHOP>(square<KING>(~sideToMove), b) &
                    pieces(sideToMove, QUEEN, BISHOP));
        }
        // Castling is encoded as the king moving onto its own rook, so to is the rook's square.
        // Only the rook can give check here, from its final square.
        case CASTLING: {
            const Square kfrom = from;
            const Square rfrom = to;
            const Square kto = relative_square(sideToMove, rfrom > kfrom ? SQ_G1 : SQ_C1);
            const Square rto = relative_square(sideToMove, rfrom > kfrom ? SQ_F1 : SQ_D1);

            return (PseudoAttacks[ROOK][rto] & square<KING>(~sideToMove)) &&
                   (attacks_bb<ROOK>(rto, (pieces() ^ kfrom ^ rfrom) | rto | kto) &
                    square<KING>(~sideToMove));
        }
    }
    return false;
}

// newSt belongs to the caller and must outlive the move, as st points to it until undo_move.
// givesCheck must be correct, since checkersBB is left empty when it is false.
void Position::do_move(Move m, StateInfo& newSt, bool givesCheck) {
    ENGINE_CHECK(is_ok(m));
    ENGINE_CHECK(&newSt != st);

    thisThread->nodes.fetch_add(1, std::memory_order_relaxed);
    Key k = st->key ^ Zobrist::side;

    // Copy the fields that the move only modifies; the rest is recomputed.
    std::memcpy(&newSt, st, offsetof(StateInfo, key));
    newSt.previous = st;
    st = &newSt;

    ++gamePly;
    ++st->rule50;
    ++st->pliesFromNull;

    const Color us = sideToMove;
    const Color them = ~us;
    const Square from = from_sq(m);
    Square to = to_sq(m);
    const Piece pc = piece_on(from);
    Piece captured = type_of(m) == ENPASSANT ? make_piece(them, PAWN) : piece_on(to);

    ENGINE_CHECK(color_of(pc) == us);
    ENGINE_CHECK(captured == NO_PIECE ||
                 color_of(captured) == (type_of(m) != CASTLING ? them : us));
    ENGINE_CHECK(type_of(captured) != KING);

    if (type_of(m) == CASTLING) {
        ENGINE_CHECK(pc == make_piece(us, KING));
        ENGINE_CHECK(captured == make_piece(us, ROOK));

        Square rfrom, rto;
        // This also changes to from the rook's square to the king's final square, which the king's
        // key and score updates below rely on.
        do_castling<true>(us, from, to, rfrom, rto);

        st->psq += PSQT::psq[captured][rto] - PSQT::psq[captured][rfrom];
        k ^= Zobrist::psq[captured][rfrom] ^ Zobrist::psq[captured][rto];
        captured = NO_PIECE;
    }

    if (captured) {
        Square capsq = to;

        if (type_of(captured) == PAWN) {
            if (type_of(m) == ENPASSANT) {
                capsq -= pawn_push(us);

                ENGINE_CHECK(pc == make_piece(us, PAWN));
                ENGINE_CHECK(to == st->epSquare);
                ENGINE_CHECK(relative_rank(us, to) == RANK_6);
                ENGINE_CHECK(piece_on(to) == NO_PIECE);
                ENGINE_CHECK(piece_on(capsq) == make_piece(them, PAWN));

                // remove_piece leaves the board entry alone. In an ordinary capture move_piece
                // overwrites it, but here nothing lands on capsq.
                board[capsq] = NO_PIECE;
            }

            st->pawnKey ^= Zobrist::psq[captured][capsq];
        } else
            st->nonPawnMaterial[them] -= PieceValue[MG][captured];

        remove_piece(captured, capsq);

        k ^= Zobrist::psq[captured][capsq];
        // The count has already dropped, so it names the slot of the copy that left: from two
        // knights to one, slot 1 is toggled out.
        st->materialKey ^= Zobrist::psq[captured][pieceCount[captured]];
        prefetch(thisThread->materialHashTable[st->materialKey]);

        st->psq -= PSQT::psq[captured][capsq];
        st->rule50 = 0;
    }

    k ^= Zobrist::psq[pc][from] ^ Zobrist::psq[pc][to];

    if (st->epSquare != SQ_NONE) {
        k ^= Zobrist::enpassant[file_of(st->epSquare)];
        st->epSquare = SQ_NONE;
    }

    // Looking at both squares covers a king or rook that leaves and a rook captured at home.
    // Masking with the current rights keeps rights lost earlier from being toggled back into the
    // key.
    if (st->castlingRights && (castlingRightsMask[from] | castlingRightsMask[to])) {
        const int cr = castlingRightsMask[from] | castlingRightsMask[to];
        k ^= Zobrist::castling[st->castlingRights & cr];
        st->castlingRights &= ~cr;
    }

    if (type_of(m) != CASTLING) move_piece(pc, from, to);

    // Only a double step gives 16 in the XOR test: square 12 to 28 gives 16, while 12 to 20 gives
    // 24.
    if (type_of(pc) == PAWN) {
        // A double step records its en passant square only when an enemy
        // pawn can take on it, so equal positions hash equally.
        if ((int(to) ^ int(from)) == 16 &&
            (attacks_from<PAWN>(to - pawn_push(us), us) & pieces(them, PAWN))) {
            st->epSquare = to - pawn_push(us);
            k ^= Zobrist::enpassant[file_of(st->epSquare)];
        } else if (type_of(m) == PROMOTION) {
            const Piece promotion = make_piece(us, promotion_type(m));

            ENGINE_CHECK(relative_rank(us, to) == RANK_8);
            ENGINE_CHECK(type_of(promotion) >= KNIGHT && type_of(promotion) <= QUEEN);

            remove_piece(pc, to);
            put_piece(promotion, to);

            k ^= Zobrist::psq[pc][to] ^ Zobrist::psq[promotion][to];
            // Cancels the pawn key toggle for to that follows below, so a promoting pawn only
            // disappears from its old square.
            st->pawnKey ^= Zobrist::psq[pc][to];
            st->materialKey ^= Zobrist::psq[promotion][pieceCount[promotion] - 1] ^
                               Zobrist::psq[pc][pieceCount[pc]];

            st->psq += PSQT::psq[promotion][to] - PSQT::psq[pc][to];
            st->nonPawnMaterial[us] += PieceValue[MG][promotion];
        }

        st->pawnKey ^= Zobrist::psq[pc][from] ^ Zobrist::psq[pc][to];
        prefetch(thisThread->pawnHashTable[st->pawnKey]);

        st->rule50 = 0;
    }

    // After a promotion the pawn's score on to cancels out, leaving the new piece's score less the
    // pawn's on from.
    st->psq += PSQT::psq[pc][to] - PSQT::psq[pc][from];
    st->capturedPiece = captured;
    st->key = k;

    // Needs the finished board, and comes before the side switch because us and them still name
    // mover and opponent.
    st->checkersBB = givesCheck ? attackers_to(square<KING>(them)) & pieces(us) : 0;

    sideToMove = ~sideToMove;

    set_check_info(st);
}

// Restores only the placement, the side and the ply count; keys, rights and counters come back
// with the previous state.
void Position::undo_move(Move m) {
    ENGINE_CHECK(is_ok(m));

    sideToMove = ~sideToMove;

    const Color us = sideToMove;
    const Square from = from_sq(m);
    Square to = to_sq(m);
    Piece pc = piece_on(to);

    ENGINE_CHECK(empty(from) || type_of(m) == CASTLING);
    ENGINE_CHECK(type_of(st->capturedPiece) != KING);

    if (type_of(m) == PROMOTION) {
        ENGINE_CHECK(relative_rank(us, to) == RANK_8);
        ENGINE_CHECK(type_of(pc) == promotion_type(m));
        ENGINE_CHECK(type_of(pc) >= KNIGHT && type_of(pc) <= QUEEN);

        remove_piece(pc, to);
        pc = make_piece(us, PAWN);
        put_piece(pc, to);
    }

    if (type_of(m) == CASTLING) {
        Square rfrom, rto;
        do_castling<false>(us, from, to, rfrom, rto);
    } else {
        // Has to come before the captured piece returns, because move_piece empties the board
        // entry of to.
        move_piece(pc, to, from);

        if (st->capturedPiece) {
            Square capsq = to;

            if (type_of(m) == ENPASSANT) {
                capsq -= pawn_push(us);

                ENGINE_CHECK(type_of(pc) == PAWN);
                ENGINE_CHECK(to == st->previous->epSquare);
                ENGINE_CHECK(relative_rank(us, to) == RANK_6);
                ENGINE_CHECK(piece_on(capsq) == NO_PIECE);
                ENGINE_CHECK(st->capturedPiece == make_piece(~us, PAWN));
            }

            // The piece is appended to its list, so the list order may differ from that before the
            // move.
            put_piece(st->capturedPiece, capsq);
        }
    }

    st = st->previous;
    --gamePly;
}

// Castling moves king and rook; in Chess960 their squares may overlap, so
// both leave the board before either is put back.
template <bool Do>
void Position::do_castling(Color us, Square from, Square& to, Square& rfrom, Square& rto) {
    // On undo, to again arrives as the rook's original square, so both directions derive the same
    // four squares.
    const bool kingSide = to > from;
    rfrom = to;
    rto = relative_square(us, kingSide ? SQ_F1 : SQ_D1);
    to = relative_square(us, kingSide ? SQ_G1 : SQ_C1);

    remove_piece(make_piece(us, KING), Do ? from : to);
    remove_piece(make_piece(us, ROOK), Do ? rfrom : rto);
    // remove_piece does not clear the board entries, and a start square that is no target would
    // keep its old piece.
    board[Do ? from : to] = board[Do ? rfrom : rto] = NO_PIECE;
    put_piece(make_piece(us, KING), Do ? to : from);
    put_piece(make_piece(us, ROOK), Do ? rto : rfrom);
}

// Passes the turn. The placement stays, so the whole state is copied and only the key, en passant
// square, counters and check data change; gamePly is left alone.
void Position::do_null_move(StateInfo& newSt) {
    ENGINE_CHECK(!checkers());
    ENGINE_CHECK(&newSt != st);

    std::memcpy(&newSt, st, sizeof(StateInfo));
    newSt.previous = st;
    st = &newSt;

    if (st->epSquare != SQ_NONE) {
        st->key ^= Zobrist::enpassant[file_of(st->epSquare)];
        st->epSquare = SQ_NONE;
    }

    st->key ^= Zobrist::side;
    prefetch(TT.first_entry(st->key));

    ++st->rule50;
    // Keeps is_draw from looking for repetitions across a null move.
    st->pliesFromNull = 0;

    sideToMove = ~sideToMove;

    set_check_info(st);
}

void Position::undo_null_move() {
    ENGINE_CHECK(!checkers());

    st = st->previous;
    sideToMove = ~sideToMove;
}

// Predicts the key without playing the move. It covers the moved piece, an ordinary capture and
// the side; changes to castling rights, the en passant square or a promoted piece are not
// included.
Key Position::key_after(Move m) const {
    const Square from = from_sq(m);
    const Square to = to_sq(m);
    const Piece pc = piece_on(from);
    const Piece captured = piece_on(to);
    Key k = st->key ^ Zobrist::side;

    if (captured) k ^= Zobrist::psq[captured][to];

    return k ^ Zobrist::psq[pc][to] ^ Zobrist::psq[pc][from];
}

// Answers whether the exchange on the target square yields at least threshold, without computing
// its exact value. Each side captures with its least valuable piece and may stop when going on
// does not pay.
bool Position::see_ge(Move m, Value threshold) const {
    ENGINE_CHECK(is_ok(m));

    // Only simple moves are exchanged; the rest count as even.
    if (type_of(m) != NORMAL) return VALUE_ZERO >= threshold;

    const Square from = from_sq(m);
    const Square to = to_sq(m);
    PieceType nextVictim = type_of(piece_on(from));
    const Color us = color_of(piece_on(from));
    Color stm = ~us;

    // The balance is the gain for us, less the threshold, if the exchange ends
    // here: negative means we already fall short.
    Value balance = PieceValue[MG][piece_on(to)] - threshold;
    if (balance < VALUE_ZERO) return false;

    // Even losing the moving piece at once keeps us at or above the threshold.
    balance -= PieceValue[MG][nextVictim];
    if (balance >= VALUE_ZERO) return true;

    // Emptying from lets a slider behind the mover join in; the mask then drops the mover itself,
    // which is still in the piece bitboards.
    Bitboard occupied = pieces() ^ from ^ to;
    Bitboard attackers = attackers_to(to, occupied) & occupied;

    while (true) {
        Bitboard stmAttackers = attackers & pieces(stm);

        // Pinned pieces may not join while their pinner is still on the board.
        if (!(st->pinnersForKing[stm] & ~occupied)) stmAttackers &= ~st->blockersForKing[stm];

        if (!stmAttackers) break;

        nextVictim = min_attacker<PAWN>(piecesByType, to, stmAttackers, occupied, attackers);

        stm = ~stm;

        ENGINE_CHECK(balance < VALUE_ZERO);

        // Turns the balance to the other side's view and assumes the capturer is lost; the -1
        // makes a tie count for us. With pawn 100 and knight 300, a knight taking a guarded pawn
        // at threshold 0 goes 100, -200, then 200 - 1 - 100 = 99, so the recapture holds and the
        // result is false.
        balance = -balance - 1 - PieceValue[MG][nextVictim];

        if (balance >= VALUE_ZERO) {
            // A king may not capture onto a square the opponent still attacks.
            if (nextVictim == KING && (attackers & pieces(stm))) stm = ~stm;
            break;
        }
        ENGINE_CHECK(nextVictim != KING);
    }
    // stm is now the side that cannot improve its result, so the move reaches the threshold when
    // that is the opponent.
    return us != stm;
}

bool Position::is_draw(int ply) const {
    // Mate on the hundredth ply takes precedence: in check, a draw needs at least one legal move.
    if (st->rule50 > 99 && (!checkers() || MoveList<LEGAL>(*this).size())) return true;

    // A position cannot recur across a capture or pawn move, which reset rule50, nor is it sought
    // across a null move.
    const int end = std::min(st->rule50, st->pliesFromNull);

    if (end < 4) return false;

    StateInfo* stp = st->previous->previous;
    int cnt = 0;

    // The same side is to move every second ply, and four plies is the shortest cycle. With ply 5
    // a match at i = 4 counts 1 + 1 and is a draw; with ply 4 it counts 1 + 0 and a second match
    // is needed.
    for (int i = 4; i <= end; i += 2) {
        stp = stp->previous->previous;

        // One repetition after the root is enough; before it, two are needed.
        if (stp->key == st->key && ++cnt + (ply > i) == 2) return true;
    }
    return false;
}
