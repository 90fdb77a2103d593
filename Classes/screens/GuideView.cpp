/*
 * Loads a lesson whose pieces stay locked while its pages are stepped through. The pieces are
 * disabled after setBoard so that the new position's pieces are reached, and the page label is
 * updated after getPGNMove because it counts the pages.
 */
#include "screens/GuideView.h"

#include "board/FENUtil.h"
#include "board/PGNUtil.h"
#include "scene/Ref.h"

GuideView* GuideView::createScene() {
    auto* scene = new GuideView();
    scene->init();
    scene->initView();
    scene->autorelease();
    return scene;
}

void GuideView::parsePGN(const std::string& text) {
    resetLesson();
    const std::string fen = PGNUtil::getData(text, "FEN");
    setBoard(fen, true);
    disableAllPieces();
    getPGNMove(text);
    updatePage();
    turn = FENUtil::getData(fen, FEN_SIDE);
    enableSteppingSoon();
}

void GuideView::preFunc() {
    LessonBase::preFunc();
    disableAllPieces();
}
