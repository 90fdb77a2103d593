// The panel of one seat on the game screen: avatar, name bar, time bar, the
// glow while the seat is to move, and the box of captured pieces. It also runs
// the seat's countdown clock and reports the end of time to the host. The
// counts of captured pieces live only in their labels' texts. Owned by its
// seat and shown in the game scene; main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scene/Node.h"
#include "scene/Ref.h"

class Avatar;
namespace stage {
class Action;
class Label;
class Sprite;
}  // namespace stage

class PlayerView : public stage::Node {
  public:
    static PlayerView* createView(std::string name, int avatarId, const std::string& team, int time,
                                  bool isOpponent);
    ~PlayerView() override;

    void initView(std::string name, int avatarId, int time, const std::string& team,
                  bool isOpponent);

    void updateAvatar(int id);
    void updateName(std::string name);
    void onTouchAvatar(std::function<void()> action);
    void setTurn(bool on);

    // The clock: remaining seconds, shown as minutes and seconds.
    void updateTime(int secondsLeft);
    void countTime();
    void stopCount();
    int getTime() const { return seconds; }
    bool isCounting() const { return clockAction.get() != nullptr; }
    bool hasTurnMarker() const { return turnMarker != nullptr; }

    // The tally of captured pieces.
    void updatePrisoner(const std::string& type, int count);
    void addPrisoner(const std::string& type);
    void subtractPrisoner(const std::string& type);
    void updateSumPrisoner();
    int getSumPrisoner() const;
    int getIndexPrison(const std::string& type) const;
    int getNumPrison(const std::string& type) const;

  private:
    void tick();
    bool tallyComplete() const;

    Avatar* avatar = nullptr;
    stage::Label* nameLabel = nullptr;
    stage::Label* timeLabel = nullptr;
    stage::Label* totalLabel = nullptr;
    std::vector<stage::Sprite*> prisonSprites;
    std::vector<stage::Label*> prisonLabels;
    stage::RefPtr<stage::Action> clockAction;
    stage::Sprite* turnMarker = nullptr;
    int seconds = 0;
    std::vector<std::string> prisonTypes{"P", "N", "B", "R", "Q"};
};
