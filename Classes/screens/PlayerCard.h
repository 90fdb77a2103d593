// The player's card that the profile and player-information popups share:
// avatar with name, id and gold boxes, the win rate in a ring, and the win and
// loss record. Builds the three rows into a popup's content area. Main thread
// only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace stage {
class Label;
class Layout;
class Widget;
}  // namespace stage

class Player;

struct PlayerFacts {
    std::string name;
    int avatarId = 0;
    int pid = 0;
    std::int64_t gold = 0;
    int win = 0;
    int lose = 0;

    static PlayerFacts of(const Player& player);
};

class PlayerCard {
  public:
    // Rows of the card, 810 high together.
    static constexpr float kInfoHeight = 220;
    static constexpr float kRateHeight = 410;
    static constexpr float kAchievementHeight = 180;

    // Fills `content` with the card; `onEdit` given, the name box has an edit
    // button and the gold box its plus sign. Returns the name label.
    static stage::Label* build(stage::Layout* content, const PlayerFacts& facts,
                               const std::function<void()>& onEdit);

    static stage::Widget* initInfoLay(float width, const PlayerFacts& facts,
                                      const std::function<void()>& onEdit,
                                      stage::Label** nameLabel);
    static stage::Widget* initRateLay(float width, int win, int lose);
    static stage::Widget* initAchieLay(float width, int win, int lose);
    // Shows a name on the card's name label, shrunk to stay clear of the ends
    // of its box (and of the edit button on an editable card).
    static void showName(stage::Label* label, const std::string& name, bool editable);
    // The share of won games in percent; 0 without games.
    static float winRate(int win, int lose);
};
