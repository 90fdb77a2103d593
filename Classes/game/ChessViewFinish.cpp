// The chess scene's end of a game: records, the frozen board, the result
// animation and, after it, the saved game and the end-of-game choice.
#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/ConfigLoader.h"
#include "app/FitText.h"
#include "app/GamePlayManager.h"
#include "app/GameUIManager.h"
#include "app/ResourcePaths.h"
#include "app/SoundManager.h"
#include "app/StoredValues.h"
#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "game/ChessView.h"
#include "game/PlayerView.h"
#include "game/User.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"
#include "screens/Avatar.h"
#include "screens/PopupFinish.h"
#include "widgets/Button.h"
#include "widgets/Layout.h"

namespace {

// The values arrive as the plain number in the finish event's "type" and are kept in finishType,
// so their numbering must not shift. The draws sit together from 4 to 11, which isDraw relies on;
// a new result placed inside that span would count as a draw.
enum FINISH_TYPE {
    FINISH_NONE = 0,
    FINISH_TIME_OUT = 1,
    FINISH_RESIGN = 2,
    FINISH_CHECKMATE = 3,
    FINISH_DRAW_AGREE = 4,
    FINISH_STALEMATE = 5,
    FINISH_THREE_FOLD = 6,
    FINISH_CHECK_THREE_FOLD = 7,
    FINISH_THREE_FOLD_OTHER = 8,
    FINISH_FIFTY_MOVE = 9,
    FINISH_INSUFFICIENT = 10,
    FINISH_TIME_OUT_DRAW = 11,
};

// The animation's beats, in seconds: a pause, the way in, the hold, the fade.
constexpr float kDelay = 1.2f;
constexpr float kTransition = 0.7f;
// Comes to 4.0 s, so the way in, the hold and the fade fill 5 s together: 0.7 + 4.0 + 0.3.
constexpr float kHold = 5.0f - kTransition - 0.3f;
constexpr float kFade = 0.3f;
// 6.2 s, the moment fadeInHoldOut ends: 1.2 + 0.7 + 4.0 + 0.3. The 5.0 here and in kHold belong
// together: raised in kHold alone, the layer would be removed before it has faded.
constexpr float kPopupAfter = 5.0f + kDelay;
constexpr std::uint8_t kDim = 125;
constexpr float kLabelSize = 30;
constexpr stage::Size kSeatBox{300, 189};
constexpr float kSeatBoxGap = 20;
constexpr float kNameShare = 0.7f;  // of the seat box's width
constexpr float kAvatarStartAngle = -50;
constexpr float kSeatEaseRate = 0.6f;
constexpr float kLogoEaseRate = 0.7f;
constexpr float kLogoRise = 200;
constexpr int kResultZ = 9;
constexpr int kPopupZ = 9;

bool isDraw(int type) {
    return type >= FINISH_DRAW_AGREE && type <= FINISH_TIME_OUT_DRAW;
}

// Hidden at once, shown over the way in, held, then faded away.
stage::Action* fadeInHoldOut(std::uint8_t to = 255) {
    // The first fade starts from the node's current opacity, so callers set it to 0 beforehand;
    // otherwise the node would show during the 1.2 s pause.
    return stage::Sequence::create(stage::DelayTime::create(kDelay),
                                   stage::FadeTo::create(kTransition, to),
                                   stage::DelayTime::create(kHold), stage::FadeOut::create(kFade));
}

}  // namespace

bool ChessView::isMine(const std::string& winner) const {
    return myPlayer && winner == myPlayer->name;
}

