// The chess game scene: a game view that owns the board and shows what the
// host decides. The event dispatcher turns each host event into one call here:
// seats and the start of play, turns, moves, promotion, undo, hints, draw
// offers, the end of the game with its result animation, and the viewer of a
// saved game. Created for every join by the screen router; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/Json.h"
#include "board/BoardTypes.h"
#include "game/GameView.h"
#include "host/HostTable.h"
#include "scene/Ref.h"

class ChessBoard;
namespace stage {
class Action;
class Button;
class Layer;
class Node;
}  // namespace stage

class ChessView : public GameView, public HostTable {
  public:
    static ChessView* createScene();
    ChessView();
    ~ChessView() override;

    void initView();

    ChessBoard* getBoard() const { return board.get(); }
    // The side to move, as the pieces and the notation ask for it.
    using GameView::getTeam;
    std::string getTeam() const { return turnTeam; }

    // Seats and the start of play. The chess scene's table handlers take
    // plain arguments; the base's document forms stay as they are.
    using GameView::handleCtable;
    using GameView::handleJtable;
    using GameView::handleStable;
    void handleCtable(const std::string& name, int avtId, int id, std::int64_t ag, int win,
                      int lose, const std::string& team, int time);
    void handleJtable(const std::string& name, int avtId, int id, std::int64_t ag, int win,
                      int lose, const std::string& team, int time);
    void handleStable(const std::string& name1, int avtId1, int id1, std::int64_t ag1, int win1,
                      int lose1, const std::string& team1, int time1, const std::string& name2,
                      int avtId2, int id2, std::int64_t ag2, int win2, int lose2,
                      const std::string& team2, int time2);
    void handleSgame(const std::string& name);
    // Gives the turn to the named player; the empty name gives it to nobody.
    void setTurn(const std::string& name);
    void showComThinking(const std::string& name);

    // What the host decided.
    void handleMove(const std::string& name, const std::string& pgnMove, const std::string& nname,
                    int time);
    void handlePromote(const std::string& name, const std::string& type, const std::string& pos,
                       const std::string& nname, int time);
    void handleUndo(json::Document& event);
    void handleSuggest(const std::string& pgnMove, int time);
    void handleDraw(const std::string& msg, int time);
    void handleFinish(int type, const std::string& winner);

    // Saved games.
    std::string writeHistory() override;
    void handleViewGame(const std::string& record);
    void showNextPicture();
    void showPreviousPicture();

    // The board set-up tool, opened by the debug button.
    void openTestLayer();
    // Puts a composed position on the board as the start of a new stretch of
    // play: the first picture of the history, no last move, no captured-move
    // records.
    void loadTestPosition(const BoardMap& map);

    // The table as the offline host reads it: the board and the seats in seat order.
    ChessBoard* hostBoard() const override { return board.get(); }
    int seatCount() const override { return static_cast<int>(players.size()); }
    std::string seatName(int seat) const override;
    TeamCode seatTeam(int seat) const override;
    Player* seatPlayer(int seat) const override;
    std::string playerName(const Player* player) const override;
    int seatClock(int seat) const override;
    int seatCaptures(int seat) const override;
    int seatCounter(int seat, SeatCounter counter) const override;
    void setSeatCounter(int seat, SeatCounter counter, int value) override;

    // Whether an undo is being played back; nothing on the board takes a tap then.
    bool isUndoing() const { return undoing; }
    // Completes an undo that is being played back: its steps not yet shown
    // are played at once, and the turn goes on as the undo hands it over.
    // Nothing when no undo is being shown.
    void settleUndo();
    // The result text key of a finish, as the result panel shows it.
    std::string resultKey(int type, const std::string& winner) const;

    stage::RefPtr<ChessBoard> board;
    // The FINISH_TYPE of the result shown; 0 while the game goes on.
    int finishType = 0;
    int replayIndex = 0;
    bool fastMode = false;
    stage::RefPtr<stage::Node> thinkingBanner;
    BoardMap startTable;

  private:
    struct UndoStep {
        SquarePos opos;
        SquarePos npos;
        PieceCode pname;
        SquarePos ppos;
        bool isPromote = false;
        bool isMoved = false;
        // The captured piece's own moved flag, so that a rook put back gains
        // no castling right.
        bool capturedMoved = false;
    };

    void addSeat(const std::string& name, int avtId, int id, std::int64_t ag, int win, int lose,
                 const std::string& team, int time, bool atBottom, bool isUser);
    void onStartPosition();
    void updateTurnButtons(const std::string& name);
    void enablePieces(const std::string& name, const Player* seat);
    void disableAllPieces();
    void clearSelection();
    void setBoardTapsEnabled(bool on);
    // Plays one undo step on `map` as applyUndoStep plays it on the board, and
    // returns why it does not fit there (the empty text when it does).
    static std::string undoStepMisfit(BoardMap& map, const UndoStep& step);
    // Why the steps, played in turn on a copy of the map, do not take the
    // game back move by move to the pictures of its history; the empty text
    // when they do.
    std::string undoRefusal(const std::vector<UndoStep>& steps) const;
    void showNextUndoStep(bool animate);
    void applyUndoStep(const UndoStep& step, bool animate);
    void finishUndo();
    bool isMine(const std::string& winner) const;
    void showResult(int type, const std::string& winner);
    void showTwoPlayerResult(stage::Layer* layer, int type, const std::string& winner);
    void showComputerResult(stage::Layer* layer, stage::Node* band, int type, bool mine);
    void closeResult();
    void showPicture(bool entryAnimation, bool markChecks);
    // Takes a seat's panel off the scene once it has slid away for a replay.
    static void hideSeat(PlayerView* seat);

    // The undo being played back: its steps, how many of them are shown, what
    // its end hands on, and the timers that show the rest and end it.
    struct UndoPlayback {
        std::vector<UndoStep> steps;
        std::size_t shown = 0;
        SquarePos recento;
        SquarePos recentn;
        std::string nname;
        std::vector<stage::RefPtr<stage::Action>> timers;
    };

    bool undoing = false;
    UndoPlayback playback;
    stage::WeakPtr<stage::Layer> resultLayer;
    std::vector<std::string> replayPictures;
    stage::Button* btnNext = nullptr;
    stage::Button* btnPrevious = nullptr;
};
