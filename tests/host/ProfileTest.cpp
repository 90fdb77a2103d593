// The offline profile over several days of signing in.

#include <cstdint>
#include <limits>

#include "HostFixture.h"
#include "host/Local.h"
#include "services/Clock.h"
#include "services/Random.h"
#include "services/UserDefault.h"

namespace {

constexpr int64_t kDayMillis = 86400000;

class ProfileTest : public HostTest {
  protected:
    // Signs in again and returns the profile the reply carries.
    json::Document signInAgain() {
        clearReplies();
        signIn();
        EXPECT_EQ(received.size(), 1u);
        return received.empty() ? json::Document() : received.back().inner("data");
    }
};

TEST_F(ProfileTest, TheFirstStartCreatesAProfile) {
    stage::UserDefault::useStoreAt("");
    const json::Document p = signInAgain();
    EXPECT_EQ(json::getInt64(p, "AG"), 30000);
    EXPECT_EQ(json::getInt(p, "OD"), 1);
    EXPECT_EQ(json::getInt(p, "PD"), 12000);
    EXPECT_EQ(json::getInt(p, "WIN"), 0);
    EXPECT_EQ(json::getInt(p, "LOSE"), 0);
    EXPECT_GE(json::getInt(p, "A"), 0);
    EXPECT_LE(json::getInt(p, "A"), 8);
    EXPECT_GE(json::getInt(p, "Userid"), 1);
    EXPECT_EQ(json::getString(p, "Username"), "Player");
    EXPECT_EQ(json::getString(p, "Tinyurl"), "Player");
    EXPECT_EQ(json::getString(p, "ListDP"),
              "12000;17000;22000_25000;27000;32000_30000;37000;42000_50000;");
    EXPECT_EQ(json::member(p, "FD"), nullptr);
    // Members in the order of the login data.
    EXPECT_EQ(json::write(p).substr(0, 10), R"({"Userid":)");
    EXPECT_EQ(received.back().pid, json::getInt(p, "Userid"));
}

// The sign-in refuses an id of 0. From this seed the first run's second draw
// (after the avatar's) is a multiple of 100000000, so an id drawn from 0 up
// would be 0.
TEST_F(ProfileTest, ANewIdIsNeverZero) {
    constexpr std::uint64_t kSeed = 102002269;
    stage::seedRandom(kSeed);
    stage::randomInt(0, 8);
    ASSERT_EQ(stage::randomInt(0, 99999999), 0);

    stage::UserDefault::useStoreAt("");
    stage::seedRandom(kSeed);
    const json::Document p = signInAgain();
    EXPECT_GE(json::getInt(p, "Userid"), 1);
    EXPECT_EQ(received.back().pid, json::getInt(p, "Userid"));
    EXPECT_EQ(stage::UserDefault::getInstance().getIntegerForKey("Userid"),
              json::getInt(p, "Userid"));
}

TEST_F(ProfileTest, EachNewDayClimbsTheDailyLadderUpToItsTop) {
    const json::Document same = signInAgain();
    EXPECT_EQ(json::getInt(same, "OD"), 1);
    EXPECT_EQ(json::getInt(same, "PD"), 12000);
    const int userid = json::getInt(same, "Userid");

    const int ladder[] = {17000, 22000, 27000, 32000, 37000, 42000, 42000, 42000};
    for (int day = 2; day <= 9; ++day) {
        SCOPED_TRACE(day);
        // A gap of several days counts as one day with a sign-in.
        stage::advanceCalendarMillis(day == 5 ? 3 * kDayMillis : kDayMillis);
        const json::Document p = signInAgain();
        EXPECT_EQ(json::getInt(p, "OD"), day);
        EXPECT_EQ(json::getInt(p, "PD"), ladder[day - 2]);
        EXPECT_EQ(json::getInt(p, "Userid"), userid);
        EXPECT_EQ(json::getInt64(p, "AG"), 30000);
        // Later the same day nothing moves on.
        stage::advanceCalendarMillis(kDayMillis / 4);
        EXPECT_EQ(json::getInt(signInAgain(), "OD"), day);
        stage::advanceCalendarMillis(-kDayMillis / 4);
    }
}

TEST_F(ProfileTest, AStoredIdWithoutANameOnlyGetsTheDefaultName) {
    auto& store = stage::UserDefault::getInstance();
    store.setStringForKey("Username", "");
    store.setDoubleForKey("AG", 555.9);
    const json::Document p = signInAgain();
    EXPECT_EQ(json::getString(p, "Username"), "Player");
    EXPECT_EQ(json::getInt64(p, "AG"), 555);
    EXPECT_EQ(json::getInt(p, "OD"), 1);
}

// Values no sign-in writes: a count of days below none counts as none, so the
// next day is the ladder's first, and a balance beyond any whole number is
// held at the largest one.
TEST_F(ProfileTest, ADamagedStoreStillSignsIn) {
    auto& store = stage::UserDefault::getInstance();
    store.setIntegerForKey("OD", -3);
    store.setIntegerForKey("PD", 17000);
    store.setDoubleForKey("AG", 1e30);
    store.setDoubleForKey("chipbank", -1e30);
    stage::advanceCalendarMillis(kDayMillis);
    const json::Document p = signInAgain();
    EXPECT_EQ(json::getInt(p, "OD"), 1);
    EXPECT_EQ(json::getInt(p, "PD"), 12000);
    EXPECT_EQ(json::getInt64(p, "AG"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(json::getInt64(p, "chipbank"), std::numeric_limits<int64_t>::min());
}

TEST_F(ProfileTest, RecordsAndNameSurviveTheNextStart) {
    startComputerGame("W");
    setPosition("k7/8/1K6/8/8/8/8/7R w");
    move("h1", "h8");
    stage::advanceCalendarMillis(kDayMillis);
    const json::Document p = signInAgain();
    EXPECT_EQ(json::getInt(p, "WIN"), 1);
    EXPECT_EQ(json::getInt(p, "LOSE"), 0);
    EXPECT_EQ(stage::UserDefault::getInstance().getIntegerForKey("AI_LOSE"), 1);
}

// Records at the top of their range stay there when a game adds to them.
TEST_F(ProfileTest, AWinOnRecordsAtTheirLimitKeepsThemThere) {
    auto& store = stage::UserDefault::getInstance();
    store.setIntegerForKey("WIN", std::numeric_limits<int32_t>::max());
    store.setIntegerForKey("AI_LOSE", std::numeric_limits<int32_t>::max());
    signInAgain();
    startComputerGame("W");
    setPosition("k7/8/1K6/8/8/8/8/7R w");
    move("h1", "h8");
    EXPECT_EQ(store.getIntegerForKey("WIN"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store.getIntegerForKey("AI_LOSE"), std::numeric_limits<int32_t>::max());
    const json::Document p = signInAgain();
    EXPECT_EQ(json::getInt(p, "WIN"), std::numeric_limits<int32_t>::max());
}

}  // namespace
