// The long soak: whole games by taps and a monkey, from a seed.
//
//   soak [--seed N] [--games N] [--first N] [--plies N] [--monkey N] [--log] [--help]
//
// Game i of a run (counting from --first) has its level, colour and time from
// the seed and i, so `--first i --games 1` replays one game. A failure prints
// the seed and the last steps and ends with status 1; a hang ends with 3.
// The settings and records live in a store file of the run's own, as on a
// device, and go with it at the end. Only the results go to standard output.
#include <sys/resource.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "soak/Soak.h"
#include "support/GameDriver.h"
#include "support/ToolOutput.h"

namespace {

long residentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

// A new empty folder under the temporary directory, or the empty path.
std::filesystem::path freshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velkor-soak-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

constexpr const char* kUsage =
    "Usage: soak [--seed N] [--games N] [--first N] [--plies N] [--monkey N] [--log] [--help]\n"
    "Plays whole games by taps, then random taps, and reports what it measured.\n\n"
    "  --seed N    the run's seed (1)\n"
    "  --games N   how many games to play (32)\n"
    "  --first N   the number of the first game, so that one game can be replayed (0)\n"
    "  --plies N   the user's moves in a game before it is given up or left (80)\n"
    "  --monkey N  random taps after the games (0)\n"
    "  --log       show the game's log and the chess engine's output on standard error\n"
    "  --help      show this help and exit\n";

// A whole decimal number, 0 or more; none for anything else.
std::optional<unsigned long long> count(const char* text) {
    if (!text || !std::isdigit(static_cast<unsigned char>(*text))) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0') return std::nullopt;
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t seed = 1;
    long games = 32;
    long first = 0;
    long plies = 80;
    long monkey = 0;
    bool showLog = false;
    // Anything the soak does not know ends it before a game is played: a long
    // run started from a mistyped option would only waste the time it takes.
    const auto refuse = [](const std::string& why) {
        std::fprintf(stderr, "soak: %s\n%s", why.c_str(), kUsage);
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (flag == "--log") {
            showLog = true;
            continue;
        }
        long* number = flag == "--games"    ? &games
                       : flag == "--first"  ? &first
                       : flag == "--plies"  ? &plies
                       : flag == "--monkey" ? &monkey
                                            : nullptr;
        if (!number && flag != "--seed") return refuse("unknown option '" + flag + "'");
        if (i + 1 == argc) return refuse("option '" + flag + "' needs a number");
        const std::optional<unsigned long long> value = count(argv[++i]);
        constexpr auto kLargest = static_cast<unsigned long long>(INT_MAX);
        if (!value || (number && *value > kLargest)) {
            return refuse("option '" + flag + "' takes a whole number, not '" + argv[i] + "'");
        }
        if (number) {
            *number = static_cast<long>(*value);
        } else {
            seed = *value;
        }
    }
    FILE* out = tool_output::takeStandardOutput(showLog);
    if (!out) {
        std::perror("soak: standard output");
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    const auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    soak::Steps steps;
    soak::Figures figures;
    long rssAtGame20 = 0;
    long rssEnd = 0;
    int status = 0;
    const std::filesystem::path storeFolder = freshFolder();
    if (storeFolder.empty()) {
        std::fprintf(stderr, "no folder for the store under %s\n",
                     std::filesystem::temp_directory_path().c_str());
        return 2;
    }
    {
        GameDriver driver(VELKOR_PACKAGED_DIR, false, stage::Size(90, 160),
                          (storeFolder / "settings.sqlite3").string());
        soak::startWatchdog(steps, 180);
        try {
            soak::GameSoak soak(driver, steps, figures);
            for (long i = first; i < first + games; ++i) {
                steps.begin(seed, "game " + std::to_string(i));
                soak.play(seed * 1000003 + static_cast<std::uint64_t>(i), soak::planOf(seed, i),
                          static_cast<int>(plies));
                if (i - first + 1 == 20) rssAtGame20 = residentKb();
                if ((i - first + 1) % 25 == 0) {
                    std::fprintf(out, "progress games %ld seconds %.0f rss_kb %ld\n", i - first + 1,
                                 seconds(), residentKb());
                    std::fflush(out);
                }
            }
            const double gamesSeconds = seconds();
            std::fprintf(out, "games_seconds %.1f\n", gamesSeconds);
            if (monkey > 0) {
                steps.begin(seed, "monkey");
                soak::Monkey(driver, steps, figures).run(seed, monkey);
                std::fprintf(out, "monkey_seconds %.1f\n", seconds() - gamesSeconds);
            }
        } catch (const std::exception& e) {
            const std::string text = steps.report(e.what());
            std::fwrite(text.data(), 1, text.size(), stderr);
            status = 1;
        }
        rssEnd = residentKb();
        soak::stopWatchdog();
    }
    std::error_code ignored;
    std::filesystem::remove_all(storeFolder, ignored);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(out, "%sseed %llu\nseconds %.1f\npeak_rss_kb %ld\n", figures.text().c_str(),
                 static_cast<unsigned long long>(seed), seconds(), usage.ru_maxrss);
    if (rssAtGame20 > 0)
        std::fprintf(out, "rss_kb_game20 %ld\nrss_kb_end %ld\n", rssAtGame20, rssEnd);
    std::fclose(out);
    return status;
}
