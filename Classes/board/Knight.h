#pragma once

// A knight: the eight leaps onto empty or enemy squares. Main thread only.

#include "board/Chess.h"

class Knight : public Chess {
  public:
    static Knight* create(const TeamCode& team, const SquarePos& pos);
    void updateMove() override;
};
