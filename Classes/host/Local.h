// The offline game host: it plays the game server's part on the device. It
// takes the screens' requests from the loopback, keeps the table (seats, side
// to move, move history, stored moves, the engine's copy of the position),
// decides every finish, drives the chess engine for the computer's moves and
// the hints, keeps the offline profile, and answers with the server's events.
// Created on first use and never destroyed. Everything runs on the main
// thread except the engine's hand-over calls, which come from the engine's
// search threads, and the computer's search, which runs on a task-pool worker.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Json.h"
#include "board/BoardTypes.h"
#include "gameplay/src_ai/engine_host.h"
#include "gameplay/src_ai/levelchoice.h"
#include "gameplay/src_ai/position.h"
#include "scene/Ref.h"

#include "host/HostTable.h"

class Chess;
class ChessBoard;
namespace stage {
class Scene;
}

enum FINISH_TYPE {
    FINISH_NONE = 0,
    FINISH_TIME_OUT = 1,
    FINISH_RESIGN = 2,
    FINISH_CHECKMATE = 3,
    FINISH_DRAW_AGREE = 4,
    FINISH_STALEMATE = 5,
    FINISH_THREE_FOLD = 6,
    FINISH_CHECK_THREE_FOLD = 7,
    FINISH_THREE_FOLD_OTHER = 8,
    FINISH_FIFTY_MOVE = 9,
    FINISH_INSUFFICIENT = 10,
    FINISH_TIME_OUT_DRAW = 11,
};

// The offline profile, as stored and as sent in the sign-in reply.
struct dataUser {
    int32_t Userid = 0;
    std::string Username;
    std::string Tinyurl;
    int64_t AG = 0;
    int32_t LQ = 0;
    int32_t VIP = 0;
    int32_t MVip = 0;
    int32_t PD = 0;
    int32_t FD = 0;
    int32_t OD = 0;
    int32_t A = 0;
    int32_t NM = 0;
    int32_t WIN = 0;
    int32_t LOSE = 0;
    std::string ListDP;
    int32_t NewAccFBInDevice = 0;
    int64_t chipbank = 0;
    int32_t gameid = 0;
    int32_t NumFriendMail = 0;
    int64_t createTime = 0;
    std::string DisplayName;
    int64_t vippoint = 0;
    std::string UsernameLQ;
};

// The host's record of one seat: who sits there (as the table named the seat),
// its stored move, its move counters and its material on the board.
struct PLAYER_INFO {
    int seat = -1;  // index in the table's seat order
    std::string name;
    TeamCode team;
    std::string depositMove;  // "e2e4", or "" when none
    int quietMoves = 0;
    int movesMade = 0;
    int numPawn = 0;
    int numKnight = 0;
    int numLightBishop = 0;
    int numDarkBishop = 0;
    int numRook = 0;
    int numQueen = 0;
    int numKing = 0;
};

class Local final : public EngineHost {
  public:
    static Local* getInstance();

    // Requests from the loopback.
    void getService(const json::Value& document);
    void getGameData(const json::Value& document);
    void getServiceId(const json::Value& document);
    void loginGame();

    // The board as FEN for the engine, and the engine's position rebuilt from
    // it: the game screen calls this once it has taken an undo back, and until
    // then the host plays no move.
    std::string getFEN();
    void updateFEN();

    // A text for the game screen to show, as a game server may send one;
    // nothing in the offline game needs it.
    void sendMessage(const std::string& text);

    // Seat lookups (names and teams as the table gave them, the first match in
    // seat order). A player object is the table's, and is found only while
    // that table is on screen.
    Player* getPlByName(const std::string& name) const;
    Player* getPlByTeam(const TeamCode& team) const;
    // A copy of the record of the seat named like `player`; a fresh record
    // (no seat, no name) when there is none.
    PLAYER_INFO getInfo(const Player* player) const;
    TeamCode getTeam(const std::string& name) const;
    int getIndexInfo(const std::string& name) const;
    static TeamCode getOpponent(const TeamCode& team);
    TeamCode getUserTeam() const;
    int getSumPrisoner(const TeamCode& team) const;

