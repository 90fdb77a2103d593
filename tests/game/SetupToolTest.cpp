// The board set-up tool: composing a position, the checks that keep positions
// the game cannot be played from off the board, and restarting play on it.
#include "GameFixture.h"
#include "app/GameUIManager.h"
#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "board/FENUtil.h"
#include "game/ChessView.h"
#include "game/Player.h"
#include "game/PlayerView.h"
#include "game/TestLayer.h"
#include "host/Local.h"
#include "screens/PopupText.h"
#include "widgets/Button.h"
#include "widgets/EditBox.h"

// Runs the set-up tool over a live game and reads the results from both. The fixture plays e2e4 in
// a two-player game and opens the tool on top of it, and each test then composes a position,
// through taps and buttons or by writing the tool's fields, and confirms or cancels it. A
// confirmed position replaces the game's board, while a cancelled or refused one leaves the game
// alone. The second fixture instead enters through the debug button during a computer game, where
// stored moves and a running search have to be dropped as well.
class SetupToolTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob"));
        play({"e2e4"});
        view().openTestLayer();
        game->advance(0.2f);
        tool = findTool();
        ASSERT_NE(tool, nullptr);
    }
    // Null once the tool has closed, so the tests also use this to tell whether OK or Cancel took
    // effect.
    TestLayer* findTool() {
        for (stage::Node* child : view().getChildren()) {
            if (auto* found = dynamic_cast<TestLayer*>(child)) return found;
        }
        return nullptr;
    }
    // Overwrites the whole board without going through selection or placeChess. The side to move
    // is not part of the placement, so a caller that depends on it sets teamFirst too.
    void compose(const std::string& placement) {
        tool->getSetupBoard()->boardMap = FENUtil::parsePlacement(placement);
    }
    // Taps the tool's button titled `title`.
    void press(const std::string& title) {
        stage::Button* button = game->buttonShowing(title);
        // A fatal assertion leaves only this helper: the test is marked failed but carries on
        // after press().
        ASSERT_NE(button, nullptr) << title;
        game->tap(button);
        game->advance(0.1f);
    }

    TestLayer* tool = nullptr;
};

