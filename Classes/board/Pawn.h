#pragma once

// A pawn: pushes, the double step from its start rank, diagonal captures and
// the en passant capture that the last move allows. Main thread only.

#include "board/Chess.h"

class Pawn : public Chess {
  public:
    static Pawn* create(const TeamCode& team, const SquarePos& pos);
    void updateMove() override;
};
