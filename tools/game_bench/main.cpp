// game_bench: times the whole game, headless, on its real code paths and
// prints one figure per line as "<name> <number>" (README.md defines each).
// The virtual clock only skips the game's own delays; every figure is wall
// time or memory. --quick runs each part once and briefly, to check the tool.
// The first starts and the scripted games run in processes of their own,
// this program run again with --first-start or --scripted-game. Only the
// figures go to standard output; --log shows the game's log and the chess
// engine's output on standard error.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Measure.h"
#include "Play.h"
#include "Runs.h"
#include "StartUp.h"
#include "services/UserDefault.h"
#include "support/GameDriver.h"
#include "support/ToolOutput.h"

namespace {

namespace fs = std::filesystem;

struct Plan {
    int firstStarts;
    int scriptedGames;
    int hintGames;
    bool earlyHints;
    bench::GrowthPlan growth;
};

constexpr Plan kFullPlan{5, 3, 5, false, {20, 120, 20000}};
constexpr Plan kQuickPlan{1, 1, 1, true, {2, 4, 200}};

constexpr const char* kScriptedFigures[] = {"select_ms", "move_ms", "draw_offer_ms", "frame_ms"};

// Nothing is looked at, so the screen is drawn on a few pixels only.
constexpr float kScreenWidth = 9;
constexpr float kScreenHeight = 16;

// A new empty folder under the temporary directory, or the empty path.
fs::path freshFolder(const char* prefix) {
    std::string pattern = (fs::temp_directory_path() / prefix).string() + "-XXXXXX";
    const char* made = ::mkdtemp(pattern.data());
    return made ? fs::path(made) : fs::path();
}

// The games keep their settings and records in a real file, as the game does,
// so that every write costs its commit; the folder goes at the end.
class ScratchStore {
  public:
    ScratchStore() : folder_(freshFolder("velkor-bench-store")) {
        stage::UserDefault::useStoreAt(folder_.empty() ? ""
                                                       : (folder_ / "settings.sqlite3").string());
    }
    ~ScratchStore() {
        stage::UserDefault::useStoreAt("");
        std::error_code ignored;
        if (!folder_.empty()) fs::remove_all(folder_, ignored);
    }
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

  private:
    fs::path folder_;
};

int fail(const char* what, const std::string& why) {
    std::fprintf(stderr, "game_bench: %s: %s\n", what, why.c_str());
    return 1;
}

constexpr const char* kUsage =
    "Usage: game_bench [--quick] [--log] [--help]\n"
    "Times the whole game, headless, and prints one figure per line as \"<name> <number>\".\n\n"
    "  --quick  run each part once and briefly, to check the tool\n"
    "  --log    show the game's log and the chess engine's output on standard error\n"
    "  --help   show this help and exit\n";

// The run's own children are started with --first-start or --scripted-game.
struct Arguments {
    bool quick = false;
    bool showLog = false;
    std::string child;
    std::string dataFolder;
};

// The arguments, or an empty result after the help or a refusal, with the
// status to end with.
std::optional<Arguments> parse(int argc, char** argv, int& status) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            std::fputs(kUsage, stdout);
            status = 0;
            return std::nullopt;
        }
        if (flag == "--quick" && !arguments.quick && arguments.child.empty()) {
            arguments.quick = true;
        } else if (flag == "--log") {
            arguments.showLog = true;
        } else if (flag == "--scripted-game" && arguments.child.empty() && !arguments.quick) {
            arguments.child = flag;
        } else if (flag == "--first-start" && arguments.child.empty() && !arguments.quick &&
                   i + 1 < argc) {
            arguments.child = flag;
            arguments.dataFolder = argv[++i];
        } else {
            std::fprintf(stderr, "game_bench: unknown option '%s'\n%s", flag.c_str(), kUsage);
            status = 2;
            return std::nullopt;
        }
    }
    return arguments;
}

// Child: one first start into `dataFolder`.
int firstStart(FILE* out, const char* dataFolder) {
    const double ms = bench::timeFirstStart(dataFolder);
    if (ms < 0) return fail("start", "the lobby did not show after a first start");
    bench::printNumber(out, "start_ms", ms);
    bench::printNumber(out, "peak_mb", bench::peakResidentMb());
    return 0;
}

