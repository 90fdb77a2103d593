// Endgame tablebase probing as the search sees it: how many pieces the loaded
// tables cover, the win/draw/loss and distance-to-zero probes and the root
// filter. init runs while no search does (at start-up and from the path
// option); the probes then run on any search thread at once, each on its own
// position, which they leave as they found it. With no path set nothing is
// registered and every probe that needs a table fails.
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
    FAIL = 0,               // a table needed is missing or damaged
    OK = 1,                 // the result is valid
    CHANGE_STM = -1,        // the distance table stores the other side to move
    ZEROING_BEST_MOVE = 2,  // the best move is a capture or a pawn move
};

// The largest piece count of a registered table; 0 when none is.
extern int MaxCardinality;
// The search's settings, renewed by filter_root_moves before every search.
extern int Cardinality;
extern bool RootInTB;
extern bool UseRule50;
extern Depth ProbeDepth;
extern Value Score;

// Registers the tables whose WDL file lies in one of the directories of
// `paths`, separated by ":"; "" or "<empty>" registers none.
void init(const std::string& paths);
// Win, draw or loss for the side to move; valid unless *result is FAIL.
WDLScore probe_wdl(Position& pos, ProbeState* result);
// Plies to the next capture or pawn move on the best path (or to mate),
// negative when losing, 0 for a draw or a failure.
int probe_dtz(Position& pos, ProbeState* result);
// Keep only the root moves that preserve the outcome and set the root score;
// false, with the list kept, when a table is missing.
bool root_probe(Position& pos, Search::RootMoves& rootMoves, Value& score);
bool root_probe_wdl(Position& pos, Search::RootMoves& rootMoves, Value& score);
void filter_root_moves(Position& pos, Search::RootMoves& rootMoves);

}  // namespace Tablebases
