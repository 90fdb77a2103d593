/*
 * Runs the game on a headless screen and plays it from outside, mostly by taps. The constructor
 * redirects the store, the credentials and the writable folder before it launches the application;
 * the destructor waits for a running search before it takes the scene and the screen down. Moves,
 * undo, hints and menu entries follow one path: find the widget, ask takesTaps whether it can
 * receive a tap, tap it, then step frames so that the game can react. Game time advances by frames
 * of frameSeconds_, while waitFor and awaitComputer also watch real time for the sake of the
 * search worker. The reading methods look up the current view and board afresh on a call, since
 * either may be null.
 */
#include "support/GameDriver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <thread>

#include "app/ConfigLoader.h"
#include "app/GameApplication.h"
#include "app/GamePlayManager.h"
#include "app/GameUIManager.h"
#include "app/StoreKeys.h"
#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "game/ChessView.h"
#include "host/Local.h"
#include "network/SocketSend.h"
#include "scene/AudioEngine.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "screens/PopupDialog2Btn.h"
#include "services/CredentialStore.h"
#include "services/Files.h"
#include "services/Log.h"
#include "services/MainThread.h"
#include "services/UserDefault.h"
#include "widgets/Button.h"
#include "widgets/EditBox.h"
#include "widgets/Layout.h"

