// The game-event dispatcher reads each host event leniently and calls the
// scene on screen, or drops the event when no game scene is there.
#include <algorithm>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "app/GameUIManager.h"
#include "app/Json.h"
#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "game/ChessView.h"
#include "game/Player.h"
#include "host/Local.h"
#include "services/Log.h"
#include "widgets/Button.h"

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
        game->log().clear();
        const auto annMoves = [](const char* san) {
            std::string event = R"({"evt":"move","name":"Ann","PGNMove":")";
            event += san;
            event += R"(","nname":"Bob","time":5})";
            return event;
        };

        deliver(annMoves(c.text));
        game->settle();
        EXPECT_TRUE(game->log().containsPart(std::string("Move ") + c.text + " refused"));
        EXPECT_EQ(game->log().containsPart("Move chess error"),
                  std::string(c.text) == "Qz9" || std::string(c.text) == "e5")
            << "the line for a move without a piece";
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

namespace {

// An undo event as the host writes it, each step and each seat's clock a JSON text of its own:
// Ann and Bob are given clocks of 7 and 9 seconds, and the side that asked one undo left.
// `recent` is the move that is last after the undo; Ann moves next.
std::string undoEvent(const std::vector<std::string>& steps,
                      const RecentMove& recent = {"a2", "a3"}) {
    json::Document event;
    event.SetObject();
    auto& allocator = event.GetAllocator();
    const auto texts = [&](const std::vector<std::string>& items) {
        json::Value list(rapidjson::kArrayType);
        for (const std::string& item : items)
            list.PushBack(json::stringValue(item, allocator), allocator);
        return list;
    };
    event.AddMember("evt", "undo", allocator);
    event.AddMember("arrp", texts({R"({"name":"Ann","time":7})", R"({"name":"Bob","time":9})"}),
                    allocator);
    event.AddMember("move", texts(steps), allocator);
    event.AddMember("recento", json::stringValue(recent.from, allocator), allocator);
    event.AddMember("recentn", json::stringValue(recent.to, allocator), allocator);
    event.AddMember("nname", "Ann", allocator);
    event.AddMember("time", 1, allocator);
    return json::write(event);
}

int linesWith(const stage::LogCapture& log, const std::string& part) {
    const std::vector<std::string> texts = log.texts();
    return static_cast<int>(std::count_if(texts.begin(), texts.end(), [&](const std::string& text) {
        return text.find(part) != std::string::npos;
    }));
}

// What an undo shown on screen would change besides the pieces.
struct ScreenState {
    std::string placement;
    std::size_t pictures = 0;
    RecentMove recent;
    TeamCode turn;
    bool undoButton = false;
    std::vector<int> undosLeft, captured, clocks;
    bool operator==(const ScreenState&) const = default;
};

}  // namespace

