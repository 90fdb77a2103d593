// The drawn side of ChessBoard: panel, cells, coordinates, loading a position,
// highlights and the position history.

#include "board/ChessBoard.h"

#include <algorithm>
#include <string_view>

#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/Json.h"
#include "board/BoardOutbound.h"
#include "board/Chess.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "services/Log.h"
#include "widgets/Layout.h"

namespace {

const char* const kBoardImage = "img_portrait/game/bg_board.png";
const char* const kGlowImage = "img_portrait/game/square_glow.png";
const char* const kNotationFont = "fonts/tahoma.ttf";
const char* const kCheckSound = "sounds/check.mp3";

// Eight cells of 85 fill the panel exactly.
constexpr float kPanelSize = 680;
constexpr float kCellSize = 85;
constexpr float kPanelOffsetX = -3;
constexpr float kPanelY = 397;
constexpr int kPanelZ = 2;
constexpr int kCellZ = 2;
constexpr int kPieceZ = 3;
// Above the pieces, so a glow is drawn over the piece on its square.
constexpr int kHighlightZ = 5;
constexpr int kNotationZ = 6;
constexpr float kRankLabelSize = 20;
constexpr float kFileLabelSize = 19;
constexpr float kFileLabelY = 56;

constexpr float kEntryDelay = 0.2f;
constexpr float kEntrySlide = 0.3f;
constexpr float kEntryEaseRate = 0.6f;
constexpr float kDropHeight = 150;
constexpr float kDropBase = 0.1f;
constexpr float kDropStagger = 0.01f;
constexpr float kDropEaseRate = 0.7f;
constexpr float kGlowFade = 0.2f;
constexpr float kGlowEaseRate = 0.6f;

constexpr stage::Color3B kRecentColor{33, 150, 243};
constexpr stage::Color3B kSelectColor{76, 175, 80};
constexpr stage::Color3B kCheckColor{211, 47, 47};

}  // namespace

ChessBoard::ChessBoard() = default;

ChessBoard::~ChessBoard() = default;

ChessBoard* ChessBoard::create() {
    auto* board = new ChessBoard();
    if (!board->init()) {
        delete board;
        return nullptr;
    }
    board->initView();
    board->autorelease();
    return board;
}

bool ChessBoard::init() {
    if (!Sprite::init()) return false;
    setTexture(kBoardImage);
    setCascadeOpacityEnabled(true);
    return true;
}

// Only the cells belong to the panel, which is the part that turns. Pieces, glows and labels are
// children of the board itself and so stay upright from either side.
void ChessBoard::initView() {
    history.clear();
    auto* panel = stage::Layout::create();
    panel->setContentSize({kPanelSize, kPanelSize});
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setPosition(getContentSize().width / 2 + kPanelOffsetX, kPanelY);
    panel->setCascadeOpacityEnabled(true);
    addChild(panel, kPanelZ);
    boardPanel = panel;

    cells.assign(8, std::vector<stage::Node*>(8, nullptr));
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            auto* cell = stage::Layout::create();
            cell->setContentSize({kCellSize, kCellSize});
            cell->setAnchorPoint({0.5f, 0.5f});
            // Cells are anchored at their centre: e4 is x 4 and y 3, so it lies at 382.5, 297.5 in
            // the panel.
            cell->setPosition((x + 0.5f) * kCellSize, (y + 0.5f) * kCellSize);
            cell->setCascadeOpacityEnabled(true);
            panel->addChild(cell, kCellZ);
            cells[x][y] = cell;
        }
    }
    // Has to follow the loop, since the labels are placed by the cells' positions.
    addNotation();
    detachAllPieces();
    boardMap = {};
    playEntryAnimation();
}

