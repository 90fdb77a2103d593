// Endgame tablebase probing as the search sees it: how many pieces the loaded
// tables cover, the win/draw/loss and distance-to-zero probes and the root
// filter. No tables are loaded yet, so every probe reports a failure and the
// largest covered piece count is zero; the search paths stay wired.
#pragma once

#include <string>

#include "../search.h"

class Position;

namespace Tablebases {

enum WDLScore {
    WDLLoss = -2,         // Loss
    WDLBlessedLoss = -1,  // Loss, but draw under the fifty-move rule
    WDLDraw = 0,          // Draw
    WDLCursedWin = 1,     // Win, but draw under the fifty-move rule
    WDLWin = 2,           // Win
};

enum ProbeState {
    FAIL = 0,
    OK = 1,
    CHANGE_STM = -1,
    ZEROING_BEST_MOVE = 2,
};

extern int MaxCardinality;
extern int Cardinality;
extern bool RootInTB;
extern bool UseRule50;
extern Depth ProbeDepth;
extern Value Score;

void init(const std::string& paths);
WDLScore probe_wdl(Position& pos, ProbeState* result);
int probe_dtz(Position& pos, ProbeState* result);
bool root_probe(Position& pos, Search::RootMoves& rootMoves, Value& score);
bool root_probe_wdl(Position& pos, Search::RootMoves& rootMoves, Value& score);
void filter_root_moves(Position& pos, Search::RootMoves& rootMoves);

}  // namespace Tablebases
