/*
 * Builds the chess scene, seats its players and passes the turn between them, with the board and
 * the players list as shared state. createScene runs initView first, because the seat handlers use
 * the board made there. The table handlers add seats; half a second after jtable or stable the
 * start position is drawn and captured, and handleSgame opens play. From there setTurn is the hub:
 * it unlocks pieces, tells the players whose turn it is and refreshes the hint and undo buttons
 * once the board is still. The accessors at the end read seats and set their counters by index.
 */
#include "game/ChessView.h"

#include <utility>

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/ConfigLoader.h"
#include "app/GamePlayManager.h"
#include "app/GameUIManager.h"
#include "app/ResourcePaths.h"
#include "app/StoreKeys.h"
#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "game/PlayerView.h"
#include "game/TestLayer.h"
#include "game/User.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/NineSliceSprite.h"
#include "screens/GameSetup.h"
#include "services/Log.h"
#include "services/UserDefault.h"
#include "widgets/Button.h"

namespace {

constexpr stage::Vec2 kBoardAt{0.5f, 0.515f};
constexpr int kMarkedTargetsUpToLevel = 6;
constexpr int kFastGameSeconds = 60;
constexpr float kStartPositionDelay = 0.5f;
constexpr int kSeatZ = 3;
constexpr int kBoardZ = 3;
constexpr int kOverlayZ = 9;
constexpr float kBannerHeight = 50;
constexpr float kBannerY = 0.53f;
constexpr float kBannerFade = 0.15f;

// The map is indexed by file first, then by rank from white's side: backRank[4] is 'K', so
// map[4][0] holds the white king and map[4][7] the black one. Ranks 2 to 5 keep what a fresh
// BoardMap holds.
BoardMap standardStart() {
    BoardMap map;
    const char* backRank = "RNBQKBNR";
    for (int x = 0; x < 8; ++x) {
        map[x][0] = pieceCode(backRank[x], kWhite);
        map[x][1] = pieceCode('P', kWhite);
        map[x][6] = pieceCode('P', kBlack);
        map[x][7] = pieceCode(backRank[x], kBlack);
    }
    return map;
}

std::string userName() {
    return GamePlayManager::getInstance()->currentUser->name;
}

int playMode() {
    return GamePlayManager::getInstance()->playMode;
}

}  // namespace

ChessView::ChessView() : startTable(standardStart()) {}

ChessView::~ChessView() = default;

ChessView* ChessView::createScene() {
    auto* scene = stage::make<ChessView>();
    if (scene) scene->initView();
    return scene;
}

void ChessView::initView() {
    const stage::Size visible = stage::Director::getInstance()->getVisibleSize();
    board = ChessBoard::create();
    board->setPosition(visible.width * kBoardAt.x, visible.height * kBoardAt.y);
    const int level = stage::UserDefault::getInstance().getIntegerForKey(store_keys::kGameLevel, 1);
    board->showMoveHints = level <= kMarkedTargetsUpToLevel;
    addChild(board.get(), kBoardZ);

    if (GameUIManager::getInstance()->showTestButton) {
        auto* debug = stage::Button::create(res::kButtonOption, "", "");
        debug->setAnchorPoint({1, 1});
        const stage::Vec2 origin = stage::Director::getInstance()->getVisibleOrigin();
        debug->setPosition(origin.x + visible.width, origin.y + visible.height);
        debug->addClickEventListener([this](stage::Ref*) { openTestLayer(); });
        addChild(debug, 4);
    }
}

// The clocks are stopped before the tool covers the scene, so that no seat loses time while a
// position is composed.
void ChessView::openTestLayer() {
    if (viewMode == VIEW_FINISHED) return;
    for (const auto& player : players) {
        if (player->view) player->view->stopCount();
    }
    addChild(TestLayer::createLayer(), kOverlayZ);
}

// Appends the seat to players, so the order of calls sets the index that seatName, seatTeam and
// the other accessors use; that index isn't tied to the place on screen. atBottom picks
// seatPositions[0], otherwise [1]. Only a user's seat sets myPlayer, so the turn code tests it for
// null before use.
void ChessView::addSeat(const std::string& name, int avtId, int id, std::int64_t ag, int win,
                        int lose, const std::string& team, int time, bool atBottom, bool isUser) {
    Player* player = Player::create(name, avtId, team, time, !atBottom);
    player->pid = id;
    player->gold = ag;
    player->win = win;
    player->lose = lose;
    players.emplace_back(player);
    player->view->setPosition(seatPositions[atBottom ? 0 : 1]);
    addChild(player->view.get(), kSeatZ);
    if (isUser) myPlayer = player;
}

void ChessView::handleCtable(const std::string& name, int avtId, int id, std::int64_t ag, int win,
                             int lose, const std::string& team, int time) {
    stage::log("Chessview: handle ctable");
    viewMode = VIEW_SEATING;
    const bool mine = name == userName();
    addSeat(name, avtId, id, ag, win, lose, team, time, mine, mine);
    board->setRotation(team);
}

