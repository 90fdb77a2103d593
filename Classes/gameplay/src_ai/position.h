// The engine's board: piece placement held three ways (square array,
// bitboards, piece lists), the side to move, the castling geometry and a chain
// of per-move states holding what a move changes irreversibly. A position and
// its state chain belong to one thread at a time: the host's own position, or
// the copy each search thread makes of the root.
#pragma once

#include <deque>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>

#include "bitboard.h"
#include "types.h"

class Thread;

// What a move changes that cannot be recomputed cheaply on undo. The fields up
// to epSquare are copied into the next state; the rest is recomputed there.
struct StateInfo {
    Key pawnKey;
    Key materialKey;
    Value nonPawnMaterial[COLOR_NB];
    int castlingRights;
    int rule50;
    int pliesFromNull;
    Score psq;
    Square epSquare;

    Key key;
    Bitboard checkersBB;
    Piece capturedPiece;
    StateInfo* previous;
    Bitboard blockersForKing[COLOR_NB];
    Bitboard pinnersForKing[COLOR_NB];
    Bitboard checkSquares[PIECE_TYPE_NB];
};

// The states of a game, kept at fixed addresses while the position links them;
// the back element is the state of the position handed to a search.
using StateListPtr = std::unique_ptr<std::deque<StateInfo>>;

// A FEN text that describes no reachable position, with the reason.
class BadFen : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

class Position {
  public:
    static void init();

    Position() = default;
    Position(const Position&) = delete;
    Position& operator=(const Position&) = delete;

    // Set-up from FEN. A malformed or impossible text throws BadFen and
    // leaves the position as it was. A castling letter whose king and rook
    // are not in place is dropped; without Chess960 that place is the king
    // on the e-file and the rook in the corner.
    Position& set(const std::string& fenStr, bool isChess960, StateInfo* si, Thread* th);
    // Set-up from an endgame code such as "KBNK", strong side of colour c.
    Position& set(const std::string& code, Color c, StateInfo* si);
    std::string fen() const;

    // Why a FEN text is refused, or the empty text when it is accepted.
    static std::string fen_error(const std::string& fenStr);

    Bitboard pieces() const { return piecesByType[ALL_PIECES]; }
    Bitboard pieces(PieceType pt) const { return piecesByType[pt]; }
    Bitboard pieces(PieceType pt1, PieceType pt2) const {
        return piecesByType[pt1] | piecesByType[pt2];
    }
    Bitboard pieces(Color c) const { return piecesByColor[c]; }
    Bitboard pieces(Color c, PieceType pt) const { return piecesByColor[c] & piecesByType[pt]; }
    Bitboard pieces(Color c, PieceType pt1, PieceType pt2) const {
        return piecesByColor[c] & (piecesByType[pt1] | piecesByType[pt2]);
    }
    Piece piece_on(Square s) const { return board[s]; }
    Square ep_square() const { return st->epSquare; }
    bool empty(Square s) const { return board[s] == NO_PIECE; }
    template <PieceType Pt>
    int count(Color c) const {
        return pieceCount[make_piece(c, Pt)];
    }
    template <PieceType Pt>
    int count() const {
        return pieceCount[make_piece(WHITE, Pt)] + pieceCount[make_piece(BLACK, Pt)];
    }
    template <PieceType Pt>
    const Square* squares(Color c) const {
        return pieceList[make_piece(c, Pt)];
    }
    template <PieceType Pt>
    Square square(Color c) const {
        ENGINE_CHECK(pieceCount[make_piece(c, Pt)] == 1);
        return pieceList[make_piece(c, Pt)][0];
    }

    int can_castle(Color c) const {
        return st->castlingRights & ((WHITE_OO | WHITE_OOO) << (2 * c));
    }
    int can_castle(CastlingRight cr) const { return st->castlingRights & cr; }
    bool castling_impeded(CastlingRight cr) const {
        return piecesByType[ALL_PIECES] & castlingPath[cr];
    }
    Square castling_rook_square(CastlingRight cr) const { return castlingRookSquare[cr]; }

    Bitboard checkers() const { return st->checkersBB; }
    Bitboard blockers_for_king(Color c) const { return st->blockersForKing[c]; }
    Bitboard check_squares(PieceType pt) const { return st->checkSquares[pt]; }

    Bitboard attackers_to(Square s) const { return attackers_to(s, piecesByType[ALL_PIECES]); }
    Bitboard attackers_to(Square s, Bitboard occupied) const;
    Bitboard attacks_from(PieceType pt, Square s) const {
        ENGINE_CHECK(pt != PAWN);
        return pt == BISHOP || pt == ROOK ? attacks_bb(pt, s, piecesByType[ALL_PIECES])
               : pt == QUEEN              ? attacks_from<ROOK>(s) | attacks_from<BISHOP>(s)
                                          : PseudoAttacks[pt][s];
    }
    template <PieceType Pt>
    Bitboard attacks_from(Square s) const {
        static_assert(Pt != PAWN, "pawn attacks need a colour");
        return Pt == BISHOP || Pt == ROOK ? attacks_bb<Pt>(s, piecesByType[ALL_PIECES])
               : Pt == QUEEN              ? attacks_from<ROOK>(s) | attacks_from<BISHOP>(s)
                                          : PseudoAttacks[Pt][s];
    }
    template <PieceType Pt>
    Bitboard attacks_from(Square s, Color c) const {
        static_assert(Pt == PAWN, "only pawn attacks take a colour");
        return PawnAttacks[c][s];
    }
    Bitboard slider_blockers(Bitboard sliders, Square s, Bitboard& pinners) const;

