// Test stand-in for the chess game scene.
#pragma once

#include "game/GameView.h"
#include "scene/Ref.h"

class ChessView : public GameView {
  public:
    static ChessView* createScene() { return stage::make<ChessView>(); }
};
