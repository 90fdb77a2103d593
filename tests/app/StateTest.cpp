/*
 * Checks the gate that holds back batches of network texts, and the fixed table of resource paths.
 * The gate is driven by hand with time steps, and the texts it lets through are read from the fake
 * network's list of handled texts.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/GamePlayManager.h"
#include "app/ResourcePaths.h"
#include "support/NetworkFakes.h"
#include "support/ShellFixture.h"

using PlayState = ShellTest;

TEST_F(PlayState, TheDelayGateHandsOnOneTextPerCallOnceItsDelayRunsOut) {
    auto* play = GamePlayManager::getInstance();
    DELAYEVT batch;
    batch.delay = 0.5f;
    batch.packets = {R"({"evt":"move"})", R"({"evt":"turn"})"};
    play->delayEvents.push_back(batch);
    networkCalls().handled.clear();

    // 0.5 less 0.3 leaves 0.2, so nothing is handed on yet.
    play->scheduleUpdateTime(0.3f);
    EXPECT_TRUE(networkCalls().handled.empty());
    play->scheduleUpdateTime(0.3f);
    // 0.2 less 0.3 would be negative; the delay is held at 0, and the same call already hands on
    // the first text.
    EXPECT_EQ(play->delayEvents.front().delay, 0.0f);
    EXPECT_EQ(networkCalls().handled, (std::vector<std::string>{R"({"evt":"move"})"}));
    play->scheduleUpdateTime(0.3f);
    EXPECT_EQ(networkCalls().handled.size(), 2u);
    EXPECT_EQ(networkCalls().handled.back(), R"({"evt":"turn"})");
    play->scheduleUpdateTime(0.3f);
    EXPECT_EQ(networkCalls().handled.size(), 2u);
    // The emptied batch stays at the front.
    EXPECT_EQ(play->delayEvents.size(), 1u);

    // With no batch at all the update must do nothing, so it cannot count on a front element.
    play->delayEvents.clear();
    play->scheduleUpdateTime(0.3f);
    EXPECT_EQ(networkCalls().handled.size(), 2u);
}

TEST(ResourceConstants, OneOrderedSetOfDistinctPaths) {
    EXPECT_EQ(res::kAssetPaths.size(), 110u);
    EXPECT_STREQ(res::kAssetPaths.front(), "img_portrait/bg.png");
    // The fixed positions pin the order of the table: inserting or moving an entry before them
    // breaks these checks.
    EXPECT_STREQ(res::kAssetPaths[42], "img_portrait/game/chess/%s%s.png");
    EXPECT_STREQ(res::kAssetPaths[95], "fonts/tahoma.ttf");
    EXPECT_STREQ(res::kAssetPaths.back(), "sounds/ting.mp3");
    // Holding std::string makes the set compare characters, so two entries with equal text would
    // collapse and shrink it.
    const std::set<std::string> distinct(res::kAssetPaths.begin(), res::kAssetPaths.end());
    EXPECT_EQ(distinct.size(), res::kAssetPaths.size());
    EXPECT_EQ(res::POPUP_SIZE, stage::Size(689, 970));
    EXPECT_EQ(res::DIALOG_SIZE, stage::Size(689, 450));
    EXPECT_EQ(res::COLOR_AMBER, stage::Color3B(255, 179, 0));
}
