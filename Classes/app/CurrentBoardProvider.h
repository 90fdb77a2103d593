#pragma once

// The door through which the pieces and the notation find the board on screen
// and the team of the view that shows it: the game view's board and its side to
// move while the game scene runs, the lesson view's board and team while a
// lesson runs, nothing otherwise. The screen router implements it and installs
// itself once at start-up. Main thread only.

#include <string>

class ChessBoard;
namespace stage {
class Scene;
}

class CurrentBoardProvider {
  public:
    enum class SceneKind { None, Game, Lesson };

    virtual ~CurrentBoardProvider() = default;

    // Which kind of board scene is running, if any.
    virtual SceneKind boardSceneKind() const = 0;
    // The running board scene (game or lesson), or null.
    virtual stage::Scene* boardScene() const = 0;
    // The running board scene's board, or null.
    virtual ChessBoard* currentBoard() const = 0;
    // The game view's side to move, or the lesson's team; empty without a board scene.
    virtual std::string currentTeam() const = 0;

    // Makes `provider` the one that answers; null removes it. The provider is
    // not owned and must outlive its installation.
    static void install(CurrentBoardProvider* provider);
    // The installed provider, or null.
    static CurrentBoardProvider* installed();
};

// Shorthands that answer "nothing" while no provider is installed.
ChessBoard* currentBoard();
std::string currentTeam();
CurrentBoardProvider::SceneKind currentBoardSceneKind();
