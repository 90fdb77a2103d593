// The engine started once for the whole test program, with a host of the
// tests' own: a clock that moves one millisecond per reading (so timed
// searches end without real waiting), scripted random numbers, and records of
// the log lines and of the moves handed over. Tests run on one thread and set
// up what they need before each search.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine_host.h"
#include "position.h"

class TestHost : public EngineHost {
  public:
    void log(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    int randomInt(int low, int high) override;
    int64_t nowMillis() override { return ++clock; }
    void setSuggestMove(Move m) override { suggested = m; }
    void setBestMoveComputer(Move m) override { chosen = m; }

    // Draws answer from this script first (clamped into the asked range),
    // then the lowest value of the range.
    std::deque<int> script;
    std::vector<std::pair<int, int>> ranges;  // every range asked for
    std::vector<std::string> lines;
    Move suggested = MOVE_NONE;
    Move chosen = MOVE_NONE;
    int64_t clock = 0;
};

// The host installed for the test program.
TestHost& testHost();

// A position with its own state list, owned by the main search thread.
struct TestPosition {
    explicit TestPosition(const std::string& fen, bool chess960 = false);
    void play(const std::string& moveText);

    StateListPtr states;
    Position pos;
};

// Runs one search with the given "go" arguments and waits for its end.
void searchAndWait(TestPosition& p, const std::string& args);
