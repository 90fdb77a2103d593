/*
 * Lays out the lesson screen and steps through a lesson's pages. parsePGN sets up the start
 * position and the page list; nextFunc plays one page through moveChess, and preFunc goes back by
 * redrawing a captured position. The two directions share pageIndex, the board's history and
 * movesBefore, which have to change in step. pageIndex counts the pages played, so 0 is the start
 * position and pages[pageIndex - 1] is the page played last.
 */
#include "screens/LessonBase.h"

#include <algorithm>
#include <cstdio>

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/ConfigLoader.h"
#include "app/GameUIManager.h"
#include "app/ResourcePaths.h"
#include "app/StringUtil.h"
#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "board/FENUtil.h"
#include "board/PGNUtil.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Ref.h"
#include "scene/Sprite.h"
#include "services/Log.h"
#include "widgets/Button.h"
#include "widgets/Layout.h"
#include "widgets/ListView.h"

namespace {

constexpr float kBoardGap = 10;
constexpr float kCommentHeightShare = 0.238f;
constexpr float kCommentWidthShare = 0.92f;
constexpr float kCommentFontSize = 25;
constexpr float kPageFontSize = 30;
constexpr float kPageLabelY = 35;
constexpr float kStepButtonHeight = 35;
constexpr float kStepInset = 10;
constexpr float kStepEnableDelay = 0.3f;
constexpr int kBackgroundZ = 1;
constexpr int kBoardZ = 2;
constexpr int kButtonZ = 4;
constexpr int kLabelZ = 6;
constexpr int kIconZ = 2;

stage::Size visible() {
    return stage::Director::getInstance()->getVisibleSize();
}

}  // namespace

LessonBase* LessonBase::createScene() {
    auto* scene = new LessonBase();
    scene->init();
    scene->autorelease();
    return scene;
}

bool LessonBase::init() {
    if (!stage::Scene::init()) return false;
    const float w = visible().width;
    const float h = visible().height;

    auto* background = stage::Sprite::create(res::kBackground);
    background->setContentSize({w, h});
    background->setPosition(w / 2, h / 2);
    addChild(background, kBackgroundZ);

    backButton = stage::Button::create(res::kButtonOption);
    backButton->setPosition(0.1f * w, 0.94f * h);
    backButton->addClickEventListener([this](stage::Ref*) { openLeaveDialog(); });
    addChild(backButton, kButtonZ);

    board = ChessBoard::create();
    const float boardHalf = board->getContentSize().height / 2;
    board->setPosition(0.5f * w, backButton->getPositionY() -
                                     backButton->getContentSize().height / 2 - boardHalf -
                                     kBoardGap);
    addChild(board, kBoardZ);

    commentList = stage::ListView::create();
    commentList->setDirection(stage::ScrollDirection::VERTICAL);
    commentList->setContentSize({w, kCommentHeightShare * h});
    commentList->setScrollBarEnabled(false);
    // The top centre anchor hangs the list from the board's lower edge, half a board height below
    // the board's position.
    commentList->setAnchorPoint({0.5f, 1});
    commentList->setPosition(board->getPosition() - stage::Vec2(0, boardHalf));
    addChild(commentList, kBoardZ);

    pageLabel = stage::Label::createWithTTF("", res::kFontBold, kPageFontSize);
    pageLabel->setHorizontalAlignment(stage::TextHAlignment::CENTER);
    pageLabel->setPosition(0.5f * w, kPageLabelY);
    addChild(pageLabel, kLabelZ);

    // Builds one invisible, half-screen-wide touch strip with a visible arrow. anchorX serves both
    // the strip and its arrow: 1 puts them at the right end, 0 at the left.
    auto stepButton = [&](const char* icon, float anchorX, float x, void (LessonBase::*step)()) {
        auto* button = stage::Button::create(res::kBlankSquare);
        button->setScale9Enabled(true);
        button->setContentSize({0.5f * w, kStepButtonHeight});
        // Without this the arrow, a child of the button, would take on the button's opacity of 0
        // and vanish too.
        button->setCascadeOpacityEnabled(false);
        button->setOpacity(0);
        button->setAnchorPoint({anchorX, 0.5f});
        button->setPosition(x, pageLabel->getPositionY());
        // Touch stays off until enableSteppingSoon turns it on, so a lesson has to call that
        // before it can be stepped with these buttons.
        button->setTouchEnabled(false);
        // The call through the member pointer is virtual, so a subclass's own nextFunc or preFunc
        // runs although the pointer names LessonBase.
        button->addClickEventListener([this, step](stage::Ref*) { (this->*step)(); });
        addChild(button, kButtonZ);
        auto* arrow = stage::Sprite::create(icon);
        arrow->setAnchorPoint({anchorX, 0.5f});
        arrow->setPosition(anchorX * button->getContentSize().width, kStepButtonHeight / 2);
        button->addChild(arrow, kIconZ);
        return button;
    };
    nextButton = stepButton(res::kButtonNext, 1, w - kStepInset, &LessonBase::nextFunc);
    previousButton = stepButton(res::kButtonPrevious, 0, kStepInset, &LessonBase::preFunc);
    return true;
}

