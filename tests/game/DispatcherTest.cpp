// The game-event dispatcher reads each host event leniently and calls the
// scene on screen, or drops the event when no game scene is there.
#include <algorithm>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "app/GameUIManager.h"
#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "game/ChessView.h"
#include "game/Player.h"
#include "services/Log.h"

TEST_F(GameTest, TheFirstSeatMarkedAsWinnerWinsAndADrawHasNoWinner) {
    ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob"));
    deliver(
        R"({"evt":"finish","type":3,"data":"{\"ArrP\":[{\"name\":\"Bob\",\"isWin\":true},{\"name\":\"Ann\",\"isWin\":true}]}"})");
    EXPECT_EQ(seat("B").win, 1);
    EXPECT_EQ(seat("W").win, 0);
    EXPECT_EQ(seat("W").lose, 1);
}

TEST_F(GameTest, ADrawChangesNoRecordAndShowsItsReason) {
    struct Case {
        int type;
        const char* key;
        const char* sound;
    };
    const Case cases[] = {
        {8, "txt_draw_three_fold", "sounds/lose.mp3"},  // repetition reads as threefold
        {4, "txt_draw_agree", "sounds/win.mp3"},        // an agreed draw is cheered
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(game->startComputerGame("W"));
        game->screen().clearSounds();
        deliver(R"({"evt":"finish","type":)" + std::to_string(c.type) +
                R"(,"data":"{\"ArrP\":[{\"name\":\"x\",\"isWin\":false}]}"})");
        EXPECT_EQ(view().myPlayer->win + view().myPlayer->lose, 0);
        EXPECT_TRUE(toastShown(c.key)) << c.type;
        game->advance(2.0f);
        const auto played = game->screen().effectsPlayed();
        EXPECT_NE(std::find(played.begin(), played.end(), c.sound), played.end()) << c.type;
        shot("computer-draw-" + std::to_string(c.type));
    }
}