// An undo whose steps do not fit the board would put a piece onto another one, or one that the
// map does not hold; one whose steps fit the map but do not take back the game's own moves, one
// by one, would move pieces that no move of the game moved. Such an event, from a server or
// anywhere, is refused whole before any step is shown, with one log line, and the game goes on
// as if it had not come.
TEST_F(GameTest, AnUndoWhoseStepsDoNotTakeBackTheGamesMovesIsRefusedWhole) {
    struct Case {
        const char* what;
        std::vector<const char*> before;
        std::vector<std::string> steps;
        const char* next;
    };
    const std::vector<const char*> e4e5 = {"e2e4", "e7e5"};
    const Case cases[] = {
        {"a pawn sent back onto another", e4e5, {R"({"opos":"e4","npos":"e5"})"}, "g1f3"},
        {"a pawn sent back onto its king", e4e5, {R"({"opos":"e1","npos":"e4"})"}, "g1f3"},
        {"no piece where the step starts", e4e5, {R"({"opos":"e2","npos":"e3"})"}, "g1f3"},
        {"a square off the board", e4e5, {R"({"opos":"e9","npos":"e4"})"}, "g1f3"},
        {"an unknown captured piece",
         e4e5,
         {R"({"opos":"e2","npos":"e4","pname":"XW","ppos":"e4"})"},
         "g1f3"},
        {"a captured piece put back onto another",
         e4e5,
         {R"({"opos":"e2","npos":"e4","pname":"PB","ppos":"e5"})"},
         "g1f3"},
        {"a captured piece put back nowhere",
         e4e5,
         {R"({"opos":"e2","npos":"e4","pname":"PB","ppos":""})"},
         "g1f3"},
        {"a fitting step followed by one that no longer fits",
         e4e5,
         {R"({"opos":"e7","npos":"e5"})", R"({"opos":"e2","npos":"e5"})"},
         "g1f3"},
        {"a promotion taken back onto a pawn",
         e4e5,
         {R"({"opos":"d2","npos":"e4","isPromote":true})"},
         "g1f3"},
        {"a castled king sent home onto its rook",
         {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6", "e1g1", "d7d6", "f1e1", "c8g4"},
         {R"({"opos":"e1","npos":"g1"})"},
         "h2h3"},
        {"a king sent to castle with its rook's square taken",
         {"g1f3", "a7a6"},
         {R"({"opos":"g1","npos":"e1"})"},
         "e2e4"},
        {"a castled king sent back off its home rank, taking the piece beside it along",
         {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6", "e1g1", "a7a6"},
         {R"({"opos":"a7","npos":"a6"})", R"({"opos":"e2","npos":"g1"})"},
         "d2d3"},
        {"a promotion taken back on a king",
         e4e5,
         {R"({"opos":"e7","npos":"e5"})", R"({"opos":"e2","npos":"e1","isPromote":true})"},
         "g1f3"},
        {"a captured piece put back where the step's own piece just left",
         {"e2e4", "e7e5", "g1f3", "b8c6"},
         {R"({"opos":"b8","npos":"c6","pname":"QB","ppos":"c6"})", R"({"opos":"g1","npos":"f3"})"},
         "f1c4"},
        {"a piece of the side that did not make the move taken back",
         {"e2e4", "e7e5", "g1f3", "b8c6"},
         {R"({"opos":"b8","npos":"c6"})", R"({"opos":"e6","npos":"e5"})"},
         "f1c4"},
        {"the game's last two moves taken back in the wrong order",
         {"e2e4", "e7e5", "g1f3", "b8c6"},
         {R"({"opos":"g1","npos":"f3"})", R"({"opos":"b8","npos":"c6"})"},
         "f1c4"},
        {"more moves taken back than the game has",
         e4e5,
         {R"({"opos":"e7","npos":"e5"})", R"({"opos":"e2","npos":"e4"})",
          R"({"opos":"a3","npos":"a2"})"},
         "g1f3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob", 3600));
        for (const char* move : c.before) ASSERT_TRUE(game->play(move)) << move;
        const auto state = [&] {
            ScreenState now;
            now.placement = game->placement();
            now.pictures = board().history.size();
            now.recent = board().recentMove;
            now.turn = view().turnTeam;
            now.undoButton = view().btnUndo->isEnabled();
            for (const char* team : {"W", "B"}) {
                now.undosLeft.push_back(seat(team).undoLeft);
                now.captured.push_back(seat(team).getSumPrisoner());
                now.clocks.push_back(seat(team).getTime());
            }
            return now;
        };
        const ScreenState before = state();
        game->log().clear();

        deliver(undoEvent(c.steps));
        EXPECT_FALSE(view().isUndoing());
        game->settle();
        EXPECT_EQ(linesWith(game->log(), "Undo refused"), 1);
        EXPECT_TRUE(piecesAgreeWithTheMap(board()));
        EXPECT_TRUE(state() == before) << game->placement();
        EXPECT_FALSE(toastShown("txt_one_undo"));
        EXPECT_TRUE(game->play(c.next)) << "the side to move plays on";
        EXPECT_TRUE(piecesAgreeWithTheMap(board()));
    }
}

// Each step is looked at again when its turn comes: the set-up tool may have put another position
// on the board while the pieces were still going back.
TEST_F(GameTest, AnUndoStepWhoseSquareWasEmptiedSinceIsLeftOut) {
    ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob", 3600));
    play({"e2e4", "e7e5", "g1f3", "b8c6"});
    deliver(undoEvent({R"({"opos":"b8","npos":"c6"})", R"({"opos":"g1","npos":"f3"})"}));
    game->advance(0.1f);
    BoardMap composed = board().boardMap;
    std::swap(composed[5][2], composed[7][2]);  // the knight on f3 to h3
    view().loadTestPosition(composed);
    game->settle();
    EXPECT_EQ(linesWith(game->log(), "Undo step from f3 back to g1 left out"), 1);
    EXPECT_EQ(game->placement(), "rnbqkbnr/pppp1ppp/8/4p3/4P3/7N/PPPP1PPP/RNBQKB1R");
    EXPECT_TRUE(piecesAgreeWithTheMap(board()));
}

namespace {

const char* const kFourMoves[] = {"e2e4", "e7e5", "g1f3", "b8c6"};
const std::vector<std::string> kLastTwoSteps = {R"({"opos":"b8","npos":"c6"})",
                                                R"({"opos":"g1","npos":"f3"})"};
const std::vector<std::string> kFirstTwoSteps = {R"({"opos":"e7","npos":"e5"})",
                                                 R"({"opos":"e2","npos":"e4"})"};
constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";
constexpr const char* kAfterE4E5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR";
constexpr const char* kAfterE4E5Nf3 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R";

std::string placementOf(const std::string& fen) {
    return fen.substr(0, fen.find(' '));
}

// The squares that carry a last-move mark, in file and rank order.
std::vector<SquarePos> markedSquares(const ChessBoard& board) {
    std::vector<SquarePos> marked;
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            const SquarePos square = ChessBoard::getPosXY(x, y);
            const stage::Vec2 centre = board.getCellPos(square);
            for (const stage::Node* child : board.getChildren()) {
                if (child->getTag() == TAG_RECENT && child->getPosition().distance(centre) < 1) {
                    marked.push_back(square);
                }
            }
        }
    }
    return marked;
}

}  // namespace

