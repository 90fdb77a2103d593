// A name changed in the profile is kept on the device and greets the user
// again after the application is started anew on the same store.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

#include "app/ConfigLoader.h"
#include "app/GameApplication.h"
#include "app/GamePlayManager.h"
#include "app/GameUIManager.h"
#include "app/StringUtil.h"
#include "game/User.h"
#include "scene/AudioEngine.h"
#include "scene/Headless.h"
#include "scene/Label.h"
#include "screens/LobbyView.h"
#include "screens/ProfileView.h"
#include "services/CredentialStore.h"
#include "services/Files.h"
#include "services/MainThread.h"
#include "services/UserDefault.h"
#include "widgets/Button.h"
#include "widgets/EditBox.h"

namespace {

// Seconds of game time passed to advance() after a launch, and after a tap or popup that must
// finish opening before the test looks for nodes.
constexpr float kSettled = 1.5f;

// Gives each test a writable folder of its own, so start() can be called several times in one test
// on the same store file.
class Restart : public ::testing::Test {
  protected:
    void SetUp() override {
        // The random numbers in the folder name keep runs on one machine from sharing a store.
        std::random_device seed;
        folder = std::filesystem::temp_directory_path() /
                 ("velkor-restart-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(folder);
        stage::setMainThread();
        stage::CredentialStore::useMemoryOnly();
        stage::setPackagedRoot(VELKOR_PACKAGED_DIR);
        stage::setWritablePath(folder.string());
    }
    void TearDown() override {
        // The screen and scene go first and the store is switched away from its file before the
        // folder is deleted.
        screen.reset();
        GameUIManager::getInstance()->gameScene.reset();
        stage::UserDefault::useStoreAt("");
        // With an error code, remove_all reports a failed deletion without throwing out of the
        // teardown.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Starts the application on the store file, as a launch on the device would.
    void start() {
        screen.reset();
        stage::UserDefault::useStoreAt((folder / "store.sqlite").string());
        // The manager outlives the Headless screen, so events still queued from an earlier start
        // would otherwise run in the new one.
        GamePlayManager::getInstance()->delayEvents.clear();
        screen = std::make_unique<stage::Headless>();
        stage::AudioEngine::getInstance()->setRecording(true);
        screen->launch(*velkor_app_init(nullptr));
        screen->advance(kSettled);
    }
    static stage::Scene* running() { return stage::Director::getInstance()->getRunningScene(); }

    std::filesystem::path folder;
    std::unique_ptr<stage::Headless> screen;
};

}  // namespace

TEST_F(Restart, AChangedNameSurvivesARestart) {
    start();
    // Thirteen characters, three of them of two bytes in UTF-8, make 16 bytes, so the lobby header
    // has to shorten the name.
    const std::string name = "Søren Ødegård";
    GameUIManager::getInstance()->showPopup(POPUP_PROFILE);
    screen->advance(kSettled);
    auto* profile = dynamic_cast<ProfileView*>(running()->getChildByTag(TAG_POPUP));
    ASSERT_NE(profile, nullptr);
    stage::Node* edit = nullptr;
    for (stage::Node* child : profile->nameLabel->getParent()->getChildren()) {
        if (dynamic_cast<stage::Button*>(child)) edit = child;
    }
    ASSERT_NE(edit, nullptr);
    screen->tap(edit);
    screen->advance(kSettled);
    auto* box = dynamic_cast<stage::EditBox*>(stage::Headless::find(
        [](const stage::Node* node) { return dynamic_cast<const stage::EditBox*>(node); },
        profile));
    ASSERT_NE(box, nullptr);
    screen->tap(box);
    screen->typeText(name);
    screen->pressKey(stage::EditKey::RETURN);
    const stage::Node* ok = stage::Headless::findLabel(ConfigLoader::CFS("txt_ok"), profile);
    ASSERT_NE(ok, nullptr);
    screen->tap(ok->getParent());
    screen->advance(kSettled);
    // Checked before the restart, so that a name never accepted is not mistaken for one that was
    // not stored.
    ASSERT_EQ(GamePlayManager::getInstance()->currentUser->name, name);

    // Both starts share one process and one manager. Without clearing it, the name could pass the
    // check below from memory alone.
    GamePlayManager::getInstance()->currentUser->name.clear();
    start();
    EXPECT_EQ(GamePlayManager::getInstance()->currentUser->name, name);
    auto* lobby = dynamic_cast<LobbyView*>(running());
    ASSERT_NE(lobby, nullptr);
    // The header shortens a name past 14 bytes, and these letters take two each.
    EXPECT_NE(stage::Headless::findLabel(StringUtil::cutString(name, 14), lobby), nullptr);
}
