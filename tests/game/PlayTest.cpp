// Games played through the whole application by taps: against the computer
// as either colour, between two players to mate, and the special moves, each
// played and taken back.
#include <map>

#include "GameFixture.h"
#include "app/ConfigLoader.h"
#include "app/GamePlayManager.h"
#include "app/GameUIManager.h"
#include "app/Json.h"
#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "game/ChessView.h"
#include "game/Player.h"
#include "game/PlayerView.h"
#include "game/User.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "screens/PopupFinish.h"
#include "widgets/Button.h"

namespace {

// Ranks run from 8 down to 1, white pieces in capitals and black in lower case, a digit for a run
// of empty squares. It holds piece placement only, so whose turn it is has to be checked
// separately.
constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

bool hasTarget(const std::vector<std::string>& targets, const std::string& pair) {
    return std::find(targets.begin(), targets.end(), pair) != targets.end();
}

// Both corners of the content box are converted to world space, so the scale of the node and its
// parents is included. The result is the true box only for a node that is neither rotated nor
// mirrored.
stage::Rect worldRect(const stage::Node* node) {
    const stage::Vec2 low = node->convertToWorldSpace({0, 0});
    const stage::Size size = node->getContentSize();
    const stage::Vec2 high = node->convertToWorldSpace({size.width, size.height});
    return {low, stage::Size(high.x - low.x, high.y - low.y)};
}

// The labels under `root` that show one of `texts`.
std::vector<const stage::Node*> labelsShowing(const stage::Node* root,
                                              std::initializer_list<const char*> texts) {
    std::vector<const stage::Node*> found;
    // The predicate answers false even on a match, so the search never stops at the first hit and
    // visits the whole tree; the result is gathered in `found` and the return value of find is
    // ignored.
    stage::Headless::find(
        [&](const stage::Node* node) {
            const auto* label = dynamic_cast<const stage::Label*>(node);
            if (!label) return false;
            for (const char* text : texts) {
                if (label->getString() == text) found.push_back(node);
            }
            return false;
        },
        root);
    return found;
}

}  // namespace