TEST_F(GameTest, EventsOfAnotherNameOrCaseAreIgnored) {
    ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob"));
    const std::string before = game->placement();
    deliver(R"({"evt":"Move","name":"Ann","PGNMove":"e4","nname":"Bob","time":5})");
    deliver(R"({"PGNMove":"e4"})");
    deliver(R"({"evt":"ctable","data":"not json"})");
    EXPECT_EQ(game->placement(), before);
    EXPECT_EQ(view().players.size(), 2u);
    deliver(R"({"evt":"message","msg":""})");
    deliver(R"({"evt":"move","name":"Ann","PGNMove":"e4","nname":"Bob","time":5})");
    game->settle();
    EXPECT_EQ(game->placement(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR");
    EXPECT_EQ(seat("B").getTime(), 5);
}

namespace {

// Every piece stands where the map has it, and the map holds no other piece.
bool piecesAgreeWithTheMap(const ChessBoard& board) {
    int placed = 0;
    for (const auto& row : board.boardMap) {
        for (const PieceCode& code : row) placed += code.empty() ? 0 : 1;
    }
    for (const auto& piece : board.pieces) {
        const GridPos at = GridPos::of(piece->getPos());
        if (!at.onBoard() || board.boardMap[at.x][at.y] != piece->getName()) return false;
    }
    return placed == static_cast<int>(board.pieces.size());
}

}  // namespace

// The screen takes a piece off where the move's text says "x". A text that hides a capture, or
// claims one, or that no piece of the mover can play, is not shown at all and the mover keeps
// the turn; the board's own text for the move is then played.
TEST_F(GameTest, AMoveWhoseTextMisstatesItsCaptureOrFitsNoPieceIsNotShown) {
    struct Case {
        const char* what;
        std::vector<const char*> before;
        const char* text;
        const char* written;
        const char* after;
    };
    const Case cases[] = {
        {"a pawn takes without its x",
         {"e2e4", "d7d5"},
         "d5",
         "exd5",
         "rnbqkbnr/ppp1pppp/8/3P4/8/8/PPPP1PPP/RNBQKBNR"},
        {"an x where nothing is taken",
         {},
         "Nxf3",
         "Nf3",
         "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R"},
        {"a square off the board",
         {},
         "Qz9",
         "e4",
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR"},
        {"a move for the other side",
         {},
         "e5",
         "e4",
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob", 3600));
        for (const char* move : c.before) ASSERT_TRUE(game->play(move)) << move;
        const std::string before = game->placement();
        const int clock = seat("B").getTime();
        const auto annMoves = [](const char* san) {
            std::string event = R"({"evt":"move","name":"Ann","PGNMove":")";
            event += san;
            event += R"(","nname":"Bob","time":5})";
            return event;
        };

        deliver(annMoves(c.text));
        game->settle();
        EXPECT_TRUE(game->log().containsPart(std::string("Move ") + c.text + " refused"));
        EXPECT_EQ(game->placement(), before);
        EXPECT_TRUE(piecesAgreeWithTheMap(board()));
        EXPECT_EQ(seat("B").getTime(), clock);
        EXPECT_EQ(view().turnTeam, "W");

        deliver(annMoves(c.written));
        EXPECT_EQ(seat("B").getTime(), 5);
        game->settle();
        EXPECT_EQ(game->placement(), c.after);
        EXPECT_TRUE(piecesAgreeWithTheMap(board()));
    }
}

TEST_F(GameTest, AnEventWithoutAGameSceneIsLoggedAndDropped) {
    ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob"));
    GameUIManager::getInstance()->showLobby();
    deliver(R"({"evt":"sgame","name":"Ann"})");
    EXPECT_TRUE(game->log().contains("ERROR: GAME NULL IN PARSER CHESS"));
}

// Once the result is shown, a late or stray event changes nothing: no piece moves or comes
// back, nobody is seated again, no turn starts and no second result replaces the first.
TEST_F(GameTest, AFinishedGameTakesNoFurtherGameEvents) {
    ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob"));
    play({"e2e4"});
    deliver(
        R"({"evt":"finish","type":2,"data":"{\"ArrP\":[{\"name\":\"Ann\",\"isWin\":true},{\"name\":\"Bob\",\"isWin\":false}]}"})");
    game->settle();
    const std::string finished = game->placement();
    const char* const late[] = {
        R"({"evt":"move","name":"Bob","PGNMove":"e5","nname":"Ann","time":5})",
        R"({"evt":"undo","arrp":["{\"name\":\"Ann\",\"time\":60}","{\"name\":\"Bob\",\"time\":60}"],"move":["{\"opos\":\"e2\",\"npos\":\"e4\",\"pname\":\"\",\"ppos\":\"\",\"isPromote\":false,\"isMoved\":false}"],"nname":"Ann","time":2})",
        R"({"evt":"promote","name":"Ann","type":"Q","pos":"e4","nname":"Bob","time":5})",
        R"({"evt":"sgame","name":"Bob"})",
        R"({"evt":"stable","data":"{\"ArrP\":[{\"name\":\"Cy\",\"team\":\"W\",\"time\":60},{\"name\":\"Di\",\"team\":\"B\",\"time\":60}]}","time":60})",
        R"({"evt":"finish","type":3,"data":"{\"ArrP\":[{\"name\":\"Bob\",\"isWin\":true}]}"})",
    };
    for (const char* event : late) {
        deliver(event);
        game->settle();
        EXPECT_EQ(game->placement(), finished) << event;
        EXPECT_EQ(view().viewMode, VIEW_FINISHED) << event;
        EXPECT_TRUE(game->tapTargets().empty()) << event;
    }
    EXPECT_EQ(view().finishType, 2);
    ASSERT_EQ(view().players.size(), 2u);
    EXPECT_EQ(seat("W").name, "Ann");
    EXPECT_EQ(seat("W").win, 1);
    EXPECT_EQ(seat("B").win, 0);
}
