/*
 * Runs a lesson in which the user must find the moves of a PGN text. parsePGN sets up the board
 * from the FEN and fills pages, one move with its comment per page; pageIndex is the next page to
 * play. checkMove compares the user's move with that page, and after a match playReply plays the
 * following page, until the pages run out and complete ends the lesson.
 */
#include "screens/ExerciseView.h"

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/ConfigLoader.h"
#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "board/FENUtil.h"
#include "board/PGNUtil.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Ref.h"
#include "services/Log.h"
#include "widgets/Button.h"
#include "widgets/ListView.h"

namespace {

constexpr float kReplyDelay = 0.2f;
constexpr float kPageLabelDrop = 35;
constexpr float kCommentWidthShare = 0.92f;
constexpr float kCommentHeightShare = 0.31f;

}  // namespace

ExerciseView* ExerciseView::createScene() {
    auto* scene = new ExerciseView();
    scene->init();
    scene->initView();
    scene->autorelease();
    return scene;
}

void ExerciseView::initView() {
    const stage::Size size = stage::Director::getInstance()->getVisibleSize();
    const float boardHeight = board->getContentSize().height;
    board->setPosition(0.5f * size.width, boardHeight / 2);
    nextButton->setVisible(false);
    previousButton->setVisible(false);
    pageLabel->setPosition(0.5f * size.width, size.height - kPageLabelDrop);
    commentList->setAnchorPoint({0.5f, 0.5f});
    commentList->setContentSize(
        {kCommentWidthShare * size.width, kCommentHeightShare * size.height});
    // The board fills the bottom of the screen, so this centres the list in the space above it:
    // with a screen 1000 high and a board 600 high, y is 800.
    commentList->setPosition({0.5f * size.width, 0.5f * size.height + boardHeight / 2});
}

void ExerciseView::parsePGN(const std::string& text) {
    resetLesson();
    const std::string fen = PGNUtil::getData(text, "FEN");
    setBoard(fen, true);
    getPGNMove(text);
    updatePage();
    // Done on each parsePGN, after setBoard, so that the callbacks go to the pieces of the new
    // position.
    for (const auto& held : board->pieces) {
        Chess* piece = held.get();
        piece->addFunc([this, piece] {
            board->showListMove(
                piece->getMove(), piece,
                [this](const SquarePos& from, const SquarePos& to) { checkMove(from, to); }, true);
        });
    }
    turn = FENUtil::getData(fen, FEN_SIDE);
    enableSteppingSoon();
}

void ExerciseView::checkMove(const SquarePos& from, const SquarePos& to) {
    stage::log("ExerciseView: Move in exercise");
    // The user's move after the last reply has no page to match: the
    // exercise is already over.
    if (pageIndex >= static_cast<int>(pages.size())) {
        complete();
        return;
    }
    const std::string san = PGNUtil::makePGNMove(from, to);
    const std::string& page = pages[static_cast<std::size_t>(pageIndex)];
    stage::log("ExerciseView: PGNMove %s | Page %d | Move %s", san.c_str(), pageIndex,
               page.c_str());
    // A wrong move only shows a message: pageIndex stays, so the user can try the same page again.
    if (san != getMoveFromPGN(page)) {
        setComment(ConfigLoader::CFS("txt_wrong_move"), kCentre);
        return;
    }
    moveChess(page, kCentre);
    ++pageIndex;
    updatePage();
    // Keeps the user from moving during the 0.2 s before the reply is played.
    disableAllPieces();
    runAction(stage::Sequence::create(stage::DelayTime::create(kReplyDelay),
                                      stage::CallFunc::create([this] { playReply(); })));
}

void ExerciseView::playReply() {
    // With three pages the user plays 0 and 2 and the reply is 1, so the lesson ends here at index
    // 3. With two pages it ends below, after reply 1.
    if (pageIndex >= static_cast<int>(pages.size())) {
        complete();
        return;
    }
    const std::string& reply = pages[static_cast<std::size_t>(pageIndex)];
    moveChess(reply, kCentre);
    ++pageIndex;
    updatePage();
    if (pageIndex >= static_cast<int>(pages.size())) {
        // The lesson ended on its own move: its comment stays above the verdict.
        const std::string comment = getMessageFromPGN(reply);
        // A last comment "Mate" gives "Mate", a blank line and "Complete"; without a comment only
        // "Complete" shows.
        complete(comment.empty() ? "" : comment + "\n\n");
        return;
    }
    setTurn(turn);
}

void ExerciseView::complete(const std::string& lead) {
    setComment(lead + "Complete", kCentre);
    disableAllPieces();
}
