#pragma once

// A king: one step in each direction, and castling while king and rook are
// unmoved on their home squares, the path is clear and no square the king
// stands on, crosses or lands on is attacked. Main thread only.

#include "board/Chess.h"

class King : public Chess {
  public:
    static King* create(const TeamCode& team, const SquarePos& pos);
    void updateMove() override;
};
