// The game scene's few direct calls into the offline host, in one place: the
// engine position rebuilt from the board after an undo, and a composed
// position made the start of play. Main thread only.
#pragma once

class TableHost {
  public:
    // Rebuilds the host's engine position from the game board.
    static void rebuildPosition();
    // Makes the host forget the game so far (its moves, stored moves and any
    // computer move under way) and start each seat's quiet moves at
    // `quietMoves`, before the turn request restarts play on the board.
    static void restartFromPosition(int quietMoves);
};
