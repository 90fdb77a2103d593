// STAND-IN until the start scene is written: the start scene's class and factory with an empty
// scene, so that the screen router can run it. Main thread only.
#pragma once

#include "scene/Ref.h"
#include "scene/Scene.h"

class LoginView : public stage::Scene {
  public:
    static stage::Scene* createScene() { return stage::make<LoginView>(); }
};