// Child: the scripted game, once, in a process that has only just started.
int scriptedGame(FILE* out) {
    bench::GameTakes takes;
    std::string error;
    {
        GameDriver driver({}, false, stage::Size(kScreenWidth, kScreenHeight));
        const ScratchStore store;
        if (!bench::timeScriptedGame(driver, takes, error)) return fail("scripted game", error);
    }
    for (const auto& [figure, figureTakes] : takes) bench::printTakes(out, figure, figureTakes);
    bench::printNumber(out, "peak_mb", bench::peakResidentMb());
    return 0;
}

struct Figures {
    std::vector<double> starts;
    bench::GameTakes game;
    double hintMs = 0;
    double peakMb = 0;
    double growthMb = 0;
};

bool runChildren(const Plan& plan, Figures& figures, const std::string& log) {
    for (int i = 0; i < plan.firstStarts; ++i) {
        const fs::path folder = freshFolder("velkor-bench-start");
        if (folder.empty()) return false;
        const auto results =
            bench::runChild("--first-start '" + (folder / "data").string() + "'" + log);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        if (!results || !results->numbers.contains("start_ms")) return false;
        figures.starts.push_back(results->numbers.at("start_ms"));
        figures.peakMb = std::max(figures.peakMb, results->numbers.at("peak_mb"));
    }
    for (int i = 0; i < plan.scriptedGames; ++i) {
        const auto results = bench::runChild("--scripted-game" + log);
        if (!results) return false;
        for (const auto& [figure, takes] : results->takes) figures.game[figure].addAll(takes);
        figures.peakMb = std::max(figures.peakMb, results->numbers.at("peak_mb"));
    }
    for (const char* figure : kScriptedFigures) {
        if (figures.game[figure].empty()) return false;
    }
    return true;
}

int runBench(FILE* out, const Plan& plan, const std::string& log) {
    Figures figures;
    if (!runChildren(plan, figures, log))
        return fail("children", "a first start or a scripted game failed");
    std::string error;
    {
        GameDriver driver({}, false, stage::Size(kScreenWidth, kScreenHeight));
        const ScratchStore store;
        if (!bench::timeHints(driver, plan.hintGames, plan.earlyHints, figures.hintMs, error))
            return fail("hints", error);
        if (!bench::memoryGrowth(driver, plan.growth, figures.growthMb, error))
            return fail("growth games", error);
    }
    figures.peakMb = std::max(figures.peakMb, bench::peakResidentMb());

    std::fprintf(out, "start_ms %.2f\n", bench::median(figures.starts));
    std::fprintf(out, "select_ms %.3f\n", figures.game["select_ms"].worst());
    std::fprintf(out, "move_ms %.3f\n", figures.game["move_ms"].worst());
    std::fprintf(out, "draw_offer_ms %.3f\n", figures.game["draw_offer_ms"].worst());
    std::fprintf(out, "hint_ms %.2f\n", figures.hintMs);
    std::fprintf(out, "frame_ms %.3f\n", figures.game["frame_ms"].worst());
    std::fprintf(out, "peak_mb %.1f\n", figures.peakMb);
    std::fprintf(out, "growth_mb %.2f\n", figures.growthMb);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int parsed = 0;
    const std::optional<Arguments> arguments = parse(argc, argv, parsed);
    if (!arguments) return parsed;
    FILE* out = tool_output::takeStandardOutput(arguments->showLog);
    if (!out) return fail("standard output", std::strerror(errno));
    const std::string log = arguments->showLog ? " --log" : "";
    const int status = arguments->child == "--first-start"
                           ? firstStart(out, arguments->dataFolder.c_str())
                       : arguments->child == "--scripted-game"
                           ? scriptedGame(out)
                           : runBench(out, arguments->quick ? kQuickPlan : kFullPlan, log);
    std::fclose(out);
    std::fflush(nullptr);
    // Threads that the game left running (the HTTP worker, an idle engine) are
    // not waited for.
    std::_Exit(status);
}