void LessonBase::openLeaveDialog() {
    GameUIManager::getInstance()->showDialog2Btn(
        ConfigLoader::CFS("txt_out_game"), ConfigLoader::CFS("txt_exit_msg"),
        ConfigLoader::CFS("txt_yes"), [] { GameUIManager::getInstance()->showLobby(); },
        ConfigLoader::CFS("txt_no"), [] {}, true);
}

// Has to run before setBoard: the history must be empty when the start position is captured,
// because stepping compares its size with pageIndex.
void LessonBase::resetLesson() {
    pages.clear();
    pageIndex = 0;
    movesBefore.clear();
    board->history.clear();
    board->addRecent("", "");
    board->recentMove = {};
    setComment("", kTopCentre);
}

void LessonBase::parsePGN(const std::string& text) {
    resetLesson();
    const std::string fen = PGNUtil::getData(text, "FEN");
    setBoard(fen, true);
    getPGNMove(text);
    updatePage();
    // FEN writes the side to move in lower case, while flipTurn compares with "W"; without the
    // conversion the first flip after "w" would give "W" instead of "B".
    turn = StringUtil::upperStr(FENUtil::getData(fen, FEN_SIDE));
}

void LessonBase::setBoard(const std::string& fen, bool animate) {
    FENUtil::parseFEN(fen, board, animate);
    // The capture follows the parse so that the history begins with the start position, which
    // preFunc returns to at page index 0.
    board->captureMap();
}

// Splits the "Move" text at each '|', including one inside a comment. A '|' at the very end adds
// no page, but two in a row give an empty page between them, which still counts as a page.
void LessonBase::getPGNMove(const std::string& text) {
    pages.clear();
    const std::string moves = PGNUtil::getData(text, "Move");
    std::size_t start = 0;
    while (start < moves.size()) {
        std::size_t end = moves.find('|', start);
        if (end == std::string::npos) end = moves.size();
        std::string page = moves.substr(start, end - start);
        // Turns the first '#' on the page into '+', so that "Qh7#" is handled as "Qh7+" from here
        // on.
        if (const std::size_t mate = page.find('#'); mate != std::string::npos) page[mate] = '+';
        pages.push_back(page);
        start = end + 1;
    }
    stage::log("Move size %lu", static_cast<unsigned long>(pages.size()));
}

std::string LessonBase::getMoveFromPGN(const std::string& page) {
    // With no space on the page, find returns npos and substr takes the whole page as the move.
    return page.substr(0, page.find(' '));
}

// Takes what follows the first quotation mark and drops one mark at the very end: the page e4
// "Good move" gives Good move. Marks in between are kept, and a page without any gives an empty
// comment.
std::string LessonBase::getMessageFromPGN(const std::string& page) {
    const std::size_t open = page.find('"');
    if (open == std::string::npos) return "";
    std::string comment = page.substr(open + 1);
    if (!comment.empty() && comment.back() == '"') comment.pop_back();
    return comment;
}

void LessonBase::updatePage() {
    char text[48];
    // The start position counts as a page on both sides: with 5 moves of which 2 are played, the
    // label reads "3/6".
    std::snprintf(text, sizeof text, "%d/%lu", pageIndex + 1,
                  static_cast<unsigned long>(pages.size() + 1));
    pageLabel->setString(text);
}

void LessonBase::flipTurn() {
    turn.assign(1, turn == "W" ? 'B' : 'W');
}

// Plays one page on the board. The squares and the captured piece are worked out from the position
// before the move, so these lookups have to stay ahead of prisonChess and the board's moveChess.
void LessonBase::moveChess(const std::string& page, const stage::Vec2& anchor) {
    const std::string move = getMoveFromPGN(page);
    const std::string comment = getMessageFromPGN(page);
    stage::log("Move %s | Comment %s", move.c_str(), comment.c_str());
    const SquarePos from = PGNUtil::getOpos(move, "");
    const SquarePos to = PGNUtil::getNpos(move, "");
    SquarePos captured;
    if (PGNUtil::isCapture(move)) {
        // The board is asked for the captured piece because its square can differ from the target:
        // a pawn taken en passant stands beside the moving pawn, not on the square moved to.
        if (Chess* prisoner = board->getPrisoner(from, to)) captured = prisoner->getPos();
    }
    // With no piece on the start square the method returns before it changes the board, the
    // comment, the turn or movesBefore; nextFunc recognises this by the unchanged size of
    // movesBefore.
    Chess* piece = board->findChess(from);
    if (!piece) {
        stage::log("Move chess error");
        return;
    }
    // Has to be saved before the move is played, since afterwards the board's last move is this
    // one.
    movesBefore.push_back(board->recentMove);
    board->prisonChess(captured, true);
    stage::log("Chess Move name %s | pos %s", piece->getName().c_str(), piece->getPos().c_str());
    board->moveChess(piece, to, true, true);
    setComment(comment, anchor);
    flipTurn();
}

