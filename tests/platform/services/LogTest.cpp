/*
 * Logs through the plain, warning and tagged calls and compares the outcome with what a LogCapture
 * gathered or with the text that reached standard error. Each capture is made before the calls it
 * judges. Terminal output is a process-wide switch, so the test that turns it on turns it off
 * again.
 */
#include "services/Log.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace stage {
namespace {

TEST(Log, CapturesEachLineWithTheAndroidTagAndPriority) {
    LogCapture capture;
    log("Apdelegate: %s done", "resolution");
    log("msbg = %lld \n", 1234LL);
    androidLog(kAndroidLogDebug, "Zarvik", "callOut Start %s", "{}");
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "Apdelegate: resolution done");
    EXPECT_EQ(lines[0].tag, "");
    // The newline that ends the format is dropped, while the space before it stays.
    EXPECT_EQ(lines[1].text, "msbg = 1234 ");
    EXPECT_EQ(lines[2].tag, "Zarvik");
    EXPECT_EQ(lines[2].priority, kAndroidLogDebug);
    EXPECT_EQ(lines[2].text, "callOut Start {}");
}

TEST(Log, ALongLineIsKeptWhole) {
    LogCapture capture;
    const std::string text(5000, 'x');
    log("GameTransportPacket: %s", text.c_str());
    EXPECT_TRUE(capture.contains("GameTransportPacket: " + text));
}

TEST(Log, IsQuietOnTheTerminalUntilAskedAndWarningsAlwaysShow) {
    ASSERT_FALSE(logToTerminal());
    ::testing::internal::CaptureStderr();
    log("quiet line");
    warn("the settings file is damaged");
    setLogToTerminal(true);
    log("shown line");
    androidLog(kAndroidLogError, "main", "tagged");
    setLogToTerminal(false);
    const std::string shown = ::testing::internal::GetCapturedStderr();
    // The first line is absent because the switch was still off, and the tagged line gains its
    // priority letter and tag as a prefix.
    EXPECT_EQ(shown, "the settings file is damaged\nshown line\nE/main: tagged\n");
}

TEST(Log, LinesFromManyThreadsAllArrive) {
    LogCapture outer;
    std::vector<std::thread> threads;
    threads.reserve(4);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i) log("thread %d line %d", t, i);
        });
    }
    // Joining first makes the count final: 4 threads times 100 lines, in whatever order.
    for (auto& t : threads) t.join();
    EXPECT_EQ(outer.lines().size(), 400u);
    EXPECT_EQ(outer.count("thread 3 line 99"), 1);
}

}  // namespace
}  // namespace stage
