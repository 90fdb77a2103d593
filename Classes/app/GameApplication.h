// The application delegate: answers the platform's application callbacks. At
// launch it sets up the view, loads the texts, writes the first-run defaults,
// creates the socket client and hands control to the screen router; it keeps
// the time the game went to the background and, on return, decides whether to
// sign in to the game server again. Main thread only.
#pragma once

#include "app/Export.h"

#include <jni.h>

#include "scene/Application.h"

class GameApplication : public stage::Application {
  public:
    // The design resolution, fitted to the screen's width.
    static constexpr float kDesignWidth = 720;
    static constexpr float kDesignHeight = 1280;
    // Seconds in the background after which a game in progress signs in again.
    static constexpr int kReconnectAfterSeconds = 6;
    static constexpr const char* kViewName = "DoroD2";

    GameApplication() = default;
    ~GameApplication() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;

    // Writes the first-run defaults once per installation.
    void setUserDefault();
};

// The application-init hook: creates the one application delegate, which lives
// for the whole process, and returns it. Called once at start-up.
extern "C" VELKOR_EXPORT stage::Application* velkor_app_init(JNIEnv* env);
