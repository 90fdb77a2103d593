// The search's own types and entry points: the limits of one search, the
// ranked root moves, the per-ply stack record and the global limits read by
// every search thread. The search itself runs on the engine's threads.
#pragma once

#include <vector>

#include "misc.h"
#include "movepick.h"
#include "types.h"

class Position;

namespace Search {

// One record per ply of the running search. Entries before the root read as
// earlier plies whose history tables are the neutral one.
struct Stack {
    Move* pv;
    PieceToHistory* pieceToHistory;
    int ply;
    Move currentMove;
    Move excludedMove;
    Move killerMoves[2];
    Value staticEvaluation;
    int historyScore;
    int moveCount;
};

// A legal root move with its score, the previous iteration's score and its
// principal variation, whose first move is the root move itself.
struct RootMove {
    explicit RootMove(Move m) : pv(1, m) {}

    // Extends a one-move line by the table's reply, for the ponder text.
    bool extract_ponder_from_tt(Position& pos);
    bool operator==(const Move& m) const { return pv[0] == m; }
    // Best first: by score, then by the score of the previous iteration.
    bool operator<(const RootMove& m) const {
        return m.score != score ? m.score < score : m.previousScore < previousScore;
    }

    Value score = -VALUE_INFINITE;
    Value previousScore = -VALUE_INFINITE;
    int selectiveDepth = 0;
    std::vector<Move> pv;
};

using RootMoves = std::vector<RootMove>;

// What ends a search: clocks, a depth, a node count, a fixed time, a mate
// distance, or nothing (infinite). Perft counts leaf positions instead.
struct LimitsType {
    LimitsType() {
        time[WHITE] = time[BLACK] = inc[WHITE] = inc[BLACK] = npmsec = movestogo = depth =
            movetime = mate = perft = infinite = 0;
        nodes = 0;
        startTime = 0;
    }

    bool use_time_management() const {
        return !(mate | movetime | depth | nodes | perft | infinite);
    }

    std::vector<Move> searchmoves;
    int time[COLOR_NB], inc[COLOR_NB], npmsec, movestogo, depth, movetime, mate, perft, infinite;
    int64_t nodes;
    int64_t startTime;
};

extern LimitsType Limits;

void init();
void clear();

// Counts the leaf positions of the legal move tree to the given depth.
uint64_t perft(Position& pos, Depth depth);

// Read access to the search's fixed tables and formulas, for diagnostics:
// the late-move reduction in plies, the quiet-move count limit of a depth
// below 16, and the history bonus of a depth.
int reduction_plies(bool pvNode, bool improving, int depth, int moveCount);
int move_count_limit(bool improving, int depth);
int history_bonus_of(int depth);

}  // namespace Search