// The host's two steps go back 0.3 s apart and the undo ends at 0.65 s, with the turn and the
// host's position handed on; a longer undo ends after its last step has slid home, and only
// then does the host's position follow the board.
TEST_F(GameTest, AnUndoEndsAfterItsLastStep) {
    ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob", 3600));
    for (const char* move : kFourMoves) ASSERT_TRUE(game->play(move)) << move;
    deliver(undoEvent(kLastTwoSteps));
    const struct {
        float at;
        const char* placement;
        bool undoing;
    } twoSteps[] = {
        {0.05f, "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R", true},
        {0.25f, "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R", true},
        {0.35f, kAfterE4E5, true},
        {0.6f, kAfterE4E5, true},
        {0.7f, kAfterE4E5, false},
    };
    float now = 0;
    for (const auto& moment : twoSteps) {
        game->advance(moment.at - now);
        now = moment.at;
        SCOPED_TRACE(now);
        EXPECT_EQ(game->placement(), moment.placement);
        EXPECT_EQ(view().isUndoing(), moment.undoing);
    }
    EXPECT_EQ(view().turnTeam, kWhite);
    EXPECT_EQ(placementOf(Local::getInstance()->engineFEN()), kAfterE4E5);

    ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob", 3600));
    for (const char* move : kFourMoves) ASSERT_TRUE(game->play(move)) << move;
    std::vector<std::string> fourSteps = kLastTwoSteps;
    fourSteps.insert(fourSteps.end(), kFirstTwoSteps.begin(), kFirstTwoSteps.end());
    deliver(undoEvent(fourSteps, {}));
    game->advance(1.0f);  // the last step went back at 0.9 s
    EXPECT_EQ(game->placement(), kStart);
    EXPECT_TRUE(view().isUndoing());
    EXPECT_TRUE(game->tapTargets().empty());
    game->advance(0.3f);
    EXPECT_FALSE(view().isUndoing());
    EXPECT_EQ(board().history.size(), 1u);
    EXPECT_EQ(placementOf(Local::getInstance()->engineFEN()), kStart);
    EXPECT_EQ(game->tapTargets().size(), 20u);
    EXPECT_TRUE(game->play("d2d4"));
}

