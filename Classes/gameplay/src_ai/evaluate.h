// The static evaluation: a score in internal units for a quiet position, from
// the side to move's point of view. Called by the search threads at nearly
// every node; each call uses only the calling thread's caches.
#pragma once

#include <atomic>
#include <string>

#include "types.h"

class Position;

namespace Eval {

// Added for the side to move: having the move is worth about a tenth of a pawn.
constexpr Value TempoBonus = Value(20);

// White-relative contempt, written by the search and read at every evaluation.
extern std::atomic<Score> Contempt;

// The position must not be in check.
Value evaluate(const Position& pos);

// A table of every term by colour and phase, with the total from White's point
// of view. Sets the contempt to zero and leaves it there. One caller at a time,
// while no search runs.
std::string trace(const Position& pos);

}  // namespace Eval

// What the latest trace recorded, term by term and colour by colour.
namespace Trace {

// Rows 1 to 6 are the piece kinds pawn to king; 0 and 7 stay empty.
enum Term { MATERIAL = 8, IMBALANCE, MOBILITY, THREAT, PASSED, SPACE, INITIATIVE, TOTAL, TERM_NB };

extern Score scores[TERM_NB][COLOR_NB];

}  // namespace Trace
