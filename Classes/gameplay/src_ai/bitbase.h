// Exact knowledge of king and pawn against king: one bit per position, set
// when the side with the pawn wins. Built once at engine start-up by the
// initialising thread; afterwards any thread reads it without locks.
#pragma once

#include "types.h"

namespace Bitbases {

// Classifies every position by retrograde iteration. Needs the attack tables.
void init();

// True when White (king wksq, pawn wpsq) wins against the Black king on bksq
// with `us` to move. Callers normalise first: the pawn stands on files a to d.
bool probe(Square wksq, Square wpsq, Square bksq, Color us);

}  // namespace Bitbases
