/*
 * Builds the set-up screen as one vertical list of rows and keeps the composed position in
 * setupBoard->boardMap. A tap on a square moves only selectedPos; the palettes and clear buttons
 * then write the map and redraw the pieces from it, so an edit goes through the map and not
 * through the pictures. Clock time, quiet moves and the side to move wait in members until OK.
 * confirmMap then checks them, loads the game board, resets the players and the host, and asks for
 * the turn, in that order. Cancel just removes the layer.
 */
#include "game/TestLayer.h"

#include <algorithm>
#include <array>

#include "app/GameUIManager.h"
#include "app/ResourcePaths.h"
#include "app/StringUtil.h"
#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "game/ChessView.h"
#include "game/TableHost.h"
#include "network/SocketSend.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "screens/PopupText.h"
#include "services/Log.h"
#include "widgets/Button.h"
#include "widgets/Layout.h"
#include "widgets/ListView.h"

namespace {

constexpr stage::Color3B kBackdrop{109, 76, 65};
constexpr stage::Color3B kSelection{76, 175, 80};
constexpr float kPaletteHeight = 85;
constexpr float kRowHeight = 90;
constexpr float kRowButtonHeight = 80;
// Half of kRowHeight: a button 80 high centred there spans 5 to 85 of the row.
constexpr float kRowButtonY = 45;
constexpr float kTitleSize = 40;
constexpr int kEditNumeric = 2;
// Left-to-right order of both palettes. layChess divides the width by six, so a change in length
// needs that divisor changed too.
constexpr const char* kPaletteTypes[] = {"P", "N", "B", "R", "Q", "K"};

void toast(const std::string& text) {
    GameUIManager::getInstance()->showToast(text, 1.5f, 32, false, true);
}

stage::Size visibleSize() {
    return stage::Director::getInstance()->getVisibleSize();
}

stage::Layout* row(float height) {
    auto* layout = stage::Layout::create();
    layout->setContentSize({visibleSize().width, height});
    return layout;
}

// The time button shows the typed seconds as the seat clocks will show them.
std::string timeTitle(const std::string& text) {
    // Negative input is shown as zero. Only the title is clamped: setTime stores the text as typed
    // and confirmMap judges it.
    return "Time " + StringUtil::intToTimerString(std::max(0, StringUtil::stringToInt(text)));
}

// A transparent button that takes the taps over an area.
stage::Button* tapArea(const stage::Size& size) {
    auto* button = stage::Button::create(res::kBlankSquare, "", "");
    button->setScale9Enabled(true);
    button->setOpacity(0);
    button->setContentSize(size);
    return button;
}

// The material of one side: counts per type letter.
struct Material {
    std::array<int, 6> count{};  // K Q R B N P
    static int index(const std::string& type) {
        // A letter's place in this string is its slot in `count`: "R" gives 2, and a letter not
        // listed gives -1.
        static const std::string order = "KQRBNP";
        const auto at = order.find(type);
        return at == std::string::npos ? -1 : static_cast<int>(at);
    }
    // `type` must be one of the six letters, because the index is used as a subscript without a
    // check for -1.
    int of(char type) const { return count[static_cast<std::size_t>(index(std::string(1, type)))]; }
    // A side starts with 16 pieces, and each extra queen, rook, bishop or
    // knight stands for one of its eight pawns promoted.
    bool reachable() const {
        const int pawns = of('P');
        // Each kind is clamped at zero on its own, so a missing rook does not make up for an extra
        // queen.
        const int promoted = std::max(0, of('Q') - 1) + std::max(0, of('R') - 2) +
                             std::max(0, of('B') - 2) + std::max(0, of('N') - 2);
        // With 6 pawns, 2 queens and 3 rooks, promoted is 1 + 1 = 2 and 8 - 6 = 2, which passes; a
        // seventh pawn would fail.
        return pawns <= 8 && promoted <= 8 - pawns;
    }
};

}  // namespace

TestLayer* TestLayer::createLayer() {
    // The rows are built after construction has finished; a null from make is handed on to the
    // caller.
    auto* layer = stage::make<TestLayer>();
    if (layer) layer->initView();
    return layer;
}

// Defined here, where ChessBoard.h is included, because destroying the RefPtr member needs the
// full type that the header only forward-declares.
TestLayer::~TestLayer() = default;

