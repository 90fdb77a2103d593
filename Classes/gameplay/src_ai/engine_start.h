// The engine's one-time start-up, in the order its tables depend on each
// other: options, piece-square tables, bitboards, keys, KPK bitbase, search
// tables, pawn tables, tablebases, the transposition table and the threads.
// Run once on the host's thread before any search.
#pragma once

namespace Engine {

void startUp();

}  // namespace Engine