    // Squares ("e4") and piece codes ("QW") taken apart and put together.
    static int getPosX(const SquarePos& square);
    static int getPosY(const SquarePos& square);
    static SquarePos getPos(int x, int y);
    static std::string getChessType(const PieceCode& code);
    static TeamCode getChessTeam(const PieceCode& code);

    // The engine's hand-over, from its search threads.
    void log(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    int randomInt(int low, int high) override;
    int64_t nowMillis() override;
    void setSuggestMove(Move m) override;
    void setBestMoveComputer(Move m) override;

    // Read by the game screen and the tests.
    const dataUser& profile() const { return profile_; }
    const std::vector<PLAYER_INFO>& seats() const { return seats_; }
    const std::vector<std::string>& history() const { return moveHistory_; }
    const TeamCode& sideToMove() const { return teamToMove_; }
    bool finished() const { return playState_ == kFinished; }
    bool againstComputer() const { return againstComputer_; }
    // A computer search is queued or running.
    bool searching() const { return searchesInFlight_ > 0; }
    int level() const { return aiLevel; }
    // The engine's own position as FEN.
    std::string engineFEN() const;
    // The board set-up tool sets both seats' quiet-move counts before it
    // restarts play on its position.
    void setQuietMoves(int seat, int count);
    // The board set-up tool has put a composed position on the board: the
    // game so far is forgotten (its moves, the stored moves, a computer move
    // under way or waiting to be sent) and every seat starts from
    // `quietMoves`. The turn request that follows restarts play.
    void restartFromSetup(int quietMoves);

  private:
    static constexpr int kPlaying = 0;
    static constexpr int kFinished = 2;
    // The keys of the host's one-shot timers on the game view.
    static constexpr const char* kMoveTimer = "MOVE_CHESS";
    static constexpr const char* kPromoteTimer = "PROMOTE_CHESS";

    Local();

    // Game set-up and turns.
    void handleGame(const json::Value& document);
    void handleCtable(int time, const TeamCode& team);
    void handleJtable(int time, const TeamCode& team);
    void handleStable(int time, const std::string& name1, const std::string& name2);
    void handleSgame(const TeamCode& team);
    void handleAutoExit();

    // Moves, promotion, history and undo.
    void handleMove(const std::string& pgnMove, const TeamCode& turn);
    int checkDepositMove(const SquarePos& opos, const SquarePos& npos);
    void handleDepositeMove();
    void handlePromote(const std::string& name, const std::string& type);
    void handleUndo();

    // Finish rules and the draw offer.
    int checkFinish(const Chess& piece);
    bool haveAvailMove(const TeamCode& team);
    void updateNumerChess();
    bool checkDrawnLL();
    bool isWeakSide(const TeamCode& team);
    bool isStrongSide(const TeamCode& team);
    void handleFinish(int type, const std::string& name);
    void handleOfferDraw();

    // The engine.
    void handleSuggest();
    void handleUserAutoMove();

    // The profile.
    void getInfoUser();
    // Stores the whole profile in one commit; a count named by `alsoCount`
    // (the computer's record) goes up by one in the same commit.
    void updateUserInfor(const char* alsoCount = nullptr);
    void editName(const json::Value& document);

    void initAI();
    void AIConfig();
    void AIMove();
    void handleAIMove(unsigned serial, Move move);
    void startCountTime();
    double endCountTime();
    LevelChoiceInput searchSnapshot() const;
    std::string goArgument() const;
    // Runs one search on the engine (any thread, one search at a time) from
    // the given position text; the hint and the chosen move come back.
    static std::pair<Move, Move> findAIMove(const std::string& fen, const std::string& go,
                                            const LevelChoiceInput& snapshot,
                                            const std::atomic<bool>* cancelled = nullptr);
    // Tells a computer search of the game so far that it is no longer wanted.
    void cancelSearch();
    void rebuildPosition(const std::string& fen);
    void applyToPosition(const SquarePos& opos, const SquarePos& npos);

    // The table on screen, when it is still the one this game was set up on.
    HostTable* table() const;
    ChessBoard* board() const;
    stage::Scene* tableScene() const;
    // A game request may act: a game is set up, running and on screen.
    bool gameRunning() const;
    // A request that changes the position may act: the game runs and neither a
    // promotion choice nor the screen's taking back of an undo is awaited.
    bool gameSettled() const;
    bool computerToMove() const;
    // A pawn stands on the first or last rank of the board.
    bool pawnOnEndRank() const;
    // Ends the waits and invalidates the searches and timers of the game so far.
    void endGameEpoch();
    int seatOfTeam(const TeamCode& team) const;
    std::string nameOfTeam(const TeamCode& team) const;
    int clockOf(const std::string& name) const;
    int counterOf(const TeamCode& team, SeatCounter counter) const;
    void setCounterOf(const TeamCode& team, SeatCounter counter, int value);
    void addHistory(const TeamCode& mover, const SquarePos& opos, const SquarePos& npos,
                    const PieceCode& pname, const SquarePos& ppos, bool isPromote, bool isMoved,
                    bool pmoved, const std::vector<int>& quietBefore);
    // The last two moves are the side not to move's reply to a move of the side to move.
    bool lastTwoMovesUndoable() const;
    float drawPoints(const TeamCode& team);
    bool finishRulesStalemateEscape(const TeamCode& mover, const TeamCode& other);
    void sendSeat(const char* evt, const std::string& name, int id, int64_t ag, int win, int lose,
                  int avatar, const TeamCode& team, int time);
    void sendMove(const std::string& name, const std::string& pgnMove, const std::string& next,
                  int time);
    std::string computerName() const;

    // The five senders of replies.
    void sendGamePacket(const json::Value& event);
    void sendServicePacket(const json::Value& event);
    void sendLoginPacket(const json::Value& event);
    void sendJoinPacket();
    void sendLeavePacket();

    dataUser profile_;
    int playState_ = kPlaying;
    bool tableOpen_ = false;
    bool againstComputer_ = true;
    TeamCode teamToMove_ = kWhite;
    stage::WeakPtr<stage::Scene> gameView_;
    // The board of that game view, taken with it; the game's board only while
    // the view is the table on screen (board()).
    stage::WeakPtr<ChessBoard> boardRef;
    std::vector<PLAYER_INFO> seats_;
    std::vector<std::string> moveHistory_;
    SquarePos pendingPromoteSquare_;
    bool undoPending_ = false;
    int aiLevel = 1;
    int gameLength_ = 60;

    Position position_;
    StateListPtr stateList_;
    // The engine refused a move the board accepted: rebuild from the board
    // before the position is used again.
    bool positionStale_ = false;
    std::atomic<Move> suggestMove{MOVE_NONE};
    std::atomic<Move> computerMove_{MOVE_NONE};
    std::optional<double> stopwatch_;
    // Bumped whenever the game so far ends (finish, leave, restart, new game);
    // a search or timer of an older number is stale.
    unsigned gameSerial_ = 0;
    int searchesInFlight_ = 0;
    // Set when the game of the latest computer search ends, so that the search
    // stops early or, still queued, never starts.
    std::shared_ptr<std::atomic<bool>> searchCancel_;

    int32_t playerId_ = 0;
    int32_t tableId_ = 0;
    int32_t seat_ = 0;
    int32_t idType_ = 1;
    int32_t sequence_ = 1;
    int32_t trailer_ = 0;
    int32_t resultCode_ = 0;
    std::string contractName_ = "com.morvane.services.api.ServiceContract";
    std::vector<int> dailyLadder = {12000, 17000, 22000, 27000, 32000, 37000, 42000};
};
