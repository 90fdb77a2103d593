/*
 * Plays whole games through a headless driver by tapping the controls, and takes times or memory
 * readings on the way. The scripted game walks a fixed move list: a half-move may time selections
 * and a draw offer first, then it times the move and its slide, filing each take under a moment
 * name that comes out the same in every run. The hint games mix seeded random moves with timed
 * hints. The growth run plays generated games and compares resident memory early and late. The
 * timed steps check the board or a counter after the tap, and the first mismatch ends the run with
 * false and a reason.
 */
#include "Play.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <random>
#include <set>
#include <sstream>
#include <vector>

#include "Measure.h"
#include "app/ConfigLoader.h"
#include "app/GameUIManager.h"
#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "game/ChessView.h"
#include "host/Local.h"
#include "scene/Director.h"
#include "scene/Headless.h"
#include "screens/PopupDialog2Btn.h"
#include "soak/Soak.h"
#include "support/GameDriver.h"
#include "widgets/Button.h"
#include "widgets/Layout.h"

namespace bench {
namespace {

// A whole two-player game of 93 half-moves that ends in a draw by repetition
// with its last one. All 32 pieces stand until the 29th, so the stretch from
// the 10th to the 40th is a crowded middle game.
constexpr const char* kScriptedGame =
    "b1c3 d7d5 d2d4 g8f6 g1f3 e7e6 g2g3 c7c5 f3e5 b8d7 e2e3 f8d6 e5f3 e8g8 h2h4 a7a6 a2a3 b7b6 "
    "f1g2 c8b7 c1d2 a8c8 e1g1 b6b5 f1e1 h7h6 f3h2 d8c7 h2g4 f6g4 d4c5 c7c5 d1g4 c5b6 g4d1 b6c6 "
    "a1b1 c6c7 d1e2 f7f5 b1c1 b7c6 c3a2 c6b7 d2b4 d6b4 a2b4 a6a5 b4a2 b7a6 a2c3 c7b6 g2f1 c8c4 "
    "e2d1 c4c5 f1e2 d7f6 d1d4 f6d7 b2b4 a5b4 a3b4 c5c6 c3b1 b6b7 b1d2 f8c8 c2c3 d7f6 d2b3 c6b6 "
    "b3a5 b7b8 d4f4 f6e4 e2f3 e4c3 f4d4 e6e5 f3d5 g8h7 d4d2 c3d5 d2d5 c8f8 d5c5 f8c8 c5d5 c8f8 "
    "d5c5 f8c8 c5d5";
// Half-moves count from 1 and both ends are included, so selections are timed on 31 of them.
constexpr int kMiddleGameFrom = 10;
constexpr int kMiddleGameTo = 40;
// Each side offers a draw three times, the whole allowance, before any capture.
constexpr int kDrawOffersFrom = 16;
// Both ends are included: Black offers at 16, 18 and 20, White at 17, 19 and 21.
constexpr int kDrawOffersTo = 21;

// The window's frame rate, for the frames that are timed.
constexpr float kWindowFrame = 1.0f / 60;
// Longer frames where nothing is timed: every timer still fires in order.
constexpr float kQuickFrame = 0.1f;
// The menu slides open and a dialog pops in within this much game time.
constexpr float kOpening = 0.5f;
// A slide lasts well under a second; more frames than this means it is stuck.
constexpr int kLongestSlideFrames = 120;

constexpr int kTopLevel = 15;
constexpr int kHintGameSeconds = 600;
// A game still going after this many turns is simply left, and its hints count.
constexpr int kLongestHintGame = 60;  // the user's turns
constexpr int kHintTurns[] = {4, 8, 12};
constexpr int kEarlyHintTurns[] = {1, 2, 3};

// The growth run plays the long soak's games: `soak --seed 777` replays them.
constexpr std::uint64_t kGrowthSeed = 777;
constexpr int kGrowthPlies = 80;

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

// A moment's name: the half-move and what was timed at it, without blanks.
std::string moment(int ply, const std::string& detail = {}) {
    // moment(12) gives "12" and moment(12, "g1") gives "12:g1". A blank would split the name into
    // two fields when runChild reads the printed line back.
    return std::to_string(ply) + (detail.empty() ? "" : ":" + detail);
}

stage::Headless& screen(GameDriver& driver) {
    return driver.screen();
}

// A widget under a hidden ancestor keeps its own visible flag, so the whole chain of parents is
// checked. Null gives false, which lets callers pass in the result of a failed lookup.
bool takesTaps(const stage::Widget* widget) {
    if (!widget || !widget->isTouchEnabled() || !widget->isEnabled()) return false;
    for (const stage::Node* node = widget; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

std::vector<stage::Button*> tapTargetsOnBoard(const ChessBoard& board) {
    std::vector<stage::Button*> targets;
    for (stage::Node* child : board.getChildren()) {
        auto* target = dynamic_cast<stage::Button*>(child);
        // Buttons with another tag, and targets that are hidden or disabled, are passed over, so
        // an empty result means that no move can be tapped now.
        if (target && child->getTag() == TAG_CELL_MOVE && takesTaps(target))
            targets.push_back(target);
    }
    return targets;
}

stage::Button* tapTargetAt(const ChessBoard& board, const SquarePos& square) {
    const stage::Vec2 at = board.getCellPos(square);
    for (stage::Button* target : tapTargetsOnBoard(board)) {
        // Positions are floats, so a target matches when it lies less than one unit from the
        // cell's position on both axes. With no match the result is null, which timeMove reports
        // as a missing target.
        if (std::abs(target->getPositionX() - at.x) < 1 &&
            std::abs(target->getPositionY() - at.y) < 1) {
            return target;
        }
    }
    return nullptr;
}

int seatOf(const ChessView& view, const TeamCode& team) {
    for (int seat = 0; seat < view.seatCount(); ++seat) {
        if (view.seatTeam(seat) == team) return seat;
    }
    return -1;
}

int counterOfSideToMove(const ChessView& view, SeatCounter counter) {
    const int seat = seatOf(view, view.turnTeam);
    // With no seat for the side to move this gives -1 both before and after a tap. The callers
    // expect a drop of one, so they then report a failure.
    return seat < 0 ? -1 : view.seatCounter(seat, counter);
}

// The first button of the newest two-button dialog on the running scene.
stage::Button* dialogYes() {
    stage::Scene* scene = stage::Director::getInstance()->getRunningScene();
    PopupDialog2Btn* dialog = nullptr;
    // Without a running scene the loop gets an empty list and the result is null. Later children
    // overwrite earlier ones, so the last dialog in the list wins.
    for (stage::Node* child : scene ? scene->getChildren() : std::vector<stage::Node*>{}) {
        if (auto* found = dynamic_cast<PopupDialog2Btn*>(child)) dialog = found;
    }
    if (!dialog) return nullptr;
    // The predicate accepts only buttons, which is what makes the static_cast valid; the search
    // stays inside this dialog's content.
    return static_cast<stage::Button*>(stage::Headless::find(
        [](const stage::Node* node) { return dynamic_cast<const stage::Button*>(node) != nullptr; },
        dialog->contentLayout));
}

// Opens the game menu and taps the entry with this title; the dialog it asks
// is open on return.
bool chooseFromMenu(GameDriver& driver, const char* titleKey) {
    ChessView* view = driver.game();
    if (!view || !takesTaps(view->btnMenu)) return false;
    driver.tap(view->btnMenu);
    // The menu needs game time to open before its entry is looked up and tested for taps.
    driver.advance(kOpening);
    stage::Button* entry = driver.buttonShowing(ConfigLoader::CFS(titleKey));
    if (!takesTaps(entry)) return false;
    driver.tap(entry);
    driver.advance(kOpening);
    return dialogYes() != nullptr;
}

// Taps every piece of the side to move that has somewhere to go.
bool timeSelections(GameDriver& driver, int ply, GameTakes& takes, std::string& error) {
    std::set<SquarePos> movable;
    // The driver lists moves as from-square and target in one string, so "e2e3" and "e2e4" both
    // reduce to "e2" and the set keeps one tap per piece.
    for (const std::string& pair : driver.tapTargets()) movable.insert(pair.substr(0, 2));
    ChessBoard* board = driver.board();
    // The taps here only select pieces and play nothing, so the squares gathered above stay valid
    // through the loop.
    for (const SquarePos& square : movable) {
        const Chess* piece = board->findChess(square);
        const double ms = timedTap(screen(driver), stage::Headless::centreOf(piece->getTouchArea()),
                                   kWindowFrame);
        if (tapTargetsOnBoard(*board).empty()) {
            error = "a tap on " + square + " showed no targets at move " + std::to_string(ply);
            return false;
        }
        takes["select_ms"].add(moment(ply, square), ms);
        // Steps one untimed frame after the release, before the next piece is tapped.
        screen(driver).frame(kWindowFrame);
    }
    return true;
}

bool timeDrawOffer(GameDriver& driver, int ply, GameTakes& takes, std::string& error) {
    // Read before the menu opens. An answered offer uses up one of this side's offers, so a
    // counter at 3 must stand at 2 right after the tap.
    const int before = counterOfSideToMove(*driver.game(), SeatCounter::Draw);
    if (!chooseFromMenu(driver, "txt_offer_draw")) {
        error = "no draw offer at move " + std::to_string(ply);
        return false;
    }
    const double ms =
        timedTap(screen(driver), stage::Headless::centreOf(dialogYes()), kWindowFrame);
    if (counterOfSideToMove(*driver.game(), SeatCounter::Draw) != before - 1) {
        error = "the draw offer at move " + std::to_string(ply) + " was not answered";
        return false;
    }
    takes["draw_offer_ms"].add(moment(ply), ms);
    // Gives the dialogs game time and lets the board settle, since the same half-move is still to
    // be played by timeMove.
    driver.advance(kOpening);
    driver.settle();
    return true;
}

// Taps the piece, then times the tap on its target up to the host's answer on
// the board, and then each frame of the slide.
bool timeMove(GameDriver& driver, int ply, const std::string& move, GameTakes& takes,
              std::string& error) {
    const SquarePos from = move.substr(0, 2);
    const SquarePos to = move.substr(2, 2);
    ChessBoard* board = driver.board();
    const Chess* piece = board->findChess(from);
    if (!piece) {
        error = "no piece on " + from + " at move " + std::to_string(ply);
        return false;
    }
    // Taken before the move, to be compared with what the board map holds on the target square
    // afterwards.
    const PieceCode code = piece->getName();
    driver.tap(piece->getTouchArea());
    // The targets appear only once the piece is selected, so this lookup must follow the tap
    // above.
    stage::Button* target = tapTargetAt(*board, to);
    if (!target) {
        error = "no target for " + move + " at move " + std::to_string(ply);
        return false;
    }
    const std::size_t played = Local::getInstance()->history().size();
    const double ms = timedTap(screen(driver), stage::Headless::centreOf(target), kWindowFrame);
    const GridPos square = GridPos::of(to);
    // Both must hold within the timed tap: the host has recorded exactly one more move, and the
    // board map shows the piece on its new square. Otherwise the time would not cover the host's
    // answer.
    if (Local::getInstance()->history().size() != played + 1 ||
        board->boardMap[square.x][square.y] != code) {
        error = "the host's answer to " + move + " was not on the board after the tap";
        return false;
    }
    takes["move_ms"].add(moment(ply), ms);
    long drawCalls = 0;
    for (int frame = 0; !board->isMoveChessDone(); ++frame) {
        // Frames 0 to 119 are timed; a slide still running at 120 is reported as stuck.
        if (frame == kLongestSlideFrames) {
            error = "the slide of " + move + " did not end";
            return false;
        }
        // Frame 7 of half-move 12 is filed as "12:7", so repeated runs compare the same frame of
        // the same slide.
        takes["frame_ms"].add(moment(ply, std::to_string(frame)),
                              timedFrame(kWindowFrame, &drawCalls));
    }
    // Also catches a slide that was already over at the first check: no frame was timed then, and
    // the total is still 0.
    if (drawCalls == 0) {
        error = "the frames of " + move + " drew nothing";
        return false;
    }
    driver.settle();
    return true;
}

bool playScriptedGame(GameDriver& driver, GameTakes& takes, std::string& error) {
    driver.setFrameSeconds(kWindowFrame);
    if (!driver.startTwoPlayerGame("White", "Black")) {
        error = "the two-player game did not start";
        return false;
    }
    const std::vector<std::string> moves = words(kScriptedGame);
    for (int ply = 1; ply <= static_cast<int>(moves.size()); ++ply) {
        // The order matters: selections and the draw offer belong to the side to move, and
        // timeMove passes the turn on. At half-move 16 all three are timed.
        if (ply >= kMiddleGameFrom && ply <= kMiddleGameTo &&
            !timeSelections(driver, ply, takes, error)) {
            return false;
        }
        if (ply >= kDrawOffersFrom && ply <= kDrawOffersTo &&
            !timeDrawOffer(driver, ply, takes, error)) {
            return false;
        }
        if (!timeMove(driver, ply, moves[ply - 1], takes, error)) return false;
    }
    // The move list must finish the game by itself, so a different ending shows that the run left
    // the script.
    if (!driver.isOver() || driver.game()->finishType != FINISH_THREE_FOLD) {
        error = "the scripted game did not end in a draw by repetition";
        return false;
    }
    return true;
}

// A legal move of the side to move, by the seeded generator; a promotion
// becomes a queen.
std::string anyMove(GameDriver& driver, std::mt19937& random) {
    const std::vector<std::string> pairs = driver.tapTargets();
    // An empty string means that there is no move; otherwise the from-square holds a piece, which
    // is why it is used below without a check.
    if (pairs.empty()) return {};
    std::string move =
        pairs[std::uniform_int_distribution<std::size_t>(0, pairs.size() - 1)(random)];
    const Chess* piece = driver.board()->findChess(move.substr(0, 2));
    const char lastRank = piece->getTeam() == kWhite ? '8' : '1';
    // move[3] is the target's rank, so a white pawn's "e7e8" becomes "e7e8q"; Black promotes on
    // rank 1.
    if (piece->getType() == "P" && move[3] == lastRank) move += 'q';
    return move;
}

// Waits for the user's turn against the computer; false once the game is over.
bool awaitUsersTurn(GameDriver& driver) {
    const Local* host = Local::getInstance();
    const bool ready = driver.waitFor(
        [&] {
            // On the user's side three things must hold together: it is their turn, no search is
            // running, and the last slide has ended. A finished game ends the wait too.
            return driver.isOver() || (host->sideToMove() == host->getUserTeam() &&
                                       !host->searching() && driver.board()->isMoveChessDone());
        },
        kHintGameSeconds);
    // Running out of time gives false as well, and the caller takes each false as the end of this
    // game.
    if (!ready || driver.isOver()) return false;
    driver.settle();
    return !driver.tapTargets().empty();
}

// Times the tap on the hint button up to the hint on the board, then plays it.
bool timeHint(GameDriver& driver, std::vector<double>& hints, std::string& error) {
    ChessView* view = driver.game();
    const int before = counterOfSideToMove(*view, SeatCounter::Hint);
    const double ms =
        timedTap(screen(driver), stage::Headless::centreOf(view->btnSuggest), kQuickFrame);
    const std::vector<stage::Button*> shown = tapTargetsOnBoard(*driver.board());
    // A shown hint costs one from the counter and leaves exactly one target on the board, the
    // suggested move.
    if (counterOfSideToMove(*view, SeatCounter::Hint) != before - 1 || shown.size() != 1) {
        error = "the hint was not shown";
        return false;
    }
    hints.push_back(ms);
    // Tapping the only target plays the hint, so a hint turn needs no move from anyMove.
    driver.tap(shown.front());
    driver.settle();
    return true;
}

bool playHintGame(GameDriver& driver, int game, bool early, std::vector<double>& hints,
                  std::string& error) {
    driver.setFrameSeconds(kQuickFrame);
    if (!driver.startComputerGame(kWhite, kHintGameSeconds, kTopLevel)) {
        error = "the computer game did not start";
        return false;
    }
    // Seeded with the game's number, so each game draws its own sequence and a repeated run draws
    // the same one.
    std::mt19937 random(static_cast<unsigned>(game));
    const auto* turns = early ? std::begin(kEarlyHintTurns) : std::begin(kHintTurns);
    const auto* turnsEnd = early ? std::end(kEarlyHintTurns) : std::end(kHintTurns);
    // The limit is tested first, so nothing is awaited after the last allowed turn. A game that
    // ends before a hint turn just gives fewer samples.
    for (int turn = 1; turn <= kLongestHintGame && awaitUsersTurn(driver); ++turn) {
        if (std::find(turns, turnsEnd, turn) != turnsEnd) {
            if (!timeHint(driver, hints, error)) return false;
        } else if (!driver.play(anyMove(driver, random))) {
            error = "a move of the user was refused";
            return false;
        }
    }
    return true;
}

}  // namespace

bool timeScriptedGame(GameDriver& driver, GameTakes& takes, std::string& error) {
    return playScriptedGame(driver, takes, error);
}

bool timeHints(GameDriver& driver, int games, bool early, double& medianMs, std::string& error) {
    // The samples of all games are pooled before the median: five games with three hints each give
    // 15, and the median is the eighth in order.
    std::vector<double> hints;
    for (int game = 1; game <= games; ++game) {
        if (!playHintGame(driver, game, early, hints, error)) return false;
    }
    if (hints.empty()) {
        error = "no hint was asked";
        return false;
    }
    medianMs = median(hints);
    return true;
}

bool memoryGrowth(GameDriver& driver, const GrowthPlan& plan, double& growthMb,
                  std::string& error) {
    driver.setFrameSeconds(kWindowFrame);
    // Declared outside the try block, so the handler can still report the step at which an
    // exception came.
    soak::Steps steps;
    soak::Figures figures;
    double atFirst = 0;
    try {
        soak::GameSoak games(driver, steps, figures);
        for (int game = 0; game < plan.games; ++game) {
            steps.begin(kGrowthSeed, "game " + std::to_string(game));
            // The product leaves room to add the game's index, so game 0 gets 777002331 and game 1
            // gets 777002332.
            games.play(kGrowthSeed * 1000003 + static_cast<std::uint64_t>(game),
                       soak::planOf(kGrowthSeed, game), kGrowthPlies);
            // firstGame counts from 1: with 20, the baseline is read after index 19. It must lie
            // between 1 and games, or the baseline stays 0 and the growth becomes the whole
            // resident memory.
            if (game + 1 == plan.firstGame) atFirst = residentMb();
        }
        if (plan.monkeyEvents > 0) {
            steps.begin(kGrowthSeed, "monkey");
            soak::Monkey(driver, steps, figures).run(kGrowthSeed, plan.monkeyEvents);
        }
    } catch (const std::exception& e) {
        error = steps.report(e.what());
        return false;
    }
    // Read after the try block, when the soak's own game object is gone. The result is negative if
    // resident memory fell, and it is not written on failure.
    growthMb = residentMb() - atFirst;
    return true;
}

}  // namespace bench
