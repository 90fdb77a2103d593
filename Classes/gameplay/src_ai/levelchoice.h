// The game values the computer's move choice reads: the level, the side the
// computer plays, the captures of both sides and where the game board holds
// queens. The host fills them on its own thread before a search starts; the
// main search thread reads them only after the search, while the host waits.
#pragma once

#include <array>
#include <string>

struct LevelChoiceInput {
    int level = 1;
    std::string botTeam = "W";  // "W" or "B"
    int whitePrison = 0;        // pieces White has captured
    int blackPrison = 0;        // pieces Black has captured
    // By engine square (file + 8 x rank): a queen of either colour stands there.
    std::array<bool, 64> queenSquares{};
};