// Four moves and an undo of all four, then a draw 0.6 s later, as a server might send them: the
// undo's last two steps are played at once, before the result, which then shows the start
// position for good.
TEST_F(GameTest, AFinishDuringAnUndoOfFourStepsShowsTheBoardThatTheUndoLeaves) {
    const char* const events[] = {
        R"({"evt":"move","name":"White","PGNMove":"e4","nname":"Black","time":3600})",
        R"({"evt":"move","name":"Black","PGNMove":"e5","nname":"White","time":3600})",
        R"({"evt":"move","name":"White","PGNMove":"Nf3","nname":"Black","time":3600})",
        R"({"evt":"move","name":"Black","PGNMove":"Nc6","nname":"White","time":3600})",
        R"({"evt":"undo","arrp":["{\"name\":\"White\",\"time\":3600}","{\"name\":\"Black\",\"time\":3600}"],"move":["{\"opos\":\"b8\",\"npos\":\"c6\",\"pname\":\"\",\"ppos\":\"\",\"isPromote\":false,\"isMoved\":false}","{\"opos\":\"g1\",\"npos\":\"f3\",\"pname\":\"\",\"ppos\":\"\",\"isPromote\":false,\"isMoved\":false}","{\"opos\":\"e7\",\"npos\":\"e5\",\"pname\":\"\",\"ppos\":\"\",\"isPromote\":false,\"isMoved\":false}","{\"opos\":\"e2\",\"npos\":\"e4\",\"pname\":\"\",\"ppos\":\"\",\"isPromote\":false,\"isMoved\":false}"],"nname":"White","time":2})",
        R"({"evt":"finish","type":4,"data":"{\"ArrP\":[{\"name\":\"White\",\"isWin\":false},{\"name\":\"Black\",\"isWin\":false}]}"})",
    };
    ASSERT_TRUE(game->startTwoPlayerGame("White", "Black", 3600));
    for (const char* event : events) {
        deliver(event);
        game->advance(0.6f);
    }
    ASSERT_TRUE(game->isOver());
    EXPECT_FALSE(view().isUndoing());
    EXPECT_EQ(game->placement(), kStart);
    game->advance(7);  // the result and the end-of-game choice
    EXPECT_EQ(game->placement(), kStart);
    EXPECT_EQ(board().history.size(), 1u);
    EXPECT_TRUE(markedSquares(board()).empty()) << "no move is left to mark";
    EXPECT_TRUE(piecesAgreeWithTheMap(board()));
    EXPECT_TRUE(game->tapTargets().empty());
}

