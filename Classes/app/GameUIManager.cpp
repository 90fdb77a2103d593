/*
 * Switches the application between its scenes and lays sub-screens, popups, dialogs, toasts and
 * the progress overlay over the running one. A scene change clears the references to the other
 * scenes, records the new kind in runningScene, then creates the scene and gives it to the
 * director to slide in. Inside the lobby, showLobbyScreen exchanges sub-screens in the same
 * spirit. The recorded kind and scene references also answer the board queries of
 * CurrentBoardProvider, so they have to change together with the scene.
 */
#include "app/GameUIManager.h"

#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/GameConfigManager.h"
#include "app/GamePlayManager.h"
#include "app/ResourcePaths.h"
#include "app/SoundManager.h"
#include "game/ChessView.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/NineSliceSprite.h"
#include "scene/Scene.h"
#include "screens/ExerciseView.h"
#include "screens/GuideView.h"
#include "screens/LessonView.h"
#include "screens/LobbyScreenBase.h"
#include "screens/LobbyView.h"
#include "screens/LoginView.h"
#include "screens/OnlRankView.h"
#include "screens/PopupBase.h"
#include "screens/PopupDialog1Btn.h"
#include "screens/PopupDialog2Btn.h"
#include "screens/PracticeView.h"
#include "screens/ProfileView.h"
#include "screens/ProgressLayer.h"
#include "screens/SavedView.h"
#include "screens/SettingView.h"
#include "services/Log.h"

namespace {

constexpr float kSceneSlideSeconds = 0.2f;
// Twice the scene slide's length, so the first sub-screen does not enter while the lobby is still
// sliding in.
constexpr float kFirstSubScreenDelay = 0.4f;

constexpr std::uint8_t kToastDim = 125;
constexpr float kToastPadding = 15;
constexpr float kToastStartHeight = 0.4f;
constexpr float kToastRise = 0.2f;
constexpr float kToastDrift = 0.1f;
constexpr float kToastRiseShare = 0.75f;
constexpr float kToastLabelFadeIn = 0.2f;
constexpr int kToastLabelZ = 6;
constexpr int kToastOutline = 3;

stage::Director* director() {
    return stage::Director::getInstance();
}

stage::Scene* activeScene() {
    return director()->getRunningScene();
}

// A null scene or a tag that no child carries is accepted and changes nothing.
void removeTagged(stage::Scene* scene, int tag) {
    if (scene && scene->getChildByTag(tag)) scene->removeChildByTag(tag, true);
}

stage::Node* toastBackground() {
    if (auto* sprite = stage::NineSliceSprite::create(res::kBlankSquare)) return sprite;
    // Without its picture the toast still shows its text.
    auto* plain = stage::Node::create();
    // The toast is placed at half the visible width and is as wide as the visible area, so a
    // centred anchor makes it reach from edge to edge.
    plain->setAnchorPoint({0.5f, 0.5f});
    return plain;
}

}  // namespace

GameUIManager* GameUIManager::getInstance() {
    static GameUIManager* const instance = [] {
        auto* manager = new GameUIManager();
        // Installed as part of the one creation, so the board shorthands work as soon as the
        // manager exists. The manager is never deleted, which meets the rule that a provider
        // outlives its installation.
        CurrentBoardProvider::install(manager);
        return manager;
    }();
    return instance;
}

bool GameUIManager::init() {
    // The two shared records are created before the login scene, so they exist by the time its
    // code can ask for them.
    GamePlayManager::getInstance();
    GameConfigManager::getInstance();
    director()->runWithScene(LoginView::createScene());
    GameConfigManager::getInstance()->soundConfig();
    GameConfigManager::getInstance()->musicConfig();
    return true;
}

// Takes the sub-screen off its parent before forgetting it. Callers set currentLobbyScreenKind
// themselves, since this leaves the kind unchanged.
void GameUIManager::dropLobbyScreen() {
    if (auto* screen = currentLobbyScreen.get()) screen->removeFromParent();
    currentLobbyScreen.reset();
}

void GameUIManager::showLogin() {
    lobbyScene.reset();
    currentLobbyScreenKind = LOBBY_NONE;
    dropLobbyScreen();
    lessonScene.reset();
    gameScene.reset();
    // The start scene has always been recorded as the game kind.
    runningScene = SCENE_GAME;
    stage::Scene* scene = LoginView::createScene();
    loginScene = scene;
    director()->replaceScene(scene, stage::Transition::slideInFromRight(kSceneSlideSeconds));
}

