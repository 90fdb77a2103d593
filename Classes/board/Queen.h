#pragma once

// A queen: the rays of rook and bishop. Main thread only.

#include "board/Chess.h"

class Queen : public Chess {
  public:
    static Queen* create(const TeamCode& team, const SquarePos& pos);
    void updateMove() override;
};
