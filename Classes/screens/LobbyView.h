// STAND-IN until the lobby is written: the lobby's class and factory with an empty scene. Main
// thread only.
#pragma once

#include "scene/Ref.h"
#include "scene/Scene.h"

class LobbyView : public stage::Scene {
  public:
    static stage::Scene* createScene() { return stage::make<LobbyView>(); }
    // Refreshes the avatar, name and gold from the signed-in user.
    void updateScene() { ++updates; }

    int updates = 0;
};
