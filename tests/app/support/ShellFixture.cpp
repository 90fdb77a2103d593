/*
 * Isolates tests that share process-wide singletons. SetUp points the services at a fresh
 * temporary folder, installs the log capture and the headless screen, and then resets the
 * singletons; TearDown resets them again before it takes the screen and log away. Tests add their
 * own packaged files through writePackaged, below the folder that SetUp made.
 */
#include "support/ShellFixture.h"

#include <fstream>
#include <random>

#include "app/ConfigLoader.h"
#include "app/GameConfigManager.h"
#include "app/GamePlayManager.h"
#include "app/GameUIManager.h"
#include "app/SoundManager.h"
#include "app/TrackingManager.h"
#include "app/V2Utils.h"
#include "game/User.h"
#include "scene/AudioEngine.h"
#include "services/Clock.h"
#include "services/Files.h"
#include "services/MainThread.h"
#include "services/UserDefault.h"

// The singletons live as long as the process, so each field is put back by hand. A field that is
// added to one of them and not reset here carries its value from one test into the next.
void resetShellState() {
    auto* config = GameConfigManager::getInstance();
    config->deviceId.clear();
    config->packageId.clear();
    config->appVersion.clear();
    config->avatarUrlTemplate.clear();
    config->distributionId.clear();
    config->serverHostOverride.clear();
    config->isInternetConnected = false;
    config->defaultLanguageEn = true;
    config->sendViaSocket = false;

    auto* play = GamePlayManager::getInstance();
    // A new User replaces the old one, so pointers to the previous user do not survive a reset.
    play->currentUser = std::make_unique<User>();
    play->delayEvents.clear();
    play->gameId = 0;
    play->inGame = false;
    play->loginPending = false;
    play->loginCount = 0;
    play->loginHost.clear();
    play->playMode = PLAY_WITH_COMPUTER;

    auto* router = GameUIManager::getInstance();
    // Dropping these references lets go of the screens and scenes that a test left in the router.
    router->currentLobbyScreen.reset();
    router->runningScene = SCENE_NONE;
    router->recentLobbyScreen = LOBBY_NONE;
    router->currentLobbyScreenKind = LOBBY_NONE;
    router->loginScene.reset();
    router->gameScene.reset();
    router->lobbyScene.reset();
    router->lessonScene.reset();
    router->progressLayer.reset();

    TrackingManager::listBoolTracking.clear();
    TrackingManager::listGameIDWithKey.clear();
    // Removes the receiver a test installed, which could otherwise be called after the objects it
    // refers to are gone.
    V2Utils::setLogEventReceiver({});

    SoundManager::m_turnOnMusic = true;
    SoundManager::m_turnOnSFX = true;
    SoundManager::m_soundstate = 0;
    SoundManager::m_soundPlayState = 0;
    SoundManager::m_curMap = 0;
    SoundManager::m_soundLoop.clear();
    SoundManager::waitingRoom.clear();
    SoundManager::classRoomTheme.clear();

    auto* audio = stage::AudioEngine::getInstance();
    audio->setEffectsVolume(1);
    audio->setBackgroundMusicVolume(1);
    audio->clearRecordedSounds();

    // Both documents become JSON null, so values read from an earlier test's configuration are
    // gone.
    ConfigLoader::getInstance()->mainDocument.SetNull();
    ConfigLoader::getInstance()->defaultDocument.SetNull();
}

void ShellTest::SetUp() {
    stage::setMainThread();
    stage::UserDefault::useStoreAt("");
    std::random_device seed;
    // Two random numbers in the name keep test processes that run at the same time out of each
    // other's folders.
    packagedDir = std::filesystem::temp_directory_path() /
                  ("velkor-app-test-" + std::to_string(seed()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(packagedDir);
    stage::setPackagedRoot(packagedDir.string());
    stage::setWritablePath((packagedDir / "writable").string());
    log = std::make_unique<stage::LogCapture>();
    screen = std::make_unique<stage::Headless>();
    stage::AudioEngine::getInstance()->setRecording(true);
    // Runs after the screen and the recording are in place, so anything recorded up to here is
    // cleared before the test body starts.
    resetShellState();
}

void ShellTest::TearDown() {
    // Comes first, so the router lets go of its scenes while the headless screen still exists.
    resetShellState();
    screen.reset();
    log.reset();
    stage::useRealCalendar();
    stage::setPackagedRoot("");
    stage::setWritablePath("");
    // With an error code, remove_all reports a failed deletion here instead of throwing out of
    // TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(packagedDir, ignored);
}

void ShellTest::writePackaged(const std::string& name, const std::string& content) {
    const auto path = packagedDir / name;
    // The name may hold folders, as in "config/a.json", and an ofstream does not create them.
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    std::ofstream(path, std::ios::binary) << content;
}