TEST_F(GameTest, AsWhiteTheUserMovesAndTheComputerAnswers) {
    ASSERT_TRUE(game->startComputerGame("W"));
    EXPECT_EQ(game->placement(), kStart);
    EXPECT_EQ(view().turnTeam, "W");
    // Sixteen pawn moves (one or two steps for each of eight pawns) and four knight moves make the
    // 20 legal first moves.
    EXPECT_EQ(game->tapTargets().size(), 20u);
    ASSERT_NE(view().myPlayer, nullptr);
    EXPECT_EQ(view().myPlayer->view->getPosition(), view().seatPositions[0]);
    shot("computer-white-start");

    play({"e2e4"});
    EXPECT_EQ(view().turnTeam, "B");
    EXPECT_TRUE(game->tapTargets().empty()) << "the computer's pieces take no taps";
    EXPECT_FALSE(pieceAt("d2")->isEnable()) << "the user waits for the computer";
    // The reply comes at no fixed moment, so the test waits for the turn to come back and then
    // lets the board settle before it reads the placement.
    ASSERT_TRUE(game->waitFor([this] { return view().turnTeam == "W"; }));
    game->settle();
    // This is the position right after e2e4. Whatever the computer answers must change it, so the
    // test does not depend on which reply is chosen.
    EXPECT_NE(game->placement(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR");
    EXPECT_TRUE(pieceAt("d2")->isEnable());
    EXPECT_TRUE(view().btnUndo->isEnabled());
    EXPECT_TRUE(view().btnSuggest->isEnabled());
    shot("computer-white-after-reply");
}

TEST_F(GameTest, AsBlackTheComputerOpensAndTheBoardTurns) {
    ASSERT_TRUE(game->startComputerGame("B"));
    // The computer has White and moves without any tap from the user, so the turn must pass to
    // Black before the board is checked.
    ASSERT_TRUE(game->waitFor([this] { return view().turnTeam == "B"; }));
    game->settle();
    EXPECT_NE(game->placement(), kStart) << "white has moved";
    EXPECT_EQ(view().myPlayer->team, "B");
    EXPECT_EQ(view().myPlayer->view->getPosition(), view().seatPositions[0]);
    // Black plays up the screen: its back rank is at the bottom.
    EXPECT_LT(game->squareCentre("e8").y, game->squareCentre("e1").y);
    EXPECT_FALSE(game->tapTargets().empty());
    shot("computer-black-to-move");
}

TEST_F(GameTest, ATwoPlayerGameEndsInMateWithTheResultAndTheChoice) {
    ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob"));
    // Neither "Ann" nor "Bob" is the user's name, so no seat counts as the user's own and White
    // takes the first seat position.
    EXPECT_EQ(view().myPlayer, nullptr);
    EXPECT_EQ(seat("W").view->getPosition(), view().seatPositions[0]);
    play({"f2f3", "e7e5", "g2g4", "d8h4"});
    EXPECT_TRUE(game->isOver());
    EXPECT_EQ(view().finishType, 3);
    // The name passed is the winner's: Bob sits as Black, so a finish of type 3, a mate, gives
    // Black's winning text.
    EXPECT_EQ(view().resultKey(3, "Bob"), "txt_black_win");
    EXPECT_TRUE(toastShown("txt_black_win"));
    EXPECT_EQ(seat("B").win, 1);
    EXPECT_EQ(seat("W").lose, 1);
    EXPECT_FALSE(view().btnUndo->isEnabled());
    // After the finish neither side's pieces may take taps, the winner's included.
    for (const auto& piece : board().pieces) EXPECT_FALSE(piece->isEnable());
    game->advance(2.0f);
    shot("two-player-mate-result");
    // No name lands in the row of the board's file letters, however long it is.
    const auto letters = labelsShowing(&board(), {"a", "b", "c", "d", "e", "f", "g", "h"});
    ASSERT_EQ(letters.size(), 8u);
    const stage::Rect letter = worldRect(letters.front());
    const auto names = labelsShowing(&view(), {"Ann", "Bob"});
    // Each name must appear twice, once in a seat panel and once in the result. Without this count
    // a missing name would leave the loop below with less to check and the test could still pass.
    ASSERT_EQ(names.size(), 4u) << "in the seat panels and in the result";
    for (const stage::Node* name : names) {
        const stage::Rect shown = worldRect(name);
        // A name passes when it lies wholly below or wholly above the letter row. One letter
        // stands for the row, and horizontal position is not considered.
        EXPECT_TRUE(shown.getMaxY() < letter.getMinY() || shown.getMinY() > letter.getMaxY())
            << static_cast<const stage::Label*>(name)->getString() << " at " << shown.getMinY();
    }
    EXPECT_EQ(game->screen().effectsPlayed().back(), "sounds/win.mp3");

    // With the 2.0 s already advanced this makes 6.5 s since the finish, just past the 6.2 s at
    // which the choice opens.
    game->advance(4.5f);
    bool offered = false;
    for (stage::Node* child : view().getChildren()) {
        offered = offered || dynamic_cast<PopupFinish*>(child) != nullptr;
    }
    EXPECT_TRUE(offered) << "the end-of-game choice opens 6.2 s after the finish";
    shot("two-player-mate-choice");
}

TEST_F(GameTest, ATargetOnAPieceMarksItsCornersAndLeavesThePieceInSight) {
    ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob"));
    // This leaves the pawn on e4 with one target of each kind: the empty e5 ahead and the black
    // pawn on d5 to capture.
    play({"e2e4", "d7d5"});
    game->tap(pieceAt("e4")->getTouchArea());
    game->advance(0.5f);
    shot("capture-target");
    // The dots of each target, as distances from the middle of its square.
    std::map<std::string, std::vector<float>> dots;
    for (const char* square : {"d5", "e5"}) {
        const stage::Vec2 middle = game->squareCentre(square);
        for (stage::Node* child : board().getChildren()) {
            // The target markers share one tag, so a marker is matched to its square by position:
            // its anchor point must lie within one unit of the square's centre.
            if (child->getTag() != TAG_CELL_MOVE ||
                child->convertToWorldSpaceAR({0, 0}).distance(middle) > 1) {
                continue;
            }
            for (stage::Node* dot : child->getChildren()) {
                dots[square].push_back(dot->convertToWorldSpaceAR({0, 0}).distance(middle));
            }
        }
    }
    // The exact counts come before any indexing: operator[] on the map gives an empty list for a
    // square with no marker, and reading its first element would be undefined.
    ASSERT_EQ(dots["e5"].size(), 1u);
    EXPECT_LT(dots["e5"][0], 1) << "an empty target shows its dot in the middle";
    ASSERT_EQ(dots["d5"].size(), 4u);
    for (const float distance : dots["d5"]) EXPECT_GT(distance, 30) << "clear of the pawn";
}

TEST_F(GameTest, CastlingIsPlayedAndTakenBackSoThatItCanBePlayedAgain) {
    ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob"));
    // The knight and bishop have left g1 and f1, so the king's way to g1 is clear. Black's g8f6
    // hands the turn to White and is also the move that the undo takes back below.
    play({"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6"});
    EXPECT_TRUE(hasTarget(game->tapTargets(), "e1g1"));
    play({"e1g1"});
    EXPECT_EQ(game->placement(), "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1");
    shot("castled");

    // One undo takes back two half-moves, the castling and Black's g8f6 before it. Black's knight
    // is on g8 again and Black is to move, which the turn marker and the running clock must
    // follow.
    ASSERT_TRUE(game->undo());
    EXPECT_EQ(game->placement(), "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R");
    shot("castling-undone");
    EXPECT_EQ(view().turnTeam, "B");
    EXPECT_TRUE(seat("B").view->hasTurnMarker());
    EXPECT_TRUE(seat("B").view->isCounting());
    EXPECT_FALSE(seat("W").view->hasTurnMarker());
    // Castling depends on king and rook not having moved, so the undo must clear both flags as
    // well as put the pieces back; otherwise e1g1 would not be offered again below.
    EXPECT_FALSE(pieceAt("e1")->moved);
    EXPECT_FALSE(pieceAt("h1")->moved);
    play({"g8f6"});
    EXPECT_TRUE(hasTarget(game->tapTargets(), "e1g1"));
}

TEST_F(GameTest, EnPassantTakesThePawnBesideAndTheUndoPutsItBack) {
    ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob"));
    play({"e2e4", "a7a6", "e4e5", "d7d5"});
    EXPECT_TRUE(hasTarget(game->tapTargets(), "e5d6"));
    play({"e5d6"});
    // The captured pawn stood on d5, not on the destination d6, so the fifth rank must be empty as
    // well as d6 filled.
    EXPECT_EQ(game->placement(), "rnbqkbnr/1pp1pppp/p2P4/8/8/8/PPPP1PPP/RNBQKBNR");
    shot("en-passant");
    EXPECT_EQ(seat("W").getSumPrisoner(), 1);
    EXPECT_EQ(seat("W").view->getNumPrison("P"), 1);

    // Both e5d6 and d7d5 are taken back: White's pawn returns to e5, Black's to d7, and the
    // captured pawn leaves White's tally.
    ASSERT_TRUE(game->undo());
    EXPECT_EQ(game->placement(), "rnbqkbnr/1ppppppp/p7/4P3/8/8/PPPP1PPP/RNBQKBNR");
    EXPECT_EQ(seat("W").getSumPrisoner(), 0);
    EXPECT_EQ(view().turnTeam, "B");
    // The double step is again the last move, so en passant is offered again.
    play({"d7d5"});
    EXPECT_TRUE(hasTarget(game->tapTargets(), "e5d6"));
}

TEST_F(GameTest, APromotionIsChosenOnScreenAndTheUndoRestoresPawnAndCapture) {
    ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob"));
    // The fifth letter of a move names the piece to promote to, here a knight. White's pawn
    // captures on b5, a6, b7 and a8, which gives the tally of 4 checked below.
    play({"a2a4", "b7b5", "a4b5", "a7a6", "b5a6", "c8b7", "a6b7", "b8c6", "b7a8n"});
    EXPECT_EQ(game->placement(), "N2qkbnr/2pppppp/2n5/8/8/8/1PPPPPPP/RNBQKBNR");
    EXPECT_EQ(view().getChildByTag(TAG_POPUP), nullptr) << "the choice closes";
    EXPECT_EQ(seat("W").getSumPrisoner(), 4);
    EXPECT_EQ(view().turnTeam, "B");
    shot("promoted");

    // The undo removes the promotion and Black's b8c6. The knight on a8 becomes a pawn on b7
    // again, the rook returns to a8 and the tally drops from 4 to 3, since the three earlier
    // captures stand.
    ASSERT_TRUE(game->undo());
    EXPECT_EQ(game->placement(), "rn1qkbnr/1Ppppppp/8/8/8/8/1PPPPPPP/RNBQKBNR");
    EXPECT_EQ(seat("W").getSumPrisoner(), 3);
    EXPECT_FALSE(pieceAt("a8")->moved) << "the rook put back has never moved";
    // The same promotion is played again with a queen, so the earlier choice of a knight must not
    // linger after the undo.
    play({"b8c6", "b7a8q"});
    EXPECT_EQ(game->placement(), "Q2qkbnr/2pppppp/2n5/8/8/8/1PPPPPPP/RNBQKBNR");
}

TEST_F(GameTest, EitherPlayerChoosesThePromotionWhenOneBearsTheUsersName) {
    const std::string user = GamePlayManager::getInstance()->currentUser->name;
    ASSERT_FALSE(user.empty());
    ASSERT_TRUE(game->startTwoPlayerGame(user, "Bob"));
    // Seating the user's name makes that seat the user's own, unlike the games between Ann and
    // Bob. This sets up the case where a choice might be offered to one seat only.
    ASSERT_NE(view().myPlayer, nullptr);
    // Black, who is not the user, promotes first with b2a1r; White's pawn waits on g7 and promotes
    // by g7h8b afterwards. Both choices must open, as both players share the screen.
    play({"h2h3", "a7a5", "h3h4", "a5a4", "h4h5", "a4a3", "h5h6", "a3b2", "h6g7", "b2a1r"});
    EXPECT_EQ(game->placement(), "rnbqkbnr/1pppppPp/8/8/8/8/P1PPPPP1/rNBQKBNR");
    play({"g7h8b"});
    EXPECT_EQ(game->placement(), "rnbqkbnB/1ppppp1p/8/8/8/8/P1PPPPP1/rNBQKBNR");
}

TEST_F(GameTest, ACapturedRookPutBackByAnUndoKeepsItsMovedFlag) {
    ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob"));
    // The rook goes h8-h6-h8, so it stands on its home square with its moved flag set when the
    // knight takes it there. The undo must restore the flag from before the capture, not infer it
    // from the square.
    play({"g1f3", "h7h5", "f3g5", "h8h6", "e2e3", "h6h8", "g5f7", "a7a6", "f7h8"});
    ASSERT_TRUE(game->undo());
    ASSERT_NE(pieceAt("h8"), nullptr);
    EXPECT_EQ(pieceAt("h8")->getName(), "RB");
    EXPECT_TRUE(pieceAt("h8")->moved) << "it had moved before it was taken";
    EXPECT_NE(pieceAt("a7"), nullptr);
}

TEST_F(GameTest, AgainstTheComputerOnlyTheUsersOwnSeatIsAskedForAPromotion) {
    ASSERT_TRUE(game->startComputerGame("W"));
    Player* user = view().myPlayer;
    ASSERT_NE(user, nullptr);
    const std::string computer = seat("B").name;
    struct Case {
        bool userSeated;
        std::string asked;
        bool popup;
    };
    const Case cases[] = {
        {true, computer, false},  // the host chooses for the computer
        {true, user->name, true},
        {false, computer, true},  // a table without the user's seat shows every request
    };
    for (const Case& c : cases) {
        // A popup left by the case before would make the next check pass or fail for the wrong
        // reason, so each case starts without one.
        view().removeChildByTag(TAG_POPUP);
        view().myPlayer = c.userSeated ? user : nullptr;
        // The request is handed in as a raw message, with no pawn near promotion, so only the name
        // asked and the user's seat decide whether the popup opens. The name goes into the JSON
        // unescaped.
        deliver(R"({"evt":"promote","name":")" + c.asked +
                R"(","type":"","pos":"","nname":"","time":0})");
        EXPECT_EQ(view().getChildByTag(TAG_POPUP) != nullptr, c.popup) << c.asked;
    }
    view().myPlayer = user;
}

