// STAND-IN until the popups are written: the player-information popup of a
// seat; it shows nothing and takes no taps. Main thread only.
#pragma once

#include "scene/Ref.h"
#include "screens/PopupBase.h"

class Player;

class PlayerInfo : public PopupBase {
  public:
    static PlayerInfo* createPop(Player* player) {
        auto* popup = stage::make<PlayerInfo>();
        if (popup) popup->player = player;
        return popup;
    }

    Player* player = nullptr;
};