void TestLayer::initView() {
    const stage::Size visible = visibleSize();
    auto* backdrop = stage::Button::create(res::kBlankSquare, res::kBlankSquare, "");
    backdrop->setScale9Enabled(true);
    backdrop->setColor(kBackdrop);
    backdrop->setContentSize(visible);
    backdrop->setPosition(visible.width / 2, visible.height / 2);
    addChild(backdrop, 1);

    auto* list = stage::ListView::create();
    list->setDirection(stage::ScrollDirection::VERTICAL);
    list->setContentSize(visible);
    list->setAnchorPoint({0.5f, 0.5f});
    list->setPosition({visible.width / 2, visible.height / 2});
    list->setScrollBarEnabled(false);
    list->setTouchEnabled(false);
    list->setGravity(stage::ListViewGravity::CENTER_HORIZONTAL);
    backdrop->addChild(list, 2);
    // The order of these calls is the order of the rows on screen. Below the board they take 2 *
    // 85 + 4 * 90 = 530 units of height, and the list has touch turned off, so it cannot be
    // dragged to reach a row that does not fit.
    list->pushBackCustomItem(layBoard());
    list->pushBackCustomItem(layChess("B"));
    list->pushBackCustomItem(layChess("W"));
    list->pushBackCustomItem(layClean());
    list->pushBackCustomItem(layTeam());
    list->pushBackCustomItem(layButton());
    list->pushBackCustomItem(layOk());
}

stage::Widget* TestLayer::layBoard() {
    setupBoard = ChessBoard::create();
    auto* layout = stage::Layout::create();
    const stage::Size size = setupBoard->getContentSize();
    layout->setContentSize(size);
    setupBoard->setPosition(size.width / 2, size.height / 2);
    layout->addChild(setupBoard.get(), 2);
    auto* router = GameUIManager::getInstance();
    // The game scene is asked for only while it is the running one. Without a game board the map
    // is taken from setupMap instead.
    ChessView* game = router->runningScene == SCENE_GAME ? router->getGameScene() : nullptr;
    if (game && game->getBoard()) {
        // Editing works on a copy, so the running game keeps its own map until OK is accepted.
        const BoardMap copy = game->getBoard()->boardMap;
        setupBoard->updateBoard(copy, false, false);
    } else {
        setupBoard->boardMap = setupMap;
    }
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            const SquarePos pos = ChessBoard::getPosXY(x, y);
            stage::Node* cell = setupBoard->getCell(pos);
            if (!cell) continue;
            auto* tap = tapArea(cell->getContentSize());
            tap->setPosition(cell->getContentSize().width / 2, cell->getContentSize().height / 2);
            // `pos` is captured by value, as each square's callback runs long after the loop
            // variable is gone.
            tap->addClickEventListener([this, pos](stage::Ref*) { selectCell(pos); });
            cell->addChild(tap, 4);
        }
    }
    // Marks the initial selectedPos, so a palette tap has a visible target before any square is
    // tapped.
    highlight();
    return layout;
}

stage::Widget* TestLayer::layChess(const std::string& team) {
    const stage::Size visible = visibleSize();
    auto* layout = row(kPaletteHeight);
    auto* list = stage::ListView::create();
    list->setDirection(stage::ScrollDirection::HORIZONTAL);
    list->setContentSize({visible.width, kPaletteHeight});
    list->setScrollBarEnabled(false);
    list->setTouchEnabled(false);
    layout->addChild(list, 2);
    const stage::Size cellSize{visible.width / 6, kPaletteHeight};
    for (const char* type : kPaletteTypes) {
        auto* cell = stage::Layout::create();
        cell->setContentSize(cellSize);
        list->pushBackCustomItem(cell);
        // If no piece is created the cell has no picture, but its tap area below is still added
        // and places that type.
        if (Chess* piece = Chess::createOfType(type, team, "")) {
            piece->setEnable(false);
            piece->setAnchorPoint({0.5f, 0});
            piece->setPosition(cellSize.width * 0.5f, 0);
            cell->addChild(piece, 3);
        }
        auto* tap = tapArea(cellSize);
        tap->setPosition(cellSize.width / 2, cellSize.height / 2);
        // The callback outlives this loop and the caller's argument, so it holds its own strings
        // for type and team.
        const std::string pieceType = type;
        tap->addClickEventListener(
            [this, pieceType, team](stage::Ref*) { placeChess(pieceType, team); });
        cell->addChild(tap, 4);
    }
    return layout;
}

