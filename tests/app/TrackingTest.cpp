/*
 * Checks the analytics records that the tracking manager hands to a receiver, and the flags that
 * decide whether a type is sent at all. The fixture registers a receiver that collects records and
 * fills in the device, package and user whose values the records carry. A send uses up its type's
 * flag, and onReset arms the per-game types again but not the launch. Flags and tracked games
 * belong to the manager, so the order of sends within a test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameConfigManager.h"
#include "app/GamePlayManager.h"
#include "app/TrackingManager.h"
#include "app/V2Utils.h"
#include "game/User.h"
#include "support/ShellFixture.h"

namespace {

using Record = std::vector<std::string>;

class Analytics : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The receiver appends to this fixture's own list, so a test sees only the records handed
        // over after this point.
        V2Utils::setLogEventReceiver([this](const Record& r) { records.push_back(r); });
        GameConfigManager::getInstance()->packageId = "velkor.chess";
        GameConfigManager::getInstance()->deviceId = "dev1";
        auto& user = *GamePlayManager::getInstance()->currentUser;
        user.pid = 42;
        user.vip = 3;
        // Too large for 32 bits, so the expected "5000000000" also shows that the amount is not
        // narrowed on its way into the record.
        user.gold = 5000000000LL;
    }

    std::vector<Record> records;
};

}  // namespace

TEST_F(Analytics, RecordsCarryTheirTypesValuesAndKeys) {
    GamePlayManager::getInstance()->gameId = 10000;
    struct Case {
        TRACKING_TYPE type;
        std::string text;
        Record expected;
    };
    // A record starts with the event name, goes on with the values and ends with one field listing
    // the keys in the same order: "dev1", "42" belongs to "deviceId,userID". The name joins
    // platform, package and base name, and ClickPlayGame also gets the game id. The text argument
    // appears only where a msg key is listed, which is why "ignored" leaves no trace.
    const Case cases[] = {
        {TRACKING_APP_LAUNCHER, "", {"ANDROID_velkor.chess_AppLauncher", "dev1", "deviceId"}},
        {TRACKING_REGISTER_FAIL,
         "",
         {"ANDROID_velkor.chess_RegisterFail", "dev1", "42", "deviceId,userID"}},
        {TRACKING_LOGIN_PLAYNOW_FAIL,
         "oops",
         {"ANDROID_velkor.chess_LoginPlayNowFail", "dev1", "42", "oops", "deviceId,userID,msg"}},
        {TRACKING_REGISTER_SUCCESS,
         "",
         {"ANDROID_velkor.chess_RegisterSuccess", "dev1", "42", "3", "5000000000",
          "deviceId,userID,vip,ag"}},
        {TRACKING_USER_ACTIVE,
         "",
         {"ANDROID_velkor.chess_UserActive", "dev1", "42", "10000", "deviceId,userID,gameID"}},
        {TRACKING_CLICK_PLAY_NOW_FAIL,
         "",
         {"ANDROID_velkor.chess_ClickPlayNowFail", "dev1", "10000", "deviceId,gameID"}},
        {TRACKING_CLICK_PLAY_GAME,
         "",
         {"ANDROID_velkor.chess_ClickPlayGame_10000", "dev1", "42", "10000",
          "deviceId,userID,gameID"}},
        {TRACKING_LOGIN_CLICK, "ignored", {"ANDROID_velkor.chess_LoginClick", "dev1", "deviceId"}},
    };
    for (const Case& c : cases) {
        // Only the list is cleared, not the flags. The rows work in one run because no type occurs
        // twice.
        records.clear();
        TrackingManager::SendTracking(c.type, c.text);
        // Stops the test on failure, since records[0] needs an element to read.
        ASSERT_EQ(records.size(), 1u) << c.type;
        EXPECT_EQ(records[0], c.expected);
    }
    EXPECT_TRUE(log->contains("==LOG Event Tracking:   ANDROID_velkor.chess_ClickPlayGame_10000"));
}

TEST_F(Analytics, EachTypeIsSentOncePerRunAndPerGame) {
    TrackingManager::SendTracking(TRACKING_FACEBOOK_CLICK, "");
    TrackingManager::SendTracking(TRACKING_FACEBOOK_CLICK, "");
    EXPECT_EQ(records.size(), 1u);
    EXPECT_EQ(log->count("==LOG Event Tracking:   ANDROID_velkor.chess_FacebookClick"), 1);

    GamePlayManager::getInstance()->gameId = 10000;
    TrackingManager::SendTracking(TRACKING_CLICK_PLAY_GAME, "");
    TrackingManager::SendTracking(TRACKING_CLICK_PLAY_GAME, "");
    // One record from the Facebook type and one from the game type; the repeated sends add
    // nothing.
    EXPECT_EQ(records.size(), 2u);
    TrackingManager::onReset();
    TrackingManager::SendTracking(TRACKING_CLICK_PLAY_GAME, "");
    // The reset armed the game type again, so the same game is recorded a second time.
    EXPECT_EQ(records.size(), 3u);

    // The launch is never re-armed.
    TrackingManager::SendTracking(TRACKING_APP_LAUNCHER, "");
    TrackingManager::onReset();
    TrackingManager::SendTracking(TRACKING_APP_LAUNCHER, "");
    // Only the first launch adds a record, taking the total from 3 to 4.
    EXPECT_EQ(records.size(), 4u);
}

TEST_F(Analytics, APerGameTypeAlreadyTrackedForThisGameStaysArmed) {
    GamePlayManager::getInstance()->gameId = 10000;
    TrackingManager::SendTracking(TRACKING_JOIN_TABLE, "");  // fills the flags
    TrackingManager::onReset();
    // Someone asks first, which records this game for the name; the send
    // that follows finds it tracked, hands nothing over and stays armed.
    EXPECT_TRUE(TrackingManager::isTracking(TRACKING_JOIN_TABLE, true,
                                            "ANDROID_velkor.chess_JoinTable_10000"));
    TrackingManager::SendTracking(TRACKING_JOIN_TABLE, "");
    // The one record is from the first send, before the reset.
    EXPECT_EQ(records.size(), 1u);
    // With false and no name the call asks about the flag alone. True means the type may still be
    // sent.
    EXPECT_TRUE(TrackingManager::isTracking(TRACKING_JOIN_TABLE, false, ""));
}

TEST_F(Analytics, AskingBeforeTheFirstRecordAnswersNo) {
    // No send has filled the flags yet, so the answer is no even for a type that was never sent.
    // The same answer at the end of this test means the type has been used up.
    EXPECT_FALSE(TrackingManager::isTracking(TRACKING_REGISTER_CLICK, false, ""));
    TrackingManager::SendTracking(TRACKING_FACEBOOK_CLICK, "");
    EXPECT_TRUE(TrackingManager::isTracking(TRACKING_REGISTER_CLICK, false, ""));
    TrackingManager::SendTracking(TRACKING_REGISTER_CLICK, "");
    EXPECT_FALSE(TrackingManager::isTracking(TRACKING_REGISTER_CLICK, false, ""));
}

// The mapping needs no user, game or receiver, so it runs without the fixture.
TEST(TrackingNames, BaseNamesByValue) {
    EXPECT_EQ(TrackingManager::toStringTrackingType(TRACKING_APP_LAUNCHER), "AppLauncher");
    EXPECT_EQ(TrackingManager::toStringTrackingType(TRACKING_USER_ACTIVE), "UserActive");
    EXPECT_EQ(TrackingManager::toStringTrackingType(TRACKING_CLICK_SETTING_QUIT),
              "ClickSetting_Quit");
    // Some base names end in an underscore, and it belongs to the name as returned.
    EXPECT_EQ(TrackingManager::toStringTrackingType(TRACKING_CLICK_BACK), "ClickBack_");
    EXPECT_EQ(TrackingManager::toStringTrackingType(TRACKING_CLICK_PLAY_NOW), "ClickPlayNow");
    EXPECT_EQ(TrackingManager::toStringTrackingType(TRACKING_CREATE_TABLE_FAIL_IN_GAME),
              "CreateTableFail_");
    // A value without a name gives an empty text.
    EXPECT_EQ(TrackingManager::toStringTrackingType(static_cast<TRACKING_TYPE>(70)), "");
}
