// The moving side of ChessBoard: selection and tap targets, sending a tapped
// move, and showing moves, captures and promotions on the board.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/CurrentBoardProvider.h"
#include "board/BoardOutbound.h"
#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "board/PGNUtil.h"
#include "services/Log.h"
#include "widgets/Button.h"

namespace {

const char* const kTargetImage = "img_portrait/common/bl_square.png";
const char* const kDotImage = "img_portrait/game/ic_glow.png";
const char* const kMarkerImage = "img_portrait/game/square_glow.png";
const char* const kSelectSound = "sounds/tick.mp3";
const char* const kMoveStartSound = "sounds/eat.mp3";
const char* const kMoveEndSound = "sounds/place.mp3";
const char* const kCheckSound = "sounds/check.mp3";
const char* const kPromoteSound = "sounds/ting.mp3";

constexpr stage::Color3B kLegalDot{33, 150, 243};
constexpr stage::Color3B kIllegalDot{211, 47, 47};
constexpr stage::Color3B kMarkerColor{255, 179, 0};

constexpr int kTargetZ = 4;
constexpr int kDotZ = 5;
constexpr float kDotGrow = 0.15f;
constexpr float kDotEaseRate = 0.6f;
constexpr float kCornerDotScale = 0.55f;
constexpr float kCornerDotInset = 0.14f;
constexpr float kSecondsPerSquare = 0.08f;
constexpr float kLongestSlide = 0.2f;
constexpr float kCaptureShrink = 0.1f;
constexpr float kCaptureEaseRate = 0.6f;

void playSound(const char* file) {
    BoardOutbound::playSound(file);
}

}  // namespace

void ChessBoard::showListMove(const std::vector<SquarePos>& moves, Chess* piece,
                              const MoveCallback& callback, bool animate) {
    if (!piece) return;
    playSound(kSelectSound);
    removeByTag(TAG_CELL_MOVE);
    removeByTag(TAG_SELECT);
    const SquarePos from = piece->getPos();
    addSPByTag(TAG_SELECT, from);
    const std::vector<SquarePos>& targets = moves;
    std::vector<bool> legal;
    legal.reserve(targets.size());
    for (const SquarePos& to : targets) legal.push_back(isLegal(*piece, to));
    for (std::size_t i = 0; i < targets.size(); ++i) {
        addCellMove(from, targets[i], legal[i], callback, animate);
    }
}

void ChessBoard::addCellMove(const SquarePos& from, const SquarePos& to, bool legal,
                             const MoveCallback& callback, bool animate) {
    const stage::Node* cell = getCell(to);
    if (!cell) return;
    auto* target = stage::Button::create(kTargetImage, "", "");
    target->setScale9Enabled(true);
    target->setContentSize(cell->getContentSize());
    target->setOpacity(0);
    target->setPosition(getCellPos(to));
    target->setTouchEnabled(legal);
    const stage::RefPtr<Chess> tapped(findChess(from));
    target->addClickEventListener([this, tapped, from, to, callback](stage::Ref*) {
        onTargetTapped(tapped, from, to, callback);
    });
    addChild(target, kTargetZ, TAG_CELL_MOVE);

    // An empty target shows one dot in its middle. A piece that can be taken
    // stands where that dot would be, so its square is marked by a small dot
    // in each corner and the piece stays in sight.
    const stage::Size size = target->getContentSize();
    std::vector<stage::Vec2> dots;
    float scale = 1;
    if (findChess(to)) {
        scale = kCornerDotScale;
        for (const float x : {kCornerDotInset, 1 - kCornerDotInset}) {
            for (const float y : {kCornerDotInset, 1 - kCornerDotInset}) {
                dots.emplace_back(size.width * x, size.height * y);
            }
        }
    } else {
        dots.emplace_back(size.width / 2, size.height / 2);
    }
    for (const stage::Vec2& at : dots) {
        auto* dot = stage::Sprite::create(kDotImage);
        dot->setColor(legal ? kLegalDot : kIllegalDot);
        dot->setOpacity(showMoveHints ? 255 : 0);
        dot->setPosition(at);
        target->addChild(dot, kDotZ);
        dot->setScale(animate ? 0 : scale);
        if (animate) {
            dot->runAction(
                stage::EaseIn::create(stage::ScaleTo::create(kDotGrow, scale), kDotEaseRate));
        }
    }
}