stage::Button* TestLayer::rowButton(stage::Widget* parent, bool left, const std::string& title,
                                    const char* image) {
    const stage::Size visible = visibleSize();
    auto* button = stage::Button::create(image, "", "");
    button->setScale9Enabled(true);
    button->setContentSize({visible.width * 0.4f, kRowButtonHeight});
    // The centres are half the width apart and a button is 0.4 wide, which leaves a gap of a tenth
    // of the width between the pair.
    button->setPosition(visible.width * (left ? 0.25f : 0.75f), kRowButtonY);
    button->setTitleFontName(res::kFontRegular);
    button->setTitleFontSize(kTitleSize);
    button->setTitleText(title);
    if (stage::Label* label = button->getTitleLabel()) {
        label->setPositionY(kRowButtonHeight * 0.55f);
    }
    parent->addChild(button, 4);
    return button;
}

stage::Widget* TestLayer::layClean() {
    auto* layout = row(kRowHeight);
    rowButton(layout, true, "Clear", res::kButtonBrown)->addClickEventListener([this](stage::Ref*) {
        clearCell();
    });
    rowButton(layout, false, "Clear All", res::kButtonBrown)
        ->addClickEventListener([this](stage::Ref*) { clearAll(); });
    return layout;
}

stage::Widget* TestLayer::layTeam() {
    auto* layout = row(kRowHeight);
    // The red texture marks the chosen side and must agree with the initial teamFirst, "W".
    // Afterwards setWhiteFirst and setBlackFirst keep the textures and the member in step.
    btnWhiteFirst = rowButton(layout, true, "White First", res::kButtonRed);
    btnWhiteFirst->addClickEventListener([this](stage::Ref*) { setWhiteFirst(); });
    btnBlackFirst = rowButton(layout, false, "Black First", res::kButtonBrown);
    btnBlackFirst->addClickEventListener([this](stage::Ref*) { setBlackFirst(); });
    return layout;
}

stage::Widget* TestLayer::layButton() {
    auto* layout = row(kRowHeight);
    btnTime = rowButton(layout, true, timeTitle(timeText), res::kButtonBrown);
    btnTime->addClickEventListener([this](stage::Ref*) { showTimePopup(); });
    btnMove = rowButton(layout, false, std::string("Move ").append(moveText), res::kButtonBrown);
    btnMove->addClickEventListener([this](stage::Ref*) { showMovePopup(); });
    return layout;
}

stage::Widget* TestLayer::layOk() {
    auto* layout = row(kRowHeight);
    rowButton(layout, true, "OK", res::kButtonRed)->addClickEventListener([this](stage::Ref*) {
        confirmMap();
    });
    rowButton(layout, false, "Cancel", res::kButtonGreen)
        ->addClickEventListener([this](stage::Ref*) { cancelLayer(); });
    return layout;
}

void TestLayer::highlight() {
    // Removing the old glow by its tag first keeps one selection mark on the board, however often
    // this runs.
    setupBoard->removeChildByTag(TAG_SELECT);
    auto* glow = stage::Sprite::create(res::kSquareGlow);
    glow->setColor(kSelection);
    glow->setPosition(setupBoard->getCellPos(selectedPos));
    setupBoard->addChild(glow, 5, TAG_SELECT);
}

void TestLayer::redraw() {
    // updateBoard gets a separate copy, so its argument does not alias the member map of the board
    // it is updating.
    const BoardMap copy = setupBoard->boardMap;
    setupBoard->updateBoard(copy, false, false);
    highlight();
}

void TestLayer::selectCell(const SquarePos& pos) {
    selectedPos = pos;
    highlight();
    stage::log("Add pos %s", pos.c_str());
}

void TestLayer::placeChess(const std::string& type, const TeamCode& team) {
    const GridPos at = GridPos::of(selectedPos);
    // A selection that does not name a board square is ignored, which keeps both subscripts below
    // in range.
    if (!at.onBoard()) return;
    // A code is the type letter followed by the team: "Q" and "B" give "QB". Whatever stood on the
    // square is replaced.
    setupBoard->boardMap[at.x][at.y] = std::string(type).append(team);
    redraw();
}

void TestLayer::clearCell() {
    const GridPos at = GridPos::of(selectedPos);
    if (at.onBoard()) setupBoard->boardMap[at.x][at.y].clear();
    redraw();
}

// The selected square is kept. An empty board has no kings, so checkMap refuses it until both are
// placed again.
void TestLayer::clearAll() {
    for (auto& file : setupBoard->boardMap) {
        for (auto& square : file) square.clear();
    }
    redraw();
}

