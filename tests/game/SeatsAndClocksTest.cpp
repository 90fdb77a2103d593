// Seats, panels and clocks: the countdown and its end, the captured-piece
// tally, stored moves in quick games, and what an undo or a finish freezes.
#include <algorithm>

#include "GameFixture.h"
#include "app/ConfigLoader.h"
#include "app/GamePlayManager.h"
#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "game/ChessView.h"
#include "game/Player.h"
#include "game/PlayerView.h"
#include "game/User.h"
#include "network/SocketSend.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "screens/Avatar.h"
#include "widgets/Button.h"

namespace {

// Gives null when no label under `root` shows the text, so callers can test for presence and
// absence alike.
const stage::Label* labelUnder(const stage::Node* root, const std::string& text) {
    return dynamic_cast<const stage::Label*>(stage::Headless::findLabel(text, root));
}

stage::Rect worldBox(const stage::Node* node) {
    const stage::Vec2 low = node->convertToWorldSpace({0, 0});
    const stage::Size size = node->getContentSize();
    const stage::Vec2 high = node->convertToWorldSpace({size.width, size.height});
    return {low, stage::Size(high.x - low.x, high.y - low.y)};
}

// With a float's rounding to spare: on a screen whose visible height is not a
// whole number, a box flush with its parent's edge can differ in the last bits.
bool inside(const stage::Rect& inner, const stage::Rect& outer) {
    constexpr float kSlack = 1e-3f;
    // Touching edges count as inside, and each side may overshoot by the slack: a left edge at
    // -0.0005 passes against 0, one at -0.002 does not.
    return inner.getMinX() >= outer.getMinX() - kSlack &&
           inner.getMinY() >= outer.getMinY() - kSlack &&
           inner.getMaxX() <= outer.getMaxX() + kSlack &&
           inner.getMaxY() <= outer.getMaxY() + kSlack;
}

// The shown name stays whole inside the box it stands on, on screen, and clear
// of the seat's avatar.
void expectNameFits(const stage::Node* name, const Avatar* avatar, const std::string& where) {
    // A failed ASSERT returns from this helper only. It keeps the null pointers from being used
    // below, while the calling test goes on to its next check, so `where` has to tell the failures
    // apart.
    ASSERT_NE(name, nullptr) << where;
    ASSERT_NE(avatar, nullptr) << where;
    const stage::Rect shown = worldBox(name);
    const stage::Rect screen{{0, 0}, stage::Director::getInstance()->getVisibleSize()};
    EXPECT_TRUE(inside(shown, worldBox(name->getParent()))) << where;
    EXPECT_TRUE(inside(shown, screen)) << where;
    EXPECT_FALSE(shown.intersectsRect(worldBox(avatar->getAvatar()))) << where;
}

const Avatar* avatarIn(const stage::Node* root) {
    // The search yields the first avatar found, or null when there is none, which expectNameFits
    // reports as a failure.
    return dynamic_cast<const Avatar*>(stage::Headless::find(
        [](const stage::Node* node) { return dynamic_cast<const Avatar*>(node) != nullptr; },
        root));
}

bool anyPieceEnabled(ChessBoard& board) {
    return std::ranges::any_of(board.pieces, [](const auto& piece) { return piece->isEnable(); });
}

}  // namespace

TEST_F(GameTest, TheClockShowsZeroForASecondAndThenReportsTheEndOfTimeOnce) {
    // With 3 s on the clock the panel reads 00:02, 00:01 and 00:00 after one, two and three
    // seconds. The end is reported only at the fourth, so the zero stays on show for a full
    // second.
    ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob", 3));
    PlayerView& white = *seat("W").view;
    EXPECT_TRUE(white.isCounting());
    EXPECT_FALSE(seat("B").view->isCounting());
    for (const char* shown : {"00:02", "00:01", "00:00"}) {
        game->advance(1.0f);
        EXPECT_NE(labelUnder(&white, shown), nullptr) << shown;
        // Checked at each step, 00:00 included, so that a report sent as soon as zero appears
        // would fail.
        EXPECT_EQ(sentCount("endtime"), 0);
    }
    game->advance(1.0f);
    EXPECT_EQ(sentCount("endtime"), 1);
    EXPECT_FALSE(white.isCounting());
    EXPECT_TRUE(game->isOver());
    EXPECT_EQ(view().finishType, 1);
    EXPECT_EQ(view().resultKey(1, "Bob"), "txt_black_win");
    EXPECT_FALSE(white.hasTurnMarker()) << "nobody is to move once the game is over";
    // Three more seconds pass to show that the stopped clock does not report the end again.
    game->advance(3.0f);
    EXPECT_EQ(sentCount("endtime"), 1);
    shot("time-out");
}

