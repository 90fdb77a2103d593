#pragma once

// The chess board of one game or lesson: the drawn board with its pieces,
// highlights and tap targets, and at once the rules model that every screen and
// the offline host consult: the position as a BoardMap, the pieces on it, the
// last move, the positions met so far, legality, check, trial moves and the
// execution of moves. Main thread only.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardTypes.h"
#include "scene/Sprite.h"

class Chess;
namespace stage {
class Action;
class Layout;
}  // namespace stage

// Tags of the board's own children.
enum GAMEVIEW_TAG {
    TAG_CHECK = 10001,
    TAG_RECENT = 10002,
    TAG_SELECT = 10003,
    TAG_PENDING_MOVE = 10004,
    TAG_NOTATION = 10005,
    TAG_CHESS = 10006,
    TAG_CELL_MOVE = 10007,
};

// Receives a tapped move as (from, to); the empty callback sends it to the host.
using MoveCallback = std::function<void(const SquarePos& from, const SquarePos& to)>;

class ChessBoard : public stage::Sprite {
  public:
    // Applies a move on the board's map and squares for as long as it lives and
    // then takes it back exactly: map, squares and last move. Trials nest; each
    // holds its own undo record.
    class TrialMove {
      public:
        TrialMove(ChessBoard& board, SquarePos from, SquarePos to);
        ~TrialMove();
        TrialMove(const TrialMove&) = delete;
        TrialMove& operator=(const TrialMove&) = delete;

      private:
        ChessBoard& board_;
        SquarePos from_;
        SquarePos to_;
    };

    static ChessBoard* create();
    bool init() override;
    ~ChessBoard() override;

    // Layout and drawing.
    void initView();
    using stage::Sprite::setRotation;
    // Turns the panel so that `team` plays from the bottom; pieces stay upright.
    void setRotation(const TeamCode& team);
    void addNotation();
    stage::Node* getCell(const SquarePos& pos) const;
    stage::Vec2 getCellPos(const SquarePos& pos) const;
    stage::Vec2 getCellChessPos(const SquarePos& pos) const;
    void addSPByTag(int tag, const SquarePos& pos);
    void removeByTag(int tag);

    // The position.
    void updateBoard(const BoardMap& map, bool animate, bool markCheck);
    Chess* addChess(const PieceCode& code, const SquarePos& pos);
    Chess* findChess(const SquarePos& pos) const;
    Chess* getOpponentKing(const TeamCode& team) const;
    static std::string getChessType(const PieceCode& code) { return typeOfCode(code); }
    static TeamCode getChessTeam(const PieceCode& code) { return teamOfCode(code); }
    static std::pair<int, int> getPosXY(const SquarePos& pos);
    static SquarePos getPosXY(int x, int y);
    // Records (from, to) as the last move and highlights it; with an empty
    // square only the highlights go.
    void addRecent(const SquarePos& from, const SquarePos& to);

    // Position history, for repetition and saved games.
    static std::string writeMap(const BoardMap& map);
    // The map of a MapPicture text; an empty map for anything else.
    static BoardMap parseMap(const std::string& text);
    void captureMap();
    int countMapPicture() const;

    // Rules. The legality test that the tap filter, the finish rules and the
    // host share: the move, tried on the board, leaves the mover's king safe.
    bool isLegal(const Chess& piece, const SquarePos& to);
    // The piece's targets after a fresh updateMove, kept when legal.
    std::vector<SquarePos> legalMoves(Chess& piece);
    bool hasLegalMove(const TeamCode& team);
    // Whether a piece of `byTeam` attacks the square.
    bool isSquareAttacked(const SquarePos& pos, const TeamCode& byTeam) const;
    // True when `team` gives check to the other team's king.
    bool checkChecking(const TeamCode& team) const;
    // The union of the targets of all pieces of `team`, each refreshed first.
    std::vector<SquarePos> getMoveTeam(const TeamCode& team);
    // The piece that the move from-to takes, en passant included, or null.
    Chess* getPrisoner(const SquarePos& from, const SquarePos& to) const;
    // A trial move and its undo, paired and nested like TrialMove.
    void testBoard(const SquarePos& from, const SquarePos& to);
    void restoreBoard(const SquarePos& from, const SquarePos& to);
    // Number of trials open now.
    std::size_t openTrials() const { return trials_.size(); }

    // Taps.
    void showListMove(const std::vector<SquarePos>& moves, Chess* piece,
                      const MoveCallback& callback, bool animate);
    void addCellMove(const SquarePos& from, const SquarePos& to, bool legal,
                     const MoveCallback& callback, bool animate);
    void showSuggestion(const SquarePos& from, const SquarePos& to);

    // Moves shown on the board.
    void moveChess(Chess* piece, const SquarePos& to, bool snapshot, bool animate);
    bool isMoveChessDone() const;
    float remainingTimeChess() const;
    void prisonChess(const SquarePos& pos, bool animate);
    void promotePawn(const SquarePos& pos, const PieceCode& code);

    // Read and changed in place by the host, the game screen, the lessons and
    // the set-up tool, which keep map and pieces in agreement.
    RecentMove recentMove;
    std::vector<std::string> history;
    BoardMap boardMap;
    std::vector<stage::RefPtr<Chess>> pieces;
    bool showMoveHints = true;
    SquarePos selectedPos;

  private:
    // The undo record of one trial: the pieces it moved, where they stood, and
    // the map codes it overwrote, in the order written.
    struct Trial {
        SquarePos from;
        SquarePos to;
        Chess* testMover = nullptr;
        Chess* testPrisoner = nullptr;
        SquarePos testPrisonerPos;
        bool testCastled = false;
        Chess* rook = nullptr;
        SquarePos rookFrom;
        std::vector<std::pair<GridPos, PieceCode>> overwritten;
        RecentMove recentBefore;
    };

    // The tag of a piece's drop onto the board at the start of a game.
    static constexpr int kDropActionTag = 1;

    ChessBoard();
    void detachAllPieces();
    void playEntryAnimation();
    void dropPiecesIn();
    void markChecks();
    void showRecentHighlight(const SquarePos& from, const SquarePos& to);
    void onTargetTapped(stage::RefPtr<Chess> piece, SquarePos from, SquarePos to,
                        MoveCallback callback);
    void addPendingMarker(const SquarePos& from, const SquarePos& to);
    void slidePiece(Chess* piece, const SquarePos& to, bool snapshot, bool animate,
                    bool highlightWhenDone);
    void onSlideDone(Chess* piece, int z, const SquarePos& from, const SquarePos& to,
                     const TeamCode& team, bool highlight);
    void logPosition() const;

    std::vector<std::vector<stage::Node*>> cells;
    stage::Node* boardPanel = nullptr;
    stage::RefPtr<stage::Action> moveAction;
    // The piece that moveAction slides; taking it off the board ends the slide.
    stage::WeakPtr<Chess> movingPiece;
    std::vector<Trial> trials_;
};
