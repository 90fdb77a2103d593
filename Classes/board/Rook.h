#pragma once

// A rook: the rank and file rays. Main thread only.

#include "board/Chess.h"

class Rook : public Chess {
  public:
    static Rook* create(const TeamCode& team, const SquarePos& pos);
    void updateMove() override;
};
