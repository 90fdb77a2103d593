// The signed-in user: the seat record filled from the sign-in reply, without a
// panel. The play state creates one at start and keeps it for the process.
// Main thread only.
#pragma once

#include "game/Player.h"

class User : public Player {
  public:
    User() = default;
    ~User() override;

    int od = 0;
};
