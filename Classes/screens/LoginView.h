// The first scene. It shows nothing: it starts the remote configuration, signs
// the user in (offline, unless packets go to a game server) and hands over to
// the lobby 0.1 s after it starts running. Main thread only.
#pragma once

#include "scene/Scene.h"

class LoginView : public stage::Scene {
  public:
    static LoginView* createScene();
    bool init() override;

  private:
    void loadingConfig();
};
