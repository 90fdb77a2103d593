// The base of the in-game scene: background, the bottom row of buttons (chat,
// emoticon, hint, undo), the menu button with its in-game menu (leave, offer
// draw, resign, save), the two seat positions and the seats, the side to move,
// the view mode and the save-at-finish switch, with the seat look-ups that the
// event handlers, the board and the offline host use. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "app/Json.h"
#include "board/BoardTypes.h"
#include "game/Player.h"
#include "scene/Ref.h"
#include "scene/Scene.h"
#include "scene/Types.h"

namespace stage {
class Button;
class Layer;
class Node;
class Sprite;
}  // namespace stage

enum VIEW_MODE { VIEW_SEATING = 0, VIEW_PLAYING = 1, VIEW_FINISHED = 2 };

class GameView : public stage::Scene {
  public:
    static GameView* create();
    static GameView* createScene() { return create(); }
    bool init() override;
    ~GameView() override;

    // Table events that the receive router delivers; none shows anything here.
    virtual void handleCtable() {}
    virtual void handleStable(json::Document&) {}
    virtual void handleJtable(json::Document&) {}
    virtual void handleVtable(json::Document&) {}
    virtual void handleRjtable(json::Document&) {}
    virtual void handleChatTable(json::Document& event);
    virtual void handleLtable() {}

    void showMessage(const std::string& text);
    void leave();

    std::vector<stage::RefPtr<Player>> getPlayer() const { return players; }
    Player* getPlByName(const std::string& name) const;
    Player* getPlByTeam(const std::string& team) const;
    std::string getTeam(const std::string& name) const;
    std::string getTeam(Player* player) const;

    void onClickChat(stage::Ref* sender);
    void onClickEmo(stage::Ref* sender);
    void onClickSuggest(stage::Ref* sender);
    void onClickUndo(stage::Ref* sender);
    // Opens the in-game menu with its top-left corner at (10, anchor.y).
    void onClickMenu(stage::Vec2 anchor);

    // Writes one saved-game record of this scene's game; both the end of the
    // game and the menu's save entry store through here.
    void storeSavedGame();
    // The saved-game record of the game shown; the chess scene writes it.
    virtual std::string writeHistory() { return {}; }

    bool saveAtFinish = false;
    bool isTestPosition = false;
    TeamCode turnTeam = "W";
    stage::Button* btnChat = nullptr;
    stage::Button* btnEmo = nullptr;
    stage::Button* btnSuggest = nullptr;
    stage::Button* btnUndo = nullptr;
    stage::Button* btnMenu = nullptr;
    std::vector<stage::Vec2> seatPositions;
    std::vector<stage::RefPtr<Player>> players;
    int viewMode = VIEW_SEATING;
    Player* myPlayer = nullptr;

  protected:
    // The seat that the draw entry counts: the user's against the computer,
    // the side to move's between two players.
    Player* drawSeat() const;

  private:
    struct MenuEntry;
    void addBottomRow();
    void addMenuButton();
    void closeMenu();
    void onMenuLeave();
    void onMenuOfferDraw();
    void onMenuResign();
    void onMenuSave();
    bool entryEnabled(int index) const;

    stage::WeakPtr<stage::Layer> menuLayer;
    stage::Button* menuDimmer = nullptr;
    stage::Sprite* menuPanel = nullptr;
    float menuAnchorY = 0;
};
