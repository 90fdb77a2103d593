// The board set-up tool: a full-screen layer over the running game on which a
// position is composed by hand (a copy of the board, two palettes of pieces,
// clear buttons, the side to move, clock time and quiet-move count) and then,
// once it passes the checks, put on the game board as the start of play.
// Lives in the game scene while open; main thread only.
#pragma once

#include <string>

#include "board/BoardTypes.h"
#include "scene/Layer.h"
#include "scene/Ref.h"

class ChessBoard;
namespace stage {
class Button;
class Widget;
}  // namespace stage

class TestLayer : public stage::Layer {
  public:
    static constexpr int kLongestTime = 59940;
    static constexpr int kMostQuietMoves = 50;

    static TestLayer* createLayer();
    ~TestLayer() override;

    void initView();
    stage::Widget* layBoard();
    stage::Widget* layChess(const std::string& team);
    stage::Widget* layClean();
    stage::Widget* layTeam();
    stage::Widget* layButton();
    stage::Widget* layOk();

    // Whether the composed position can be played from, with `teamFirst` to
    // move: one king a side, no pawn on the first or last rank, no more
    // material than a game can produce, the side not to move not in check,
    // and a legal move for the side to move.
    bool checkMap();

    void selectCell(const SquarePos& pos);
    void placeChess(const std::string& type, const TeamCode& team);
    void clearCell();
    void clearAll();
    void setWhiteFirst();
    void setBlackFirst();
    void setTime(const std::string& text);
    void setMove(const std::string& text);
    void confirmMap();
    void cancelLayer();

    ChessBoard* getSetupBoard() const { return setupBoard.get(); }

    SquarePos selectedPos = "a1";
    TeamCode teamFirst = "W";
    std::string timeText = "59940";
    std::string moveText = "0";
    stage::RefPtr<ChessBoard> setupBoard;
    BoardMap setupMap;

  private:
    stage::Button* rowButton(stage::Widget* parent, bool left, const std::string& title,
                             const char* image);
    void redraw();
    void highlight();
    void showTimePopup();
    void showMovePopup();

    stage::Button* btnWhiteFirst = nullptr;
    stage::Button* btnBlackFirst = nullptr;
    stage::Button* btnTime = nullptr;
    stage::Button* btnMove = nullptr;
};
