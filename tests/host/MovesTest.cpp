// Moves, stored moves, promotion and undo, each on a small position.

#include <utility>
#include <vector>

#include "HostFixture.h"
#include "board/Chess.h"
#include "host/Local.h"
#include "network/SocketSend.h"
#include "services/Log.h"

namespace {

using MovesTest = HostTest;

json::Document lastHistoryEntry() {
    json::Document entry;
    json::parse(Local::getInstance()->history().back(), entry);
    return entry;
}

// A FEN's fields after the placement.
std::string afterPlacement(const std::string& fen) {
    return fen.substr(fen.find(' ') + 1);
}

// The placement field of the engine's own position.
std::string enginePlacement() {
    const std::string fen = Local::getInstance()->engineFEN();
    return fen.substr(0, fen.find(' '));
}

TEST_F(MovesTest, EnPassantIsRecordedWithTheSquareOfTheTakenPawn) {
    startTwoPlayerGame("Ann", "Ben");
    for (const auto& [from, to] :
         {std::pair{"e2", "e4"}, {"a7", "a6"}, {"e4", "e5"}, {"d7", "d5"}, {"e5", "d6"}}) {
        move(from, to);
    }
    EXPECT_EQ(count("move"), 5u);
    EXPECT_EQ(json::getString(last("move")->doc(), "PGNMove"), "exd6");
    const json::Document entry = lastHistoryEntry();
    EXPECT_EQ(json::getString(entry, "npos"), "d6");
    EXPECT_EQ(json::getString(entry, "ppos"), "d5");
    EXPECT_EQ(json::getString(entry, "pname"), "PB");
    EXPECT_EQ(placement(), "rnbqkbnr/1pp1pppp/p2P4/8/8/8/PPPP1PPP/RNBQKBNR");
    EXPECT_EQ(enginePlacement(), placement());
}

// The engine takes castling as the king's two-square step, on either wing.
TEST_F(MovesTest, CastlingOnBothWingsKeepsTheEngineInStep) {
    startTwoPlayerGame("Ann", "Ben");
    setPosition("r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq");
    const stage::LogCapture log;
    SocketSend::moveChess("O-O", "W");
    SocketSend::moveChess("O-O-O", "B");
    ASSERT_EQ(count("move"), 2u);
    EXPECT_FALSE(log.containsPart("the engine refused"));
    EXPECT_EQ(placement(), "2kr3r/pppppppp/8/8/8/8/PPPPPPPP/R4RK1");
    EXPECT_EQ(enginePlacement(), placement());
    EXPECT_EQ(afterPlacement(Local::getInstance()->getFEN()), "w - - 2 1");
}

TEST_F(MovesTest, TheMoveThatEndsTheGameNamesNoNextPlayerAndStaysOutOfTheEngine) {
    startTwoPlayerGame("Ann", "Ben");
    for (const auto& [from, to] : {std::pair{"f2", "f3"}, {"e7", "e5"}, {"g2", "g4"}}) {
        move(from, to);
    }
    const std::string before = Local::getInstance()->engineFEN();
    move("d8", "h4");
    EXPECT_EQ(json::getString(last("move")->doc(), "nname"), "");
    EXPECT_EQ(json::getInt(last("finish")->doc(), "type"), FINISH_CHECKMATE);
    EXPECT_EQ(Local::getInstance()->engineFEN(), before);
}

TEST_F(MovesTest, TheUsersPromotionAsksForAPieceAndTheChoiceIsShown) {
    startComputerGame("W");
    setPosition("k7/4P3/8/8/8/8/8/K7 w");
    clearReplies();
    move("e7", "e8");
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"move", "promote"}));
    EXPECT_EQ(json::getString(last("move")->doc(), "nname"), "Player");
    const json::Value& ask = last("promote")->doc();
    EXPECT_EQ(ask.MemberCount(), 2u);
    EXPECT_EQ(json::getString(ask, "name"), "Player");
    EXPECT_FALSE(Local::getInstance()->searching());

    SocketSend::promoteChess("Player", "R");
    const json::Value& done = last("promote")->doc();
    EXPECT_EQ(json::getString(done, "type"), "R");
    EXPECT_EQ(json::getString(done, "pos"), "e8");
    EXPECT_EQ(json::getString(done, "nname"), "Computer 1");
    EXPECT_EQ(placement(), "k3R3/8/8/8/8/8/8/K7");
    EXPECT_EQ(enginePlacement(), placement());
    EXPECT_TRUE(Local::getInstance()->searching());
}