TEST_F(SetupToolTest, ItStartsFromTheGameAndStopsTheClocks) {
    EXPECT_EQ(tool->getSetupBoard()->boardMap, board().boardMap);
    for (const auto& player : view().players) EXPECT_FALSE(player->view->isCounting());
    game->advance(0.5f);
    shot("setup-tool");
    press("Cancel");
    EXPECT_EQ(findTool(), nullptr);
    EXPECT_EQ(game->placement(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR");
}

TEST_F(SetupToolTest, PiecesArePlacedByTapsAndTheComposedPositionIsPlayedFrom) {
    press("Clear All");
    // a1 is selected at first; then e1 and e8 by tapping their squares.
    const auto place = [&](const SquarePos& square, const std::string& type, const TeamCode& team) {
        // placeChess takes no square and puts the piece on the selected one, so the tap has to
        // come first. getCellPos is in the set-up board's own space, hence the conversion to world
        // space.
        game->screen().tap(
            tool->getSetupBoard()->convertToWorldSpace(tool->getSetupBoard()->getCellPos(square)));
        tool->placeChess(type, team);
    };
    place("e1", "K", "W");
    place("d1", "Q", "W");
    place("e8", "K", "B");
    EXPECT_EQ(tool->selectedPos, "e8");
    press("Black First");
    EXPECT_EQ(tool->teamFirst, "B");
    shot("setup-composed");
    press("OK");
    game->settle();
    EXPECT_EQ(findTool(), nullptr);
    EXPECT_EQ(game->placement(), "4k3/8/8/8/8/8/8/3QK3");
    EXPECT_EQ(board().history.size(), 1u) << "the composed position starts the history";
    EXPECT_TRUE(board().recentMove.from.empty());
    EXPECT_EQ(view().turnTeam, "B");
    EXPECT_TRUE(view().isTestPosition);
    EXPECT_FALSE(view().btnUndo->isEnabled());
    EXPECT_FALSE(view().btnSuggest->isEnabled());
    EXPECT_EQ(seat("W").getTime(), TestLayer::kLongestTime);
    EXPECT_EQ(seat("W").undoLeft, 0);
    // Only Black can make this move, so it shows that "Black First" reached the game's rules and
    // not just its turn label.
    ASSERT_TRUE(game->play("e8e7"));
    EXPECT_EQ(game->placement(), "8/4k3/8/8/8/8/8/3QK3");
}

TEST_F(SetupToolTest, OnlyPositionsThatCanBePlayedFromPass) {
    struct Case {
        const char* placement;
        const char* toMove;
        bool passes;
    };
    // Extra pieces must be paid for with missing pawns: the first queen belongs to the starting
    // set, so two queens beside eight pawns would need a ninth pawn. Check alone is no obstacle
    // for the side to move: with the queen on h2 the king can take it, so that passes, while the
    // queen on d1 mates behind the f2, g2 and h2 pawns and fails.
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/4K3", "W", true},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "W", true},
        {"4k3/8/8/8/8/8/8/8", "W", false},              // no white king
        {"4k3/8/8/8/8/8/8/3KK3", "W", false},           // two white kings
        {"P3k3/8/8/8/8/8/8/4K3", "W", false},           // a pawn on the last rank
        {"4k3/8/8/8/8/8/8/p3K3", "B", false},           // a pawn on the first rank
        {"4k3/8/8/8/8/8/PPPPPPPP/P3K3", "B", false},    // also a pawn on the first rank
        {"4k3/8/8/8/8/P7/PPPPPPPP/4K3", "W", false},    // nine pawns
        {"4k3/8/8/8/8/QQ6/PPPPPPPP/4K3", "W", false},   // eight pawns and two extra queens
        {"4k3/8/8/8/8/8/QQQQQQQQ/QQQQK3", "B", false},  // more queens than pawns could become
        {"4k3/8/8/8/8/8/8/4K2R", "B", true},            // two rooks' worth is fine
        {"4k3/8/8/8/8/8/8/4R1K1", "W", false},          // the side not to move is in check
        {"4k3/8/8/8/8/8/8/4KR2", "W", true},
        {"7k/5Q2/6K1/8/8/8/8/8", "B", false},  // black to move is stalemated
        {"3qk3/8/8/8/8/8/5PPP/5RK1", "W", true},
        {"6rk/8/8/8/8/8/5PPq/6K1", "W", true},
        {"6rk/8/8/8/8/8/5PPP/3q2K1", "W", false},  // white to move is mated
        {"8/8/8/8/8/8/8/3kK3", "W", false},        // kings side by side
    };
    for (const Case& c : cases) {
        compose(c.placement);
        tool->teamFirst = c.toMove;
        EXPECT_EQ(tool->checkMap(), c.passes) << c.placement << " " << c.toMove;
    }
}

TEST_F(SetupToolTest, TimeAndMoveCountsOutsideTheirRangeAreRefusedWithAToast) {
    struct Case {
        const char* time;
        const char* moves;
        const char* toast;
    };
    // 59941 is one past the longest time and 51 one past the move limit. An empty time is refused
    // like zero.
    const Case cases[] = {
        {"0", "0", "Nhap lai thoi gian > 0 "},
        {"", "0", "Nhap lai thoi gian > 0 "},
        {"59941", "0", "Nhap lai thoi gian > 0 "},
        {"600", "51", "Nhap lai so lan move <= 50"},
    };
    for (const Case& c : cases) {
        tool->setTime(c.time);
        tool->setMove(c.moves);
        press("OK");
        EXPECT_NE(stage::Headless::findLabel(c.toast), nullptr) << c.time << " " << c.moves;
        // A refusal keeps the tool open, which the next case relies on to press OK again.
        EXPECT_NE(findTool(), nullptr);
    }
    press("Clear All");
    tool->setTime("600");
    // Both numbers are in range here, 50 being the highest count allowed, so OK gets as far as the
    // board check, which an empty board fails for want of kings.
    tool->setMove("50");
    press("OK");
    EXPECT_NE(stage::Headless::findLabel("Map khong hop le"), nullptr);
    EXPECT_NE(findTool(), nullptr);
}

TEST_F(SetupToolTest, TheTimeButtonAsksForANumberAndShowsIt) {
    press("Time 999:00");
    PopupText* popup = nullptr;
    for (stage::Node* child : tool->getChildren()) {
        if (auto* found = dynamic_cast<PopupText*>(child)) popup = found;
    }
    ASSERT_NE(popup, nullptr);
    // The button shows minutes and seconds but the popup edits plain seconds: 999 * 60 = 59940.
    EXPECT_EQ(popup->inputText, "59940");
    game->settle();
    auto* box = dynamic_cast<stage::EditBox*>(stage::Headless::find(
        [](const stage::Node* node) { return dynamic_cast<const stage::EditBox*>(node); }, popup));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getInputMode(), stage::EditBox::InputMode::NUMERIC);
    game->tap(box);
    game->screen().typeText("300");
    game->screen().pressKey(stage::EditKey::RETURN);
    // Searched inside the popup because the tool has an OK button of its own. The label is found,
    // but the tap goes to its parent.
    const stage::Node* ok = stage::Headless::findLabel("OK", popup);
    ASSERT_NE(ok, nullptr);
    game->tap(ok->getParent());
    EXPECT_EQ(tool->timeText, "300");
    // 300 seconds are 5 * 60, shown as 05:00.
    EXPECT_NE(game->buttonShowing("Time 05:00"), nullptr);
}

