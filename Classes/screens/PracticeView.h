// The lobby's game set-up panel: two pages, a game against the computer and
// a game of two people on one device, chosen by a tab bar or a swipe. The user
// picks the computer's level (and so its ELO), the time per side, the colour
// and, for two players, both names; the play button stores the choices and
// asks the host for the game. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "screens/LobbyScreenBase.h"
#include "widgets/EditBox.h"

namespace stage {
class Button;
class Label;
class ListView;
class PageView;
class Sprite;
class Widget;
}  // namespace stage

class PracticeView : public LobbyScreenBase, public stage::EditBoxDelegate {
  public:
    static PracticeView* createView();

    void initView();
    stage::Widget* initCompLay();
    stage::Widget* initFriendLay();
    stage::Widget* initEloLay();
    stage::Widget* initTimeLay(float height);
    stage::Widget* initTeamLay(float height);
    stage::Widget* initPlayLay();
    stage::Widget* initModeLay();
    stage::Widget* initNameLay();
    stage::Widget* initEmptyLay(float height);

    // Restyles the time and colour buttons from the present choices.
    void updateMode();
    void onClickPlay();
    void editBoxReturn(stage::EditBox* box) override;
    // Keeps a long name inside its box while it is typed.
    void editBoxTextChanged(stage::EditBox* box, const std::string& text) override;

    stage::PageView* pageView = nullptr;
    std::vector<std::vector<stage::Button*>> timeButtonGroups;
    std::vector<std::vector<stage::Button*>> teamButtonGroups;
    std::vector<std::string> playerNames;
    int elo = 100;
    int gameTime = 180;
    int level = 1;
    std::string team = "W";
    bool vsComputer = true;

  private:
    stage::Widget* pageOf(const std::vector<stage::Widget*>& rows);
    void selectEloLevel();
    void stepLevelUp();
    void stepLevelDown();
    void centreLevel();
    void selectGameTime(int index);
    void selectWhite();
    void selectBlack();
    void selectMode(int index);
    void onPageTurn();
    void moveSelector(int index);
    static std::string defaultName(int index);

    stage::ListView* levelList = nullptr;
    std::vector<stage::Label*> levelLabels;
    stage::Label* eloLabel = nullptr;
    stage::Sprite* selector = nullptr;
    std::vector<stage::Vec2> tabPositions;
};
