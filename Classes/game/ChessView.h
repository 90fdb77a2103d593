// STAND-IN until the game screen is written: the game scene's class and factory with an empty scene
// and no board. Main thread only.
#pragma once

#include <string>

#include "scene/Ref.h"
#include "scene/Scene.h"

class ChessBoard;

class ChessView : public stage::Scene {
  public:
    static ChessView* createScene() { return stage::make<ChessView>(); }
    ChessBoard* getBoard() const { return nullptr; }
    std::string getTeam() const { return {}; }
};
