// Time management: how long the main search thread may think about a move.
// The optimum time stops new iterations, the maximum time stops the search.
// The global Time is set up by the main search thread before each search and
// read only there afterwards.
#pragma once

#include <cstdint>

#include "engine_host.h"
#include "search.h"

class TimeManagement {
  public:
    void init(Search::LimitsType& limits, Color us, int ply);
    int optimum() const { return optimumTime; }
    int maximum() const { return maximumTime; }
    int64_t elapsed() const;

    // Node budget when time is counted in nodes; 0 when not yet set.
    int64_t availableNodes = 0;

  private:
    TimePoint startTime = 0;
    int optimumTime = 0;
    int maximumTime = 0;
};

extern TimeManagement Time;