TEST_F(MovesTest, TheComputersPromotionIsAQueenFourTenthsAfterItsMove) {
    startComputerGame("W");
    // Black's only moves are the pawn's promotions.
    setPosition("8/8/8/8/8/8/p4K2/6Bk b");
    computerMoves();
    EXPECT_EQ(json::getString(last("move")->doc(), "nname"), "Computer 1");
    EXPECT_EQ(count("promote"), 0u);
    driver->advance(0.38f);
    EXPECT_EQ(count("promote"), 0u);
    driver->advance(0.05f);
    ASSERT_EQ(count("promote"), 1u);
    EXPECT_EQ(json::getString(last("promote")->doc(), "type"), "Q");
    EXPECT_EQ(json::getString(last("promote")->doc(), "nname"), "Player");
    EXPECT_EQ(placement(), "8/8/8/8/8/8/5K2/q5Bk");
}

TEST_F(MovesTest, TheSameMoveTwiceForTheSideNotToMoveIsStoredAndThenCancelled) {
    startTwoPlayerGame("Ann", "Ben");
    move("e7", "e5");
    move("e7", "e5");
    EXPECT_EQ(count("move"), 0u);
    move("d2", "d4");
    EXPECT_EQ(count("move"), 1u);
    EXPECT_EQ(Local::getInstance()->sideToMove(), "B");
}

TEST_F(MovesTest, AMoveMadeDuringTheComputersTurnIsPlayedRightAfterIt) {
    startComputerGame("B");
    ASSERT_TRUE(Local::getInstance()->searching());
    move("g8", "f6");
    EXPECT_EQ(count("move"), 0u);
    computerMoves();
    ASSERT_EQ(count("move"), 2u);
    EXPECT_EQ(json::getString(last("move")->doc(), "PGNMove"), "Nf6");
    EXPECT_EQ(json::getString(last("move")->doc(), "name"), "Player");
    EXPECT_TRUE(Local::getInstance()->searching());
}

TEST_F(MovesTest, AnIllegalMoveIsNeverPlayed) {
    startTwoPlayerGame("Ann", "Ben");
    setPosition("4k3/8/8/8/8/8/4r3/4K2R w");
    clearReplies();
    // In check from e2: neither a rook move elsewhere nor castling answers it.
    move("h1", "h8");
    SocketSend::moveChess("O-O", "W");
    EXPECT_EQ(count("move"), 0u);
    move("e1", "e2");
    EXPECT_EQ(count("move"), 1u);
    EXPECT_EQ(json::getString(last("move")->doc(), "PGNMove"), "Kxe2");
}

struct MisleadingText {
    const char* what;
    std::vector<std::pair<const char*, const char*>> before;
    const char* text;     // what a faulty sender writes for the move
    const char* written;  // what the board writes for it
    const char* after;    // the placement once the move is played
};

