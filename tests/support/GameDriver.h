// Drives the whole game headless, as a player would: the application starts
// on the virtual clock with a throw-away store (or a given store file) and
// signs in; games are started
// as the practice panel starts them; moves, undo and hints are made by taps on
// the board and the buttons; time is stepped until the screen has settled; and
// the board, the tap targets and the screen can be read. For tests and tools;
// one driver at a time, main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardTypes.h"
#include "scene/Headless.h"
#include "scene/Types.h"

class ChessBoard;
class ChessView;
namespace stage {
class Application;
class Button;
class EditBox;
class LogCapture;
class Node;
}  // namespace stage

class GameDriver {
  public:
    // `packagedRoot` is the folder of the packaged files; empty keeps the
    // program's own. The log is kept for reading when `keepLog` is set. The
    // screen is drawn at `screenPixels`; a small one makes drawing cheap where
    // no picture is wanted. The settings and records live in memory unless
    // `storeFile` names a file for them, which outlives the driver.
    explicit GameDriver(const std::string& packagedRoot = {}, bool keepLog = true,
                        stage::Size screenPixels = stage::Size(720, 1280),
                        const std::string& storeFile = {});
    // Game time per frame while the driver steps; a player's 1/60 s by default.
    void setFrameSeconds(float seconds) { frameSeconds_ = seconds; }
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // Games as the practice panel starts them; each returns once play has
    // started (the first turn given).
    bool startComputerGame(const TeamCode& team, int seconds = 180, int level = 1);
    bool startTwoPlayerGame(const std::string& white, const std::string& black, int seconds = 3600);

    // A coordinate move ("e2e4", "e7e8q") by taps on the piece, its target and,
    // for a promotion, the choice; false, with nothing tapped beyond the piece,
    // when the piece or its target does not take the tap.
    bool play(const std::string& move);
    // Taps the undo or hint button; false when it does not take the tap.
    bool undo();
    bool hint();
    // Taps a node's centre or a square of the board.
    void tap(const stage::Node* node);
    void tapSquare(const SquarePos& square);
    // Taps the first button of the newest message dialog.
    bool answerDialogYes();
    // Opens the in-game menu and taps the entry titled with this text key;
    // false when the menu or the entry does not take the tap. The menu's slide
    // is stepped through; the entry's dialog, if any, is left open.
    bool tapMenuEntry(const std::string& textKey);
    // The phone's home button and the return to the game, `seconds` of game
    // time apart.
    void backgroundTrip(float seconds = 0.5f);

    // Steps game time until the board and the buttons are still, at most `seconds`.
    void settle(float seconds = 1.0f);
    // Steps game time, letting the computer's search finish on its worker.
    void advance(float seconds);
    // Steps until the predicate holds (worker results included); false on timeout.
    bool waitFor(const std::function<bool()>& done, float gameSeconds = 30);

    ChessView* game() const;
    ChessBoard* board() const;
    // The FEN placement field of the board.
    std::string placement() const;
    // Sorted origin-destination pairs that the enabled pieces of the side to
    // move offer as tap targets.
    std::vector<std::string> tapTargets() const;
    bool isOver() const;
    stage::Vec2 squareCentre(const SquarePos& square) const;
    // The button whose title or label shows `text`, or null.
    stage::Button* buttonShowing(const std::string& text) const;
    // The edit boxes under `root`, in drawing order.
    static std::vector<stage::EditBox*> editBoxesIn(stage::Node* root);
    // The picture of the promotion choice's button for `letter` (any case), or
    // null while no choice is shown.
    stage::Node* promotionChoice(char letter) const;
    bool screenshot(const std::string& path);
    // The screen size for pictures: what VELKOR_SHOTS_SIZE names ("398x708"),
    // or 720 x 1280 when it is unset or not two positive whole numbers.
    static stage::Size shotPixels();

    stage::Headless& screen() { return *screen_; }
    stage::LogCapture& log() { return *log_; }

  private:
    bool startGame();
    stage::Button* targetAt(const SquarePos& square) const;
    bool choosePromotion(char letter);
    void awaitComputer(const std::function<bool()>& done);

    float frameSeconds_ = 1.0f / 60;
    stage::Application* app_ = nullptr;
    std::string writable_;
    std::unique_ptr<stage::LogCapture> log_;
    std::unique_ptr<stage::Headless> screen_;
};