void GameUIManager::showGame() {
    loginScene.reset();
    lobbyScene.reset();
    currentLobbyScreenKind = LOBBY_NONE;
    dropLobbyScreen();
    lessonScene.reset();
    runningScene = SCENE_GAME;
    ChessView* scene = ChessView::createScene();
    // Set only once createScene has returned, so code that runs during the creation cannot reach
    // the new board through currentBoard.
    gameScene = scene;
    director()->replaceScene(scene, stage::Transition::slideInFromRight(kSceneSlideSeconds));
}

void GameUIManager::showLesson(LESSON_TYPE type) {
    stage::Scene* scene = nullptr;
    RUNNING_SCENE kind = SCENE_NONE;
    if (type == LESSON_GUIDE) {
        kind = SCENE_GUIDE;
    } else if (type == LESSON_EXERCISE) {
        kind = SCENE_EXERCISE;
    }
    // An unhandled lesson type returns before any state is touched, so the present scene and its
    // records stay intact.
    if (kind == SCENE_NONE) return;
    loginScene.reset();
    lobbyScene.reset();
    currentLobbyScreenKind = LOBBY_NONE;
    dropLobbyScreen();
    gameScene.reset();
    runningScene = kind;
    if (kind == SCENE_GUIDE) {
        scene = GuideView::createScene();
    } else {
        scene = ExerciseView::createScene();
    }
    lessonScene = scene;
    director()->replaceScene(scene, stage::Transition::slideInFromRight(kSceneSlideSeconds));
}

void GameUIManager::showLobby() {
    loginScene.reset();
    gameScene.reset();
    lessonScene.reset();
    runningScene = SCENE_LOBBY;
    stage::Scene* lobby = LobbyView::createScene();
    lobbyScene = lobby;
    director()->replaceScene(lobby, stage::Transition::slideInFromLeft(kSceneSlideSeconds));
    // The old sub-screen leaves with the old scene.
    currentLobbyScreenKind = LOBBY_NONE;
    currentLobbyScreen.reset();
    // The callback may capture this because the manager lives as long as the process. If another
    // scene has been recorded by then, showLobbyScreen sees that the lobby is no longer running
    // and does nothing.
    lobby->runAction(stage::Sequence::create(
        stage::DelayTime::create(kFirstSubScreenDelay),
        stage::CallFunc::create([this] { showLobbyScreen(LOBBY_PRACTICE); })));
}

// Exchanges the lobby's sub-screen: the shown one moves out, the new one moves in from the
// opposite side and becomes the current one. LOBBY_NONE is a valid request that only moves the
// shown screen out, which showPopup uses to clear the space. Outside the lobby, or for the kind
// already shown, nothing changes.
void GameUIManager::showLobbyScreen(LOBBY_SCREEN screen) {
    if (runningScene != SCENE_LOBBY) {
        stage::log("Lobby nullptr");
        return;
    }
    if (screen == currentLobbyScreenKind) {
        stage::log("Screen is dupicale");
        return;
    }
    // Lower kinds lie to the left: the old screen leaves towards the side
    // the new one does not come from.
    const bool towardsLeft = screen < currentLobbyScreenKind;
    if (auto* shown = currentLobbyScreen.get()) {
        if (towardsLeft) {
            shown->moveOutRight();
        } else {
            shown->moveOutLeft();
        }
    }
    // From here the departing screen is no longer tracked; it is left to finish its own way out.
    currentLobbyScreen.reset();

    LobbyScreenBase* next = nullptr;
    switch (screen) {
        case LOBBY_PRACTICE:
            next = PracticeView::createView();
            break;
        case LOBBY_ONLRANK:
            next = OnlRankView::createView();
            break;
        case LOBBY_LESSON:
            next = LessonView::createView();
            break;
        default:
            break;
    }
    if (next && lobbyScene) {
        if (stage::Scene* scene = activeScene()) {
            scene->addChild(next, Z_POPUP);
            // Showing a sub-screen cancels the one remembered by showPopup, so a later
            // showRecentLBScreen does not replace a newer choice.
            recentLobbyScreen = LOBBY_NONE;
            if (towardsLeft) {
                next->moveInLeft();
            } else {
                next->moveInRight();
            }
            currentLobbyScreen = next;
            currentLobbyScreenKind = screen;
            return;
        }
        stage::log("Scene nullptr");
    }
    // Reached when no new sub-screen was placed, be it for LOBBY_NONE or for want of a scene.
    // Recording LOBBY_NONE lets the same kind be requested again without counting as a duplicate.
    currentLobbyScreenKind = LOBBY_NONE;
}

