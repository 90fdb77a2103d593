/*
 * Starts the engine once under GoogleTest and runs positions and searches on it. The environment,
 * registered during static initialisation, installs the shared host before the engine starts and
 * before any test runs. That host answers draws from a script and keeps records that nothing here
 * clears between tests.
 */
#include "engine_test_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <sstream>

#include "engine_start.h"
#include "thread.h"
#include "uci.h"

void TestHost::log(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    lines.emplace_back(text);
}

int TestHost::randomInt(int low, int high) {
    // The range is recorded even when the script is empty. A scripted 9 for the range 0 to 5 gives
    // 5.
    ranges.emplace_back(low, high);
    if (script.empty()) return low;
    const int v = script.front();
    script.pop_front();
    return std::clamp(v, low, high);
}

TestHost& testHost() {
    static TestHost host;
    return host;
}

namespace {

class EngineEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        // The engine's threads are running: death tests start afresh.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        Engine::setHost(&testHost());
        Engine::startUp();
    }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

}  // namespace

TestPosition::TestPosition(const std::string& fen, bool chess960)
    : states(new std::deque<StateInfo>(1)) {
    pos.set(fen, chess960, &states->back(), Threads.main());
}

void TestPosition::play(const std::string& moveText) {
    std::string text = moveText;
    const Move m = UCI::to_move(pos, text);
    ASSERT_NE(m, MOVE_NONE) << moveText;
    // A growing deque leaves its earlier elements in place, so the position's links to older
    // states stay valid.
    states->emplace_back();
    pos.do_move(m, states->back());
}

void searchAndWait(TestPosition& p, const std::string& args) {
    // The engine takes the state list; a copy keeps the test's one intact.
    StateListPtr states(new std::deque<StateInfo>(1));
    Position pos;
    // A FEN carries no earlier moves, so the search does not see the positions played before this
    // one.
    pos.set(p.pos.fen(), p.pos.is_chess960(), &states->back(), Threads.main());
    std::istringstream is(args);
    UCI::findComputerMove(pos, is, states);
    Threads.main()->wait_for_search_finished();
}