// Replaces the comment with one label in a holder that is at least as tall as the list. A short
// text can then be placed at the top or in the middle, and a long one makes the holder taller than
// the list, so that it scrolls.
void LessonBase::setComment(const std::string& text, const stage::Vec2& anchor) {
    commentList->removeAllItems();
    const stage::Size listSize = commentList->getContentSize();
    auto* label = stage::Label::createWithTTF(text, res::kFontBold, kCommentFontSize);
    label->setHorizontalAlignment(stage::TextHAlignment::CENTER);
    // The line width is set before the height is read below, because wrapping makes the label
    // taller.
    label->setMaxLineWidth(kCommentWidthShare * visible().width);
    label->setAnchorPoint(anchor);
    auto* holder = stage::Layout::create();
    const float height = std::max(label->getContentSize().height, listSize.height);
    holder->setContentSize({listSize.width, height});
    const bool top = anchor == kTopCentre;
    label->setPosition(listSize.width / 2, top ? height : height / 2);
    holder->addChild(label, kLabelZ);
    commentList->pushBackCustomItem(holder);
}

void LessonBase::nextFunc() {
    if (pageIndex >= static_cast<int>(pages.size())) return;
    stage::log("MapPic %lu | Page %d", static_cast<unsigned long>(board->history.size()),
               pageIndex);
    // Captures the position on the board before the next move alters it. At index 0 setBoard has
    // already captured the start, so one entry is enough and nothing is added; at index 1 with one
    // entry, the position after the first page becomes the second.
    if (pageIndex == static_cast<int>(board->history.size())) board->captureMap();
    ++pageIndex;
    const std::size_t before = movesBefore.size();
    moveChess(pages[static_cast<std::size_t>(pageIndex - 1)], kTopCentre);
    // A page that could not be played still counts, and stepping back over it
    // restores the same last move.
    if (movesBefore.size() == before) movesBefore.push_back(board->recentMove);
    updatePage();
    stage::log("MapPic After %lu | Page %d", static_cast<unsigned long>(board->history.size()),
               pageIndex);
}

void LessonBase::preFunc() {
    if (pageIndex <= 0) return;
    stage::log("MapPic %lu | Page %d", static_cast<unsigned long>(board->history.size()),
               pageIndex);
    // With one entry more than the pages played, the last entry is the position now on the board.
    // It is dropped so that back() is the position to return to.
    if (board->history.size() == static_cast<std::size_t>(pageIndex) + 1) board->history.pop_back();
    --pageIndex;
    if (!board->history.empty()) {
        board->updateBoard(ChessBoard::parseMap(board->history.back()), false, true);
        // The restored entry is removed because nextFunc captures that position again. Going back
        // from index 2 with two entries draws the second and leaves one, matching index 1. At
        // index 0 the start position has to stay, as nothing would capture it again.
        if (pageIndex > 0) board->history.pop_back();
    }
    // movesBefore gains one entry per page stepped forward, so the last one belongs to the page
    // being taken back. It is applied after the redraw.
    if (!movesBefore.empty()) {
        const RecentMove last = movesBefore.back();
        movesBefore.pop_back();
        board->addRecent(last.from, last.to);
        board->recentMove = last;
    }
    updatePage();
    std::string comment;
    if (pageIndex > 0) {
        // The index is already lowered, so this is the page that led to the position now shown; at
        // index 0 there is none and the comment is cleared.
        const std::string& page = pages[static_cast<std::size_t>(pageIndex - 1)];
        const std::size_t open = page.find('"');
        if (open != std::string::npos) comment = page.substr(open);
    }
    setComment(comment, kTopCentre);
    flipTurn();
    stage::log("MapPic After %lu | Page %d", static_cast<unsigned long>(board->history.size()),
               pageIndex);
}

void LessonBase::disableAllPieces() {
    for (const auto& piece : board->pieces) piece->setEnable(false);
}

void LessonBase::setTurn(const std::string& team) {
    disableAllPieces();
    for (const auto& piece : board->pieces) {
        if (piece->getTeam() == team) piece->setEnable(true);
    }
}

void LessonBase::enableSteppingSoon() {
    // The action runs on the scene itself, whose buttons the callback uses through this.
    runAction(stage::Sequence::create(stage::DelayTime::create(kStepEnableDelay),
                                      stage::CallFunc::create([this] {
                                          nextButton->setTouchEnabled(true);
                                          previousButton->setTouchEnabled(true);
                                      })));
}
