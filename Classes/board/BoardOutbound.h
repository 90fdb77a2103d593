#pragma once

// The board's two calls up the layers, the sound player and the move sender,
// in one place so that the board's headers need neither. Main thread only.

#include <string>

#include "board/BoardTypes.h"

class BoardOutbound {
  public:
    // Plays a packaged sound effect once (silent while sound is off).
    static void playSound(const char* file);
    // Sends a tapped move, in SAN, for `team` to the host.
    static void sendMove(const std::string& san, const TeamCode& team);
};