namespace {

constexpr int kChessGameId = 10000;
// At the default step this is 18 frames, 3 more than the quarter second that the closing choice
// needs.
constexpr float kPopupCloses = 0.3f;
// Real time allowed for the computer's search on its worker, per wait.
constexpr auto kLongestSearch = std::chrono::seconds(30);
// Spent at most once per frame of a wait. A wait of 30 game seconds at 60 frames a second has
// about 1800 frames, which leaves the search some 5.4 s of real time.
constexpr auto kThinkingPause = std::chrono::milliseconds(3);
// How long one sleep for the search's result lasts before the limit is read.
constexpr auto kSearchHandOver = std::chrono::milliseconds(100);

// The widget itself must be enabled, but of its ancestors only the visibility counts. Null gives
// false, so a lookup's result can be passed in unchecked. Whether something else covers the widget
// is not looked at.
bool takesTaps(const stage::Widget* widget) {
    if (!widget || !widget->isTouchEnabled() || !widget->isEnabled()) return false;
    for (const stage::Node* node = widget; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

// The writable folders of the drivers still alive. A driver that a program
// keeps to its end without taking it down (a fuzz target's) never runs its
// destructor; its folder goes when the program exits all the same. Drivers
// are made and taken down on the main thread.
std::set<std::string>* liveFolders = nullptr;

// Runs as an exit hook, where an exception would end in std::terminate; the error code overload
// keeps a folder that cannot be removed from throwing.
void removeLiveFolders() {
    std::error_code ignored;
    for (const std::string& folder : *liveFolders) std::filesystem::remove_all(folder, ignored);
    liveFolders->clear();
}

void keepUntilExit(const std::string& folder) {
    if (!liveFolders) {
        // Never freed: the exit hook may run after static objects are gone.
        liveFolders = new std::set<std::string>;
        // Registered together with the set's creation, so the hook runs once and can count on
        // liveFolders not being null.
        std::atexit(removeLiveFolders);
    }
    liveFolders->insert(folder);
}

// Called after the destructor has removed the folder itself, so that the exit hook does not try it
// again.
void forget(const std::string& folder) {
    if (liveFolders) liveFolders->erase(folder);
}

// A piece with an empty position stands on no square and so has no origin for a move.
bool isSideToMove(const Chess& piece, const ChessView& view) {
    return piece.getTeam() == view.turnTeam && !piece.getPos().empty();
}

}  // namespace

GameDriver::GameDriver(const std::string& packagedRoot, bool keepLog, stage::Size screenPixels,
                       const std::string& storeFile) {
    // The lines from here to velkor_app_init change state of the whole process and must come
    // before the launch, because the start scene begins its sign-in at once.
    stage::setMainThread();
    stage::UserDefault::useStoreAt(storeFile);
    stage::CredentialStore::useMemoryOnly();
    if (!packagedRoot.empty()) stage::setPackagedRoot(packagedRoot);
    std::random_device seed;
    // Two random numbers in the name make it unlikely that test programs running side by side
    // share a folder.
    writable_ = (std::filesystem::temp_directory_path() /
                 ("velkor-game-" + std::to_string(seed()) + std::to_string(seed())))
                    .string();
    std::filesystem::create_directories(writable_);
    keepUntilExit(writable_);
    stage::setWritablePath(writable_);
    // Without keepLog the pointer stays null, and log(), which dereferences it, must not be
    // called.
    if (keepLog) log_ = std::make_unique<stage::LogCapture>();
    screen_ = std::make_unique<stage::Headless>(screenPixels);
    stage::AudioEngine::getInstance()->setRecording(true);
    // The start scene signs in at once and seeds the delay gate 0.1 s later,
    // as it hands over to the lobby; an earlier driver's seed goes first.
    GamePlayManager::getInstance()->delayEvents.clear();
    app_ = velkor_app_init(nullptr);
    screen_->launch(*app_);
    // One second, 60 frames at the default step, carries the game well past the hand-over to the
    // lobby at 0.1 s.
    advance(1.0f);
}

GameDriver::~GameDriver() {
    // A computer search still under way when the process ends would keep the
    // engine's threads from ending: its result is waited for, asleep until the
    // worker hands it over. With no search queued or running there is nothing
    // to wait for, whoever is to move.
    const Local* host = Local::getInstance();
    const auto realLimit = std::chrono::steady_clock::now() + kLongestSearch;
    while (host->searching() && std::chrono::steady_clock::now() < realLimit) {
        // The sleep ends early when work arrives, and the loop pass of zero time then runs that
        // work without moving the game's clocks. Sleeping in short pieces lets the real-time limit
        // be read in between.
        if (stage::waitForMainThreadWork(kSearchHandOver))
            stage::Director::getInstance()->mainLoop(0);
    }
    // The scene goes before the screen it was shown on, and the log after both, so that it is
    // still in place while they are torn down.
    GameUIManager::getInstance()->gameScene.reset();
    screen_.reset();
    log_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(writable_, ignored);
    forget(writable_);
}

// The request carries the time and the side but not the level, which is handed over through the
// store alone. The store and the play mode are therefore set before the request is sent.
bool GameDriver::startComputerGame(const TeamCode& team, int seconds, int level) {
    auto& store = stage::UserDefault::getInstance();
    store.setIntegerForKey(store_keys::kGameLevel, level);
    store.setIntegerForKey(store_keys::kGameTime, seconds);
    store.setStringForKey("GAME_TEAM", team);
    auto* play = GamePlayManager::getInstance();
    play->playMode = PLAY_WITH_COMPUTER;
    play->gameId = kChessGameId;
    SocketSend::sendPlayNow(kChessGameId, 100, seconds, team);
    return startGame();
}

bool GameDriver::startTwoPlayerGame(const std::string& white, const std::string& black,
                                    int seconds) {
    auto& store = stage::UserDefault::getInstance();
    store.setIntegerForKey(store_keys::kGameTime, seconds);
    store.setStringForKey("GAME_NAME1", white);
    store.setStringForKey("GAME_NAME2", black);
    auto* play = GamePlayManager::getInstance();
    play->playMode = PLAY_WITH_FRIEND;
    play->gameId = kChessGameId;
    SocketSend::sendPlayNow(kChessGameId, seconds, white, black);
    return startGame();
}

// A view in playing mode is not enough: the board must have its pieces and the scene change must
// be over before taps are made. The result is taken before settle, which runs after a timeout as
// well.
bool GameDriver::startGame() {
    const bool started = waitFor([this] {
        const ChessView* view = game();
        return view && view->viewMode == VIEW_PLAYING && !view->getBoard()->pieces.empty() &&
               !stage::Director::getInstance()->isInTransition();
    });
    settle();
    return started;
}

ChessView* GameDriver::game() const {
    return GameUIManager::getInstance()->getGameScene();
}

ChessBoard* GameDriver::board() const {
    const ChessView* view = game();
    return view ? view->getBoard() : nullptr;
}

// Steps at least one frame, even for 0 seconds. At the default step 0.45 s becomes 27 frames.
// frameSeconds_ is the divisor and has to be above 0.
void GameDriver::advance(float seconds) {
    const int frames = std::max(1, static_cast<int>(std::lround(seconds / frameSeconds_)));
    for (int i = 0; i < frames; ++i) screen_->frame(frameSeconds_);
}

// The predicate is tested before the first frame, so a condition that already holds costs no game
// time. Two limits apply, gameSeconds of game time and kLongestSearch of real time, and the one
// reached first ends the wait.
bool GameDriver::waitFor(const std::function<bool()>& done, float gameSeconds) {
    const auto realLimit = std::chrono::steady_clock::now() + kLongestSearch;
    float waited = 0;
    while (!done()) {
        if (waited >= gameSeconds || std::chrono::steady_clock::now() > realLimit) return false;
        screen_->frame(frameSeconds_);
        waited += frameSeconds_;
        awaitComputer(done);
    }
    return true;
}

// The computer searches on its worker in real time while game time stands
// still between frames; a moment of real time per frame keeps a slow machine
// from looking like a slow player whose clock runs down.
void GameDriver::awaitComputer(const std::function<bool()>& done) {
    // Outside the computer's turn the method returns without pausing, so waits in a two-player
    // game run at full speed.
    const Local* host = Local::getInstance();
    const bool computerThinks =
        host->againstComputer() && !host->finished() && host->sideToMove() != host->getUserTeam();
    if (!computerThinks) return;
    const auto until = std::chrono::steady_clock::now() + kThinkingPause;
    // Testing the caller's predicate here too ends the pause as soon as the search's result
    // satisfies it.
    while (!done() && std::chrono::steady_clock::now() < until) {
        // A frame of no time: finished work comes back, timers stand still.
        stage::Director::getInstance()->mainLoop(0);
        std::this_thread::yield();
    }
}

void GameDriver::settle(float seconds) {
    // Still: no slide, no undo playing back, the turn buttons given.
    const auto still = [this] {
        // Without a game view there is nothing to wait for, which counts as still.
        const ChessView* view = game();
        if (!view) return true;
        return view->getBoard()->isMoveChessDone() && !view->isUndoing() &&
               view->getNumberOfRunningActions() == 0;
    };
    // A frame must pass before stillness is asked for: right after a tap the slide may not have
    // begun, and the board would look settled too early. With the frame after the loop, a call
    // steps at least two frames and, at the defaults, about 61 at most.
    screen_->frame(frameSeconds_);
    float waited = frameSeconds_;
    while (!still() && waited < seconds) {
        screen_->frame(frameSeconds_);
        waited += frameSeconds_;
    }
    screen_->frame(frameSeconds_);
}

// getCellPos works in the board's own coordinates, while a tap on the screen takes world
// coordinates, hence the conversion.
stage::Vec2 GameDriver::squareCentre(const SquarePos& square) const {
    const ChessBoard* chessBoard = board();
    if (!chessBoard) return {};
    return chessBoard->convertToWorldSpace(chessBoard->getCellPos(square));
}

void GameDriver::tap(const stage::Node* node) {
    screen_->tap(node);
}

void GameDriver::tapSquare(const SquarePos& square) {
    screen_->tap(squareCentre(square));
}

// Children are placed in the board's coordinates, so their positions compare directly with
// getCellPos. The tolerance of 1 on both axes absorbs float rounding; the tag keeps other buttons
// on the same square out.
stage::Button* GameDriver::targetAt(const SquarePos& square) const {
    const ChessBoard* chessBoard = board();
    if (!chessBoard) return nullptr;
    const stage::Vec2 at = chessBoard->getCellPos(square);
    for (stage::Node* child : chessBoard->getChildren()) {
        auto* target = dynamic_cast<stage::Button*>(child);
        if (target && child->getTag() == TAG_CELL_MOVE && takesTaps(target) &&
            std::abs(child->getPositionX() - at.x) < 1 &&
            std::abs(child->getPositionY() - at.y) < 1) {
            return target;
        }
    }
    return nullptr;
}

bool GameDriver::play(const std::string& move) {
    // Four characters are origin and destination, "e2e4" giving e2 and e4; a fifth is the
    // promotion letter.
    if (move.size() < 4 || move.size() > 5) return false;
    const SquarePos from = move.substr(0, 2);
    const SquarePos to = move.substr(2, 2);
    ChessBoard* chessBoard = board();
    Chess* piece = chessBoard ? chessBoard->findChess(from) : nullptr;
    if (!piece || !takesTaps(piece->getTouchArea())) return false;
    // A promotion names its piece, and only a promotion does.
    const int lastRank = piece->getTeam() == kWhite ? 7 : 0;
    // For a white pawn, "e7e8q" has y 7 and five characters and passes. "e7e8" and "e2e4q" are
    // turned away here, before a tap is made.
    const bool promotes = piece->getType() == "P" && GridPos::of(to).y == lastRank;
    if (promotes != (move.size() == 5)) return false;
    tap(piece->getTouchArea());
    // Looked up after the tap on the piece, because the targets belong to the piece just chosen. A
    // move that the game does not offer ends here, so the game and not the driver decides what is
    // legal.
    stage::Button* target = targetAt(to);
    if (!target) return false;
    tap(target);
    settle();
    // The choice is searched for after the first settle, which gives it time to appear; the second
    // settle lets the board come to rest with the new piece.
    if (promotes) {
        if (!choosePromotion(move[4])) return false;
        settle();
    }
    return true;
}

std::vector<stage::EditBox*> GameDriver::editBoxesIn(stage::Node* root) {
    std::vector<stage::EditBox*> boxes;
    stage::Headless::find(
        [&](const stage::Node* node) {
            if (const auto* box = dynamic_cast<const stage::EditBox*>(node)) {
                boxes.push_back(const_cast<stage::EditBox*>(box));
            }
            // False keeps find walking through the whole tree; true would stop it at the first
            // edit box.
            return false;
        },
        root);
    return boxes;
}

stage::Node* GameDriver::promotionChoice(char letter) const {
    ChessView* view = game();
    const stage::Node* popup = view ? view->getChildByTag(TAG_POPUP) : nullptr;
    if (!popup) return nullptr;
    // The picture is matched by the start of its path, so 'q' and 'Q' both look for a name
    // beginning with Q, whatever follows the letter.
    const std::string pattern =
        std::string("img_portrait/game/chess/") + static_cast<char>(std::toupper(letter));
    return stage::Headless::find(
        [&](const stage::Node* node) {
            // A sprite counts only with a button as its parent. choosePromotion depends on this,
            // since it taps the parent of the node it gets.
            const auto* sprite = dynamic_cast<const stage::Sprite*>(node);
            return sprite && sprite->getTextureFile().rfind(pattern, 0) == 0 &&
                   dynamic_cast<const stage::Button*>(node->getParent());
        },
        popup);
}

bool GameDriver::choosePromotion(char letter) {
    stage::Node* choice = promotionChoice(letter);
    if (!choice) return false;
    tap(choice->getParent());
    // The choice shrinks away for a quarter of a second and takes taps until it has gone.
    advance(kPopupCloses);
    return true;
}

bool GameDriver::undo() {
    ChessView* view = game();
    if (!view || !takesTaps(view->btnUndo)) return false;
    tap(view->btnUndo);
    settle();
    return true;
}

// True says that the button took the tap; whether a hint then appears is for the caller to check.
bool GameDriver::hint() {
    ChessView* view = game();
    if (!view || !takesTaps(view->btnSuggest)) return false;
    tap(view->btnSuggest);
    settle();
    return true;
}

bool GameDriver::answerDialogYes() {
    stage::Scene* scene = stage::Director::getInstance()->getRunningScene();
    if (!scene) return false;
    PopupDialog2Btn* dialog = nullptr;
    // Runs on past a match, so the last dialog among the scene's direct children wins.
    for (stage::Node* child : scene->getChildren()) {
        if (auto* found = dynamic_cast<PopupDialog2Btn*>(child)) dialog = found;
    }
    if (!dialog) return false;
    // The first button is the first one in the dialog's content, below its message.
    stage::Node* yes = stage::Headless::find(
        [](const stage::Node* node) { return dynamic_cast<const stage::Button*>(node) != nullptr; },
        dialog->contentLayout);
    if (!yes) return false;
    tap(yes);
    settle();
    return true;
}

bool GameDriver::tapMenuEntry(const std::string& textKey) {
    ChessView* view = game();
    if (!view || !takesTaps(view->btnMenu)) return false;
    tap(view->btnMenu);
    // The panel slides in over 0.4 s.
    advance(0.45f);
    // The entry is found by the text it shows, so the key is turned into that text first.
    stage::Button* entry = buttonShowing(ConfigLoader::CFS(textKey));
    if (!entry || !takesTaps(entry)) {
        // Close the menu again with a tap beside its panel.
        const stage::Size visible = stage::Director::getInstance()->getVisibleSize();
        // On a visible area of 720 x 1280 this is the point (684, 640).
        screen_->tap(stage::Vec2(visible.width * 0.95f, visible.height * 0.5f));
        advance(0.35f);
        return false;
    }
    tap(entry);
    advance(0.35f);
    return true;
}

// At least one frame passes in the background, even with 0 seconds. The frame after the return
// lets the game react before the caller looks at it.
void GameDriver::backgroundTrip(float seconds) {
    screen_->enterBackground(*app_);
    advance(seconds);
    screen_->enterForeground(*app_);
    screen_->frame(frameSeconds_);
}

// Climbs from the label to the nearest button around it. A label that is not found leaves the loop
// unentered and gives null.
stage::Button* GameDriver::buttonShowing(const std::string& text) const {
    const stage::Node* label = stage::Headless::findLabel(text);
    for (const stage::Node* node = label; node; node = node->getParent()) {
        if (const auto* button = dynamic_cast<const stage::Button*>(node)) {
            return const_cast<stage::Button*>(button);
        }
    }
    return nullptr;
}

std::string GameDriver::placement() const {
    const ChessBoard* chessBoard = board();
    if (!chessBoard) return {};
    std::string text;
    // FEN lists the eighth rank first, so y counts down. A rank with one white pawn on the e-file
    // gives "4P3": four empty squares are pending when the pawn is met, and three are left after
    // the loop.
    for (int y = 7; y >= 0; --y) {
        int empty = 0;
        for (int x = 0; x < 8; ++x) {
            const PieceCode& code = chessBoard->boardMap[x][y];
            if (code.empty()) {
                ++empty;
                continue;
            }
            if (empty) text += static_cast<char>('0' + empty);
            empty = 0;
            const char type = code[0];
            // The code's first character is the piece letter; FEN writes White's in capitals and
            // Black's in small letters.
            text += teamOfCode(code) == kWhite ? type : static_cast<char>(std::tolower(type));
        }
        if (empty) text += static_cast<char>('0' + empty);
        if (y) text += '/';
    }
    return text;
}

std::vector<std::string> GameDriver::tapTargets() const {
    std::vector<std::string> pairs;
    ChessView* view = game();
    ChessBoard* chessBoard = board();
    if (!view || !chessBoard) return pairs;
    // A copy whose references keep the pieces alive, so the loop does not depend on the board's
    // own list staying unchanged during legalMoves.
    const std::vector<stage::RefPtr<Chess>> pieces = chessBoard->pieces;
    for (const auto& piece : pieces) {
        if (!isSideToMove(*piece, *view) || !takesTaps(piece->getTouchArea())) continue;
        for (const SquarePos& to : chessBoard->legalMoves(*piece)) {
            // e2 and e4 join to "e2e4", the form that play takes. A promotion appears here without
            // its letter, which has to be added before the pair is played.
            pairs.push_back(piece->getPos() + to);
        }
    }
    // Sorting makes the result independent of the order in which the board keeps its pieces.
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// False also when there is no game view, so it does not prove that a game is running.
bool GameDriver::isOver() const {
    const ChessView* view = game();
    return view && view->viewMode == VIEW_FINISHED;
}

bool GameDriver::screenshot(const std::string& path) {
    return screen_->screenshot(path);
}

stage::Size GameDriver::shotPixels() {
    const stage::Size fallback(720, 1280);
    const char* named = std::getenv("VELKOR_SHOTS_SIZE");
    if (!named || !*named) return fallback;
    int width = 0;
    int height = 0;
    char tail = 0;
    // The extra %c catches anything after the height: "398x708" converts two values and is taken,
    // "398x708p" converts three and "398" one, and both fall back.
    if (std::sscanf(named, "%dx%d%c", &width, &height, &tail) != 2 || width <= 0 || height <= 0)
        return fallback;
    return {static_cast<float>(width), static_cast<float>(height)};
}
