// The game scene's few direct calls into the offline host, in one place: the
// engine position rebuilt from the board after an undo, and a composed
// position made the start of play. Main thread only.
#pragma once

#include <string>

class TableHost {
  public:
    // Rebuilds the host's engine position from the game board.
    static void rebuildPosition();
    // Prepares the host to restart from a composed position: each seat's quiet
    // moves set to `quietMoves`. The restart itself (the turn request) drops
    // the stored moves and any pending computer move.
    static void restartFromPosition(int quietMoves);
};
