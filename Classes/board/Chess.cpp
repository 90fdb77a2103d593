/*
 * Builds the pieces and keeps their square, shade and touch area in step. A subclass's create
 * calls initPiece, which sets up the team, square and touch area before the picture. A tap on the
 * touch area refreshes the target list and then runs the callback given to addFunc. Rules code
 * reads the position through board(), and gets empty values when there is none.
 */
#include "board/Chess.h"

#include "app/CurrentBoardProvider.h"
#include "board/Bishop.h"
#include "board/ChessBoard.h"
#include "board/King.h"
#include "board/Knight.h"
#include "board/Pawn.h"
#include "board/Queen.h"
#include "board/Rook.h"
#include "services/Log.h"

namespace {

const char* const kTouchAreaImage = "img_portrait/common/bl_square.png";
// Equals the board's cell size; the two must change together, or taps would reach into
// neighbouring squares or miss part of their own.
constexpr float kSquareSize = 85;
// The touch area sits above the picture.
constexpr int kTouchAreaZ = 4;

}  // namespace

// The order matters: initChess needs the team for the piece code and the touch area to centre it.
bool Chess::initPiece(const TeamCode& pieceTeam, const SquarePos& square, const char* typeLetter) {
    if (!Button::init()) return false;
    initData(pieceTeam, square);
    initChess(typeLetter);
    return true;
}

void Chess::initData(const TeamCode& pieceTeam, const SquarePos& square) {
    team = pieceTeam;
    enemyTeam = opponentOf(team);
    updatePos(square);
    moves.clear();
    // The piece hangs from its bottom centre, the point that getCellChessPos gives for a square.
    setAnchorPoint({0.5f, 0});

    touchArea = Button::create(kTouchAreaImage, kTouchAreaImage, "");
    touchArea->setScale9Enabled(true);
    touchArea->setContentSize({kSquareSize, kSquareSize});
    touchArea->setOpacity(0);
    touchArea->setAnchorPoint({0.5f, 0});
    addChild(touchArea, kTouchAreaZ);

    // Only the square-sized touch area listens: a picture wider than its square
    // must not take the taps of the square beside it.
    setTouchEnabled(false);
    // Taps stay off until setEnable turns them on.
    touchArea->setTouchEnabled(false);
    touchArea->addClickEventListener([this](stage::Ref*) { onTap(); });
}

void Chess::initChess(const char* typeLetter) {
    type = typeLetter;
    // Type "P" and team "W" give "PW", which is also the picture's file name.
    name = pieceCode(typeLetter[0], team);
    std::string picture = "img_portrait/game/chess/";
    picture.append(name).append(".png");
    loadTextures(picture, picture, "");
    // Centred on the piece whatever the picture's width, so that it covers
    // exactly the square the piece stands on.
    touchArea->setPosition(getContentSize().width / 2, 0);
}

void Chess::onTap() {
    // The callback may take this piece off the board and drop the last reference to it, yet its
    // colour is still read afterwards.
    const stage::RefPtr<Chess> keepAlive(this);
    // Must run before the callback, which reads the target list through getMove.
    updateMove();
    func();
    stage::log("Chess color %s", color.c_str());
    stage::log("Click chess");
}

void Chess::updateColor() {
    // An odd sum is a light square: a1 gives 0 and "B", b1 gives 1 and "W".
    color.assign(1, (posX + posY) % 2 != 0 ? 'W' : 'B');
}

// Off the board, pos becomes empty but posX and posY keep the given numbers, and the shade stays
// that of the last square.
void Chess::updatePos(int x, int y) {
    posX = x;
    posY = y;
    const GridPos at{x, y};
    if (!at.onBoard()) {
        pos.clear();
        return;
    }
    pos = at.text();
    updateColor();
}

// The empty text takes the piece off the board, with both indexes at -1. Other text is stored as
// it comes, so pass a real square; square() checks it again on reading.
void Chess::updatePos(const SquarePos& square) {
    if (square.empty()) {
        pos.clear();
        posX = posY = -1;
        return;
    }
    pos = square;
    posX = getPosX(square);
    posY = getPosY(square);
    updateColor();
}

void Chess::setEnable(bool enabled) {
    touchArea->setTouchEnabled(enabled);
}

bool Chess::isEnable() const {
    return touchArea->isTouchEnabled();
}

GridPos Chess::square() const {
    return GridPos::of(pos);
}

ChessBoard* Chess::board() const {
    // A piece detached from its board has no such parent and falls back to the current board,
    // which may be null.
    if (auto* own = dynamic_cast<ChessBoard*>(getParent())) return own;
    return currentBoard();
}

const BoardMap& Chess::getMap() const {
    // A reference is returned, so the empty map has to outlive the call. With a board, the
    // reference follows every later change of its map.
    static const BoardMap kEmpty{};
    const ChessBoard* b = board();
    return b ? b->boardMap : kEmpty;
}

const std::vector<stage::RefPtr<Chess>>& Chess::getChess() const {
    static const std::vector<stage::RefPtr<Chess>> kNone;
    const ChessBoard* b = board();
    return b ? b->pieces : kNone;
}

const RecentMove& Chess::getRecent() const {
    static const RecentMove kNone;
    const ChessBoard* b = board();
    return b ? b->recentMove : kNone;
}

// Both indexes must be 0 to 7, e.g. (4, 3) gives "e4"; they are not checked, unlike in
// GridPos::text.
SquarePos Chess::getPos(int x, int y) {
    return {static_cast<char>('a' + x), static_cast<char>('1' + y)};
}

int Chess::getPosX(const SquarePos& square) {
    return square.empty() ? -1 : square[0] - 'a';
}

int Chess::getPosY(const SquarePos& square) {
    return square.size() < 2 ? -1 : square[1] - '1';
}

Chess* Chess::createOfType(const std::string& letter, const TeamCode& pieceTeam,
                           const SquarePos& square) {
    if (letter == "P") return Pawn::create(pieceTeam, square);
    if (letter == "N") return Knight::create(pieceTeam, square);
    if (letter == "B") return Bishop::create(pieceTeam, square);
    if (letter == "R") return Rook::create(pieceTeam, square);
    if (letter == "Q") return Queen::create(pieceTeam, square);
    if (letter == "K") return King::create(pieceTeam, square);
    return nullptr;
}
