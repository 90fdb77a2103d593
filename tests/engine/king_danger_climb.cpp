/*
 * Searches by random hill climbing for positions in which the trace's king term is as bad as
 * possible for one side. climb starts from randomStart, changes a copy of the best board with
 * mutate, and keeps it if score has not dropped. score turns a board into a FEN, rejects unusable
 * ones and leaves the measuring to danger, which reads the global Trace::scores straight after its
 * own trace.
 */
#include "king_danger_climb.h"

#include <algorithm>

#include "evaluate.h"
#include "position.h"

namespace {

// No king here, so random placement and changes of kind can't add one.
constexpr PieceType Kinds[] = {PAWN, KNIGHT, BISHOP, ROOK, QUEEN};

}  // namespace

KingDangerClimb::KingDangerClimb(uint32_t seed, Thread* th) : rng(seed), thread(th) {}

std::string KingDangerClimb::fenOf(const Board& b) {
    std::string fen;
    for (int rank = RANK_8; rank >= RANK_1; --rank) {
        int empty = 0;
        for (int file = FILE_A; file <= FILE_H; ++file) {
            const Piece pc = b.squares[make_square(File(file), Rank(rank))];
            if (pc == NO_PIECE) {
                ++empty;
                continue;
            }
            if (empty) fen += char('0' + empty);
            empty = 0;
            fen += PieceLetters[pc];
        }
        if (empty) fen += char('0' + empty);
        if (rank != RANK_1) fen += '/';
    }
    return fen + (b.side == WHITE ? " w" : " b") + " - - 0 1";
}

int KingDangerClimb::danger(const std::string& fen) {
    StateInfo st;
    Position pos;
    pos.set(fen, false, &st, thread);
    Eval::trace(pos);
    // The worse of the two kings counts, with its sign turned: endgame halves of -80 and -30 give
    // 80.
    return -std::min(eg_value(Trace::scores[KING][WHITE]), eg_value(Trace::scores[KING][BLACK]));
}

int KingDangerClimb::score(const Board& b) {
    const std::string fen = fenOf(b);
    // The text is checked before a Position is set from it. The -1 lies below what randomStart
    // accepts, so climb never moves to a rejected board.
    if (!Position::fen_error(fen).empty()) return -1;
    StateInfo st;
    Position pos;
    pos.set(fen, false, &st, thread);
    if (pos.checkers()) return -1;
    return danger(fen);
}

KingDangerClimb::Board KingDangerClimb::randomStart() {
    for (;;) {
        Board b;
        b.side = Color(rng() % 2);
        b.squares[randomSquare()] = W_KING;
        Square s = randomSquare();
        if (b.squares[s] != NO_PIECE) continue;
        b.squares[s] = B_KING;

        // A queen and a few more pieces each, so that both sides can attack.
        for (Color c : {WHITE, BLACK})
            for (int n = 0, count = 4 + int(rng() % 7); n < count; ++n) {
                s = randomSquare();
                if (b.squares[s] == NO_PIECE)
                    b.squares[s] = make_piece(c, n ? Kinds[rng() % 5] : QUEEN);
            }
        if (score(b) >= 0) return b;
    }
}

bool KingDangerClimb::mutate(Board& b) {
    const Square from = randomSquare();
    const Square to = randomSquare();
    const Piece pc = b.squares[from];
    const bool piece = pc != NO_PIECE && type_of(pc) != KING;

    switch (rng() % 6) {
        case 0:  // move any piece, the king too, to an empty square
            // The target must be empty, so no king is ever captured; equal squares fail here too.
            if (pc == NO_PIECE || b.squares[to] != NO_PIECE) return false;
            b.squares[to] = pc;
            b.squares[from] = NO_PIECE;
            return true;
        case 1:  // another kind
            if (!piece) return false;
            b.squares[from] = make_piece(color_of(pc), Kinds[rng() % 5]);
            return b.squares[from] != pc;
        case 2:  // a new piece
            if (b.squares[to] != NO_PIECE) return false;
            b.squares[to] = make_piece(Color(rng() % 2), Kinds[rng() % 5]);
            return true;
        case 3:  // one piece fewer
            if (!piece) return false;
            b.squares[from] = NO_PIECE;
            return true;
        case 4:  // a piece changes sides
            if (!piece) return false;
            b.squares[from] = ~pc;
            return true;
        default:
            b.side = ~b.side;
            return true;
    }
}

std::string KingDangerClimb::climb(int steps) {
    Board best = randomStart();
    int bestScore = score(best);
    for (int step = 0; step < steps; ++step) {
        Board next = best;
        if (!mutate(next)) continue;
        const int s = score(next);
        // Equal scores are accepted as well, so the climb can cross a plateau, while bestScore
        // never falls. A failed mutation still uses up a step.
        if (s >= bestScore) {
            best = next;
            bestScore = s;
        }
    }
    return fenOf(best);
}
