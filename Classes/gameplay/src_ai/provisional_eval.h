// A material-only evaluation that lets the search run until the full
// evaluation joins the engine. Called by the search threads.
#pragma once

#include <atomic>

#include "types.h"

class Position;

namespace Eval {

constexpr Value Tempo = Value(20);
extern std::atomic<Score> Contempt;

Value evaluate(const Position& pos);

}  // namespace Eval

namespace PSQT {
void init();
}