// The counterpart of showPopup: brings back the sub-screen that made way for a popup. If the popup
// was opened over LOBBY_ONLRANK, that kind was remembered and is shown again here.
void GameUIManager::showRecentLBScreen() {
    const bool nothingRemembered = recentLobbyScreen == LOBBY_NONE;
    const bool inLobby = runningScene == SCENE_LOBBY;
    stage::log("Recent = NONE %s", nothingRemembered ? "true" : "false");
    stage::log("running_scene = Lobby %s", inLobby ? "true" : "false");
    if (!nothingRemembered && inLobby) {
        showLobbyScreen(recentLobbyScreen);
        // Cleared here as well, because showLobbyScreen clears it only when it really places a
        // screen.
        recentLobbyScreen = LOBBY_NONE;
    }
}

void GameUIManager::showPopup(POPUP_NAME name) {
    stage::Scene* scene = activeScene();
    if (!scene) return;
    PopupBase* popup = nullptr;
    switch (name) {
        case POPUP_SETTING:
            popup = SettingView::createPop();
            break;
        case POPUP_PROFILE:
            popup = ProfileView::createPop();
            break;
        case POPUP_SAVED:
            popup = SavedView::createPop();
            break;
    }
    // Tested before the removal below, so a popup that could not be created leaves the shown one
    // in place.
    if (!popup) return;
    // The shared tag keeps one popup at a time: a new one replaces the old instead of covering it.
    removeTagged(scene, TAG_POPUP);
    scene->addChild(popup, Z_POPUP, TAG_POPUP);
    if (runningScene == SCENE_LOBBY) {
        // Must come before showLobbyScreen, which resets currentLobbyScreenKind to LOBBY_NONE.
        recentLobbyScreen = currentLobbyScreenKind;
        showLobbyScreen(LOBBY_NONE);
    }
}

void GameUIManager::showDialog1Btn(const std::string& title, const std::string& message,
                                   const std::string& buttonText, std::function<void()> onButton,
                                   bool closeOnClick) {
    stage::Scene* scene = activeScene();
    if (!scene) return;
    // Added without a tag, unlike the popups: dialogs can lie on top of one another, showPopup
    // does not remove them and updatePopup does not reach them.
    scene->addChild(
        PopupDialog1Btn::createPop(title, message, buttonText, std::move(onButton), closeOnClick),
        Z_POPUP);
}

void GameUIManager::showDialog2Btn(const std::string& title, const std::string& message,
                                   const std::string& firstText, std::function<void()> onFirst,
                                   const std::string& secondText, std::function<void()> onSecond,
                                   bool closeOnClick) {
    stage::Scene* scene = activeScene();
    if (!scene) return;
    scene->addChild(PopupDialog2Btn::createPop(title, message, firstText, std::move(onFirst),
                                               secondText, std::move(onSecond), closeOnClick),
                    Z_POPUP);
}

// Shows a passing message that replaces the one before it, rises, moves on while fading and then
// removes itself. The sound plays even if there is no running scene to carry the text.
void GameUIManager::showToast(const std::string& text, float duration, int fontSize, bool outline,
                              bool dimBackground) {
    SoundManager::getInstance()->playSFX(res::kSoundReady, false);
    stage::Scene* scene = activeScene();
    if (!scene) return;
    removeTagged(scene, TAG_TOAST);

    const stage::Size visible = director()->getVisibleSize();
    const std::uint8_t dim = dimBackground ? kToastDim : 0;

    stage::Node* background = toastBackground();
    background->setColor(stage::Color3B::BLACK);
    background->setOpacity(dim);
    scene->addChild(background, Z_OVERLAY, TAG_TOAST);

    // Created before the background gets its size, because the height follows the laid-out text: a
    // label 30 high gives a background 45 high.
    auto* label =
        stage::Label::createWithTTF(text, res::kFontRegular, static_cast<float>(fontSize));
    background->setContentSize({visible.width, label->getContentSize().height + kToastPadding});
    label->setPosition(background->getContentSize().width / 2,
                       background->getContentSize().height / 2);
    if (outline) label->enableOutline(stage::Color4B::BLACK, kToastOutline);
    background->addChild(label, kToastLabelZ);

    background->setPosition(visible.width * 0.5f, visible.height * kToastStartHeight);
    background->setOpacity(0);

    // The duration is split three to one: a toast of 2 s rises for 1.5 s, reaching its full
    // dimming after 0.75 s, and leaves during the last 0.5 s.
    const float riseSeconds = duration * kToastRiseShare;
    const float leaveSeconds = duration * (1 - kToastRiseShare);
    background->runAction(stage::Sequence::create(
        stage::EaseIn::create(
            stage::Spawn::create(
                stage::MoveBy::create(riseSeconds, {0, visible.height * kToastRise}),
                stage::FadeTo::create(riseSeconds / 2, dim)),
            0.3f),
        stage::EaseIn::create(
            stage::Spawn::create(
                stage::MoveBy::create(leaveSeconds, {0, visible.width * kToastDrift}),
                stage::FadeOut::create(leaveSeconds)),
            0.7f),
        stage::RemoveSelf::create()));

    label->setOpacity(0);
    // The label fades on its own schedule but ends with the background: for 2 s it fades in for
    // 0.2, holds for 1.3 and fades out for 0.5. The hold is what remains, so the duration should
    // be at least about 0.27 s to keep it from going negative.
    label->runAction(stage::Sequence::create(
        stage::EaseIn::create(stage::FadeIn::create(kToastLabelFadeIn), 0.3f),
        stage::DelayTime::create(duration - kToastLabelFadeIn - leaveSeconds),
        stage::EaseIn::create(stage::FadeOut::create(leaveSeconds), 0.7f)));
}

