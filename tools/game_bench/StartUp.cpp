#include "StartUp.h"

#include "Measure.h"
#include "app/GameApplication.h"
#include "scene/Director.h"
#include "scene/Headless.h"
#include "screens/LobbyView.h"
#include "services/Files.h"
#include "services/MainThread.h"

namespace bench {
namespace {

// The window's own size and frame rate: the first frames are drawn in full.
constexpr float kScreenWidth = 720;
constexpr float kScreenHeight = 1280;
constexpr float kFrameSeconds = 1.0f / 60;
// Game time in which the lobby must show; far more than the start's delays.
constexpr float kLongestStartSeconds = 10;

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

}  // namespace bench
