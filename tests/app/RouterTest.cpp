/*
 * Exercises the router that owns scene changes, lobby sub-screens, popups, toasts and waiting
 * overlays. Tests call the router, advance the headless screen by a chosen time and then look at
 * the children of the running scene. Popups, toasts and overlays are found by tag and replace
 * their predecessor, whereas dialogs carry no tag and pile up. The router also remembers which
 * sub-screen a popup pushed aside and tells the board code what kind of scene is showing. Many
 * waits sit just before or after the end of an animation, so changing a duration means revisiting
 * them.
 */
#include <gtest/gtest.h>

#include "app/GameUIManager.h"
#include "app/ResourcePaths.h"
#include "game/ChessView.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Scene.h"
#include "screens/ExerciseView.h"
#include "screens/GuideView.h"
#include "screens/LessonView.h"
#include "screens/LobbyView.h"
#include "screens/LoginView.h"
#include "screens/OnlRankView.h"
#include "screens/PopupDialog2Btn.h"
#include "screens/PracticeView.h"
#include "screens/ProgressLayer.h"
#include "screens/SavedView.h"
#include "screens/SettingView.h"
#include "support/ShellFixture.h"

namespace {

// Positions refer to the middle of a panel, so one centred this far beyond an edge is just out of
// sight.
constexpr float kHalfPanel = 689.0f / 2;

class Router : public ShellTest {
  protected:
    GameUIManager* router() { return GameUIManager::getInstance(); }
    stage::Scene* running() { return stage::Director::getInstance()->getRunningScene(); }
    // The z order of a node, or -1 for none.
    static int zOf(const stage::Node* node) { return node ? node->getLocalZOrder() : -1; }
    float visibleWidth() { return stage::Director::getInstance()->getVisibleSize().width; }

    // Counts direct children of the running scene; deeper nodes are not searched. The cast also
    // accepts classes derived from T.
    template <typename T>
    int countOf() {
        int n = 0;
        for (stage::Node* child : running()->getChildren()) n += dynamic_cast<T*>(child) ? 1 : 0;
        return n;
    }

