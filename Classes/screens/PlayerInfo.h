// Another seat's card, read only; the game screen opens it when a player's
// avatar is tapped. Main thread only.
#pragma once

#include "screens/PopupBase.h"

class Player;

class PlayerInfo : public PopupBase {
  public:
    // `player` null shows an empty card.
    static PlayerInfo* createPop(const Player* player);

    stage::Label* nameLabel = nullptr;
};
