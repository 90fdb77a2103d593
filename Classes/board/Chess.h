#pragma once

// A chess piece on a board: a touchable button that shows the piece's picture
// and is at once the rules model of that piece. It knows its code, team, square
// and whether it has moved, and keeps the pseudo-legal target squares that its
// subclass's updateMove finds on the board; the board filters them for check.
// Main thread only.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardTypes.h"
#include "widgets/Button.h"

class ChessBoard;

class Chess : public stage::Button {
  public:
    // Recomputes `moves` on the board; nothing for the base class.
    virtual void updateMove() {}
    // Keeps `color` in step with the square; also runs when the picture's
    // colour or opacity changes, as the widget's own colour hook.
    void updateColor() override;

    void updatePos(int x, int y);
    void updatePos(const SquarePos& square);

    // Switches the taps on the piece's square on or off.
    void setEnable(bool enabled);
    bool isEnable() const;

    void addFunc(std::function<void()> callback) { func = std::move(callback); }
    std::function<void()> getFunc() const { return func; }

    const PieceCode& getName() const { return name; }
    const std::string& getType() const { return type; }
    const TeamCode& getTeam() const { return team; }
    const SquarePos& getPos() const { return pos; }
    const std::string& getColor() const { return color; }
    // A copy: refreshing any list while a caller walks this one is safe.
    std::vector<SquarePos> getMove() const { return moves; }
    std::pair<int, int> getPosXY() const { return {getPosX(pos), getPosY(pos)}; }
    int getPosX() const { return posX; }
    int getPosY() const { return posY; }
    stage::Button* getTouchArea() const { return touchArea; }

    // The board this piece plays on: the one it stands on, else the current one.
    ChessBoard* board() const;
    // The board's map, pieces and last move, read in place; empty without a board.
    const BoardMap& getMap() const;
    const std::vector<stage::RefPtr<Chess>>& getChess() const;
    const RecentMove& getRecent() const;

    static std::string getType(const PieceCode& code) { return typeOfCode(code); }
    static TeamCode getTeam(const PieceCode& code) { return teamOfCode(code); }
    static SquarePos getPos(int x, int y);
    static int getPosX(const SquarePos& square);
    static int getPosY(const SquarePos& square);
    static std::pair<int, int> getPos(const SquarePos& pos) { return {getPosX(pos), getPosY(pos)}; }

    // Makes a piece of the type letter ("P", "N", "B", "R", "Q", "K") for a team
    // on a square; null for any other letter.
    static Chess* createOfType(const std::string& letter, const TeamCode& team,
                               const SquarePos& square);

    // The piece has made a board move; castling needs it false.
    bool moved = false;

  protected:
    Chess() = default;
    // Team, square and touch area; then the type letter and the picture.
    bool initPiece(const TeamCode& team, const SquarePos& square, const char* typeLetter);
    // The square as indexes, or off the board when the piece stands nowhere.
    GridPos square() const;

    std::vector<SquarePos> moves;

  private:
    void initData(const TeamCode& team, const SquarePos& square);
    void initChess(const char* typeLetter);
    void onTap();

    stage::Button* touchArea = nullptr;
    PieceCode name;
    std::string type;
    TeamCode enemyTeam;
    TeamCode team;
    int posX = 0;
    int posY = 0;
    SquarePos pos = "1A";
    std::string color;
    std::function<void()> func = [] {};
};