TEST_F(GameTest, TheTallyCountsEachCapturedTypeUnderTheOpponentsPictures) {
    ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob"));
    Player& white = seat("W");
    white.addPrisoner("Q");
    white.addPrisoner("Q");
    white.subtractPrisoner("Q");
    // The king's count is not kept: after two queens added and one removed the sum is 1, although
    // 5 was given for the king.
    white.updatePrisoner("K", 5);
    EXPECT_EQ(white.view->getNumPrison("Q"), 1);
    EXPECT_EQ(white.getSumPrisoner(), 1);
    white.cleanPrisoner();
    EXPECT_EQ(white.getSumPrisoner(), 0);

    // Looks in the player's panel for a sprite made from exactly this picture file. White's tally
    // shows black pieces and Black's shows white ones, as each side captures the other's.
    const auto shows = [](const Player& player, const char* picture) {
        return stage::Headless::find(
                   [&](const stage::Node* node) {
                       const auto* sprite = dynamic_cast<const stage::Sprite*>(node);
                       return sprite && sprite->getTextureFile() == picture;
                   },
                   player.view.get()) != nullptr;
    };
    EXPECT_TRUE(shows(white, "img_portrait/game/chess/QB.png"));
    EXPECT_FALSE(shows(white, "img_portrait/game/chess/QW.png"));
    EXPECT_TRUE(shows(seat("B"), "img_portrait/game/chess/QW.png"));
}

TEST_F(GameTest, ANameLongerThanTwelveCharactersIsCut) {
    ASSERT_TRUE(game->startTwoPlayerGame("Alexandrina Longname", "Bob"));
    // The first ten characters are kept and three dots added, while a short name such as "Bob" is
    // shown unchanged.
    EXPECT_NE(labelUnder(seat("W").view.get(), "Alexandrin..."), nullptr);
    EXPECT_NE(labelUnder(seat("B").view.get(), "Bob"), nullptr);
}

TEST_F(GameTest, TheWidestNamesStayInsideTheirBarsAndTheResult) {
    // W and M are among the widest letters, so 18 of them put the most strain on the layout. The
    // two names use different letters so that their labels can be told apart.
    const std::string user(18, 'W');
    const std::string friendName(18, 'M');
    const std::string cut = std::string(10, 'W') + "...";
    SocketSend::sendEditName(user);
    game->settle();
    // The rename must have taken effect first, because the two-player game below recognises the
    // user's seat by this name.
    ASSERT_EQ(GamePlayManager::getInstance()->currentUser->name, user);

    ASSERT_TRUE(game->startComputerGame("B"));
    const PlayerView* mine = view().myPlayer->view.get();
    expectNameFits(labelUnder(mine, cut), avatarIn(mine), "computer game, bottom");
    const PlayerView* computer = seat("W").view.get();
    // The lookup uses the computer's full name, so this also requires that the name is shown uncut
    // in its panel.
    expectNameFits(labelUnder(computer, seat("W").name), avatarIn(computer), "computer, top");
    shot("long-name-computer");

    ASSERT_TRUE(game->startTwoPlayerGame(friendName, user));
    for (const char* team : {"W", "B"}) {
        const Player& player = seat(team);
        const std::string shown = std::string(10, player.name[0]) + "...";
        const std::string where = std::string("two players, ") + team;
        expectNameFits(labelUnder(player.view.get(), shown), avatarIn(player.view.get()), where);
    }
    // The user plays Black in this game, yet the user's own panel must still take the first seat
    // position.
    EXPECT_EQ(view().myPlayer->view->getPosition(), view().seatPositions[0]);
    shot("long-names-two-players");

    // White resigns by taps; the result shows both names whole.
    game->tap(view().btnMenu);
    game->advance(0.5f);
    stage::Button* resign = game->buttonShowing(ConfigLoader::CFS("txt_resign"));
    ASSERT_NE(resign, nullptr);
    game->tap(resign);
    game->advance(0.5f);
    ASSERT_TRUE(game->answerDialogYes());
    ASSERT_TRUE(game->isOver());
    game->advance(2.5f);  // the seats have reached their places
    for (const std::string& name : {user, friendName}) {
        const stage::Node* label = stage::Headless::findLabel(name, &view());
        // The avatar is looked for under the label's own parent, so each name is checked against
        // the avatar beside it. A missing label passes null on, and the helper reports it instead
        // of the test crashing.
        expectNameFits(label, label ? avatarIn(label->getParent()) : nullptr, "result " + name);
    }
    shot("long-names-result");
}

