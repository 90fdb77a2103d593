// Test stand-in for the signed-in user.
#pragma once

#include "game/Player.h"

class User : public Player {
  public:
    int od = 0;
};
