// The tree search that the search threads run from the root: the alpha-beta
// search in its principal-variation and null-window forms, with the tables
// of reductions and move-count limits that Search::init fills once.
// Internal to the engine; each thread's search runs on that thread.
#pragma once

#include <algorithm>

#include "search.h"
#include "types.h"

namespace SearchTree {

enum NodeType { NODE_NON_PV, NODE_PV };

// Late-move reductions by node type, improving flag, depth and move count.
extern int ReductionTable[2][2][64][64];
// Quiet moves beyond this count are pruned at shallow depths.
extern int MoveCountLimits[2][16];

template <bool PvNode>
inline Depth reduction(bool i, Depth d, int mn) {
    return Depth(ReductionTable[PvNode][i][std::min(d / ONE_PLY, 63)][std::min(mn, 63)] * ONE_PLY);
}

inline int history_bonus(Depth depth) {
    const int d = depth / ONE_PLY;
    return d > 17 ? 0 : d * d + 2 * d - 2;
}

template <NodeType NT>
Value search(Position& pos, Search::Stack* ss, Value alpha, Value beta, Depth depth, bool cutNode,
             bool noEarlyPruning);

}  // namespace SearchTree
