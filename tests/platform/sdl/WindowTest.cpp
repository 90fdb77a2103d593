#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../services/TempDir.h"

namespace stage::testing {
namespace {

using Clock = std::chrono::steady_clock;

// A child process with its own environment; standard error goes to a file.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::string& errorFile) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int fd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) dup2(fd, 2);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
}

// The exit status, or nothing when the child is still running after `limit`.
std::optional<int> waitFor(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

bool waitForFile(const std::string& path, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (std::filesystem::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// An X server of its own on a free display number, for the tests of this file.
class RealWindow : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (std::string(XVFB_PROGRAM).empty()) return;
        // The server picks a free display number itself and writes it to a pipe,
        // so test programs running side by side never share one.
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return;
        server_ = fork();
        if (server_ == 0) {
            dup2(pipeFds[1], 3);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execl(XVFB_PROGRAM, XVFB_PROGRAM, "-displayfd", "3", "-screen", "0", "1080x1920x24",
                  "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeFds[1]);
        std::string number;
        char c = 0;
        while (read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
        close(pipeFds[0]);
        if (number.empty()) {
            waitpid(server_, nullptr, 0);
            server_ = 0;
            return;
        }
        display_ = ":" + number;
    }
    static void TearDownTestSuite() {
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
        server_ = 0;
    }
    void SetUp() override {
        if (server_ <= 0) GTEST_SKIP() << "no Xvfb to open a window on";
    }

    // The sanitizers' settings pass through, so that a sanitized child runs as
    // its parent does. The drawing library keeps a cache in the cache folder,
    // or else in the user's real home, so that folder is the test's too.
    std::vector<std::string> environment() const {
        const std::string home = dir_.path().string();
        std::vector<std::string> env{"DISPLAY=" + display_,
                                     "SDL_AUDIODRIVER=dummy",
                                     "HOME=" + home,
                                     "XDG_DATA_HOME=" + home,
                                     "XDG_CONFIG_HOME=" + home + "/config",
                                     "XDG_CACHE_HOME=" + home + "/cache"};
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS",
                                 "TMPDIR", "XDG_RUNTIME_DIR"}) {
            if (const char* value = std::getenv(name))
                env.push_back(std::string(name) + "=" + value);
        }
        return env;
    }

    TempDir dir_;
    static inline pid_t server_ = 0;
    static inline std::string display_;
};

TEST_F(RealWindow, TheDemoOpensAPortraitWindowDrawsItAndEndsWithStatusZero) {
    const std::string shot = dir_.file("window.png");
    const pid_t demo = spawn({DEMO_WINDOW, "--shot", shot}, environment(), dir_.file("err"));
    const auto status = waitFor(demo, std::chrono::seconds(20));
    ASSERT_TRUE(status.has_value()) << readAll(dir_.file("err"));
    EXPECT_EQ(*status, 0) << readAll(dir_.file("err"));
    SDL_Surface* picture = IMG_Load(shot.c_str());
    ASSERT_NE(picture, nullptr);
    // As large as fits the 1920-high screen, at 9:16.
    EXPECT_NEAR(static_cast<double>(picture->w) / picture->h, 9.0 / 16.0, 0.01);
    EXPECT_GE(picture->h, 1000);
    EXPECT_LE(picture->h, 1280);
    SDL_FreeSurface(picture);
}

TEST_F(RealWindow, SigtermEndsTheLoopPromptlyWithStatusZero) {
    const std::string ready = dir_.file("ready");
    const pid_t demo = spawn({DEMO_WINDOW, "--ready", ready}, environment(), dir_.file("err"));
    ASSERT_TRUE(waitForFile(ready, std::chrono::seconds(20))) << readAll(dir_.file("err"));
    const auto before = Clock::now();
    kill(demo, SIGTERM);
    const auto status = waitFor(demo, std::chrono::seconds(5));
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
    EXPECT_LT(Clock::now() - before, std::chrono::seconds(1));
}

// Runs xdotool on the test's display; true when it succeeded.
bool xdotool(const std::vector<std::string>& env, const std::vector<std::string>& args) {
    std::vector<std::string> all = {XDOTOOL_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    const pid_t pid = spawn(all, env, "/dev/null");
    const auto status = waitFor(pid, std::chrono::seconds(10));
    return status && *status == 0;
}

TEST_F(RealWindow, AMouseClickTapsTheButtonAlsoAfterTheWindowIsResized) {
    if (std::string(XDOTOOL_PROGRAM).empty()) GTEST_SKIP() << "no xdotool to click with";
    const std::string ready = dir_.file("ready");
    const std::string taps = dir_.file("taps");
    const pid_t demo =
        spawn({DEMO_WINDOW, "--ready", ready, "--taps", taps}, environment(), dir_.file("err"));
    ASSERT_TRUE(waitForFile(ready, std::chrono::seconds(20))) << readAll(dir_.file("err"));
    const auto click = [this](int x, int y) {
        return xdotool(environment(),
                       {"search", "--name", "Velkor Chess", "mousemove", "--sync", "--window", "%1",
                        std::to_string(x), std::to_string(y), "click", "1"});
    };
    const auto tapsAfterAMoment = [&taps] {
        // The click reaches the window through the X server; give it a few frames.
        const auto end = Clock::now() + std::chrono::seconds(3);
        std::string text;
        while (Clock::now() < end) {
            text = readAll(taps);
            if (!text.empty() && text.back() == '\n') break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return text;
    };
    // The window is 720 x 1280: the button's centre is 500 from the top.
    ASSERT_TRUE(click(360, 500));
    EXPECT_EQ(tapsAfterAMoment(), "Play\n");

    // Wider than 9:16 the design area is letterboxed: scale 0.625, 275 pixels of
    // bar on each side. A click on the bar taps nothing; the button has moved.
    ASSERT_TRUE(xdotool(environment(), {"search", "--name", "Velkor Chess", "windowsize", "--sync",
                                        "%1", "1000", "800"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(click(100, 312));
    ASSERT_TRUE(click(500, 312));
    EXPECT_EQ(tapsAfterAMoment(), "Play\nPlay\n");
    kill(demo, SIGTERM);
    EXPECT_EQ(waitFor(demo, std::chrono::seconds(5)), std::optional<int>(0));
}

TEST(NoDisplay, IsOneClearLineAndStatusOne) {
    TempDir dir;
    const pid_t demo = spawn(
        {DEMO_WINDOW}, {"SDL_AUDIODRIVER=dummy", "HOME=" + dir.path().string()}, dir.file("err"));
    const auto status = waitFor(demo, std::chrono::seconds(20));
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 1);
    const std::string text = readAll(dir.file("err"));
    EXPECT_NE(text.find("no display"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

}  // namespace
}  // namespace stage::testing