void ChessView::handleJtable(const std::string& name, int avtId, int id, std::int64_t ag, int win,
                             int lose, const std::string& team, int time) {
    stage::log("Chessview: handle jtable");
    viewMode = VIEW_SEATING;
    const bool mine = name == userName();
    addSeat(name, avtId, id, ag, win, lose, team, time, mine, mine);
    board->runAction(
        stage::Sequence::create(stage::DelayTime::create(kStartPositionDelay),
                                stage::CallFunc::create([this] { onStartPosition(); })));
}

void ChessView::handleStable(const std::string& name1, int avtId1, int id1, std::int64_t ag1,
                             int win1, int lose1, const std::string& team1, int time1,
                             const std::string& name2, int avtId2, int id2, std::int64_t ag2,
                             int win2, int lose2, const std::string& team2, int time2) {
    stage::log("Chessview: handle stable");
    viewMode = VIEW_SEATING;
    const std::string user = userName();
    // The user's own seat sits at the bottom when either typed name is the
    // user's; otherwise white is at the bottom.
    const bool userLayout = name1 == user || name2 == user;
    // Cleared first, because the seat calls below set it only for a seat bearing the user's name;
    // with neither name matching it must stay null.
    myPlayer = nullptr;
    const auto seat = [&](const std::string& name, int avtId, int id, std::int64_t ag, int win,
                          int lose, const std::string& team, int time) {
        if (userLayout) {
            const bool mine = name == user;
            addSeat(name, avtId, id, ag, win, lose, team, time, mine, mine);
        } else {
            addSeat(name, avtId, id, ag, win, lose, team, time, team == kWhite, false);
        }
    };
    seat(name1, avtId1, id1, ag1, win1, lose1, team1, time1);
    seat(name2, avtId2, id2, ag2, win2, lose2, team2, time2);
    board->setRotation(kWhite);
    board->runAction(
        stage::Sequence::create(stage::DelayTime::create(kStartPositionDelay),
                                stage::CallFunc::create([this] { onStartPosition(); })));
}

// The board is filled before captureMap, so that the captured picture is the start position and
// not whatever stood there before.
void ChessView::onStartPosition() {
    board->updateBoard(startTable, true, false);
    board->captureMap();
}

void ChessView::handleSgame(const std::string& name) {
    viewMode = VIEW_PLAYING;
    setTurn(name);
    fastMode = GameSetup::storedTime() == kFastGameSeconds;
}

void ChessView::disableAllPieces() {
    for (const auto& piece : board->pieces) piece->setEnable(false);
}

// In a fast game both sides stay enabled even off turn, except that the computer's pieces are
// locked against the user. Otherwise all pieces are locked first and only the team of the seat on
// turn is unlocked: for either player in a two-player game, but only on the user's own turn
// against the computer. Outside fast games an unknown name gives a null seat and leaves everything
// locked.
void ChessView::enablePieces(const std::string& name, const Player* seat) {
    const int mode = playMode();
    if (fastMode) {
        for (const auto& piece : board->pieces) piece->setEnable(true);
        if (mode == PLAY_WITH_COMPUTER && myPlayer) {
            for (const auto& piece : board->pieces) {
                if (piece->getTeam() != myPlayer->team) piece->setEnable(false);
            }
        }
        return;
    }
    disableAllPieces();
    const bool mayMove = mode == PLAY_WITH_FRIEND ||
                         (mode == PLAY_WITH_COMPUTER && myPlayer && name == myPlayer->name);
    if (!seat || !mayMove) return;
    for (const auto& piece : board->pieces) {
        if (piece->getTeam() == seat->team) piece->setEnable(true);
    }
}

void ChessView::setTurn(const std::string& name) {
    Player* seat = getPlByName(name);
    // A finished game, or an undo being played back, keeps every piece and
    // clock still whatever turn a pending step passes on.
    const bool frozen = viewMode == VIEW_FINISHED || undoing;
    if (frozen) {
        disableAllPieces();
    } else {
        enablePieces(name, seat);
    }
    // Nobody's clock runs while frozen.
    for (const auto& player : players) player->setTurn(frozen ? std::string() : name);
    turnTeam = getTeam(name);
    // Both buttons ignore taps while a piece is still moving. When the move is done
    // updateTurnButtons runs at once; otherwise it runs after the remaining time, with name copied
    // into the callback because the reference may be gone by then.
    btnSuggest->setTouchEnabled(false);
    btnUndo->setTouchEnabled(false);
    if (board->isMoveChessDone()) {
        updateTurnButtons(name);
    } else {
        runAction(stage::Sequence::create(
            stage::DelayTime::create(board->remainingTimeChess()),
            stage::CallFunc::create([this, name] { updateTurnButtons(name); })));
    }
}

