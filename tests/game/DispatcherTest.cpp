// The game-event dispatcher reads each host event leniently and calls the
// scene on screen, or drops the event when no game scene is there.
#include "GameFixture.h"
#include "app/GameUIManager.h"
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
    ASSERT_TRUE(game->startComputerGame("W"));
    deliver(R"({"evt":"finish","type":8,"data":"{\"ArrP\":[{\"name\":\"x\",\"isWin\":false}]}"})");
    EXPECT_EQ(view().myPlayer->win + view().myPlayer->lose, 0);
    EXPECT_TRUE(toastShown("txt_draw_three_fold")) << "repetition reads as threefold";
    game->advance(2.0f);
    shot("computer-draw");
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

TEST_F(GameTest, AnEventWithoutAGameSceneIsLoggedAndDropped) {
    ASSERT_TRUE(game->startTwoPlayerGame("Ann", "Bob"));
    GameUIManager::getInstance()->showLobby();
    deliver(R"({"evt":"sgame","name":"Ann"})");
    EXPECT_TRUE(game->log().contains("ERROR: GAME NULL IN PARSER CHESS"));
}