// Takes its arguments by value: removing the tap targets below releases the
// button whose callback holds the originals.
// NOLINTBEGIN(performance-unnecessary-value-param)
void ChessBoard::onTargetTapped(stage::RefPtr<Chess> piece, SquarePos from, SquarePos to,
                                MoveCallback callback) {
    // NOLINTEND(performance-unnecessary-value-param)
    const stage::RefPtr<ChessBoard> keepAlive(this);
    removeByTag(TAG_SELECT);
    removeByTag(TAG_PENDING_MOVE);
    removeByTag(TAG_CELL_MOVE);
    if (callback) {
        callback(from, to);
        return;
    }
    const Chess* mover = findChess(from);
    const TeamCode team = mover ? mover->getTeam() : piece ? piece->getTeam() : "";
    const std::string san = PGNUtil::makePGNMove(from, to);
    stage::log("PGN move: %s", san.c_str());
    BoardOutbound::sendMove(san, team);

    // A move of the side to move is answered inside the send and its piece has
    // left. If the tapped piece itself still waits on its square, the move was
    // made out of turn and the host keeps it for later.
    if (currentBoardSceneKind() == CurrentBoardProvider::SceneKind::Game && piece &&
        findChess(from) == piece.get() && piece->getTeam() != currentTeam()) {
        addPendingMarker(from, to);
    }
}

void ChessBoard::addPendingMarker(const SquarePos& from, const SquarePos& to) {
    auto* marker = stage::Button::create(kMarkerImage, kMarkerImage, "");
    marker->setScale9Enabled(true);
    marker->setColor(kMarkerColor);
    marker->setPosition(getCellPos(to));
    marker->setTouchEnabled(true);
    marker->addClickEventListener([this, from, to](stage::Ref*) {
        // Copies: removing the marker below destroys this callback and its captures.
        const SquarePos origin = from;  // NOLINT(performance-unnecessary-copy-initialization)
        const SquarePos target = to;    // NOLINT(performance-unnecessary-copy-initialization)
        removeByTag(TAG_PENDING_MOVE);
        // Sending the stored move again takes it back.
        if (const Chess* piece = findChess(origin)) {
            BoardOutbound::sendMove(PGNUtil::makePGNMove(origin, target), piece->getTeam());
        }
    });
    addChild(marker, kTargetZ, TAG_PENDING_MOVE);
}

void ChessBoard::showSuggestion(const SquarePos& from, const SquarePos& to) {
    removeByTag(TAG_CELL_MOVE);
    removeByTag(TAG_SELECT);
    addCellMove(from, to, true, {}, true);
    addSPByTag(TAG_SELECT, from);
}

void ChessBoard::moveChess(Chess* piece, const SquarePos& to, bool snapshot, bool animate) {
    slidePiece(piece, to, snapshot, animate, true);
}

void ChessBoard::slidePiece(Chess* piece, const SquarePos& to, bool snapshot, bool animate,
                            bool highlightWhenDone) {
    const GridPos target = GridPos::of(to);
    if (!piece || !target.onBoard()) {
        stage::log("Move chess error: %s", to.c_str());
        return;
    }
    const stage::RefPtr<Chess> keep(piece);
    const TeamCode team = piece->getTeam();
    const SquarePos from = piece->getPos();
    const GridPos origin = GridPos::of(from);
    removeByTag(TAG_PENDING_MOVE);
    if (!from.empty() && from == selectedPos) {
        removeByTag(TAG_CELL_MOVE);
        removeByTag(TAG_SELECT);
    }

    // Castling: the rook goes first, then the king; only the king's move is
    // the last move and gets the highlight.
    if (isCastlingStep(piece->getType(), team, origin, target)) {
        const auto [corner, beside] = castlingRookStep(target);
        Chess* rook = findChess(corner.text());
        if (rook && boardMap[corner.x][corner.y] == pieceCode('R', team)) {
            slidePiece(rook, beside.text(), false, animate, false);
        }
    }

    const int distance =
        origin.onBoard() ? std::max(std::abs(target.x - origin.x), std::abs(target.y - origin.y))
                         : 0;
    if (origin.onBoard()) boardMap[origin.x][origin.y].clear();
    boardMap[target.x][target.y] = piece->getName();
    if (snapshot) captureMap();
    piece->updatePos(to);
    piece->moved = true;
    // The last move is recorded here, not when the slide ends: a stored reply
    // may be played in this same frame and must see a pawn's double step.
    recentMove = {from, to};

    if (!selectedPos.empty()) {
        if (Chess* selected = findChess(selectedPos)) {
            selected->updateMove();
            showListMove(selected->getMove(), selected, {}, false);
        }
    }

    const float seconds = animate ? std::min(kSecondsPerSquare * distance, kLongestSlide) : 0;
    playSound(kMoveStartSound);
    // A piece moved while it still drops in at the start of the game would go
    // on dropping from wherever the move put it: the drop ends here, and the
    // piece is shown whole.
    if (piece->getActionByTag(kDropActionTag)) {
        piece->stopActionByTag(kDropActionTag);
        piece->setOpacity(255);
    }
    const int z = piece->getLocalZOrder();
    auto* slide = stage::Sequence::create(
        stage::MoveTo::create(seconds, getCellChessPos(to)),
        stage::CallFunc::create([this, piece, z, from, to, team, highlightWhenDone] {
            onSlideDone(piece, z, from, to, team, highlightWhenDone);
        }));
    moveAction = slide;
    movingPiece = piece;
    piece->setLocalZOrder(z + 1);
    piece->runAction(slide);
    logPosition();
}