void ChessView::updateTurnButtons(const std::string& name) {
    // Tested here as well as in setTurn because this can run after a delay, and in the meantime
    // the game may have ended or an undo begun.
    if (isTestPosition || viewMode == VIEW_FINISHED || undoing) {
        btnSuggest->setEnabled(false);
        btnUndo->setEnabled(false);
        return;
    }
    btnSuggest->setTouchEnabled(true);
    btnUndo->setTouchEnabled(true);
    const Player* seat = getPlByName(name);
    const auto byAllowance = [&] {
        btnUndo->setEnabled(seat && seat->undoLeft > 0);
        btnSuggest->setEnabled(seat && seat->suggestLeft > 0);
    };
    const int mode = playMode();
    if (mode == PLAY_WITH_FRIEND) {
        if (seat) byAllowance();
    } else if (mode == PLAY_WITH_COMPUTER || mode == 0) {
        // Hints and undo belong to the user alone here, so the opponent's turn disables both
        // whatever counters are left.
        if (!myPlayer || name != myPlayer->name) {
            btnSuggest->setEnabled(false);
            btnUndo->setEnabled(false);
        } else {
            byAllowance();
        }
    }
}

void ChessView::showComThinking(const std::string& name) {
    // The old banner goes before the early return, so a call on the user's turn takes it down and
    // repeated calls don't stack two.
    if (thinkingBanner) {
        thinkingBanner->removeFromParent();
        thinkingBanner.reset();
    }
    if (playMode() != PLAY_WITH_COMPUTER || (myPlayer && name == myPlayer->name)) return;
    const stage::Size visible = stage::Director::getInstance()->getVisibleSize();
    auto* banner = stage::NineSliceSprite::create(res::kItemBackground);
    banner->setContentSize({visible.width, kBannerHeight});
    banner->setPosition(visible.width * 0.5f, visible.height * kBannerY);
    banner->setCascadeOpacityEnabled(true);
    banner->setOpacity(0);
    addChild(banner, kOverlayZ);
    thinkingBanner = banner;
    auto* text =
        stage::Label::createWithTTF(ConfigLoader::CFS("txt_com_think"), res::kFontRegular, 35);
    text->enableShadow(stage::Color4B::BLACK, {2, -2});
    text->setPosition(visible.width * 0.5f, kBannerHeight * 0.5f);
    banner->addChild(text, 6);
    banner->runAction(stage::FadeIn::create(kBannerFade));
}

void ChessView::clearSelection() {
    board->removeByTag(TAG_CELL_MOVE);
    board->removeByTag(TAG_SELECT);
}

void ChessView::loadTestPosition(const BoardMap& map) {
    // History is emptied before captureMap, or the composed position would come after the old
    // game's pictures. isTestPosition then makes updateTurnButtons keep hint and undo disabled.
    board->history.clear();
    board->updateBoard(map, false, false);
    board->recentMove = {};
    board->captureMap();
    isTestPosition = true;
}

namespace {

// Returns a pointer into the player so that seatCounter and setSeatCounter share one mapping from
// counter to field. A value outside the enum falls through to null, which both callers check.
int* counterField(Player& player, SeatCounter counter) {
    switch (counter) {
        case SeatCounter::Undo:
            return &player.undoLeft;
        case SeatCounter::Hint:
            return &player.suggestLeft;
        case SeatCounter::Draw:
            return &player.drawLeft;
    }
    return nullptr;
}

}  // namespace

// A seat outside 0 to seatCount() - 1 gives an empty text here, and an empty team, null or 0 in
// the other index accessors: with two seats, -1 and 2 are both refused.
std::string ChessView::seatName(int seat) const {
    return seat >= 0 && seat < seatCount() ? players[seat]->name : "";
}

TeamCode ChessView::seatTeam(int seat) const {
    return seat >= 0 && seat < seatCount() ? players[seat]->team : "";
}

Player* ChessView::seatPlayer(int seat) const {
    return seat >= 0 && seat < seatCount() ? players[seat].get() : nullptr;
}

std::string ChessView::playerName(const Player* player) const {
    return player ? player->name : "";
}

int ChessView::seatClock(int seat) const {
    return seat >= 0 && seat < seatCount() ? players[seat]->getTime() : 0;
}

int ChessView::seatCaptures(int seat) const {
    return seat >= 0 && seat < seatCount() ? players[seat]->getSumPrisoner() : 0;
}

int ChessView::seatCounter(int seat, SeatCounter counter) const {
    if (seat < 0 || seat >= seatCount()) return 0;
    const int* field = counterField(*players[seat], counter);
    return field ? *field : 0;
}

// An out-of-range seat or counter makes this a no-op. The value is stored as given, with no
// clamping, and the buttons reflect it only at the next updateTurnButtons.
void ChessView::setSeatCounter(int seat, SeatCounter counter, int value) {
    if (seat < 0 || seat >= seatCount()) return;
    if (int* field = counterField(*players[seat], counter)) *field = value;
}
