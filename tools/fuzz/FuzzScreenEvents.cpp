// Game events of any text, delivered to the game screen through the receive path as if the host
// had sent them, during a real game on the headless game. One byte chooses the game (two players,
// or the computer with the user on either side); each line after it is one event's payload, and
// game time runs on after each. The screen trusts its host for the moves themselves, so the
// promises checked are the screen's own: nothing crashes, the board's pieces always stand where
// its map has them, and once the result is shown the game stays finished: the board keeps its
// pieces and no piece takes a tap again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzGame.h"
#include "board/ChessBoard.h"
#include "game/ChessView.h"
#include "support/GameDriver.h"

namespace {

constexpr std::size_t kMaxEvents = 48;
constexpr float kAfterEvent = 0.6f;
constexpr float kFrameSeconds = 0.1f;

struct Run {
    std::string story;
    bool finished = false;
    std::string finalPlacement;
};

void check(Run& run) {
    ChessView* view = fuzz::gameOnScreen();
    if (!view) return;
    const ChessBoard& board = *view->getBoard();
    fuzz::expectBoardAgrees(board, run.story);
    if (!run.finished) {
        if (view->viewMode == VIEW_FINISHED && fuzz::settled(*view)) {
            run.finished = true;
            run.finalPlacement = fuzz::game().placement();
        }
        return;
    }
    FUZZ_EXPECT(view->viewMode == VIEW_FINISHED, run.story);
    FUZZ_EXPECT(fuzz::game().tapTargets().empty(), run.story);
    if (fuzz::settled(*view)) {
        FUZZ_EXPECT(fuzz::game().placement() == run.finalPlacement,
                    run.story + " / now " + fuzz::game().placement());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    GameDriver& game = fuzz::game();
    const int choice = data[0] % 3;
    Run run;
    bool started = false;
    if (choice == 0) {
        run.story = "two players";
        started = game.startTwoPlayerGame("White", "Black", 3600);
    } else {
        const TeamCode user = choice == 1 ? kWhite : kBlack;
        run.story = "computer, user " + user;
        started = game.startComputerGame(user, 3600, 1);
    }
    FUZZ_EXPECT(started, run.story);
    check(run);
    for (const std::string& event : fuzz::lines(data + 1, size - 1, kMaxEvents)) {
        run.story += " | " + event;
        fuzz::sendToScreen(event);
        check(run);
        for (float t = 0; t < kAfterEvent; t += kFrameSeconds) {
            game.advance(kFrameSeconds);
            check(run);
        }
    }
    return 0;
}
