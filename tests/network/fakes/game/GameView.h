// Test stand-in for the game scene base: records what the receive router asks of it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Json.h"
#include "game/Player.h"
#include "scene/Scene.h"

class GameView : public stage::Scene {
  public:
    void leave();
    virtual void handleChatTable(json::Document& event);
    Player* getPlByName(std::string name);

    std::vector<std::unique_ptr<Player>> seats;
    int leaveCalls = 0;
    std::vector<std::string> chatEvents;
};
