// STAND-IN until the game screen is written: the seat model with only the
// fields that the application shell reads. One seat of a game (name, avatar,
// team, player id, profile figures). Main thread only.
#pragma once

#include <cstdint>
#include <string>

class Player {
  public:
    Player() = default;
    virtual ~Player() = default;

    std::string name;
    int avatarId = 0;
    std::string team;
    int playerId = 0;
    int vip = 0;
    std::int64_t chips = 0;
};
