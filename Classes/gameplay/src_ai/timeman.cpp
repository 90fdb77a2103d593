#include "timeman.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "thread.h"
#include "uci.h"

TimeManagement Time;

namespace {

enum TimeType { OptimumTime, MaxTime };

constexpr int HorizonMoves = 50;
constexpr double ImportanceShift = 64.5;
constexpr double ImportanceScale = 6.85;
constexpr double ImportanceSkew = 0.171;
constexpr double MaxTimeRatio = 7.3;
constexpr double StealTimeRatio = 0.34;

// How much a move at this ply matters: near 1 in the opening, falling toward
// 0 late in the game, never exactly 0.
double move_importance(int ply) {
    return std::pow((1 + std::exp((ply - ImportanceShift) / ImportanceScale)), -ImportanceSkew) +
           DBL_MIN;
}

// The share of myTime this move may use when movesToGo moves share it: its
// importance against the others', capped for the maximum by what it may
// take away from the later moves.
template <TimeType T>
int remaining(int myTime, int movesToGo, int ply, int slowMover) {
    constexpr double TMaxRatio = (T == OptimumTime ? 1.0 : MaxTimeRatio);
    constexpr double TStealRatio = (T == OptimumTime ? 0.0 : StealTimeRatio);

    const double thisMoveImportance = (move_importance(ply) * slowMover) / 100;
    double otherMovesImportance = 0;

    for (int i = 1; i < movesToGo; ++i) otherMovesImportance += move_importance(ply + 2 * i);

    const double ratio1 =
        (TMaxRatio * thisMoveImportance) / (TMaxRatio * thisMoveImportance + otherMovesImportance);
    const double ratio2 = (thisMoveImportance + TStealRatio * otherMovesImportance) /
                          (thisMoveImportance + otherMovesImportance);

    return int(myTime * std::min(ratio1, ratio2));
}

}  // namespace

// Plans for every number of moves to go up to the horizon and takes the
// tightest budget, so no later move is starved.
void TimeManagement::init(Search::LimitsType& limits, Color us, int ply) {
    const int minThinkingTime = Options["Minimum Thinking Time"];
    const int moveOverhead = Options["Move Overhead"];
    const int slowMover = Options["Slow Mover"];
    const int npmsec = Options["nodestime"];

    std::printf("\n=====> Min Thingking Time : %d <=====", minThinkingTime);

    // Time counted in nodes: the clock values become node counts.
    if (npmsec) {
        if (!availableNodes) availableNodes = int64_t(npmsec) * limits.time[us];

        limits.time[us] = int(availableNodes);
        limits.inc[us] *= npmsec;
        limits.npmsec = npmsec;
    }

    startTime = limits.startTime;
    optimumTime = maximumTime = std::max(limits.time[us], minThinkingTime);

    const int maxMTG = limits.movestogo ? std::min(limits.movestogo, HorizonMoves) : HorizonMoves;

    for (int hypMTG = 1; hypMTG <= maxMTG; ++hypMTG) {
        int hypMyTime = limits.time[us] + limits.inc[us] * (hypMTG - 1) -
                        moveOverhead * (2 + std::min(hypMTG, 40));

        hypMyTime = std::max(hypMyTime, 0);

        const int t1 = minThinkingTime + remaining<OptimumTime>(hypMyTime, hypMTG, ply, slowMover);
        const int t2 = minThinkingTime + remaining<MaxTime>(hypMyTime, hypMTG, ply, slowMover);

        optimumTime = std::min(t1, optimumTime);
        maximumTime = std::min(t2, maximumTime);
    }

    if (Options["Ponder"]) optimumTime += optimumTime / 4;
}

int64_t TimeManagement::elapsed() const {
    return Search::Limits.npmsec ? int64_t(Threads.nodes_searched()) : now() - startTime;
}
