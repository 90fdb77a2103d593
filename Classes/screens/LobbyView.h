// The main menu scene: a full-screen background, a dock of four buttons at
// the bottom (practice, ranking, wager, more), a header with the signed-in
// user's avatar, gold and name, and the drop-up menu of the dock's last
// button. Its sub-screens slide in over it through the screen router. Main
// thread only.
#pragma once

#include "scene/Scene.h"
#include "scene/Types.h"

namespace stage {
class Label;
class Node;
}  // namespace stage

class Avatar;

class LobbyView : public stage::Scene {
  public:
    static LobbyView* createScene();
    bool init() override;

    void onClickPractice();
    void onClickOnlineRank();
    void onClickPlaybetting();
    // Opens the drop-up menu with its entries rising from `origin` (world).
    void onClickShow(const stage::Vec2& origin);
    // Shows the signed-in user's avatar, whole name and gold.
    void updateScene();

  private:
    void addBackground();
    stage::Node* addDock();
    stage::Node* addHeader();
    void openProfile();
    static void slideIn(stage::Node* node, float rise);

    Avatar* avatar = nullptr;
    stage::Label* goldLabel = nullptr;
    stage::Label* nameLabel = nullptr;
};