// The host echoes a move's text as it came, and the screens take a piece off
// only where the text says "x": a text that hides a capture, or claims one,
// is refused, and the same move as the board writes it is played.
TEST_F(MovesTest, AMoveWhoseTextMisstatesItsCaptureIsRefused) {
    const MisleadingText cases[] = {
        {"a pawn takes without its x",
         {{"e2", "e4"}, {"d7", "d5"}},
         "d5",
         "exd5",
         "rnbqkbnr/ppp1pppp/8/3P4/8/8/PPPP1PPP/RNBQKBNR"},
        {"a knight takes without its x",
         {{"e2", "e4"}, {"c7", "c6"}, {"g1", "f3"}, {"h7", "h6"}, {"f3", "d4"}, {"h6", "h5"}},
         "Nc6",
         "Nxc6",
         "rnbqkbnr/pp1pppp1/2N5/7p/4P3/8/PPPP1PPP/RNBQKB1R"},
        {"en passant without its x",
         {{"e2", "e4"}, {"a7", "a6"}, {"e4", "e5"}, {"d7", "d5"}},
         "d6",
         "exd6",
         "rnbqkbnr/1pp1pppp/p2P4/8/8/8/PPPP1PPP/RNBQKBNR"},
        {"an x where nothing is taken",
         {},
         "Nxf3",
         "Nf3",
         "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R"},
    };
    for (const MisleadingText& c : cases) {
        SCOPED_TRACE(c.what);
        startTwoPlayerGame("Ann", "Ben", 3600);
        for (const auto& [from, to] : c.before) move(from, to);
        const std::string before = placement();
        clearReplies();
        const stage::LogCapture log;
        SocketSend::moveChess(c.text, "W");
        EXPECT_EQ(count("move"), 0u);
        EXPECT_EQ(placement(), before);
        EXPECT_EQ(Local::getInstance()->sideToMove(), "W");
        EXPECT_TRUE(log.containsPart(std::string("Local: ") + c.text + " refused"));
        EXPECT_EQ(Local::getInstance()->history().size(), c.before.size());

        SocketSend::moveChess(c.written, "W");
        ASSERT_EQ(count("move"), 1u);
        EXPECT_EQ(json::getString(last("move")->doc(), "PGNMove"), c.written);
        EXPECT_EQ(placement(), c.after);
        EXPECT_EQ(enginePlacement(), placement());
    }
}

struct StaleStoredMove {
    const char* what;
    const char* fen;
    const char* storedFrom;
    const char* storedTo;
    const char* whiteFrom;
    const char* whiteTo;
};

// Black stores a move while White thinks; White's answer makes it illegal.
TEST_F(MovesTest, AStoredMoveThatBecameIllegalIsDropped) {
    const StaleStoredMove cases[] = {
        {"the knight is pinned", "4k3/4n3/8/8/8/8/8/K6R w", "e7", "c6", "h1", "e1"},
        {"the king would step into a pawn's reach", "4k3/8/8/4P3/8/8/8/K7 w", "e8", "d7", "e5",
         "e6"},
        {"its piece was taken", "4k3/1b6/8/8/8/8/8/KQ6 w", "b7", "d5", "b1", "b7"},
    };
    startTwoPlayerGame("Ann", "Ben");
    for (const StaleStoredMove& c : cases) {
        SCOPED_TRACE(c.what);
        setPosition(c.fen);
        const std::string before = placement();
        clearReplies();
        move(c.storedFrom, c.storedTo);
        EXPECT_EQ(count("move"), 0u);
        move(c.whiteFrom, c.whiteTo);
        EXPECT_EQ(count("move"), 1u);
        EXPECT_EQ(Local::getInstance()->sideToMove(), "B");
        EXPECT_EQ(board()->findChess(c.whiteTo)->getTeam(), "W") << before;
    }
}

// With the pawn judged on the last rank, this mate would be a stalemate.
TEST_F(MovesTest, APromotionIsJudgedWithTheChosenPiece) {
    startComputerGame("W");
    setPosition("k7/2PN4/1K6/8/8/8/8/8 w");
    clearReplies();
    move("c7", "c8");
    EXPECT_EQ(count("finish"), 0u);
    EXPECT_EQ(json::getString(last("move")->doc(), "nname"), "Player");
    SocketSend::promoteChess("Player", "Q");
    EXPECT_EQ(json::getString(last("promote")->doc(), "nname"), "");
    ASSERT_EQ(count("finish"), 1u);
    EXPECT_EQ(json::getInt(last("finish")->doc(), "type"), FINISH_CHECKMATE);
    EXPECT_EQ(Local::getInstance()->profile().WIN, 1);
}

