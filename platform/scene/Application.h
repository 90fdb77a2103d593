#pragma once

// The application base: the game derives from it and answers its callbacks
// (launch, background, foreground, context attributes). run() opens the window,
// launches the game and drives the frame loop until the window is closed or the
// process gets SIGINT or SIGTERM. Main thread only.

#include <string>

namespace stage {

class Application {
  public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one application, or null before it is constructed.
    static Application* getInstance();

    // Called before the view exists, to set its context attributes.
    virtual void initGLContextAttrs() {}
    // Called once when the layer is ready; false ends the run.
    virtual bool applicationDidFinishLaunching() = 0;
    // The window was minimised (the app left the foreground).
    virtual void applicationDidEnterBackground() = 0;
    // The window was restored.
    virtual void applicationWillEnterForeground() = 0;

    // Runs the game in a window. Returns 0 when it ends normally; without a
    // display writes one line to standard error and returns 1. No audio device
    // means the game runs silent.
    int run();
    // Ends the frame loop after the present frame.
    void quit();
    // Opens a URL in the desktop's browser.
    bool openURL(const std::string& url);

  private:
    std::string title_ = "Velkor Chess";
};

}  // namespace stage
