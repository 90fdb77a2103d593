/*
 * Scores a position from flat piece values and contempt: init fills the table, giving Black
 * negated entries, and evaluate averages the middlegame and endgame halves.
 */
#include "provisional_eval.h"

// Stands aside as soon as the full evaluation is in the folder.
#if !__has_include("evaluate.h")

#include "position.h"

std::atomic<Score> Eval::Contempt;

Score PSQT::psq[PIECE_NB][SQUARE_NB];

void PSQT::init() {
    for (Piece pc = W_PAWN; pc <= W_KING; ++pc) {
        PieceValue[MG][~pc] = PieceValue[MG][pc];
        PieceValue[EG][~pc] = PieceValue[EG][pc];
        const Score v = make_score(PieceValue[MG][pc], PieceValue[EG][pc]);
        for (Square s = SQ_A1; s <= SQ_H8; ++s) {
            psq[pc][s] = v;
            psq[~pc][~s] = -v;
        }
    }
}

Value Eval::evaluate(const Position& pos) {
    const Score s = pos.psq_score() + Contempt.load();
    const Value v = (mg_value(s) + eg_value(s)) / 2;
    // The sum is White's view, so it is negated for Black before Tempo is added.
    return (pos.side_to_move() == WHITE ? v : -v) + Tempo;
}

#endif