TEST_F(GameTest, InAQuickGameAMoveTappedDuringTheComputersTurnIsPlayedAfterIt) {
    // The 60 s clock makes this a quick game. Here the user's pieces stay enabled during the
    // computer's turn, and a move tapped then is stored.
    ASSERT_TRUE(game->startComputerGame("W", 60));
    play({"e2e4"});
    EXPECT_EQ(view().turnTeam, "B");
    ASSERT_TRUE(pieceAt("d2")->isEnable()) << "the user's pieces stay touchable";
    EXPECT_TRUE(seat("B").view->hasTurnMarker());
    EXPECT_TRUE(seat("B").view->isCounting());
    // play() succeeds although it is not the user's turn: the move is accepted and marked on the
    // board, while the pawn stays on d2 until the computer has answered.
    ASSERT_TRUE(game->play("d2d4"));
    EXPECT_NE(board().getChildByTag(TAG_PENDING_MOVE), nullptr);
    ASSERT_NE(pieceAt("d2"), nullptr) << "kept, not played out of turn";
    shot("stored-move");
    // Nothing more is tapped, so the pawn can reach d4 only through the stored move. Its marker
    // must then be gone, or it would point at a move already made.
    ASSERT_TRUE(game->waitFor([this] { return pieceAt("d4") != nullptr; }));
    EXPECT_EQ(pieceAt("d2"), nullptr);
    EXPECT_EQ(board().getChildByTag(TAG_PENDING_MOVE), nullptr);
}

TEST_F(GameTest, AnUndoClearsTheSelectionAndFreezesTheBoardUntilItIsDone) {
    ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob", 60));
    play({"e2e4", "e7e5"});
    // Selecting the knight puts target markers on the board, which gives the undo a selection to
    // clear.
    game->tap(pieceAt("g1")->getTouchArea());
    ASSERT_NE(board().getChildByTag(TAG_CELL_MOVE), nullptr);
    game->tap(view().btnUndo);
    EXPECT_EQ(board().getChildByTag(TAG_CELL_MOVE), nullptr);
    EXPECT_FALSE(anyPieceEnabled(board()));
    // After 0.4 s the undo is still under way. Enabling the pieces between the two half-moves
    // would let a tap act on a position that is about to change.
    game->advance(0.4f);
    EXPECT_FALSE(anyPieceEnabled(board())) << "still taking the moves back";
    game->settle();
    EXPECT_TRUE(anyPieceEnabled(board()));
    EXPECT_EQ(game->placement(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
}

TEST_F(GameTest, AFinishDuringAnUndoLeavesClocksPiecesAndButtonsStill) {
    ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob"));
    play({"e2e4", "e7e5"});
    game->tap(view().btnUndo);
    // Black resigns by taps while the pieces are still going back.
    game->tap(view().btnMenu);
    stage::Button* resign = game->buttonShowing(ConfigLoader::CFS("txt_resign"));
    ASSERT_NE(resign, nullptr);
    game->tap(resign);
    game->advance(0.4f);  // the question grows in
    // This guards the overlap: if the undo had finished before the question was answered, the
    // finish would not fall inside it and the checks below would test nothing new.
    ASSERT_TRUE(view().isUndoing());
    ASSERT_TRUE(game->answerDialogYes());
    ASSERT_TRUE(game->isOver());
    // Time is given for the rest of the undo to run. Its usual ending enables the pieces and
    // buttons again, which must not happen once the game is over.
    game->advance(1.5f);
    EXPECT_FALSE(anyPieceEnabled(board()));
    for (const auto& player : view().players) EXPECT_FALSE(player->view->isCounting());
    EXPECT_FALSE(view().btnUndo->isEnabled());
    EXPECT_FALSE(view().btnSuggest->isEnabled());
    EXPECT_EQ(board().getChildByTag(TAG_PENDING_MOVE), nullptr);
}

TEST_F(GameTest, AHintMarksTheMoveAndCountsDown) {
    ASSERT_TRUE(game->startComputerGame("W"));
    ASSERT_TRUE(game->hint());
    EXPECT_NE(board().getChildByTag(TAG_SELECT), nullptr);
    // A game starts with three hints: one leaves 2, the two below bring it to 0. The button is
    // then disabled and a fourth request is refused.
    EXPECT_EQ(view().myPlayer->suggestLeft, 2);
    EXPECT_NE(stage::Headless::findLabel("2 hints left"), nullptr);
    shot("hint");
    ASSERT_TRUE(game->hint());
    ASSERT_TRUE(game->hint());
    EXPECT_EQ(view().myPlayer->suggestLeft, 0);
    EXPECT_FALSE(view().btnSuggest->isEnabled());
    EXPECT_FALSE(game->hint());
}
