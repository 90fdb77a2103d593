// The bench's instruments: a wall clock in milliseconds, samples that keep the
// best of repeated takes of each moment, the handling time of one tap, one
// frame timed without rasterising, and the process's resident memory.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "scene/Types.h"

namespace stage {
class Headless;
}

namespace bench {

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start);

double median(std::vector<double> values);

// One value per named moment of a scripted run (a ply, a tap, a frame). The
// run is repeated, and each moment keeps its fastest take: what another
// process on the machine steals from one take does not show.
class BestTakes {
  public:
    void add(const std::string& moment, double ms);
    void addAll(const BestTakes& other);
    const std::map<std::string, double>& takes() const { return best_; }
    bool empty() const { return best_.empty(); }
    double worst() const;
    double median() const;

  private:
    std::map<std::string, double> best_;
};

// The handling of one tap: the press and the release delivered to the scene,
// each timed; the frame between them is stepped untimed.
double timedTap(stage::Headless& screen, const stage::Vec2& at, float frameSeconds);

// One frame of the game as the window runs it (the main thread's queue, the
// timers and actions, the deferred release) followed by every draw call of
// the scene into a context that rasterises nothing. `drawCalls` counts what
// the scene asked to draw.
double timedFrame(float frameSeconds, long* drawCalls = nullptr);

// Resident memory now and at its highest so far, in mebibytes.
double residentMb();
double peakResidentMb();

}  // namespace bench
