// Piece-square table: the material value of every piece together with its
// positional bonus on every square. Written once at engine start-up by the
// initialising thread and read without locks by every search thread.
#pragma once

#include "types.h"

namespace PSQT {

// Indexed by piece and square; black entries are the negated mirror of white.
extern Score psq[PIECE_NB][SQUARE_NB];

// Completes the black half of the piece values and fills the table.
void init();

}  // namespace PSQT
