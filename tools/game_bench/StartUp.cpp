#include "StartUp.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "Measure.h"
#include "app/GameApplication.h"
#include "scene/Director.h"
#include "scene/Headless.h"
#include "screens/LobbyView.h"
#include "services/Files.h"
#include "services/MainThread.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

// The window's own size and frame rate: the first frames are drawn in full.
constexpr float kScreenWidth = 720;
constexpr float kScreenHeight = 1280;
constexpr float kFrameSeconds = 1.0f / 60;
// Game time in which the lobby must show; far more than the start's delays.
constexpr float kLongestStartSeconds = 10;

std::string ownProgram() {
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error).string();
}

fs::path freshFolder() {
    char pattern[] = "/tmp/velkor-bench-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    return made ? fs::path(made) : fs::path();
}

// One run of this program as a first start; its standard output is the figure.
double startInChild(const std::string& program) {
    const fs::path folder = freshFolder();
    if (folder.empty()) return -1;
    const std::string command =
        "'" + program + "' --first-start '" + (folder / "data").string() + "'";
    double ms = -1;
    if (FILE* child = ::popen(command.c_str(), "r")) {
        if (std::fscanf(child, "%lf", &ms) != 1) ms = -1;
        if (::pclose(child) != 0) ms = -1;
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return ms;
}

}  // namespace

double timeFirstStart(const std::string& dataFolder) {
    stage::setMainThread();
    stage::setWritablePath(dataFolder);
    stage::Headless screen(stage::Size(kScreenWidth, kScreenHeight));
    stage::Director* director = stage::Director::getInstance();
    stage::Application* app = velkor_app_init(nullptr);

    const Clock::time_point launched = Clock::now();
    if (!screen.launch(*app)) return -1;
    for (float waited = 0; waited < kLongestStartSeconds; waited += kFrameSeconds) {
        const auto drawnBefore = director->getDrawnFrames();
        screen.frame(kFrameSeconds);
        if (director->getDrawnFrames() > drawnBefore &&
            dynamic_cast<LobbyView*>(director->getRunningScene())) {
            return millisSince(launched);
        }
    }
    return -1;
}

double medianFirstStart(int runs) {
    const std::string program = ownProgram();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double ms = startInChild(program);
        if (ms < 0) return -1;
        times.push_back(ms);
    }
    return median(times);
}

}  // namespace bench
