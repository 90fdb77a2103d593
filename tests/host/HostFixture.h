#pragma once

// A whole offline game on the headless driver, through the real packet path:
// requests go out through the senders and the loopback to the host, and every
// reply packet the host broadcasts reaches a recording handler that also plays
// the game screen's part on a small table view (seats with clocks and
// counters, a real board that moves the pieces the host's events name).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/CurrentBoardProvider.h"
#include "app/Json.h"
#include "board/ChessBoard.h"
#include "game/Player.h"
#include "host/HostTable.h"
#include "scene/Headless.h"
#include "scene/Scene.h"
#include "wire/PacketHandler.h"

// One seat of the test table.
struct TestSeat {
    std::string name;
    TeamCode team;
    int clock = 0;
    int captures = 0;
    int undoLeft = 3;
    int hintLeft = 3;
    int drawLeft = 3;
    // The seat's player object, named and teamed like the seat.
    stage::RefPtr<Player> player;
};

// The game view's stand-in: a scene with a board and seats, reacting to the
// host's events as the game screen does, without pictures of its own.
class TestTableView : public stage::Scene, public HostTable {
  public:
    static TestTableView* create();
    bool init() override;

    ChessBoard* hostBoard() const override { return board; }
    int seatCount() const override { return static_cast<int>(seats.size()); }
    std::string seatName(int seat) const override { return seats.at(seat).name; }
    TeamCode seatTeam(int seat) const override { return seats.at(seat).team; }
    Player* seatPlayer(int seat) const override;
    std::string playerName(const Player* player) const override {
        return player ? player->name : "";
    }
    int seatClock(int seat) const override { return seats.at(seat).clock; }
    int seatCaptures(int seat) const override { return seats.at(seat).captures; }
    int seatCounter(int seat, SeatCounter counter) const override;
    void setSeatCounter(int seat, SeatCounter counter, int value) override;

    // The game screen's handling of one game event.
    void handleEvent(const json::Value& event);
    TestSeat* seatNamed(const std::string& name);
    TestSeat* seatOfTeam(const TeamCode& team);

    ChessBoard* board = nullptr;
    std::vector<TestSeat> seats;
    TeamCode turnTeam = "W";
    // How long the screen takes to put an undo back before it hands the board
    // to the host again; the game screen takes 0.65 s.
    float undoSeconds = 0.65f;
    // Seats each new seat ahead of the earlier ones, as a view with its own
    // seat order would.
    bool newSeatsFirst = false;

  private:
    void addSeat(const json::Value& seat);
    void loadStartPosition();
    void showMove(const json::Value& event);
    void showPromotion(const json::Value& event);
    void showUndo(const json::Value& event);
};

// The board door of the tests: the table view while it is on screen.
class TestBoardDoor : public CurrentBoardProvider {
  public:
    SceneKind boardSceneKind() const override;
    stage::Scene* boardScene() const override { return view.get(); }
    ChessBoard* currentBoard() const override;
    std::string currentTeam() const override;

    stage::WeakPtr<TestTableView> view;
    bool onScreen = false;
};

// One packet the host broadcast, with its JSON.
struct Reply {
    int classId = 0;
    std::string evt;
    std::string text;
    std::shared_ptr<json::Document> json;
    const json::Value& doc() const { return *json; }
    // A member holding JSON as text, parsed.
    json::Document inner(const char* member) const;
    // Raw fields of the packet.
    int32_t pid = 0;
    int32_t status = 0;
    std::string name;
    std::string message;
    int32_t idType = 0;
    std::string contractName;
    std::vector<uint8_t> payload;
};

class HostTest : public ::testing::Test, public wire::PacketHandler {
  protected:
    void SetUp() override;
    void TearDown() override;
    int handlePacket(wire::ProtocolObject* packet) override;

    // Signs in with the store as it is now.
    void signIn();
    // Sets the stored level the next game reads.
    void setLevel(int level);
    // A game against the computer in which the user plays `userTeam`; returns
    // once "sgame" has arrived.
    void startComputerGame(const TeamCode& userTeam, int seconds = 180);
    void startTwoPlayerGame(const std::string& white, const std::string& black, int seconds = 180);
    // Puts a position on the board and restarts play on it as the board
    // set-up tool does: the placement and side of `fen`, with its castling
    // field as the moved flags, and both seats' quiet-move counts.
    void setPosition(const std::string& fen, int quietMoves = 0);
    // A tapped move, as the board sends it: SAN on the board of the moment.
    void move(const std::string& from, const std::string& to);
    // Waits on the worker for the computer's search and runs its completion,
    // without moving game time.
    void awaitSearch();
    // Moves game time on in frames until the computer's move has arrived;
    // returns the seconds that took, or -1 when `limit` passed first.
    float awaitComputerMove(float limit = 40);
    // Runs the computer's move to its end: the search, the think time and the
    // reply.
    void computerMoves();
    // The user answers with the first legal move of their pieces, choosing a
    // queen when that move promotes.
    void userMovesAnything();

    std::string placement() const;
    std::vector<Reply> replies(const std::string& evt) const;
    const Reply* last(const std::string& evt) const;
    std::size_t count(const std::string& evt) const { return replies(evt).size(); }
    // Game events since the last call, by name.
    std::vector<std::string> takeEvents();
    void clearReplies() {
        received.clear();
        eventsTaken = 0;
    }
    TestSeat& seat(const TeamCode& team) { return *view()->seatOfTeam(team); }
    TestTableView* view() const { return door.view.get(); }
    ChessBoard* board() const { return view() ? view()->board : nullptr; }

    std::unique_ptr<stage::Headless> driver;
    TestBoardDoor door;
    // Given to every table view the join reply brings up.
    bool viewSeatsNewFirst = false;
    std::vector<Reply> received;
    std::size_t eventsTaken = 0;
};