// Draws are settled first, as their text doesn't depend on the winner. In a two-player game each
// decisive result, resignation and time-out included, names the winning colour; otherwise the text
// speaks to the user, who has lost unless isMine holds. A type with no case of its own, such as
// checkmate, ends in the plain win or lose text.
std::string ChessView::resultKey(int type, const std::string& winner) const {
    switch (type) {
        case FINISH_DRAW_AGREE:
            return "txt_draw_agree";
        case FINISH_STALEMATE:
            return "txt_draw_pat";
        case FINISH_THREE_FOLD:
        case FINISH_THREE_FOLD_OTHER:
            return "txt_draw_three_fold";
        case FINISH_CHECK_THREE_FOLD:
            return "txt_draw_check_three_fold";
        case FINISH_FIFTY_MOVE:
            return "txt_draw_fifty_move";
        case FINISH_INSUFFICIENT:
            return "txt_draw_insufficient";
        case FINISH_TIME_OUT_DRAW:
            return "txt_draw_time_out";
        default:
            break;
    }
    if (GamePlayManager::getInstance()->playMode == PLAY_WITH_FRIEND) {
        return getTeam(winner) == kBlack ? "txt_black_win" : "txt_white_win";
    }
    const bool mine = isMine(winner);
    if (type == FINISH_TIME_OUT) return mine ? "txt_win_outtime" : "txt_lose_outtime";
    if (type == FINISH_RESIGN) return mine ? "txt_win_resign" : "txt_lose_resign";
    return mine ? "txt_you_win" : "txt_you_lose";
}

// Order matters here. viewMode is set first, so that when settleUndo completes a pending undo and
// the turn is passed on, setTurn sees a finished game and keeps pieces and clocks still. Selection
// marks, taps and pieces are dealt with after the undo, because playing its last steps can change
// the board. showResult comes last, over the frozen scene.
void ChessView::handleFinish(int type, const std::string& winner) {
    viewMode = VIEW_FINISHED;
    finishType = type;
    // An empty winner, as when no seat is flagged as winning, changes no record; otherwise each
    // seat not bearing the winner's name counts a loss.
    if (!winner.empty()) {
        for (const auto& player : players) {
            if (player->name == winner) {
                player->win = stored::incremented(player->win);
            } else {
                player->lose = stored::incremented(player->lose);
            }
        }
        auto* play = GamePlayManager::getInstance();
        // The current user's own record counts only games against the computer; in other modes
        // just the seats' figures change.
        if (play->playMode == PLAY_WITH_COMPUTER) {
            User& user = *play->currentUser;
            if (user.name == winner) {
                user.win = stored::incremented(user.win);
            } else {
                user.lose = stored::incremented(user.lose);
            }
        }
    }
    removeChildByTag(TAG_POPUP);
    settleUndo();
    clearSelection();
    setBoardTapsEnabled(false);
    disableAllPieces();
    // Nobody is to move any more: every clock stops and no seat keeps the glow.
    for (const auto& player : players) {
        if (player->view) player->view->setTurn(false);
    }
    btnSuggest->setEnabled(false);
    btnUndo->setEnabled(false);
    showResult(type, winner);
}

// Builds the layer with the dimmed backdrop and the text band that every result shares, then adds
// the mode's own part. The closing timer runs on the scene, not on the layer, since closeResult
// removes that layer; resultLayer is weak, so a layer already gone reads as null there.
void ChessView::showResult(int type, const std::string& winner) {
    const stage::Size visible = stage::Director::getInstance()->getVisibleSize();
    const stage::Vec2 centre{visible.width / 2, visible.height / 2};
    auto* layer = stage::Layer::create();
    addChild(layer, kResultZ);
    resultLayer = layer;

    auto* dimmer = stage::Button::create(res::kBlankSquare, res::kBlankSquare, "");
    dimmer->setColor({0, 0, 0});
    dimmer->setScale9Enabled(true);
    dimmer->setContentSize(visible);
    dimmer->setPosition(centre);
    dimmer->setOpacity(0);
    layer->addChild(dimmer, 1);

    auto* band = stage::Sprite::create(res::kResultLine);
    band->setPosition(centre);
    band->setCascadeOpacityEnabled(true);
    band->setOpacity(0);
    layer->addChild(band, 2);
    auto* text = stage::Label::createWithTTF(ConfigLoader::CFS(resultKey(type, winner)),
                                             res::kFontRegular, kLabelSize);
    text->setPosition(band->getContentSize().width / 2, band->getContentSize().height / 2);
    band->addChild(text, 6);

    if (GamePlayManager::getInstance()->playMode == PLAY_WITH_FRIEND) {
        showTwoPlayerResult(layer, type, winner);
    } else {
        showComputerResult(layer, band, type, isMine(winner));
    }
    dimmer->runAction(fadeInHoldOut(kDim));
    band->runAction(fadeInHoldOut());
    runAction(stage::Sequence::create(stage::DelayTime::create(kPopupAfter),
                                      stage::CallFunc::create([this] { closeResult(); })));
}