// The debug button opens the tool only while the router's switch is on.
class DebugButtonGame : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        GameUIManager::getInstance()->showTestButton = true;
    }
    void TearDown() override {
        // The manager is a singleton that outlives the test, so a switch left on would carry over
        // into later tests in the same process.
        GameUIManager::getInstance()->showTestButton = false;
        GameTest::TearDown();
    }
    stage::Button* debugButton() {
        for (stage::Node* child : view().getChildren()) {
            auto* button = dynamic_cast<stage::Button*>(child);
            // The button is recognised by its top-right anchor alone. Another direct child button
            // of the view with that anchor, placed earlier, would be returned instead.
            if (button && button->getAnchorPoint() == stage::Vec2(1, 1)) return button;
        }
        return nullptr;
    }
};

TEST_F(DebugButtonGame, AComposedPositionForgetsTheMovesStoredMovesAndTheComputersReply) {
    ASSERT_TRUE(game->startComputerGame("W", 60));
    play({"e2e4"});
    ASSERT_TRUE(game->play("d2d4")) << "stored during the computer's turn";
    ASSERT_NE(board().getChildByTag(TAG_PENDING_MOVE), nullptr);
    stage::Button* debug = debugButton();
    ASSERT_NE(debug, nullptr);
    game->tap(debug);
    game->advance(0.2f);
    stage::Button* ok = game->buttonShowing("OK");
    ASSERT_NE(ok, nullptr);
    game->tap(ok);
    game->settle();

    // The position after e2e4 with the d2 pawn still at home: the tool takes over the board as it
    // stands, without the stored d2d4.
    const char* composed = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR";
    EXPECT_EQ(game->placement(), composed);
    EXPECT_EQ(board().getChildByTag(TAG_PENDING_MOVE), nullptr);
    const Local* host = Local::getInstance();
    EXPECT_TRUE(host->history().empty()) << "the game before the set-up is forgotten";
    for (const PLAYER_INFO& info : host->seats()) EXPECT_TRUE(info.depositMove.empty());
    // Black was to move when the tool opened, but the untouched tool hands the first move to
    // White.
    EXPECT_EQ(view().turnTeam, "W");
    // Longer than the early think time of a 60-second game, about 1.2 s in ComputerTest, so a
    // reply still pending would have shown up by now.
    game->advance(3.0f);
    EXPECT_EQ(game->placement(), composed) << "no reply to the move before the set-up";
    EXPECT_NE(pieceAt("d2"), nullptr) << "nor the stored move played";

    play({"d2d4"});
    ASSERT_TRUE(game->waitFor([this] { return view().turnTeam == "W"; }));
    // The user's d2d4 and the computer's answer. The host counts moves, so the e2e4 before the
    // set-up is not among them.
    EXPECT_EQ(host->history().size(), 2u) << "play goes on from the composed position";
    shot("setup-played-on");
}
