// The screen router, the one component that switches scenes: it runs the
// first scene, replaces the running scene with the start, game, lesson or
// lobby scene, slides the lobby's sub-screens in and out, and puts the shared
// overlays (popups, dialogs, the toast, the waiting overlay) on the running
// scene. It remembers which kind of scene runs and answers, for the pieces and
// the notation, which board is on screen. Created on first use, never
// destroyed; main thread only.
#pragma once

#include <functional>
#include <string>

#include "app/CurrentBoardProvider.h"
#include "scene/Layer.h"
#include "scene/Ref.h"

class ChessView;
class LobbyScreenBase;
class ProgressLayer;

enum RUNNING_SCENE {
    SCENE_LOBBY = 0,
    SCENE_GAME = 1,
    SCENE_GUIDE = 2,
    SCENE_EXERCISE = 3,
    SCENE_NONE = 4,
};

enum LOBBY_SCREEN {
    LOBBY_PRACTICE = 0,
    LOBBY_ONLRANK = 1,
    LOBBY_UNUSED = 2,
    LOBBY_LESSON = 3,
    LOBBY_NONE = 4,
};

enum POPUP_NAME { POPUP_SETTING = 0, POPUP_PROFILE = 1, POPUP_SAVED = 2 };

enum LESSON_TYPE { LESSON_GUIDE = 1, LESSON_EXERCISE = 2 };

enum UI_TAG { TAG_POPUP = 100, TAG_PROGRESS = 101, TAG_TOAST = 102 };

enum UI_Z_ORDER { Z_POPUP = 9, Z_OVERLAY = 11 };

class GameUIManager : public stage::Layer, public CurrentBoardProvider {
  public:
    static GameUIManager* getInstance();

    // Creates the app-wide state, runs the start scene as the first scene and
    // applies the stored sound and music switches.
    bool init() override;

    void showLogin();
    void showGame();
    void showLesson(LESSON_TYPE type);
    void showLobby();

    void showLobbyScreen(LOBBY_SCREEN screen);
    // Brings back the sub-screen that a popup hid, when the lobby still runs.
    void showRecentLBScreen();

    void showPopup(POPUP_NAME name);
    void showDialog1Btn(const std::string& title, const std::string& message,
                        const std::string& buttonText, std::function<void()> onButton,
                        bool closeOnClick);
    void showDialog2Btn(const std::string& title, const std::string& message,
                        const std::string& firstText, std::function<void()> onFirst,
                        const std::string& secondText, std::function<void()> onSecond,
                        bool closeOnClick);
    // A text that rises and fades over `duration` seconds; below 0.27 s the
    // text has no time to stay and only fades in and out.
    void showToast(const std::string& text, float duration = 1.5f, int fontSize = 32,
                   bool outline = false, bool dimBackground = true);
    void showProgress(float timeout, const std::string& text);
    void closeProcess();

    void updateScene();
    void updatePopup();

    // The game view while the game scene runs, or null.
    ChessView* getGameScene() const { return gameScene.get(); }

    SceneKind boardSceneKind() const override;
    stage::Scene* boardScene() const override;
    ChessBoard* currentBoard() const override;
    std::string currentTeam() const override;

    stage::WeakPtr<LobbyScreenBase> currentLobbyScreen;
    RUNNING_SCENE runningScene = SCENE_NONE;
    LOBBY_SCREEN recentLobbyScreen = LOBBY_NONE;
    LOBBY_SCREEN currentLobbyScreenKind = LOBBY_NONE;
    stage::WeakPtr<stage::Scene> loginScene;
    stage::WeakPtr<ChessView> gameScene;
    stage::WeakPtr<stage::Scene> lobbyScene;
    stage::WeakPtr<stage::Scene> lessonScene;
    stage::WeakPtr<ProgressLayer> progressLayer;
    bool showTestButton = false;

  private:
    GameUIManager() = default;
    // Removes the shown lobby sub-screen and forgets it.
    void dropLobbyScreen();
};
