/*
 * Checks how a credential store behaves when no secret service can be reached, or when it is told
 * not to look for one. Each test shapes the process environment before it makes the store, then
 * sets, reads and removes passwords and inspects the captured log. The environment and the data
 * paths belong to the whole process, so what one test leaves set is seen by the next.
 */
#include "services/CredentialStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempDir.h"
#include "services/Files.h"
#include "services/Log.h"
#include "services/UserDefault.h"

namespace stage {
namespace {

// Reads every regular file below the root as raw bytes and stops at the first hit. It finds the
// secret only where it is stored unchanged.
bool anyFileHolds(const std::filesystem::path& root, const std::string& secret) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        if (content.str().find(secret) != std::string::npos) return true;
    }
    return false;
}

TEST(CredentialStore, WithoutASecretServiceAPasswordLivesInMemoryForTheRunOnly) {
    testing::TempDir home;
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    unsetenv("DISPLAY");
    setWritablePath(home.file("data"));
    UserDefault::useStoreAt(home.file("data/settings.sqlite3"));
    UserDefault::getInstance().setStringForKey("USER_PLAY_NOW_CHECKERS", "Te.1_dev");

    LogCapture capture;
    const std::string secret = "pw-1766999999";
    CredentialStore store;
    store.setCredential("PASS_PLAY_NOW_CHECKERS", secret);
    EXPECT_EQ(store.getCredential("PASS_PLAY_NOW_CHECKERS"), secret);
    store.setCredential("PASS_PLAY_NOW", "other");
    EXPECT_FALSE(store.isProtected());
    // Two passwords have been set by now, yet the notice must be logged once. The empty check
    // keeps front() off an empty list, which would be undefined behaviour.
    ASSERT_EQ(capture.count(capture.texts().empty() ? "" : capture.texts().front()), 1);
    EXPECT_THAT(capture.texts().front(), ::testing::HasSubstr("in memory"));

    // A second store plays the next run: it shares the environment and the data folder but not the
    // first store's memory.
    CredentialStore nextRun;
    EXPECT_EQ(nextRun.getCredential("PASS_PLAY_NOW_CHECKERS"), "");
    EXPECT_FALSE(anyFileHolds(home.path(), secret));

    store.removeCredential("PASS_PLAY_NOW_CHECKERS");
    EXPECT_EQ(store.getCredential("PASS_PLAY_NOW_CHECKERS"), "");
    UserDefault::useStoreAt("");
    setWritablePath("");
}

// With no session bus named and none in the runtime folder, the bus library
// would start a bus of its own for the display, one that outlives the game;
// the store starts none, and the password lives in memory as without a
// secret service.
TEST(CredentialStore, WithNoSessionBusNoneIsStarted) {
    namespace fs = std::filesystem;
    testing::TempDir place;
    fs::create_directories(place.file("bin"));
    fs::create_directories(place.file("run"));
    const std::string launcher = place.file("bin/dbus-launch");
    std::ofstream(launcher) << "#!/bin/sh\ntouch \"$0.ran\"\nexit 1\n";
    fs::permissions(launcher, fs::perms::owner_all);
    // Copied into a string because the setenv below may invalidate the pointer getenv returned.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    setenv("PATH", (place.file("bin") + ":" + path).c_str(), 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("XDG_RUNTIME_DIR", place.file("run").c_str(), 1);
    // A display has to be named, or the bus library would have no cause to launch a bus and the
    // check would prove nothing.
    setenv("DISPLAY", ":99", 1);

    LogCapture capture;
    CredentialStore store;
    store.setCredential("PASS_PLAY_NOW", "guest-1767000000");
    EXPECT_EQ(store.getCredential("PASS_PLAY_NOW"), "guest-1767000000");
    store.removeCredential("PASS_PLAY_NOW");
    EXPECT_EQ(store.getCredential("PASS_PLAY_NOW"), "");
    EXPECT_FALSE(store.isProtected());
    EXPECT_FALSE(fs::exists(launcher + ".ran")) << "a session bus was started";
    ASSERT_EQ(capture.texts().size(), 1u);
    EXPECT_THAT(capture.texts().front(), ::testing::HasSubstr("no session bus"));
    EXPECT_THAT(capture.texts().front(), ::testing::HasSubstr("in memory"));

    setenv("PATH", path.c_str(), 1);
    unsetenv("DISPLAY");
}

// Memory was asked for here rather than fallen back to, so nothing is logged either.
TEST(CredentialStore, AMemoryOnlyStoreNeverAsksForAService) {
    LogCapture capture;
    CredentialStore store(CredentialStore::Backend::memoryOnly);
    store.setCredential("k", "v");
    EXPECT_EQ(store.getCredential("k"), "v");
    EXPECT_FALSE(store.isProtected());
    EXPECT_TRUE(capture.lines().empty());
}

}  // namespace
}  // namespace stage
