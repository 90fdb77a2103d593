// The chess scene's saved-game record and its viewer, one board picture at a time.
#include <ctime>

#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/ResourcePaths.h"
#include "app/SoundManager.h"
#include "board/ChessBoard.h"
#include "game/ChessView.h"
#include "game/PlayerView.h"
#include "game/SavedGameRecord.h"
#include "scene/Director.h"
#include "services/Log.h"
#include "widgets/Button.h"

namespace {
constexpr float kLeaveSeconds = 0.5f;
constexpr float kButtonsY = 0.53f;
constexpr float kButtonsSeconds = 0.5f;
constexpr float kButtonsEaseRate = 0.6f;
}  // namespace

// The record is made from board->history as it stands at the call, with the current time. Moves
// taken back are missing from it only once finishUndo has dropped their pictures.
std::string ChessView::writeHistory() {
    return SavedGameRecord::write(board->history, std::time(nullptr));
}

// Turns the live table into a viewer: seats slide out, the play buttons shrink away, and two
// arrows come in to step through replayPictures. VIEW_FINISHED is set first, since entryEnabled
// reads it to grey out the draw and resign entries.
void ChessView::handleViewGame(const std::string& record) {
    viewMode = VIEW_FINISHED;
    const stage::Size visible = stage::Director::getInstance()->getVisibleSize();
    for (const auto& player : players) {
        PlayerView* view = player->view.get();
        if (!view || !view->getParent()) continue;
        view->stopCount();
        view->runAction(stage::Sequence::create(
            stage::EaseBackIn::create(
                stage::MoveTo::create(kLeaveSeconds, {visible.width * 1.5f, view->getPositionY()})),
            stage::CallFunc::create([seat = stage::WeakPtr<PlayerView>(view)] {
                // The weak pointer matters because the panel may be gone before the slide ends;
                // then there is nothing left to remove.
                if (PlayerView* panel = seat.get()) hideSeat(panel);
            })));
    }
    for (stage::Button* button : {btnChat, btnEmo, btnSuggest, btnUndo}) {
        button->setEnabled(false);
        button->runAction(stage::ScaleTo::create(kLeaveSeconds, 0));
    }
    disableAllPieces();
    // A damaged record shows an empty board; the menu still leads out.
    const auto pictures = SavedGameRecord::pictures(record);
    // A record that cannot be read leaves the list empty, and showPicture returns on an empty list
    // before it uses replayIndex.
    replayPictures = pictures.value_or(std::vector<std::string>{});
    if (!pictures) {
        stage::log("Saved game: the record is damaged");
        board->updateBoard(BoardMap{}, false, false);
    }

    btnNext = stage::Button::create(res::kButtonNext, "", "");
    btnNext->setAnchorPoint({1, 0.5f});
    btnPrevious = stage::Button::create(res::kButtonPrevious, "", "");
    btnPrevious->setAnchorPoint({0, 0.5f});
    const float y = visible.height * kButtonsY;
    // Both arrows start in the middle and part. Their anchors lie on their outer edges, so x =
    // width and x = 0 leave each one flush with its side of the screen.
    for (auto [button, x] : {std::pair{btnNext, visible.width}, std::pair{btnPrevious, 0.0f}}) {
        button->setPosition(visible.width * 0.5f, y);
        addChild(button, 4);
        button->runAction(stage::EaseIn::create(stage::MoveTo::create(kButtonsSeconds, {x, y}),
                                                kButtonsEaseRate));
    }
    btnNext->addClickEventListener([this](stage::Ref*) { showNextPicture(); });
    btnPrevious->addClickEventListener([this](stage::Ref*) { showPreviousPicture(); });

    replayIndex = 0;
    if (!replayPictures.empty()) showPicture(true, false);
}

void ChessView::hideSeat(PlayerView* seat) {
    seat->removeFromParentAndCleanup(true);
}

void ChessView::showPicture(bool entryAnimation, bool markChecks) {
    if (replayPictures.empty()) return;
    board->updateBoard(ChessBoard::parseMap(replayPictures[replayIndex]), entryAnimation,
                       markChecks);
    // Comes after the update, so that it covers whatever pieces the update leaves on the board.
    disableAllPieces();
}

// With three pictures the index goes 0, 1, 2; a further tap keeps 2, hides this arrow and draws
// the last picture again. Both arrows are made visible first, so a step the other way brings a
// hidden one back.
void ChessView::showNextPicture() {
    btnNext->setVisible(true);
    btnPrevious->setVisible(true);
    if (replayIndex + 1 < static_cast<int>(replayPictures.size())) {
        ++replayIndex;
    } else {
        btnNext->setVisible(false);
    }
    stage::log("Map picture size %lu | pic_id %d",
               static_cast<unsigned long>(replayPictures.size()), replayIndex);
    SoundManager::getInstance()->playSFX(res::kSoundMove, false);
    showPicture(false, true);
}

void ChessView::showPreviousPicture() {
    btnNext->setVisible(true);
    btnPrevious->setVisible(true);
    // Mirrors showNextPicture at the front: at index 0 the index stays and this arrow is hidden.
    if (replayIndex - 1 < 0) {
        btnPrevious->setVisible(false);
    } else {
        --replayIndex;
    }
    SoundManager::getInstance()->playSFX(res::kSoundMove, false);
    showPicture(false, true);
}
