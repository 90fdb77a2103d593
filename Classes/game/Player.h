// One seat at the chess table: who sits there, which side the seat plays, how
// many undos, hints and draw offers it has left, and its panel, to which it
// forwards what is shown (turn, clock, captured pieces). The game scene owns
// the seats of its game; the offline host reads and changes the same objects.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "scene/Node.h"
#include "scene/Ref.h"

class PlayerView;

class Player : public stage::Node {
  public:
    static constexpr int kStartingAllowance = 3;

    // A seat with its panel; `isOpponent` lays the panel out for the top seat.
    static Player* create(std::string name, int avatarId, std::string team, int time,
                          bool isOpponent);
    Player();
    ~Player() override;

    void initData(std::string name, int avatarId, std::string team, int time, bool isOpponent);

    void updateAvatar(int id);
    void updateName(std::string name);
    void updateTime(int seconds);
    // The panel of the named player turns its marker and clock on, any other off.
    void setTurn(const std::string& name);
    int getTime() const;

    // Captured pieces, by type letter ("P", "N", "B", "R", "Q").
    void cleanPrisoner();
    void updatePrisoner(const std::string& type, int count);
    void addPrisoner(const std::string& type);
    void subtractPrisoner(const std::string& type);
    int getSumPrisoner() const;

    int undoLeft = kStartingAllowance;
    int suggestLeft = kStartingAllowance;
    int drawLeft = kStartingAllowance;
    std::int64_t gold = 0;
    std::string name;
    std::string avatarPicture;
    std::string avatarUrl;
    int mvip = 0;
    int vip = 0;
    int lq = 0;
    int avatarId = 0;
    std::string team = "B";
    int pid = 0;
    int win = 0;
    int lose = 0;
    stage::RefPtr<PlayerView> view;
};
