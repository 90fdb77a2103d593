// Seats, panels and clocks: the countdown and its end, the captured-piece
// tally, stored moves in quick games, and what an undo or a finish freezes.
#include "GameFixture.h"
#include "app/ConfigLoader.h"
#include "app/GamePlayManager.h"
#include "board/Chess.h"
#include "board/ChessBoard.h"
#include "game/ChessView.h"
#include "game/Player.h"
#include "game/PlayerView.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "widgets/Button.h"

namespace {

const stage::Label* labelUnder(const stage::Node* root, const std::string& text) {
    return dynamic_cast<const stage::Label*>(stage::Headless::findLabel(text, root));
}

bool anyPieceEnabled(ChessBoard& board) {
    for (const auto& piece : board.pieces) {
        if (piece->isEnable()) return true;
    }
    return false;
}

}  // namespace

TEST_F(GameTest, TheClockShowsZeroForASecondAndThenReportsTheEndOfTimeOnce) {
    ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob", 3));
    PlayerView& white = *seat("W").view;
    EXPECT_TRUE(white.isCounting());
    EXPECT_FALSE(seat("B").view->isCounting());
    for (const char* shown : {"00:02", "00:01", "00:00"}) {
        game->advance(1.0f);
        EXPECT_NE(labelUnder(&white, shown), nullptr) << shown;
        EXPECT_EQ(sentCount("endtime"), 0);
    }
    game->advance(1.0f);
    EXPECT_EQ(sentCount("endtime"), 1);
    EXPECT_FALSE(white.isCounting());
    EXPECT_TRUE(game->isOver());
    EXPECT_EQ(view().finishType, 1);
    EXPECT_EQ(view().resultKey(1, "Bob"), "txt_black_win");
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
    white.updatePrisoner("K", 5);
    EXPECT_EQ(white.view->getNumPrison("Q"), 1);
    EXPECT_EQ(white.getSumPrisoner(), 1);
    white.cleanPrisoner();
    EXPECT_EQ(white.getSumPrisoner(), 0);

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
    EXPECT_NE(labelUnder(seat("W").view.get(), "Alexandrin..."), nullptr);
    EXPECT_NE(labelUnder(seat("B").view.get(), "Bob"), nullptr);
}

TEST_F(GameTest, InAQuickGameAMoveTappedDuringTheComputersTurnIsPlayedAfterIt) {
    ASSERT_TRUE(game->startComputerGame("W", 60));
    play({"e2e4"});
    EXPECT_EQ(view().turnTeam, "B");
    ASSERT_TRUE(pieceAt("d2")->isEnable()) << "the user's pieces stay touchable";
    EXPECT_TRUE(seat("B").view->hasTurnMarker());
    EXPECT_TRUE(seat("B").view->isCounting());
    ASSERT_TRUE(game->play("d2d4"));
    EXPECT_NE(board().getChildByTag(TAG_PENDING_MOVE), nullptr);
    ASSERT_NE(pieceAt("d2"), nullptr) << "kept, not played out of turn";
    shot("stored-move");
    ASSERT_TRUE(game->waitFor([this] { return pieceAt("d4") != nullptr; }));
    EXPECT_EQ(pieceAt("d2"), nullptr);
    EXPECT_EQ(board().getChildByTag(TAG_PENDING_MOVE), nullptr);
}

TEST_F(GameTest, AnUndoClearsTheSelectionAndFreezesTheBoardUntilItIsDone) {
    ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob", 60));
    play({"e2e4", "e7e5"});
    game->tap(pieceAt("g1")->getTouchArea());
    ASSERT_NE(board().getChildByTag(TAG_CELL_MOVE), nullptr);
    game->tap(view().btnUndo);
    EXPECT_EQ(board().getChildByTag(TAG_CELL_MOVE), nullptr);
    EXPECT_FALSE(anyPieceEnabled(board()));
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
    ASSERT_TRUE(view().isUndoing());
    ASSERT_TRUE(game->answerDialogYes());
    ASSERT_TRUE(game->isOver());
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
    EXPECT_EQ(view().myPlayer->suggestLeft, 2);
    EXPECT_NE(stage::Headless::findLabel("2 hints left"), nullptr);
    shot("hint");
    ASSERT_TRUE(game->hint());
    ASSERT_TRUE(game->hint());
    EXPECT_EQ(view().myPlayer->suggestLeft, 0);
    EXPECT_FALSE(view().btnSuggest->isEnabled());
    EXPECT_FALSE(game->hint());
}