// Gives the first two seats mirrored halves: index 0 at the bottom, index 1 at the top. On a
// screen 1000 high the bottom banner's top edge lands at 250 and its box's lower edge at 230, so
// the 189 high box reaches 419; the top box spans 581 to 770. The strip between them is left for
// the band with the result text.
void ChessView::showTwoPlayerResult(stage::Layer* layer, int type, const std::string& winner) {
    const stage::Size visible = stage::Director::getInstance()->getVisibleSize();
    const stage::Vec2 centre{visible.width / 2, visible.height / 2};
    const TeamCode winnerTeam = getTeam(winner);
    for (std::size_t seat = 0; seat < 2 && seat < players.size(); ++seat) {
        const bool bottom = seat == 0;
        Player* player = players[seat].get();
        auto* banner = stage::Sprite::create(res::kResultDraw);
        banner->setAnchorPoint({0.5f, bottom ? 1.0f : 0.0f});
        const stage::Vec2 place{visible.width * 0.5f, visible.height * (bottom ? 0.25f : 0.75f)};
        layer->addChild(banner, 7);

        auto* box = stage::Layout::create();
        box->setContentSize(kSeatBox);
        box->setAnchorPoint({0.5f, bottom ? 0.0f : 1.0f});
        box->setCascadeOpacityEnabled(true);
        // The box itself isn't faded: it waits at the centre with its avatar and name hidden by
        // the zero-length FadeOut below, then slides out to its banner.
        box->setPosition(centre);
        layer->addChild(box, 2);
        // Each seat's avatar sits next to its ribbon and its name beyond it:
        // the bottom seat mirrors the top one, so that its name stays clear
        // of the board's file letters.
        auto* avatar = Avatar::createNoFrame(player->avatarId);
        avatar->getAvatar()->setScale(1);
        const float avatarHalf = avatar->getSize().height / 2;
        avatar->setPosition(kSeatBox.width / 2, bottom ? avatarHalf : kSeatBox.height - avatarHalf);
        box->addChild(avatar, 5);
        // One line, shrunk where needed: a long name wrapped over several lines
        // would run over the avatar.
        auto* name = stage::Label::createWithTTF(player->name, res::kFontRegular, kLabelSize);
        textfit::shrinkToWidth(name, kSeatBox.width * kNameShare);
        name->setAnchorPoint({0.5f, bottom ? 1.0f : 0.0f});
        name->setPosition(kSeatBox.width / 2, bottom ? kSeatBox.height : 0);
        box->addChild(name, 6);

        const stage::Vec2 boxPlace = place + stage::Vec2(0, bottom ? -kSeatBoxGap : kSeatBoxGap);
        box->runAction(stage::Sequence::create(
            stage::DelayTime::create(kDelay),
            stage::EaseBackOut::create(stage::MoveTo::create(kTransition, boxPlace))));
        // Each pass builds its own sequence, as one action drives one node. After the hold the
        // parts shrink to nothing instead of fading.
        for (stage::Node* part :
             {static_cast<stage::Node*>(avatar->getAvatar()), static_cast<stage::Node*>(name)}) {
            part->runAction(stage::Sequence::create(
                stage::FadeOut::create(0), stage::DelayTime::create(kDelay),
                stage::FadeIn::create(kTransition), stage::DelayTime::create(kHold),
                stage::ScaleTo::create(kFade, 0)));
        }
        avatar->setRotation(kAvatarStartAngle);
        avatar->runAction(stage::Sequence::create(
            stage::DelayTime::create(kDelay),
            stage::EaseIn::create(stage::RotateTo::create(kTransition * 0.6f, 0), kSeatEaseRate)));

        const float height = banner->getContentSize().height;
        // The banner's anchor is its edge facing the middle, so these heights put it wholly
        // outside the screen, and place later brings that same edge to a quarter or three quarters
        // of the height.
        const stage::Vec2 offScreen{visible.width * 0.5f,
                                    bottom ? -height : visible.height + height};
        banner->setPosition(offScreen);
        banner->runAction(stage::Sequence::create(
            stage::DelayTime::create(kDelay),
            stage::EaseIn::create(stage::MoveTo::create(kTransition, place), kSeatEaseRate),
            stage::DelayTime::create(kHold),
            stage::EaseOut::create(stage::MoveTo::create(kTransition, offScreen), kSeatEaseRate)));
        runAction(
            stage::Sequence::create(stage::DelayTime::create(kDelay), stage::CallFunc::create([] {
                                        SoundManager::getInstance()->playSFX(res::kSoundWin, false);
                                    })));
        // A draw keeps the draw texture that both banners were created with.
        if (!isDraw(type)) {
            banner->setTexture(player->team == winnerTeam ? res::kResultWin : res::kResultLose);
        }
    }
}