void GameUIManager::showProgress(float timeout, const std::string& text) {
    stage::Scene* scene = activeScene();
    if (!scene) return;
    // A second call replaces the overlay, with its own timeout and text, instead of stacking
    // another one.
    removeTagged(scene, TAG_PROGRESS);
    ProgressLayer* overlay = ProgressLayer::create(timeout, text);
    progressLayer = overlay;
    scene->addChild(overlay, Z_OVERLAY, TAG_PROGRESS);
}

// Safe to call at any time: without an overlay, or with one that has already left its scene,
// nothing happens.
void GameUIManager::closeProcess() {
    ProgressLayer* overlay = progressLayer.get();
    if (overlay && overlay->getParent()) overlay->close();
}

void GameUIManager::updateScene() {
    if (runningScene != SCENE_LOBBY) return;
    // The cast guards against the running scene not being a LobbyView although the lobby is the
    // recorded kind; the refresh is then skipped.
    if (auto* lobby = dynamic_cast<LobbyView*>(activeScene())) lobby->updateScene();
}

// Finds the popup by its tag; with none open, the lookup gives null, the cast stays null and the
// call has no effect.
void GameUIManager::updatePopup() {
    stage::Scene* scene = activeScene();
    if (!scene) return;
    if (auto* popup = dynamic_cast<PopupBase*>(scene->getChildByTag(TAG_POPUP))) {
        popup->updatePopup();
    }
}

CurrentBoardProvider::SceneKind GameUIManager::boardSceneKind() const {
    // The kind alone is not enough: the login screen is recorded as SCENE_GAME too, but with
    // gameScene cleared, so it correctly counts as no board scene.
    if (runningScene == SCENE_GAME && gameScene) return SceneKind::Game;
    if ((runningScene == SCENE_GUIDE || runningScene == SCENE_EXERCISE) && lessonScene) {
        return SceneKind::Lesson;
    }
    return SceneKind::None;
}

stage::Scene* GameUIManager::boardScene() const {
    switch (boardSceneKind()) {
        case SceneKind::Game:
            return gameScene.get();
        case SceneKind::Lesson:
            return lessonScene.get();
        case SceneKind::None:
            break;
    }
    return nullptr;
}

// Asks the scene by its actual class, since each of the three has its own getBoard. A null scene
// fails every cast and ends in null.
ChessBoard* GameUIManager::currentBoard() const {
    stage::Scene* scene = boardScene();
    if (auto* game = dynamic_cast<ChessView*>(scene)) return game->getBoard();
    if (auto* guide = dynamic_cast<GuideView*>(scene)) return guide->getBoard();
    if (auto* exercise = dynamic_cast<ExerciseView*>(scene)) return exercise->getBoard();
    return nullptr;
}

// Follows the same path as currentBoard, so board and team come from the same scene; without one
// the team is empty.
std::string GameUIManager::currentTeam() const {
    stage::Scene* scene = boardScene();
    if (auto* game = dynamic_cast<ChessView*>(scene)) return game->getTeam();
    if (auto* guide = dynamic_cast<GuideView*>(scene)) return guide->getTeam();
    if (auto* exercise = dynamic_cast<ExerciseView*>(scene)) return exercise->getTeam();
    return {};
}
