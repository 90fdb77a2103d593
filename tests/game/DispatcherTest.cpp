// The game-event dispatcher reads each host event leniently and calls the
// scene on screen, or drops the event when no game scene is there.
#include <algorithm>
#include <string>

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
