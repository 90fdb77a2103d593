/*
 * Drives the application through launch, background and foreground, and checks what it sets up and
 * what it keeps. A launch prepares the view, texts, stored defaults, socket and first scene in a
 * fixed order. Leaving stores the departure time, and returning compares it with the calendar
 * clock to decide whether to sign in again. The network side is faked: reconnects and socket
 * requests merely raise counters, so tests compare counts before and after.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/ConfigLoader.h"
#include "app/GameApplication.h"
#include "app/GamePlayManager.h"
#include "app/GameUIManager.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "screens/LoginView.h"
#include "services/Clock.h"
#include "services/UserDefault.h"
#include "support/NetworkFakes.h"
#include "support/ShellFixture.h"

namespace {

constexpr long long kNoon = 1767009600000LL;  // 2025-12-29 12:00 UTC

class Launch : public ShellTest {
  protected:
    GameApplication& app() { return *static_cast<GameApplication*>(velkor_app_init(nullptr)); }
    stage::UserDefault& store() { return stage::UserDefault::getInstance(); }

    // Leaves for `seconds` and comes back; true when that signed in again.
    bool awayFor(long long seconds) {
        // The counter lives in a static object that outlasts a single call, so the difference
        // matters, not its value.
        const int before = networkCalls().reconnects;
        screen->enterBackground(app());
        // The clock has to move between the two calls: the departure is stored on leaving, and the
        // elapsed time is worked out on return. A negative number sets the clock back.
        stage::advanceCalendarMillis(seconds * 1000);
        screen->enterForeground(app());
        return networkCalls().reconnects > before;
    }
};

}  // namespace

TEST_F(Launch, TheLaunchSetsUpTheViewTextsStoreSocketAndFirstScene) {
    // The packaged texts have to exist before the launch, since that is when they are loaded.
    writePackaged(ConfigLoader::kPackagedTexts, R"({"ConfigClient":{"txt_ok":"OK"}})");
    const int sockets = networkCalls().socketCreations;
    // Taken before the launch to show that the application adopts an existing view instead of
    // replacing it.
    stage::GLView* view = stage::Director::getInstance()->getOpenGLView();
    ASSERT_TRUE(screen->launch(app()));

    EXPECT_EQ(stage::Director::getInstance()->getOpenGLView(), view);
    EXPECT_EQ(view->getDesignResolutionSize(), stage::Size(720, 1280));
    EXPECT_EQ(view->getResolutionPolicy(), stage::ResolutionPolicy::FIXED_WIDTH);
    EXPECT_DOUBLE_EQ(stage::Director::getInstance()->getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(stage::Director::getInstance()->isDisplayStats());
    EXPECT_EQ(ConfigLoader::CFS("txt_ok"), "OK");
    EXPECT_EQ(networkCalls().socketCreations, sockets + 1);
    EXPECT_NE(dynamic_cast<LoginView*>(stage::Director::getInstance()->getRunningScene()), nullptr);

    const char* steps[] = {"Apdelegate: resolution done",
                           "Apdelegate: FPS done",
                           "Apdelegate: set animation intercal done",
                           "Apdelegate: config loader done",
                           "Apdelegate: set userdefault done",
                           "Apdelegate: init socket",
                           "Apdelegate: game UI manager init done"};
    std::vector<std::string> seen;
    // Picking lines by prefix and comparing the whole list checks order and completeness together.
    // A new step logged with this prefix must be added to the list above, and the spellings must
    // match the log exactly.
    for (const std::string& line : log->texts()) {
        if (line.rfind("Apdelegate: ", 0) == 0) seen.push_back(line);
    }
    EXPECT_EQ(seen, std::vector<std::string>(std::begin(steps), std::end(steps)));
    const stage::GLContextAttrs attrs = stage::GLView::getGLContextAttrs();
    EXPECT_EQ(attrs.alphaBits, 8);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
}

TEST_F(Launch, TheFirstLaunchWritesTheDefaultsAndLaterOnesLeaveThemAlone) {
    ASSERT_TRUE(screen->launch(app()));
    EXPECT_TRUE(store().getBoolForKey("firstOpenApp"));
    EXPECT_TRUE(store().getBoolForKey("loadconfig"));
    EXPECT_TRUE(store().hasKey("count_load_config"));
    EXPECT_TRUE(store().getBoolForKey("alwayShowFormLogin"));
    EXPECT_NE(store().getStringForKey("config_1").find("url_dis_register"), std::string::npos);
    EXPECT_EQ(store().getStringForKey("config_2"), R"({"id":"2700"})");
    EXPECT_FALSE(store().getStringForKey("config_3").empty());

    // Two values are changed and one key is removed before the second call. The removed key must
    // stay absent, so later launches skip the defaults as a whole and do not fill gaps.
    store().setBoolForKey("loadconfig", false);
    store().setStringForKey("config_2", R"({"id":"9"})");
    store().deleteValueForKey("alwayShowFormLogin");
    app().setUserDefault();
    EXPECT_FALSE(store().getBoolForKey("loadconfig"));
    EXPECT_EQ(store().getStringForKey("config_2"), R"({"id":"9"})");
    EXPECT_FALSE(store().hasKey("alwayShowFormLogin"));
}

TEST_F(Launch, ReturningAfterSixSecondsSignsInAgainOnlyDuringAGame) {
    // Fixing the clock before the launch makes the stored departure times predictable.
    stage::setCalendarMillis(kNoon);
    ASSERT_TRUE(screen->launch(app()));
    // No departure stored yet: nothing has elapsed, even during a game.
    GamePlayManager::getInstance()->inGame = true;
    const int before = networkCalls().reconnects;
    screen->enterForeground(app());
    EXPECT_EQ(networkCalls().reconnects, before);

    GamePlayManager::getInstance()->inGame = false;
    // Ten seconds would be long enough, but outside a game the absence does not matter.
    EXPECT_FALSE(awayFor(10));
    GamePlayManager::getInstance()->inGame = true;
    // Five seconds and six seconds sit on either side of the limit.
    EXPECT_FALSE(awayFor(5));
    EXPECT_TRUE(awayFor(6));
    // The departures fall at noon, 10 seconds later and 15 seconds later, because the earlier
    // absences moved the clock by 10 and 5 seconds. The stored value is the last departure, not
    // the return at 21 seconds.
    EXPECT_EQ(store().getStringForKey("msBg"), std::to_string(kNoon + 15000));
    EXPECT_TRUE(log->contains("msbg = " + std::to_string(kNoon + 15000) + " "));
}

TEST_F(Launch, AClockSetBackCountsAsALongAbsence) {
    stage::setCalendarMillis(kNoon);
    ASSERT_TRUE(screen->launch(app()));
    GamePlayManager::getInstance()->inGame = true;
    // The return lies an hour before the stored departure. The negative difference must not pass
    // as a short absence.
    EXPECT_TRUE(awayFor(-3600));
}

TEST_F(Launch, TheFrameLoopStopsInTheBackgroundAndGameTimeStandsStill) {
    ASSERT_TRUE(screen->launch(app()));
    screen->enterBackground(app());
    EXPECT_FALSE(stage::Director::getInstance()->isAnimating());
    const double before = stage::Director::getInstance()->getTotalTime();
    // Ten frames of 0.1 seconds would add a full second if the background did not hold the frame
    // loop.
    for (int i = 0; i < 10; ++i) screen->frame(0.1f);
    EXPECT_DOUBLE_EQ(stage::Director::getInstance()->getTotalTime(), before);
    screen->enterForeground(app());
    EXPECT_TRUE(stage::Director::getInstance()->isAnimating());
}