// The draw test comes before mine when the logo is picked. An agreed draw shares the backing and
// the win sound with a victory; another draw, such as stalemate with no winner, shows the draw
// logo with no backing and the lose sound.
void ChessView::showComputerResult(stage::Layer* layer, stage::Node* band, int type, bool mine) {
    const stage::Size visible = stage::Director::getInstance()->getVisibleSize();
    const char* logoImage = isDraw(type) ? res::kResultLogoDraw
                            : mine       ? res::kResultLogoWin
                                         : res::kResultLogoLose;
    const stage::Vec2 place{visible.width * 0.5f, visible.height * 0.4f};
    if (mine || type == FINISH_DRAW_AGREE) {
        auto* backing = stage::Sprite::create(res::kResultBackground);
        backing->setAnchorPoint({0.5f, 0});
        backing->setPosition(place);
        backing->setOpacity(0);
        layer->addChild(backing, 2);
        backing->runAction(stage::Sequence::create(
            stage::DelayTime::create(kDelay),
            stage::EaseIn::create(stage::FadeIn::create(kTransition), kLogoEaseRate),
            stage::DelayTime::create(kHold),
            stage::EaseOut::create(stage::FadeOut::create(kFade), kLogoEaseRate)));
    }
    auto* logo = stage::Sprite::create(logoImage);
    logo->setAnchorPoint({0.5f, 0.2f});
    logo->setPosition(place);
    logo->setOpacity(0);
    layer->addChild(logo, 5);
    band->setPositionY(visible.height * 0.3f);
    // The zero-length MoveBy lifts the logo 200 above its place while it is still invisible; the
    // spawned move brings it down by the same 200. Both must use one distance, or the logo would
    // not land on place.
    logo->runAction(stage::Sequence::create(
        stage::MoveBy::create(0, {0, kLogoRise}), stage::DelayTime::create(kDelay),
        stage::EaseIn::create(
            stage::Spawn::create(stage::MoveBy::create(kTransition, {0, -kLogoRise}),
                                 stage::FadeIn::create(kTransition)),
            kLogoEaseRate),
        stage::DelayTime::create(kHold),
        stage::EaseOut::create(stage::FadeOut::create(kFade), kLogoEaseRate)));
    const char* sound = type == FINISH_DRAW_AGREE || mine ? res::kSoundWin : res::kSoundLose;
    runAction(stage::Sequence::create(
        stage::DelayTime::create(kDelay),
        stage::CallFunc::create([sound] { SoundManager::getInstance()->playSFX(sound, false); })));
}

// The game is stored before the end-of-game choice opens, so the save doesn't depend on what is
// picked there. A popup opened during the animation is removed first, so that the choice doesn't
// lie on top of it.
void ChessView::closeResult() {
    if (stage::Layer* layer = resultLayer.get()) layer->removeFromParent();
    if (saveAtFinish) storeSavedGame();
    removeChildByTag(TAG_POPUP);
    addChild(PopupFinish::createPop(), kPopupZ);
}
