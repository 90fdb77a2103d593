// game_bench: times the whole game, headless, on its real code paths and
// prints one figure per line as "<name> <number>" (README.md defines each).
// The virtual clock only skips the game's own delays; every figure is wall
// time or memory. --quick runs each part once and briefly, to check the tool.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "Measure.h"
#include "Play.h"
#include "StartUp.h"
#include "services/UserDefault.h"
#include "support/GameDriver.h"

namespace {

struct Plan {
    int firstStarts;
    int scriptedPasses;
    int hintGames;
    bool earlyHints;
    int growthFrom;
    int growthTo;
};

constexpr Plan kFullPlan{5, 3, 5, false, 20, 200};
constexpr Plan kQuickPlan{1, 1, 1, true, 2, 4};

// Nothing is looked at, so the screen is drawn on a few pixels only.
constexpr float kScreenWidth = 9;
constexpr float kScreenHeight = 16;

// The chess engine writes its search lines to standard output: the figures get
// a private copy of it, and standard output itself goes nowhere.
FILE* figuresStream() {
    std::fflush(stdout);
    const int figures = ::dup(STDOUT_FILENO);
    const int sink = ::open("/dev/null", O_WRONLY);
    if (figures < 0 || sink < 0) return nullptr;
    ::dup2(sink, STDOUT_FILENO);
    ::close(sink);
    return ::fdopen(figures, "w");
}

// The games keep their settings and records in a real file, as the game does,
// so that every write costs its commit; the folder goes at the end.
class ScratchStore {
  public:
    ScratchStore() {
        char pattern[] = "/tmp/velkor-bench-store-XXXXXX";
        if (const char* made = ::mkdtemp(pattern)) folder_ = made;
        stage::UserDefault::useStoreAt(folder_.empty() ? "" : folder_ + "/settings.sqlite3");
    }
    ~ScratchStore() {
        stage::UserDefault::useStoreAt("");
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

  private:
    std::string folder_;
};

int fail(const char* what, const std::string& why) {
    std::fprintf(stderr, "game_bench: %s: %s\n", what, why.c_str());
    return 1;
}

int usage(const char* program) {
    std::fprintf(stderr, "Usage: %s [--quick]\n", program);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--first-start") == 0) {
        FILE* out = figuresStream();
        if (!out) return 1;
        const double ms = bench::timeFirstStart(argv[2]);
        std::fprintf(out, "%.3f\n", ms);
        std::fflush(out);
        // Threads the start left running (the HTTP worker) are not waited for.
        std::_Exit(ms < 0 ? 1 : 0);
    }
    if (argc > 2 || (argc == 2 && std::strcmp(argv[1], "--quick") != 0)) return usage(argv[0]);
    const Plan plan = argc == 2 ? kQuickPlan : kFullPlan;
    FILE* out = figuresStream();
    if (!out) return fail("standard output", std::strerror(errno));

    const double startMs = bench::medianFirstStart(plan.firstStarts);
    if (startMs < 0) return fail("start", "the lobby did not show after a first start");

    std::string error;
    bench::GameFigures game;
    double hintMs = 0;
    double growthMb = 0;
    {
        GameDriver driver({}, false, stage::Size(kScreenWidth, kScreenHeight));
        const ScratchStore store;
        if (!bench::timeScriptedGame(driver, plan.scriptedPasses, game, error))
            return fail("scripted game", error);
        if (!bench::timeHints(driver, plan.hintGames, plan.earlyHints, hintMs, error))
            return fail("hints", error);
        if (!bench::memoryGrowth(driver, plan.growthFrom, plan.growthTo, growthMb, error))
            return fail("short games", error);
    }
    const double peakMb = bench::peakResidentMb();

    std::fprintf(out, "start_ms %.2f\n", startMs);
    std::fprintf(out, "select_ms %.3f\n", game.selectMs);
    std::fprintf(out, "move_ms %.3f\n", game.moveMs);
    std::fprintf(out, "draw_offer_ms %.3f\n", game.drawOfferMs);
    std::fprintf(out, "hint_ms %.2f\n", hintMs);
    std::fprintf(out, "frame_ms %.3f\n", game.frameMs);
    std::fprintf(out, "peak_mb %.1f\n", peakMb);
    std::fprintf(out, "growth_mb %.2f\n", growthMb);
    std::fclose(out);
    std::fflush(nullptr);
    std::_Exit(0);
}
