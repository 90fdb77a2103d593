// The engine's one door to the world around it: the log, random numbers, the
// steady clock and the hand-over of the chosen move and the hint. The game's
// offline host implements it; tests and tools bring their own. Until a host
// is installed the engine uses a plain stand-in (standard error, the standard
// random engine, the steady clock, no hand-over). The host is installed once,
// before the first search, and called from the engine's search threads.
#pragma once

#include <cstdint>

#include "types.h"

class EngineHost {
  public:
    virtual ~EngineHost() = default;

    // One line of the game's log, printf-style.
    virtual void log(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
    // A uniform random integer in [low, high], both ends included.
    virtual int randomInt(int low, int high) = 0;
    // Milliseconds of a steady clock since its epoch.
    virtual int64_t nowMillis() = 0;

    // The hint for the side to move and the move the computer will play.
    virtual void setSuggestMove(Move m) = 0;
    virtual void setBestMoveComputer(Move m) = 0;
};

namespace Engine {

// Installs the host (nullptr restores the stand-in); the caller keeps it alive.
void setHost(EngineHost* host);
EngineHost& host();

}  // namespace Engine

// Milliseconds of the host's steady clock.
using TimePoint = int64_t;
inline TimePoint now() {
    return Engine::host().nowMillis();
}
