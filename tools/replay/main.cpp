// replay: reproduces games on the headless game by taps alone. Each line of
// standard input is one two-player, 60-minute game from the start position,
// as blank-separated steps: a coordinate move (e2e4, e1g1, e7e8n), "undo" or
// "hint". After each settled step it prints "<step> <placement> <targets>":
// the FEN placement field and the sorted origin-destination tap targets of
// the side to move ("-" once the game is over). A step that cannot be made
// prints "<step> refused" and ends its line. Each game ends with
// "end <finish type>", 0 while it goes on. The store is thrown away. Only
// these lines go to standard output.
//
//   replay [--log] [--help] < games
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "game/ChessView.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Ref.h"
#include "support/GameDriver.h"
#include "support/ToolOutput.h"

namespace {

constexpr int kGameSeconds = 3600;
// Nothing is looked at: the screen is a few pixels, and after the launch it
// is not drawn at all (see `Undrawn`).
constexpr float kScreenWidth = 9;
constexpr float kScreenHeight = 16;
// Long frames: every timer and action still fires in order, in fewer steps.
constexpr float kFrameSeconds = 0.1f;

constexpr const char* kUsage =
    "Usage: replay [--log] [--help] < games\n"
    "Plays two-player games read from standard input, one a line, by taps on the\n"
    "headless game, and prints the board and the tap targets after every step.\n\n"
    "  --log   show the game's log and the chess engine's output on standard error\n"
    "  --help  show this help and exit\n";

// Takes the off-screen view away from the director for its lifetime, so that
// frames run every timer, action and tap but draw nothing; without a view the
// director reports the design size as the visible size, as the view did.
class Undrawn {
  public:
    Undrawn() : view_(stage::Director::getInstance()->getOpenGLView()) {
        stage::Director::getInstance()->setOpenGLView(nullptr);
    }
    ~Undrawn() { stage::Director::getInstance()->setOpenGLView(view_.get()); }
    Undrawn(const Undrawn&) = delete;
    Undrawn& operator=(const Undrawn&) = delete;

  private:
    stage::RefPtr<stage::GLView> view_;
};

std::string joined(const std::vector<std::string>& pairs) {
    if (pairs.empty()) return "-";
    std::string text;
    for (const std::string& pair : pairs) {
        if (!text.empty()) text += ',';
        text += pair;
    }
    return text;
}

bool step(GameDriver& driver, const std::string& token) {
    if (token == "undo") return driver.undo();
    if (token == "hint") return driver.hint();
    return driver.play(token);
}

}  // namespace

int main(int argc, char** argv) {
    bool showLog = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--log") == 0) {
            showLog = true;
            continue;
        }
        std::fprintf(stderr, "replay: unknown option '%s'\n%s", argv[i], kUsage);
        return 2;
    }
    FILE* out = tool_output::takeStandardOutput(showLog);
    if (!out) {
        std::perror("replay");
        return 1;
    }
    GameDriver driver({}, false, stage::Size(kScreenWidth, kScreenHeight));
    driver.setFrameSeconds(kFrameSeconds);
    const Undrawn undrawn;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!driver.startTwoPlayerGame("White", "Black", kGameSeconds)) {
            std::fprintf(stderr, "replay: the game did not start\n");
            return 1;
        }
        std::istringstream steps(line);
        std::string token;
        while (steps >> token) {
            if (!step(driver, token)) {
                std::fprintf(out, "%s refused\n", token.c_str());
                break;
            }
            const std::string targets = driver.isOver() ? "-" : joined(driver.tapTargets());
            std::fprintf(out, "%s %s %s\n", token.c_str(), driver.placement().c_str(),
                         targets.c_str());
        }
        const ChessView* view = driver.game();
        std::fprintf(out, "end %d\n", view ? view->finishType : 0);
        std::fflush(out);
    }
    std::fclose(out);
    return 0;
}
