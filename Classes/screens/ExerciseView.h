// STAND-IN until the lesson scenes is written: the exercise scene's class and factory with an empty
// scene and no board. Main thread only.
#pragma once

#include <string>

#include "scene/Ref.h"
#include "scene/Scene.h"

class ChessBoard;

class ExerciseView : public stage::Scene {
  public:
    static ExerciseView* createScene() { return stage::make<ExerciseView>(); }
    ChessBoard* getBoard() const { return nullptr; }
    std::string getTeam() const { return {}; }
};