TEST_F(GameTest, APromotionChoiceStillOpenWhenTheClockRunsOutGoesWithTheGame) {
    ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob", 10));
    play({"a2a4", "b7b5", "a4b5", "a7a6", "b5a6", "c8b7", "a6b7", "b8c6"});
    // The two taps are made by hand because play() with a fifth letter would also pick the piece;
    // here the choice has to stay open.
    game->tap(pieceAt("b7")->getTouchArea());
    game->tapSquare("a8");
    game->settle();
    ASSERT_NE(view().getChildByTag(TAG_POPUP), nullptr) << "white is asked for a piece";
    shot("promotion-choice");
    // White's clock keeps running while the choice is open. The limit of 12 leaves room for the 10
    // s clock to run out.
    ASSERT_TRUE(game->waitFor([this] { return game->isOver(); }, 12));
    EXPECT_EQ(view().finishType, 1);
    EXPECT_EQ(view().getChildByTag(TAG_POPUP), nullptr) << "the choice closes with the game";
    EXPECT_EQ(seat("B").win, 1);
    // Time moves on past the finish so that a delayed step which enabled pieces or restarted a
    // clock would show up.
    game->advance(2.0f);
    for (const auto& piece : board().pieces) EXPECT_FALSE(piece->isEnable());
    for (const auto& player : view().players) EXPECT_FALSE(player->view->isCounting());
}