// The board is made transparent first, so its jump to the right by half the visible width is not
// seen. The slide back is the same distance, so the board ends where it began.
void ChessBoard::playEntryAnimation() {
    const float shift = stage::Director::getInstance()->getVisibleSize().width / 2;
    setOpacity(0);
    runAction(stage::Sequence::create(
        stage::DelayTime::create(kEntryDelay), stage::MoveBy::create(0, {shift, 0}),
        stage::Spawn::create(
            stage::EaseIn::create(stage::MoveBy::create(kEntrySlide, {-shift, 0}), kEntryEaseRate),
            stage::FadeIn::create(kEntrySlide))));
}

// Any team but white sees the board turned by half. No piece is moved here: addChess reads the
// turned cell positions when a position is loaded, so turn the board before loading.
void ChessBoard::setRotation(const TeamCode& team) {
    boardPanel->setRotation(team != kWhite ? 180 : 0);
    addNotation();
}

void ChessBoard::addNotation() {
    // Without this, each turn of the board would leave a second set of labels over the first.
    removeByTag(TAG_NOTATION);
    for (int i = 0; i < 8; ++i) {
        auto* rank =
            stage::Label::createWithTTF(std::to_string(i + 1), kNotationFont, kRankLabelSize);
        rank->setAnchorPoint({0, 0.5f});
        // The height comes from the a-file cell of the rank, so the label follows a turn: rank 1
        // sits 42.5 above the panel's lower edge, or at 637.5 once turned.
        rank->setPosition(0, getCellPos(getPosXY(0, i)).y);
        addChild(rank, kNotationZ, TAG_NOTATION);
    }
    for (int j = 0; j < 8; ++j) {
        auto* file = stage::Label::createWithTTF(std::string(1, static_cast<char>('a' + j)),
                                                 kNotationFont, kFileLabelSize);
        file->setAnchorPoint({0.5f, 1});
        file->setPosition(getCellPos(getPosXY(j, 0)).x, kFileLabelY);
        addChild(file, kNotationZ, TAG_NOTATION);
    }
}

// Null for text that is not a square, and also before initView has built the cells.
stage::Node* ChessBoard::getCell(const SquarePos& pos) const {
    const GridPos at = GridPos::of(pos);
    return at.onBoard() && !cells.empty() ? cells[at.x][at.y] : nullptr;
}

stage::Vec2 ChessBoard::getCellPos(const SquarePos& pos) const {
    const stage::Node* cell = getCell(pos);
    if (!cell) return {};
    // The way through world space takes in the panel's rotation, which the cell's own position
    // does not show.
    return convertToNodeSpace(cell->getParent()->convertToWorldSpace(cell->getPosition()));
}

// The half cell, 42.5, is taken off in the board's space and not in the panel's. It therefore
// points down the screen on a turned board too, and the piece stands on the lower edge of its
// square.
stage::Vec2 ChessBoard::getCellChessPos(const SquarePos& pos) const {
    const stage::Node* cell = getCell(pos);
    const float half = cell ? cell->getContentSize().height / 2 : 0;
    return getCellPos(pos) - stage::Vec2(0, half);
}

// Clearing the list alone would leave the pieces drawn, as the board also holds them as children.
// The list's references keep each piece alive while it is being removed.
void ChessBoard::detachAllPieces() {
    for (const auto& piece : pieces) piece->removeFromParent();
    pieces.clear();
}

// Loads a whole position: the map first, then the old highlights and pieces go, and new pieces are
// made from the codes. The recent move and the history are kept, so the recent glow has to be
// shown again afterwards.
void ChessBoard::updateBoard(const BoardMap& map, bool animate, bool markCheck) {
    boardMap = map;
    for (const int tag : {TAG_CHECK, TAG_RECENT, TAG_PENDING_MOVE, TAG_SELECT, TAG_CELL_MOVE}) {
        removeByTag(tag);
    }
    detachAllPieces();
    for (int x = 0; x < 8; ++x) {
        // Empty squares are passed on too, and addChess turns them down. Pieces are listed file by
        // file, a1 to a8 and then b1, which also sets the order of the drop.
        for (int y = 0; y < 8; ++y) addChess(map[x][y], getPosXY(x, y));
    }
    if (animate) dropPiecesIn();
    // Comes last because the check test needs the new pieces in place.
    if (markCheck) markChecks();
}