    bool legal(Move m) const;
    bool pseudo_legal(Move m) const;
    bool capture(Move m) const {
        ENGINE_CHECK(is_ok(m));
        return (!empty(to_sq(m)) && type_of(m) != CASTLING) || type_of(m) == ENPASSANT;
    }
    bool capture_or_promotion(Move m) const {
        ENGINE_CHECK(is_ok(m));
        return type_of(m) != NORMAL ? type_of(m) != CASTLING : !empty(to_sq(m));
    }
    bool gives_check(Move m) const;
    bool advanced_pawn_push(Move m) const {
        return type_of(moved_piece(m)) == PAWN && relative_rank(sideToMove, from_sq(m)) > RANK_4;
    }
    Piece moved_piece(Move m) const { return board[from_sq(m)]; }
    Piece captured_piece() const { return st->capturedPiece; }

    bool pawn_passed(Color c, Square s) const {
        return !(pieces(~c, PAWN) & passed_pawn_mask(c, s));
    }
    bool opposite_bishops() const {
        return pieceCount[W_BISHOP] == 1 && pieceCount[B_BISHOP] == 1 &&
               opposite_colors(square<BISHOP>(WHITE), square<BISHOP>(BLACK));
    }

    void do_move(Move m, StateInfo& newSt);
    void do_move(Move m, StateInfo& newSt, bool givesCheck);
    void undo_move(Move m);
    void do_null_move(StateInfo& newSt);
    void undo_null_move();

    bool see_ge(Move m, Value threshold = VALUE_ZERO) const;

    Key key() const { return st->key; }
    Key key_after(Move m) const;
    Key material_key() const { return st->materialKey; }
    Key pawn_key() const { return st->pawnKey; }

    Color side_to_move() const { return sideToMove; }
    int game_ply() const { return gamePly; }
    bool is_chess960() const { return chess960; }
    Thread* this_thread() const { return thisThread; }
    const StateInfo* state() const { return st; }
    bool is_draw(int ply) const;
    int rule50_count() const { return st->rule50; }
    Score psq_score() const { return st->psq; }
    Value non_pawn_material(Color c) const { return st->nonPawnMaterial[c]; }
    Value non_pawn_material() const {
        return st->nonPawnMaterial[WHITE] + st->nonPawnMaterial[BLACK];
    }

    void flip();
    bool pos_is_ok() const;

    // Recomputes a state from the placement; used by set-up and by checks
    // that compare it with the incrementally updated state.
    void set_state(StateInfo* si) const;

  private:
    Position& set_unchecked(const std::string& fenStr, bool isChess960, StateInfo* si, Thread* th);
    void set_castling_right(Color c, Square rfrom);
    void set_check_info(StateInfo* si) const;

    void put_piece(Piece pc, Square s);
    void remove_piece(Piece pc, Square s);
    void move_piece(Piece pc, Square from, Square to);
    template <bool Do>
    void do_castling(Color us, Square from, Square& to, Square& rfrom, Square& rto);

    Piece board[SQUARE_NB];
    Bitboard piecesByType[PIECE_TYPE_NB];
    Bitboard piecesByColor[COLOR_NB];
    int pieceCount[PIECE_NB];
    Square pieceList[PIECE_NB][16];
    int pieceIndex[SQUARE_NB];
    int castlingRightsMask[SQUARE_NB];
    Square castlingRookSquare[CASTLING_RIGHT_NB];
    Bitboard castlingPath[CASTLING_RIGHT_NB];
    int gamePly;
    Color sideToMove;
    Thread* thisThread;
    StateInfo* st;
    bool chess960;
};

// The board drawing with the FEN, the key and the checkers.
std::ostream& operator<<(std::ostream& os, const Position& pos);

namespace Zobrist {
extern Key psq[PIECE_NB][SQUARE_NB];
extern Key enpassant[FILE_NB];
extern Key castling[CASTLING_RIGHT_NB];
extern Key side;
extern Key noPawns;
}  // namespace Zobrist

inline void Position::put_piece(Piece pc, Square s) {
    board[s] = pc;
    piecesByType[ALL_PIECES] |= s;
    piecesByType[type_of(pc)] |= s;
    piecesByColor[color_of(pc)] |= s;
    pieceIndex[s] = pieceCount[pc]++;
    pieceList[pc][pieceIndex[s]] = s;
    pieceCount[make_piece(color_of(pc), ALL_PIECES)]++;
}

inline void Position::remove_piece(Piece pc, Square s) {
    // The square's board entry is left for the caller to overwrite, which
    // saves a write on captures.
    piecesByType[ALL_PIECES] ^= s;
    piecesByType[type_of(pc)] ^= s;
    piecesByColor[color_of(pc)] ^= s;
    const Square lastSquare = pieceList[pc][--pieceCount[pc]];
    pieceIndex[lastSquare] = pieceIndex[s];
    pieceList[pc][pieceIndex[lastSquare]] = lastSquare;
    pieceList[pc][pieceCount[pc]] = SQ_NONE;
    pieceCount[make_piece(color_of(pc), ALL_PIECES)]--;
}

inline void Position::move_piece(Piece pc, Square from, Square to) {
    const Bitboard fromTo = SquareBB[from] ^ SquareBB[to];
    piecesByType[ALL_PIECES] ^= fromTo;
    piecesByType[type_of(pc)] ^= fromTo;
    piecesByColor[color_of(pc)] ^= fromTo;
    board[from] = NO_PIECE;
    board[to] = pc;
    pieceIndex[to] = pieceIndex[from];
    pieceList[pc][pieceIndex[to]] = to;
}

inline void Position::do_move(Move m, StateInfo& newSt) {
    do_move(m, newSt, gives_check(m));
}