void TestLayer::setWhiteFirst() {
    btnWhiteFirst->loadTextures(res::kButtonRed, "", "");
    btnBlackFirst->loadTextures(res::kButtonBrown, "", "");
    teamFirst = kWhite;
    stage::log("Team first %s", teamFirst.c_str());
}

void TestLayer::setBlackFirst() {
    btnWhiteFirst->loadTextures(res::kButtonBrown, "", "");
    btnBlackFirst->loadTextures(res::kButtonRed, "", "");
    teamFirst = kBlack;
    stage::log("Team first %s", teamFirst.c_str());
}

void TestLayer::setTime(const std::string& text) {
    btnTime->setTitleText(timeTitle(text));
    // Kept unchecked: the range is tested in confirmMap, so a bad value can still be corrected by
    // reopening the popup, which starts from this text.
    timeText = text;
}

void TestLayer::setMove(const std::string& text) {
    btnMove->setTitleText(std::string("Move ").append(text));
    moveText = text;
}

void TestLayer::showTimePopup() {
    addChild(PopupText::create(
                 "Time", "", "OK", [this](const std::string& text) { setTime(text); }, timeText,
                 static_cast<stage::EditBox::InputMode>(kEditNumeric), true),
             9);
}

void TestLayer::showMovePopup() {
    addChild(PopupText::create(
                 "Move", "", "OK", [this](const std::string& text) { setMove(text); }, moveText,
                 static_cast<stage::EditBox::InputMode>(kEditNumeric), true),
             9);
}

// Runs the cheap tests on the map first, square by square and then side by side, and asks the
// board about check and legal moves only for a position that has passed them.
bool TestLayer::checkMap() {
    std::array<Material, 2> sides;  // white, black
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            const PieceCode& code = setupBoard->boardMap[x][y];
            if (code.empty()) continue;
            // Must precede typeOfCode and Material::index, so that the counting below works on
            // valid codes only.
            if (!isPieceCode(code)) return false;
            const std::string type = typeOfCode(code);
            // `y` is the rank counted from 0, so 0 and 7 are the ranks where a pawn can never
            // stand.
            if (type == "P" && (y == 0 || y == 7)) return false;
            Material& side = sides[teamOfCode(code) == kWhite ? 0 : 1];
            ++side.count[static_cast<std::size_t>(Material::index(type))];
        }
    }
    for (const Material& side : sides) {
        if (side.of('K') != 1 || !side.reachable()) return false;
    }
    // Check and legal moves are judged on pieces that stand as the map says.
    redraw();
    // Any value other than kBlack counts as White to move.
    const TeamCode toMove = teamFirst == kBlack ? kBlack : kWhite;
    // The side to move must not already be giving check, since that would mean the opponent had
    // left its king attacked.
    if (setupBoard->checkChecking(toMove)) return false;
    return setupBoard->hasLegalMove(toMove);
}

// Every refusal comes before the first change to the game, and those caused by bad input show a
// toast and leave the layer open for another try.
void TestLayer::confirmMap() {
    auto* router = GameUIManager::getInstance();
    if (router->runningScene != SCENE_GAME) return;
    ChessView* game = router->getGameScene();
    if (!game) return;
    const int seconds = StringUtil::stringToInt(timeText);
    const int quietMoves = StringUtil::stringToInt(moveText);
    // Both limits are accepted: 1 second and 59940 seconds, which is 999 minutes.
    if (seconds < 1 || seconds > kLongestTime) {
        toast("Nhap lai thoi gian > 0 ");
        return;
    }
    if (quietMoves > kMostQuietMoves) {
        toast("Nhap lai so lan move <= 50");
        return;
    }
    if (!checkMap()) {
        toast("Map khong hop le");
        return;
    }
    // Holds the layer, and with it setupBoard and teamFirst, until this method returns, even if a
    // call below takes the layer out of the scene.
    const stage::RefPtr<TestLayer> keepAlive(this);
    game->loadTestPosition(setupBoard->boardMap);
    for (const auto& player : game->getPlayer()) {
        player->updateTime(seconds);
        player->cleanPrisoner();
        // Play from a composed position starts with no hints and no undos for either player.
        player->suggestLeft = 0;
        player->undoLeft = 0;
    }
    // The host has to drop the old game before setTurn starts play, or the request would meet the
    // moves of the previous position.
    TableHost::restartFromPosition(quietMoves);
    SocketSend::setTurn(teamFirst);
    removeFromParent();
}

void TestLayer::cancelLayer() {
    removeFromParent();
}
