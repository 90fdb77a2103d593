// STAND-IN until the game screen is written: the signed-in user's seat model,
// which the play state owns. Main thread only.
#pragma once

#include "game/Player.h"

class User : public Player {
  public:
    User() = default;

    int extra = 0;
};