// Whatever comes while an undo is still being shown finds it completed, its remaining steps
// played at once: a finish keeps the board that the undo left, a second undo is checked against
// that board, and a move is played on it by the side that the undo gave the turn to.
TEST_F(GameTest, AnEventDuringAnUndoFindsTheUndoCompleted) {
    const std::string drawAgreed =
        R"({"evt":"finish","type":4,"data":"{\"ArrP\":[{\"name\":\"Ann\",\"isWin\":false},{\"name\":\"Bob\",\"isWin\":false}]}"})";
    const char* const afterNc3 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/2N5/PPPP1PPP/R1BQKBNR";
    const struct {
        const char* what;
        std::vector<std::string> undoSteps;
        float after;
        std::string event;
        const char* atEvent;
        const char* settled;
        std::size_t pictures;
        std::vector<SquarePos> marked;
    } cases[] = {
        {"a finish 0.1 s into an undo of two steps",
         kLastTwoSteps,
         0.1f,
         drawAgreed,
         kAfterE4E5,
         kAfterE4E5,
         3,
         {"e5", "e7"}},
        {"a second undo 0.1 s into the first",
         kLastTwoSteps,
         0.1f,
         undoEvent(kFirstTwoSteps, {}),
         kAfterE4E5,
         kStart,
         1,
         {}},
        {"a move 0.1 s into an undo",
         kLastTwoSteps,
         0.1f,
         R"({"evt":"move","name":"Ann","PGNMove":"Nc3","nname":"Bob","time":3600})",
         afterNc3,
         afterNc3,
         4,
         {"b1", "c3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob", 3600));
        for (const char* move : kFourMoves) ASSERT_TRUE(game->play(move)) << move;
        game->log().clear();
        const RecentMove lastAfter =
            c.undoSteps.size() == 2 ? RecentMove{"e7", "e5"} : RecentMove{};
        deliver(undoEvent(c.undoSteps, lastAfter));
        game->advance(c.after);
        deliver(c.event);
        EXPECT_EQ(game->placement(), c.atEvent);
        game->settle(3);
        game->advance(2);
        EXPECT_EQ(game->placement(), c.settled);
        EXPECT_EQ(board().history.size(), c.pictures);
        EXPECT_EQ(markedSquares(board()), c.marked);
        EXPECT_TRUE(piecesAgreeWithTheMap(board()));
        EXPECT_FALSE(view().isUndoing());
        EXPECT_EQ(linesWith(game->log(), "Undo refused"), 0);
        EXPECT_EQ(linesWith(game->log(), "left out"), 0);
        EXPECT_EQ(game->tapTargets().empty(), game->isOver());
    }
}

// The host's own undos fit the board and play as they always have: the board goes back two
// moves to the picture it had, the captured pieces return to the board and leave the tallies,
// and the side that asked moves again with one undo fewer.
TEST_F(GameTest, AnUndoThatFitsTheBoardTakesBackTheLastTwoMoves) {
    struct Case {
        const char* what;
        std::vector<const char*> moves;
    };
    const Case cases[] = {
        {"plain moves", {"e2e4", "e7e5", "g1f3", "b8c6"}},
        {"captures on both sides",
         {"e2e4", "d7d5", "e4d5", "d8d5", "b1c3", "d5e5", "d1e2", "e5e2"}},
        {"castling", {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6", "e1g1", "f8c5"}},
        {"en passant", {"e2e4", "a7a6", "e4e5", "d7d5", "e5d6", "c7d6"}},
        {"a promotion that captured",
         {"a2a4", "b7b5", "a4b5", "a7a6", "b5a6", "c8b7", "a6b7", "b8c6", "b7a8q", "e7e6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob", 3600));
        std::vector<std::string> placements;
        std::vector<int> tallies;
        for (const char* move : c.moves) {
            placements.push_back(game->placement());
            tallies.push_back(seat("W").getSumPrisoner() + seat("B").getSumPrisoner());
            ASSERT_TRUE(game->play(move)) << move;
        }
        const std::size_t plies = c.moves.size();
        const TeamCode asking = view().turnTeam;
        game->log().clear();

        ASSERT_TRUE(game->undo());
        EXPECT_EQ(linesWith(game->log(), "Undo refused"), 0);
        EXPECT_EQ(linesWith(game->log(), "left out"), 0);
        EXPECT_EQ(game->placement(), placements[plies - 2]);
        EXPECT_EQ(board().history.size(), plies - 1) << "a picture for each move left";
        EXPECT_TRUE(piecesAgreeWithTheMap(board()));
        EXPECT_EQ(seat("W").getSumPrisoner() + seat("B").getSumPrisoner(), tallies[plies - 2]);
        EXPECT_EQ(view().turnTeam, asking);
        EXPECT_EQ(seat(asking).undoLeft, 2);
        EXPECT_TRUE(game->play(c.moves[plies - 2])) << "the same move again";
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