void ChessBoard::onSlideDone(Chess* piece, int z, const SquarePos& from, const SquarePos& to,
                             const TeamCode& team, bool highlight) {
    playSound(kMoveEndSound);
    piece->setLocalZOrder(z);
    stage::log("Count picture map %d", countMapPicture());
    if (highlight) showRecentHighlight(from, to);
    removeByTag(TAG_CHECK);
    if (checkChecking(team)) {
        playSound(kCheckSound);
        if (const Chess* king = getOpponentKing(team)) addSPByTag(TAG_CHECK, king->getPos());
    }
}

bool ChessBoard::isMoveChessDone() const {
    if (!moveAction || moveAction->isDone()) return true;
    const Chess* piece = movingPiece.get();
    return std::none_of(pieces.begin(), pieces.end(),
                        [&](const auto& onBoard) { return onBoard.get() == piece; });
}

float ChessBoard::remainingTimeChess() const {
    if (isMoveChessDone()) return 0;
    const auto* timed = dynamic_cast<const stage::ActionInterval*>(moveAction.get());
    return timed ? std::max(0.f, timed->getDuration() - timed->getElapsed()) : 0;
}

void ChessBoard::prisonChess(const SquarePos& pos, bool animate) {
    Chess* captured = findChess(pos);
    if (!captured) return;
    const stage::RefPtr<Chess> keep(captured);
    if (pos == selectedPos) {
        removeByTag(TAG_CELL_MOVE);
        removeByTag(TAG_SELECT);
    }
    captured->setEnable(false);
    captured->runAction(stage::Sequence::create(
        stage::EaseOut::create(stage::ScaleTo::create(animate ? kCaptureShrink : 0, 0),
                               kCaptureEaseRate),
        stage::RemoveSelf::create()));
    std::erase_if(pieces, [&](const auto& piece) { return piece.get() == captured; });
    const GridPos at = GridPos::of(pos);
    if (at.onBoard()) boardMap[at.x][at.y].clear();
}

void ChessBoard::promotePawn(const SquarePos& pos, const PieceCode& code) {
    playSound(kPromoteSound);
    Chess* pawn = findChess(pos);
    if (!pawn) {
        stage::log("Chess at pos %s is null", pos.c_str());
        return;
    }
    if (pawn->getType() != "P") {
        stage::log("Chess at pos %s is not pawn", pos.c_str());
        return;
    }
    const GridPos at = GridPos::of(pos);
    if (!isPieceCode(code) || !at.onBoard()) {
        stage::log("Chess at pos %s cannot become %s", pos.c_str(), code.c_str());
        return;
    }
    const stage::RefPtr<Chess> keep(pawn);
    const TeamCode team = pawn->getTeam();
    pawn->removeFromParent();
    std::erase_if(pieces, [&](const auto& piece) { return piece.get() == pawn; });
    addChess(code, pos);
    boardMap[at.x][at.y] = code;
    captureMap();
    if (checkChecking(team)) {
        if (const Chess* king = getOpponentKing(team)) addSPByTag(TAG_CHECK, king->getPos());
    }
}

void ChessBoard::logPosition() const {
    for (const auto& file : boardMap) {
        std::string line;
        for (const PieceCode& code : file) line += (code.empty() ? "__" : code) + " ";
        stage::log("%s", line.c_str());
    }
}