// Each piece jumps up 150 unseen, then falls back and fades in. All start together but later ones
// take longer: piece 0 needs 0.10 s and piece 31 0.41 s, so they land one after the other.
void ChessBoard::dropPiecesIn() {
    for (std::size_t n = 0; n < pieces.size(); ++n) {
        const float seconds = kDropBase + kDropStagger * static_cast<float>(n);
        auto* drop = stage::Sequence::create(
            stage::Spawn::create(stage::FadeOut::create(0),
                                 stage::MoveBy::create(0, {0, kDropHeight})),
            stage::EaseOut::create(
                stage::Spawn::create(stage::FadeIn::create(seconds),
                                     stage::MoveBy::create(seconds, {0, -kDropHeight})),
                kDropEaseRate));
        // The tag lets this action be found or stopped apart from a piece's other actions.
        drop->setTag(kDropActionTag);
        pieces[n]->runAction(drop);
    }
}

void ChessBoard::markChecks() {
    for (const TeamCode& team : {kWhite, kBlack}) {
        // The loop's team is the attacking side, so the glow goes on the other side's king; a
        // position without that king is skipped.
        const Chess* king = getOpponentKing(team);
        if (!king || !checkChecking(team)) continue;
        BoardOutbound::playSound(kCheckSound);
        addSPByTag(TAG_CHECK, king->getPos());
    }
}

// Null for a bad code or square. It adds the piece to the view and the list but leaves boardMap
// alone, so the caller keeps the map in step.
Chess* ChessBoard::addChess(const PieceCode& code, const SquarePos& pos) {
    if (!isPieceCode(code) || !GridPos::of(pos).onBoard()) return nullptr;
    Chess* piece = Chess::createOfType(typeOfCode(code), teamOfCode(code), pos);
    if (!piece) return nullptr;
    // The piece is captured as a plain pointer because it stores this callback itself; a counted
    // reference would keep it alive for good.
    piece->addFunc([this, piece] { showListMove(piece->getMove(), piece, {}, true); });
    piece->setEnable(false);
    addChild(piece, kPieceZ, TAG_CHESS);
    pieces.emplace_back(piece);
    piece->setPosition(getCellChessPos(pos));
    return piece;
}

Chess* ChessBoard::findChess(const SquarePos& pos) const {
    // Pieces that have been taken off carry an empty square, so without this test an empty text
    // would find one of them.
    if (pos.empty()) return nullptr;
    const auto found = std::find_if(pieces.begin(), pieces.end(),
                                    [&](const auto& piece) { return piece->getPos() == pos; });
    return found == pieces.end() ? nullptr : found->get();
}

// The argument is the attacker: "W" looks for "KB". Null when that king is not in the list at all.
Chess* ChessBoard::getOpponentKing(const TeamCode& team) const {
    const PieceCode king = pieceCode('K', opponentOf(team));
    Chess* first = nullptr;
    for (const auto& piece : pieces) {
        if (piece->getName() != king) continue;
        // A king that a trial has taken off stands nowhere; one on a square counts first.
        if (!piece->getPos().empty()) return piece.get();
        if (!first) first = piece.get();
    }
    return first;
}

// "e4" gives (4, 3). Only the length is checked, so other text can give indexes outside 0 to 7.
std::pair<int, int> ChessBoard::getPosXY(const SquarePos& pos) {
    if (pos.empty()) return {-1, -1};
    return {pos[0] - 'a', pos.size() < 2 ? -1 : pos[1] - '1'};
}

SquarePos ChessBoard::getPosXY(int x, int y) {
    return Chess::getPos(x, y);
}

