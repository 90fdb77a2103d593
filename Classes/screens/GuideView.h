// STAND-IN until the lesson scenes is written: the guided lesson scene's class and factory with an
// empty scene and no board. Main thread only.
#pragma once

#include <string>

#include "scene/Ref.h"
#include "scene/Scene.h"

class ChessBoard;

class GuideView : public stage::Scene {
  public:
    static GuideView* createScene() { return stage::make<GuideView>(); }
    ChessBoard* getBoard() const { return nullptr; }
    std::string getTeam() const { return {}; }
};
