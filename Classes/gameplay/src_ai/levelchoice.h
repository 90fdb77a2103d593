// The computer player's choice of a move by AI level, from the ranked legal
// root moves and a few values of the game: the level, the side the computer
// plays, the captures of both sides and where the game board holds queens.
// The host fills those values on its own thread before a search starts; the
// main search thread reads them only after the search, while the host waits.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine_host.h"
#include "types.h"

struct LevelChoiceInput {
    int level = 1;
    std::string botTeam = "W";  // "W" or "B"
    int whitePrison = 0;        // pieces White has captured
    int blackPrison = 0;        // pieces Black has captured
    // By engine square (file + 8 x rank): a queen of either colour stands there.
    std::array<bool, 64> queenSquares{};
};

// The chosen place in the ranked list and the level's row, for the log.
struct LevelChoice {
    int index;
    int hintIndex;
    int rateCatch;
    int minIndex;
    int maxIndex;
};

// Chooses from the ranked legal moves (best first, never empty), drawing any
// random place from the host's uniform source.
LevelChoice choose_by_level(const LevelChoiceInput& in, const std::vector<Move>& list,
                            EngineHost& host);