// Black's double step checks the white king; only the capture en passant
// answers it, so it is no mate.
TEST_F(MovesTest, ACheckThatOnlyEnPassantAnswersIsNoMate) {
    startTwoPlayerGame("Ann", "Ben");
    setPosition("k7/3p4/2p1n3/4P3/4K3/7q/8/8 b");
    move("d7", "d5");
    EXPECT_EQ(count("finish"), 0u);
    EXPECT_EQ(json::getString(last("move")->doc(), "nname"), "Ann");
    move("e5", "d6");
    EXPECT_EQ(json::getString(last("move")->doc(), "PGNMove"), "exd6");
    EXPECT_EQ(placement(), "k7/8/2pPn3/8/4K3/7q/8/8");
    EXPECT_EQ(enginePlacement(), placement());
}

TEST_F(MovesTest, TheFenNamesTheEnPassantSquareAndOnlyRealCastlingRights) {
    startTwoPlayerGame("Ann", "Ben");
    Local* host = Local::getInstance();
    EXPECT_EQ(host->getFEN(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 0");
    move("e2", "e4");
    EXPECT_EQ(host->getFEN(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
    move("d7", "d5");
    move("e4", "e5");
    move("f7", "f5");
    EXPECT_EQ(host->getFEN(), "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 2");

    // A rook that never moved but stands away from its corner gives no right,
    // nor does a king that has moved.
    setPosition("r3k2r/8/8/8/7R/8/8/4K3 w Kkq");
    board()->findChess("h4")->moved = false;
    EXPECT_EQ(afterPlacement(host->getFEN()), "w kq - 0 2");
    board()->findChess("e8")->moved = true;
    EXPECT_EQ(afterPlacement(host->getFEN()), "w - - 0 2");
}

// The hint and the undo rebuild the engine from the board: without the en
// passant square the engine would refuse the capture that follows and fall a
// move behind.
TEST_F(MovesTest, AfterAHintOrAnUndoTheEngineStillTakesEnPassant) {
    const std::pair<const char*, bool> cases[] = {{"hint", false}, {"undo", true}};
    for (const auto& [what, undo] : cases) {
        SCOPED_TRACE(what);
        startTwoPlayerGame("Ann", "Ben");
        for (const auto& [from, to] :
             {std::pair{"e2", "e4"}, {"a7", "a6"}, {"e4", "e5"}, {"d7", "d5"}}) {
            move(from, to);
        }
        clearReplies();
        if (undo) {
            move("g1", "f3");
            move("h7", "h6");
            SocketSend::sendUndo();
            driver->advance(0.7f);
        } else {
            SocketSend::sendSuggest();
        }
        ASSERT_EQ(count(undo ? "undo" : "suggest"), 1u);
        const stage::LogCapture log;
        move("e5", "d6");
        EXPECT_EQ(json::getString(last("move")->doc(), "PGNMove"), "exd6");
        EXPECT_FALSE(log.containsPart("the engine refused"));
        EXPECT_EQ(enginePlacement(), placement());
        EXPECT_NE(Local::getInstance()->engineFEN().find(" b "), std::string::npos);
    }
}

// A knight moved on the board behind the host's back: the board takes its
// next move, the engine cannot. Searched from its own stale position, the
// engine would look for a white move and the computer would never answer.
TEST_F(MovesTest, AMoveTheEngineRefusedIsMadeGoodBeforeTheNextSearch) {
    startComputerGame("W");
    ChessBoard* chessBoard = board();
    ASSERT_NE(chessBoard, nullptr);
    Chess* knight = chessBoard->findChess("g1");
    ASSERT_NE(knight, nullptr);
    knight->updatePos("e4");
    chessBoard->boardMap[6][0] = "";
    chessBoard->boardMap[4][3] = "NW";
    const stage::LogCapture log;
    move("e4", "f6");
    EXPECT_TRUE(log.containsPart("the engine refused"));
    computerMoves();

    EXPECT_EQ(json::getString(last("move")->doc(), "name"), "Computer 1");
    EXPECT_EQ(enginePlacement(), placement());
    EXPECT_NE(Local::getInstance()->engineFEN().find(" w "), std::string::npos);
}

TEST_F(MovesTest, UndoTakesBackTwoMovesAndKeepsTheSideToMove) {
    startTwoPlayerGame("Ann", "Ben");
    move("g1", "f3");
    move("b8", "c6");
    move("f3", "g1");
    move("c6", "b8");
    seat("W").clock = 150;
    clearReplies();
    SocketSend::sendUndo();
    const Reply* undo = last("undo");
    ASSERT_NE(undo, nullptr);
    const json::Value& event = undo->doc();
    EXPECT_EQ(json::getString(event, "nname"), "Ann");
    EXPECT_EQ(json::getInt(event, "time"), 2);
    EXPECT_EQ(json::getString(event, "recento"), "b8");
    EXPECT_EQ(json::getString(event, "recentn"), "c6");
    ASSERT_EQ(json::arrayMember(event, "move")->Size(), 2u);
    json::Document newest;
    json::parse(json::asString((*json::arrayMember(event, "move"))[0]), newest);
    EXPECT_EQ(json::getString(newest, "opos"), "c6");
    EXPECT_EQ(json::getString(newest, "npos"), "b8");
    EXPECT_EQ(json::arrayMember(event, "arrp")->Size(), 2u);
    EXPECT_EQ(Local::getInstance()->sideToMove(), "W");
    driver->advance(0.7f);
    EXPECT_EQ(placement(), "r1bqkbnr/pppppppp/2n5/8/8/5N2/PPPPPPPP/RNBQKB1R");
    // The quiet-move counts go back with the moves: one each, not two.
    EXPECT_EQ(Local::getInstance()->getFEN(),
              "r1bqkbnr/pppppppp/2n5/8/8/5N2/PPPPPPPP/RNBQKB1R w KQkq - 2 2");
}

TEST_F(MovesTest, AnUndoWithNothingToTakeBackStillCostsOneAndStartsNoWait) {
    startTwoPlayerGame("Ann", "Ben");
    SocketSend::sendUndo();
    const json::Value& event = last("undo")->doc();
    EXPECT_TRUE(json::arrayMember(event, "arrp")->Empty());
    EXPECT_TRUE(json::arrayMember(event, "move")->Empty());
    EXPECT_EQ(json::member(event, "recento"), nullptr);
    EXPECT_EQ(json::getInt(event, "time"), 2);
    move("e2", "e4");
    EXPECT_EQ(count("move"), 1u);

    // With no undo left the request is ignored.
    seat("B").undoLeft = 0;
    clearReplies();
    SocketSend::sendUndo();
    EXPECT_TRUE(received.empty());
}

// A turn request in mid-game can give one side two moves in a row. An undo takes back two moves
// only when they are the side to move's move and the other side's reply; otherwise it takes
// back nothing and still costs one, and the board and the engine stay where they are.
TEST_F(MovesTest, AnUndoTakesBackOnlyAMoveOfEachSideEndingWithTheOtherSides) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> before;
        const char* turn;
        std::vector<std::pair<const char*, const char*>> after;
    };
    const Case cases[] = {
        {"white twice", {{"e2", "e4"}}, "W", {{"d2", "d4"}}},
        {"black to move again", {{"e2", "e4"}, {"e7", "e5"}}, "B", {}},
        {"white to move again", {{"e2", "e4"}, {"e7", "e5"}, {"g1", "f3"}}, "W", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startTwoPlayerGame("Ann", "Ben");
        for (const auto& [from, to] : c.before) move(from, to);
        SocketSend::setTurn(c.turn);
        for (const auto& [from, to] : c.after) move(from, to);
        const std::string board = placement();
        const TeamCode side = Local::getInstance()->sideToMove();
        clearReplies();
        SocketSend::sendUndo();
        const json::Value& event = last("undo")->doc();
        EXPECT_TRUE(json::arrayMember(event, "move")->Empty());
        EXPECT_TRUE(json::arrayMember(event, "arrp")->Empty());
        EXPECT_EQ(json::getInt(event, "time"), 2);
        driver->advance(0.7f);
        EXPECT_EQ(placement(), board);
        EXPECT_EQ(enginePlacement(), board);
        EXPECT_EQ(Local::getInstance()->sideToMove(), side);
        EXPECT_EQ(Local::getInstance()->history().size(), c.before.size() + c.after.size());
    }
}

// The computer moves twice after a turn request; the user's undo then leaves both moves on the
// board, and a later undo takes back the user's move and the computer's answer to it.
TEST_F(MovesTest, AfterTheComputerMovedTwiceTheUsersUndoKeepsItsMoves) {
    startComputerGame("B");
    computerMoves();
    SocketSend::setTurn("");
    computerMoves();
    const std::string twice = placement();
    clearReplies();
    SocketSend::sendUndo();
    EXPECT_TRUE(json::arrayMember(last("undo")->doc(), "move")->Empty());
    driver->advance(0.7f);
    EXPECT_EQ(placement(), twice);
    EXPECT_EQ(enginePlacement(), twice);
    EXPECT_EQ(Local::getInstance()->sideToMove(), "B");

    userMovesAnything();
    computerMoves();
    SocketSend::sendUndo();
    EXPECT_EQ(json::arrayMember(last("undo")->doc(), "move")->Size(), 2u);
    driver->advance(0.7f);
    EXPECT_EQ(placement(), twice);
    EXPECT_EQ(enginePlacement(), twice);
    EXPECT_EQ(Local::getInstance()->sideToMove(), "B");
}

// The black rook had moved before White took it; brought back unmoved it
// would give Black a castling right it never had.
TEST_F(MovesTest, AnUndoneCaptureBringsThePieceBackWithItsMovedFlag) {
    startTwoPlayerGame("Ann", "Ben");
    setPosition("r3k3/8/8/8/8/8/8/R3K3 w Qk");
    move("a1", "a8");
    move("e8", "e7");
    SocketSend::sendUndo();
    json::Document capture;
    json::parse(json::asString((*json::arrayMember(last("undo")->doc(), "move"))[1]), capture);
    EXPECT_EQ(json::getString(capture, "pname"), "RB");
    EXPECT_TRUE(json::getBool(capture, "pmoved"));
    driver->advance(0.7f);
    EXPECT_EQ(placement(), "r3k3/8/8/8/8/8/8/R3K3");
    EXPECT_EQ(afterPlacement(Local::getInstance()->getFEN()), "w Q - 0 1");
}

TEST_F(MovesTest, WhileTheScreenTakesAnUndoBackNothingElseIsPlayed) {
    startTwoPlayerGame("Ann", "Ben");
    move("e2", "e4");
    move("e7", "e5");
    SocketSend::sendUndo();
    clearReplies();
    move("d2", "d4");
    SocketSend::sendUndo();
    SocketSend::sendSuggest();
    EXPECT_TRUE(received.empty());
    driver->advance(0.7f);
    move("d2", "d4");
    EXPECT_EQ(takeEvents(), std::vector<std::string>{"move"});

    // A restart ends the wait as well.
    move("d7", "d5");
    SocketSend::sendUndo();
    SocketSend::setTurn("W");
    move("c2", "c4");
    EXPECT_EQ(count("move"), 3u);
}

TEST_F(MovesTest, WhileAPromotionChoiceWaitsOnlyTheRightChoiceActs) {
    startTwoPlayerGame("Ann", "Ben");
    setPosition("k7/4P3/8/8/8/8/8/K7 w");
    move("e7", "e8");
    clearReplies();
    move("a8", "b7");
    SocketSend::sendUndo();
    SocketSend::sendSuggest();
    SocketSend::promoteChess("Ann", "K");
    SocketSend::promoteChess("Ben", "Q");
    EXPECT_TRUE(received.empty());
    SocketSend::promoteChess("Ann", "R");
    EXPECT_EQ(takeEvents(), std::vector<std::string>{"promote"});
    SocketSend::promoteChess("Ann", "Q");
    EXPECT_EQ(count("promote"), 1u);
    EXPECT_EQ(placement(), "k3R3/8/8/8/8/8/8/K7");
}

// A promotion choice or an undo left waiting must not hold up the game that
// follows a restart or a new game.
TEST_F(MovesTest, ARestartOrANewGameEndsTheWaits) {
    struct Case {
        const char* what;
        bool promotion;
        bool newGame;
        const char* from;
        const char* to;
    };
    const Case cases[] = {{"promotion, restart", true, false, "a1", "a2"},
                          {"promotion, new game", true, true, "e2", "e4"},
                          {"undo, new game", false, true, "e2", "e4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startTwoPlayerGame("Ann", "Ben");
        if (c.promotion) {
            setPosition("k7/4P3/8/8/8/8/8/K7 w");
            move("e7", "e8");
            ASSERT_EQ(json::getString(last("promote")->doc(), "name"), "Ann");
        } else {
            // The screen never hands the board back on its own here.
            view()->undoSeconds = 1000;
            move("e2", "e4");
            move("e7", "e5");
            SocketSend::sendUndo();
        }
        if (c.newGame) {
            startTwoPlayerGame("Ann", "Ben");
        } else {
            // As the set-up tool restarts: a position of its own, then the turn.
            setPosition("k7/8/8/8/8/8/8/K7 w");
        }
        clearReplies();
        move(c.from, c.to);
        EXPECT_EQ(count("move"), 1u);
    }
}

// A turn request restarts play on the board as it stands; with the pawn still on its last rank
// there is nothing to play on, so the request is refused and the choice still comes.
TEST_F(MovesTest, ATurnRequestDoesNotLeaveAPawnOnItsLastRank) {
    startTwoPlayerGame("Ann", "Ben");
    setPosition("k7/4P3/8/8/8/8/8/K7 w");
    move("e7", "e8");
    clearReplies();
    SocketSend::setTurn("B");
    move("a8", "b7");
    EXPECT_TRUE(received.empty());
    SocketSend::promoteChess("Ann", "Q");
    EXPECT_EQ(takeEvents(), std::vector<std::string>{"promote"});
    EXPECT_EQ(placement(), "k3Q3/8/8/8/8/8/8/K7");
    EXPECT_EQ(enginePlacement(), placement());
}

TEST_F(MovesTest, AStoredMoveIsPlayedRightAfterTheOpponentsPromotion) {
    startTwoPlayerGame("Ann", "Ben");
    setPosition("8/P7/7k/8/8/8/8/4K3 w");
    clearReplies();
    move("h6", "g6");
    move("a7", "a8");
    SocketSend::promoteChess("Ann", "Q");
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"move", "promote", "promote", "move"}));
    EXPECT_EQ(json::getString(last("move")->doc(), "PGNMove"), "Kg6");
}

TEST_F(MovesTest, AnUndoDropsTheStoredMoves) {
    startTwoPlayerGame("Ann", "Ben");
    move("e2", "e4");
    move("e7", "e5");
    move("d7", "d6");
    SocketSend::sendUndo();
    driver->advance(0.7f);
    move("e2", "e4");
    EXPECT_EQ(count("move"), 3u);
    EXPECT_EQ(Local::getInstance()->sideToMove(), "B");
}

TEST_F(MovesTest, NoStoredMoveIsPlayedAfterTheMoveThatEndsTheGame) {
    startTwoPlayerGame("Ann", "Ben");
    setPosition("4k3/8/8/8/8/8/4n3/4K3 w");
    clearReplies();
    move("e8", "d8");
    move("e1", "e2");
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"move", "finish"}));
    EXPECT_EQ(json::getInt(last("finish")->doc(), "type"), FINISH_INSUFFICIENT);
}

}  // namespace