TEST_F(GameTest, AMoveMadeWhileThePiecesDropInEndsOnItsSquare) {
    for (const int seconds : {60, 600}) {
        ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob", seconds));
        // The knight is among the last to drop in.
        Chess* knight = pieceAt("g1");
        ASSERT_NE(knight, nullptr);
        game->tap(knight->getTouchArea());
        // This guards the setup: if the knight had already landed, the move would no longer
        // overlap the drop and the test would prove nothing.
        ASSERT_GT(knight->getNumberOfRunningActions(), 0) << "the pieces still drop in";
        game->tapSquare("h3");
        game->advance(1.0f);
        // The pointer is compared, so the very knight that was tapped must be on h3. Its screen
        // position and full opacity then show that the interrupted drop neither pulled it
        // elsewhere nor left it half faded.
        ASSERT_EQ(pieceAt("h3"), knight) << seconds << " s";
        EXPECT_EQ(knight->getPosition(), board().getCellChessPos("h3")) << seconds << " s";
        EXPECT_EQ(knight->getOpacity(), 255) << seconds << " s";
    }
}

// The texts document is outside input: a count text fills in its one number
// and shows anything else as it stands, whatever conversions it holds.
TEST_F(GameTest, CountTextsOfTheTextsDocumentShowAsTextWhateverTheyHold) {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"%d left", "2 left"},
        {"none to count", "none to count"},            // no conversion
        {"%d of %d left", "2 of %d left"},             // one too many
        {"%s%s%n left %x", "%s%s%n left %x"},          // not an integer
        {"100%% sure, %i left", "100% sure, 2 left"},  // a sign and the other integer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob"));
        // None of the texts needs escaping in JSON.
        std::string texts = R"({"ConfigClient":{"txt_num_suggests":")";
        texts += c.text;
        texts += R"(","txt_num_undo":")";
        texts += c.text;
        texts += R"("}})";
        // The parsed texts replace the loaded document once the game has started, so the hint and
        // the undo that follow must read their count texts from it.
        ASSERT_TRUE(json::parse(texts, ConfigLoader::getInstance()->mainDocument));
        ASSERT_TRUE(game->hint());
        EXPECT_NE(stage::Headless::findLabel(c.shown), nullptr) << "the hints left";
        // The side to move takes back its own last move.
        play({"e2e4", "e7e5"});
        // The first hint and the first undo each leave two, so a single expected text serves both
        // checks. White is to move, so e7e5 goes back together with White's own e2e4.
        ASSERT_TRUE(game->undo());
        EXPECT_NE(stage::Headless::findLabel(c.shown), nullptr) << "the undos left";
    }
}