    // Returns the first match in child order, or null, so callers check the result before using
    // it.
    template <typename T>
    T* childOf() {
        for (stage::Node* child : running()->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }

    // The lobby with its first sub-screen settled in place.
    void openLobby() {
        router()->init();
        router()->showLobby();
        // Long enough for the pause before the first sub-screen and for its slide, so tests start
        // with nothing moving.
        screen->advance(1.2f);
        ASSERT_EQ(router()->currentLobbyScreenKind, LOBBY_PRACTICE);
    }
};

}  // namespace

TEST_F(Router, TheStartSceneRunsFirstWithoutRecordingAKind) {
    router()->init();
    EXPECT_NE(dynamic_cast<LoginView*>(running()), nullptr);
    // The first scene leaves the kind at SCENE_NONE, unlike a later showLogin, which records the
    // game kind.
    EXPECT_EQ(router()->runningScene, SCENE_NONE);
    EXPECT_EQ(router()->boardSceneKind(), CurrentBoardProvider::SceneKind::None);
    EXPECT_EQ(CurrentBoardProvider::installed(), router());
}

TEST_F(Router, TheLobbySlidesInAndOpensPracticeFromTheLeftAfterAPause) {
    router()->init();
    router()->showLobby();
    EXPECT_EQ(router()->runningScene, SCENE_LOBBY);
    EXPECT_NE(dynamic_cast<LobbyView*>(running()), nullptr);
    // The sub-screen is still missing after 0.35 seconds and present after 0.45, so the pause ends
    // between the two.
    screen->advance(0.35f);
    EXPECT_EQ(countOf<PracticeView>(), 0);
    screen->advance(0.1f);
    auto* practice = childOf<PracticeView>();
    ASSERT_NE(practice, nullptr);
    EXPECT_EQ(zOf(practice), Z_POPUP);
    // Caught in mid-slide, the panel is still left of the middle, which shows the side it came
    // from.
    EXPECT_LT(practice->panel->getPositionX(), visibleWidth() / 2);
    screen->advance(0.7f);
    EXPECT_FLOAT_EQ(practice->panel->getPositionX(), visibleWidth() / 2);
    EXPECT_EQ(router()->currentLobbyScreen.get(), practice);
}

TEST_F(Router, SubScreensLeaveTowardsTheSideTheNewOneDoesNotComeFrom) {
    openLobby();
    router()->showLobbyScreen(LOBBY_LESSON);
    auto* lesson = childOf<LessonView>();
    ASSERT_NE(lesson, nullptr);
    // Higher kind: the new one comes from the right, the old one leaves left.
    EXPECT_FLOAT_EQ(lesson->panel->getPositionX(), visibleWidth() + kHalfPanel);
    // By now the old screen has finished its slide and been removed, not just moved out of sight.
    screen->advance(0.7f);
    EXPECT_EQ(countOf<PracticeView>(), 0);

    router()->showLobbyScreen(LOBBY_PRACTICE);
    auto* practice = childOf<PracticeView>();
    ASSERT_NE(practice, nullptr);
    // Going back to a lower kind mirrors the movement: the middle of the panel starts at -344.5.
    EXPECT_FLOAT_EQ(practice->panel->getPositionX(), -kHalfPanel);
    screen->advance(0.3f);
    // The old panel is right of the middle halfway through, so it leaves on the side opposite to
    // the newcomer. After 0.6 seconds it is gone.
    EXPECT_GT(lesson->panel->getPositionX(), visibleWidth() / 2);
    screen->advance(0.3f);
    EXPECT_EQ(countOf<LessonView>(), 0);
    EXPECT_EQ(router()->currentLobbyScreenKind, LOBBY_PRACTICE);
}

TEST_F(Router, RefusedSubScreenRequestsOnlyLog) {
    router()->init();
    // Without a running lobby there is no parent for the sub-screen, so the request must leave the
    // recorded kind untouched.
    router()->showLobbyScreen(LOBBY_PRACTICE);
    EXPECT_TRUE(log->contains("Lobby nullptr"));
    EXPECT_EQ(router()->currentLobbyScreenKind, LOBBY_NONE);

    router()->showLobby();
    screen->advance(1.2f);
    // Asking for the screen already showing must not build a second copy or restart the slide.
    router()->showLobbyScreen(LOBBY_PRACTICE);
    EXPECT_TRUE(log->contains("Screen is dupicale"));
    EXPECT_EQ(countOf<PracticeView>(), 1);

    // The unused kind slides the shown one out and shows none.
    router()->showLobbyScreen(LOBBY_UNUSED);
    EXPECT_EQ(router()->currentLobbyScreenKind, LOBBY_NONE);
    screen->advance(0.6f);
    EXPECT_EQ(countOf<PracticeView>(), 0);
}

TEST_F(Router, APopupInTheLobbyHidesTheSubScreenUntilItCloses) {
    openLobby();
    router()->showPopup(POPUP_SETTING);
    EXPECT_NE(dynamic_cast<SettingView*>(running()->getChildByTag(TAG_POPUP)), nullptr);
    EXPECT_EQ(zOf(running()->getChildByTag(TAG_POPUP)), Z_POPUP);
    // The kind is noted when the popup opens, before the sub-screen has finished sliding out, so
    // it can be brought back later.
    EXPECT_EQ(router()->recentLobbyScreen, LOBBY_PRACTICE);
    screen->advance(0.6f);
    EXPECT_EQ(countOf<PracticeView>(), 0);

    // A second popup replaces the first and remembers nothing.
    router()->showPopup(POPUP_SAVED);
    EXPECT_EQ(countOf<SettingView>(), 0);
    EXPECT_EQ(countOf<SavedView>(), 1);
    // The first popup already sent the sub-screen away, so the second finds none to note and
    // overwrites the memory with LOBBY_NONE.
    EXPECT_EQ(router()->recentLobbyScreen, LOBBY_NONE);
    router()->showRecentLBScreen();
    EXPECT_EQ(countOf<PracticeView>(), 0);
    EXPECT_TRUE(log->contains("Recent = NONE true"));

    // Set by hand because the second popup erased it. Showing the remembered screen uses the
    // memory up, so a repeated call would not open it twice.
    router()->recentLobbyScreen = LOBBY_PRACTICE;
    router()->showRecentLBScreen();
    EXPECT_EQ(countOf<PracticeView>(), 1);
    EXPECT_EQ(router()->recentLobbyScreen, LOBBY_NONE);
}

TEST_F(Router, APopupOutsideTheLobbyLeavesTheRememberedScreenAlone) {
    router()->init();
    router()->showGame();
    // A value planted in advance: a popup over the game must not overwrite it, and the restore
    // must refuse without clearing it.
    router()->recentLobbyScreen = LOBBY_LESSON;
    router()->showPopup(POPUP_PROFILE);
    EXPECT_EQ(router()->recentLobbyScreen, LOBBY_LESSON);
    router()->showRecentLBScreen();
    EXPECT_TRUE(log->contains("running_scene = Lobby false"));
    EXPECT_EQ(router()->recentLobbyScreen, LOBBY_LESSON);
}

TEST_F(Router, SceneSwitchesRecordTheirKindAndTheBoardScene) {
    router()->init();
    router()->showGame();
    EXPECT_EQ(router()->runningScene, SCENE_GAME);
    EXPECT_EQ(router()->getGameScene(), running());
    EXPECT_EQ(router()->boardSceneKind(), CurrentBoardProvider::SceneKind::Game);
    EXPECT_EQ(router()->boardScene(), running());

    router()->showLesson(LESSON_EXERCISE);
    EXPECT_EQ(router()->runningScene, SCENE_EXERCISE);
    EXPECT_NE(dynamic_cast<ExerciseView*>(running()), nullptr);
    // The game scene is no longer reported once another scene has taken over, so callers must
    // expect null here.
    EXPECT_EQ(router()->getGameScene(), nullptr);
    // The exercise scene has its own kind in the router but is reported to board code as a lesson.
    EXPECT_EQ(router()->boardSceneKind(), CurrentBoardProvider::SceneKind::Lesson);

    stage::Scene* before = running();
    // 7 matches no lesson type used here. Such a value must change neither the scene nor the
    // recorded kind.
    router()->showLesson(static_cast<LESSON_TYPE>(7));
    EXPECT_EQ(running(), before);
    EXPECT_EQ(router()->runningScene, SCENE_EXERCISE);

    router()->showLesson(LESSON_GUIDE);
    EXPECT_EQ(router()->runningScene, SCENE_GUIDE);
    EXPECT_NE(dynamic_cast<GuideView*>(running()), nullptr);

    // The start scene is recorded as the game kind, with no game view.
    router()->showLogin();
    EXPECT_EQ(router()->runningScene, SCENE_GAME);
    EXPECT_NE(dynamic_cast<LoginView*>(running()), nullptr);
    // The recorded kind alone does not prove that a board exists. The board queries look for a
    // real game view and answer None and null here.
    EXPECT_EQ(router()->boardSceneKind(), CurrentBoardProvider::SceneKind::None);
    EXPECT_EQ(router()->currentBoard(), nullptr);
}

TEST_F(Router, LeavingTheLobbyTakesItsSubScreenAlong) {
    openLobby();
    // A weak pointer, so the test itself does not keep the sub-screen alive.
    const stage::WeakPtr<LobbyScreenBase> practice = router()->currentLobbyScreen;
    router()->showGame();
    EXPECT_EQ(router()->currentLobbyScreen.get(), nullptr);
    EXPECT_EQ(router()->currentLobbyScreenKind, LOBBY_NONE);
    // Either outcome is accepted: the screen has been destroyed, or it still exists but hangs
    // under no parent.
    EXPECT_TRUE(!practice || !practice->getParent());
    // Nothing is left of the old scene once the slide has ended.
    const stage::WeakPtr<stage::Scene> game = running();
    screen->advance(0.5f);
    EXPECT_EQ(running(), game.get());
}

TEST_F(Router, ASecondToastReplacesTheFirstAndEachRemovesItself) {
    router()->init();
    router()->showToast("first");
    router()->showToast("second");
    ASSERT_NE(running()->getChildByTag(TAG_TOAST), nullptr);
    EXPECT_EQ(stage::Headless::findLabel("first"), nullptr);
    auto* label = dynamic_cast<stage::Label*>(stage::Headless::findLabel("second"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(zOf(running()->getChildByTag(TAG_TOAST)), Z_OVERLAY);
    // The sound plays for both toasts, including the one that was replaced at once.
    EXPECT_EQ(screen->effectsPlayed(),
              (std::vector<std::string>{res::kSoundReady, res::kSoundReady}));

    // The text fades in over 0.2 s and stays until 1.125 s.
    screen->advance(0.3f);
    EXPECT_EQ(label->getOpacity(), 255);
    screen->advance(0.8f);
    EXPECT_EQ(label->getOpacity(), 255);
    screen->advance(0.5f);
    EXPECT_EQ(running()->getChildByTag(TAG_TOAST), nullptr);
}

TEST_F(Router, TheToastRisesFromBelowTheMiddle) {
    router()->init();
    const stage::Size visible = stage::Director::getInstance()->getVisibleSize();
    router()->showToast("rise", 1.5f, 32, true, true);
    stage::Node* toast = running()->getChildByTag(TAG_TOAST);
    ASSERT_NE(toast, nullptr);
    // The toast climbs from 40 to 60 percent of the visible height; on a height of 1280 that is
    // from 512 to 768.
    EXPECT_FLOAT_EQ(toast->getPositionY(), visible.height * 0.4f);
    EXPECT_FLOAT_EQ(toast->getContentSize().width, visible.width);
    // This is three quarters of the 1.5 seconds asked for. The climb is finished by then, while
    // the toast itself is about half transparent.
    screen->advance(1.125f);
    EXPECT_NEAR(toast->getPositionY(), visible.height * 0.6f, 1.0f);
    EXPECT_NEAR(toast->getOpacity(), 125, 2);
}

TEST_F(Router, WaitingOverlaysReplaceEachOtherAndCloseOnce) {
    router()->init();
    router()->showProgress(5, "");
    ProgressLayer* first = router()->progressLayer.get();
    // Replaces the overlay that had 5 seconds to run, leaving one layer whose limit is 1 second.
    router()->showProgress(1, "timed out");
    EXPECT_NE(router()->progressLayer.get(), first);
    EXPECT_EQ(countOf<ProgressLayer>(), 1);
    EXPECT_EQ(zOf(running()->getChildByTag(TAG_PROGRESS)), Z_OVERLAY);

    // Past the 1 second limit the overlay closes by itself and its text is shown to the player.
    screen->advance(1.5f);
    EXPECT_EQ(countOf<ProgressLayer>(), 0);
    EXPECT_NE(stage::Headless::findLabel("timed out"), nullptr);
    router()->closeProcess();  // already gone: nothing happens

    // With a limit of 10 seconds, a layer gone after 0.4 can only have been closed by
    // closeProcess.
    router()->showProgress(10, "");
    router()->closeProcess();
    screen->advance(0.4f);
    EXPECT_EQ(countOf<ProgressLayer>(), 0);
}

TEST_F(Router, DialogsStackUntaggedAndRefreshesReachTheirTargets) {
    router()->init();
    router()->showDialog2Btn(
        "Leave?", "Really?", "Yes", [] {}, "No", [] {}, true);
    router()->showDialog1Btn(
        "Note", "Saved", "OK", [] {}, true);
    // The one-button dialog is built from the same class, so both are counted, and the second does
    // not replace the first.
    EXPECT_EQ(countOf<PopupDialog2Btn>(), 2);
    auto* dialog = childOf<PopupDialog2Btn>();
    ASSERT_NE(dialog, nullptr);
    // Having no tag keeps dialogs apart from the popup slot: a lookup by TAG_POPUP does not find
    // them.
    EXPECT_EQ(dialog->getTag(), stage::Node::INVALID_TAG);
    EXPECT_EQ(zOf(dialog), Z_POPUP);
    // The first child found is the dialog opened first, which is the one with a second button.
    EXPECT_EQ(dialog->secondText, "No");

    router()->showLobby();
    router()->updateScene();
    auto* lobby = dynamic_cast<LobbyView*>(running());
    ASSERT_NE(lobby, nullptr);
    // Exactly one refresh must arrive; entering the lobby does not count as one.
    EXPECT_EQ(lobby->updates, 1);
    router()->showPopup(POPUP_PROFILE);
    // The refresh goes to the popup, which is found under its tag, and is counted separately from
    // the scene's own.
    router()->updatePopup();
    auto* popup = dynamic_cast<PopupBase*>(running()->getChildByTag(TAG_POPUP));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->updates, 1);
}
