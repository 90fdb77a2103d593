#pragma once

// A bishop: the diagonal rays. Main thread only.

#include "board/Chess.h"

class Bishop : public Chess {
  public:
    static Bishop* create(const TeamCode& team, const SquarePos& pos);
    void updateMove() override;
};
