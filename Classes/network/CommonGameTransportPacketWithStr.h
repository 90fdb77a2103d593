// A game scene for the server's common game events: the gold and VIP updates that a game server
// may push during a game. This client shows none of them, so each operation ignores its event
// and nothing creates the scene. Main thread.
#pragma once

#include "app/Json.h"
#include "game/GameView.h"

class CommonGameTransportPacketWithStr : public GameView {
  public:
    void SolveCommonevt(json::Document& event);
    void updateUAG(json::Document& event);
    void updateUVIP(json::Document& event);
};
