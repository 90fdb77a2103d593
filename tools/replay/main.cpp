// replay: reproduces games on the headless game by taps alone. Each line of
// standard input is one two-player, 60-minute game from the start position,
// as blank-separated steps: a coordinate move (e2e4, e1g1, e7e8n), "undo" or
// "hint". After each settled step it prints "<step> <placement> <targets>":
// the FEN placement field and the sorted origin-destination tap targets of
// the side to move ("-" once the game is over). A step that cannot be made
// prints "<step> refused" and ends its line. Each game ends with
// "end <finish type>", 0 while it goes on. The store is thrown away.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "game/ChessView.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Ref.h"
#include "support/GameDriver.h"

namespace {

constexpr int kGameSeconds = 3600;
// Nothing is looked at: the screen is a few pixels, and after the launch it
// is not drawn at all (see `Undrawn`).
constexpr float kScreenWidth = 9;
constexpr float kScreenHeight = 16;
// Long frames: every timer and action still fires in order, in fewer steps.
constexpr float kFrameSeconds = 0.1f;

// The game's own output (the chess engine's search lines) must not mix with
// the results: results get a private copy of standard output, and standard
// output itself goes nowhere.
FILE* takeStandardOutput() {
    std::fflush(stdout);
    const int results = ::dup(STDOUT_FILENO);
    const int sink = ::open("/dev/null", O_WRONLY);
    if (results < 0 || sink < 0) return nullptr;
    ::dup2(sink, STDOUT_FILENO);
    ::close(sink);
    return ::fdopen(results, "w");
}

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
    if (argc > 1) {
        std::fprintf(stderr, "Usage: %s < games\n", argv[0]);
        return 2;
    }
    FILE* out = takeStandardOutput();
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
