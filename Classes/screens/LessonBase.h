// The scene of the lessons: a board with an annotated move list that the user
// steps through page by page. It lays the screen out, reads a lesson text (a
// FEN start position and pages of a SAN move with its comment), plays a
// page's move with its comment and steps forward and back; the guided lesson
// and the exercise decide how the user steps. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "board/BoardTypes.h"
#include "scene/Scene.h"

class ChessBoard;
namespace stage {
class Button;
class Label;
class ListView;
}  // namespace stage

class LessonBase : public stage::Scene {
  public:
    // Comment anchors: under the board, or in the middle of the comment area.
    static constexpr stage::Vec2 kTopCentre{0.5f, 1};
    static constexpr stage::Vec2 kCentre{0.5f, 0.5f};

    static LessonBase* createScene();
    bool init() override;

    // Loads a lesson text; a scene may load several, each from its first page.
    virtual void parsePGN(const std::string& text);
    // Shows "page / pages" with the start position as page 1.
    virtual void updatePage();
    virtual void nextFunc();
    virtual void preFunc();

    void moveChess(const std::string& page, const stage::Vec2& anchor);
    void getPGNMove(const std::string& text);
    static std::string getMoveFromPGN(const std::string& page);
    static std::string getMessageFromPGN(const std::string& page);
    void setComment(const std::string& text, const stage::Vec2& anchor);
    void setBoard(const std::string& fen, bool animate);
    // Enables the pieces of `team` only.
    void setTurn(const std::string& team);
    void disableAllPieces();

    // What the pieces and the notation ask for through the screen router.
    ChessBoard* getBoard() const { return board; }
    std::string getTeam() const { return turn; }

    ChessBoard* board = nullptr;
    TeamCode turn;
    std::vector<std::string> pages;
    int pageIndex = 0;
    stage::Button* backButton = nullptr;
    stage::ListView* commentList = nullptr;
    stage::Label* pageLabel = nullptr;
    stage::Button* nextButton = nullptr;
    stage::Button* previousButton = nullptr;

  protected:
    // Empties what a previous lesson left: pages, positions and the last move.
    void resetLesson();
    // Turns on the stepping buttons' touch 0.3 s from now.
    void enableSteppingSoon();

  private:
    void openLeaveDialog();
    void flipTurn();

    // The board's last move before each played page, so that stepping back
    // restores it and an en passant page can be played again.
    std::vector<RecentMove> movesBefore;
};