// Draws a glow for the recent, select and check tags and ignores the others. It does not clear
// earlier glows, because a recent move needs two under one tag.
void ChessBoard::addSPByTag(int tag, const SquarePos& pos) {
    stage::Color3B color;
    switch (tag) {
        case TAG_RECENT:
            color = kRecentColor;
            break;
        case TAG_SELECT:
            color = kSelectColor;
            break;
        case TAG_CHECK:
            color = kCheckColor;
            break;
        default:
            return;
    }
    // Tested before the selection is stored, so text that is no square cannot become the selected
    // one.
    if (!getCell(pos)) return;
    if (tag == TAG_SELECT) selectedPos = pos;
    auto* glow = stage::Sprite::create(kGlowImage);
    glow->setColor(color);
    glow->setOpacity(0);
    glow->setPosition(getCellPos(pos));
    addChild(glow, kHighlightZ, tag);
    glow->runAction(stage::EaseIn::create(stage::FadeIn::create(kGlowFade), kGlowEaseRate));
}

// One tag can mark several children, such as the sixteen labels, so removal repeats until none is
// left. Clearing the selection here keeps selectedPos in step with its glow.
void ChessBoard::removeByTag(int tag) {
    while (getChildByTag(tag)) removeChildByTag(tag);
    if (tag == TAG_SELECT) selectedPos.clear();
}

void ChessBoard::addRecent(const SquarePos& from, const SquarePos& to) {
    // With either square empty, the stored move stays and only its glow disappears.
    if (!from.empty() && !to.empty()) recentMove = {from, to};
    showRecentHighlight(from, to);
}

void ChessBoard::showRecentHighlight(const SquarePos& from, const SquarePos& to) {
    removeByTag(TAG_RECENT);
    if (from.empty() || to.empty()) return;
    addSPByTag(TAG_RECENT, from);
    addSPByTag(TAG_RECENT, to);
}

// The outer array runs over the files and the inner one over the ranks, with "" for an empty
// square. The fixed order gives equal positions equal text, on which countMapPicture relies.
std::string ChessBoard::writeMap(const BoardMap& map) {
    json::Document document;
    document.SetObject();
    auto& allocator = document.GetAllocator();
    json::Value files(rapidjson::kArrayType);
    for (const auto& file : map) {
        json::Value squares(rapidjson::kArrayType);
        for (const PieceCode& code : file)
            squares.PushBack(json::stringValue(code, allocator), allocator);
        // RapidJSON moves the array in and leaves the source null, so each file needs a fresh one.
        files.PushBack(squares, allocator);
    }
    document.AddMember("map", files, allocator);
    return json::write(document);
}

// Reads what writeMap wrote, all or nothing: one file of 7 squares or one unknown code gives an
// empty board, not a partly filled one. The result alone does not tell a failure from a board that
// really is empty.
BoardMap ChessBoard::parseMap(const std::string& text) {
    json::Document document;
    if (!json::parse(text, document) || !document.IsObject()) return {};
    const json::Value* files = json::arrayMember(document, "map");
    if (files == nullptr || files->Size() != 8) return {};
    BoardMap map;
    for (rapidjson::SizeType x = 0; x < 8; ++x) {
        const json::Value& file = (*files)[x];
        if (!file.IsArray() || file.Size() != 8) return {};
        for (rapidjson::SizeType y = 0; y < 8; ++y) {
            if (!file[y].IsString()) return {};
            const std::string code = json::asString(file[y]);
            if (!code.empty() && !isPieceCode(code)) return {};
            map[x][y] = code;
        }
    }
    return map;
}

// Records the map as it stands now, so call it after the move has been entered; initView empties
// the list.
void ChessBoard::captureMap() {
    history.push_back(writeMap(boardMap));
}

// Counts the captured positions whose 64 squares all match the present ones. The present position
// is included only if it has been captured: the third capture of the same one gives 3.
int ChessBoard::countMapPicture() const {
    const std::string now = writeMap(boardMap);
    return static_cast<int>(std::count(history.begin(), history.end(), now));
}
