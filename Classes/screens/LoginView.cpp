#include "screens/LoginView.h"

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/GameConfigManager.h"
#include "app/GamePlayManager.h"
#include "app/GameUIManager.h"
#include "app/LoadingGame.h"
#include "app/StoreKeys.h"
#include "host/SendData.h"
#include "screens/Login.h"
#include "services/Log.h"
#include "services/UserDefault.h"

namespace {

constexpr float kHandOverDelay = 0.1f;
constexpr int kLoaderTag = 1709;

// Applies the stored configuration on a first run that skipped the
// first-run defaults, then starts the remote chain and opens the delay gate.
void startConfiguration(LoadingGame* loader) {
    stage::log("LoginView: start load config");
    if (!stage::UserDefault::getInstance().getBoolForKey(store_keys::kLoadConfig, false)) {
        loader->startLoading(true);
    }
    loader->setTag(kLoaderTag);
    loader->startLoading(false);
    GamePlayManager::getInstance()->delayEvents.push_back(DELAYEVT{});
    stage::log("LoginView: start load config done");
}

// The newest loader. It answers its requests after the sign-in scene has
// gone, until a later sign-in's loader takes its place and it is freed. The
// holder itself is never destroyed, so the last loader lasts the process.
stage::RefPtr<LoadingGame>& currentLoader() {
    static auto* const holder = new stage::RefPtr<LoadingGame>();
    return *holder;
}

}  // namespace

LoginView* LoginView::createScene() {
    auto* scene = new LoginView();
    scene->init();
    scene->autorelease();
    return scene;
}

bool LoginView::init() {
    if (!stage::Scene::init()) return false;
    loadingConfig();
    if (GameConfigManager::getInstance()->sendViaSocket) {
        // Lives for the process, like the connection it signs in on.
        (new Login())->onPlayNow();
    } else {
        SendData::sentLogin();
    }
    runAction(stage::Sequence::create(
        stage::DelayTime::create(kHandOverDelay),
        stage::CallFunc::create([] { GameUIManager::getInstance()->showLobby(); })));
    return true;
}

void LoginView::loadingConfig() {
    // Never joins the scene graph: the holder keeps it.
    auto* loader = stage::make<LoadingGame>();
    currentLoader() = loader;
    runAction(stage::Sequence::create(
        stage::DelayTime::create(kHandOverDelay),
        stage::CallFunc::create([weak = stage::WeakPtr<LoadingGame>(loader)] {
            if (auto* current = weak.get()) startConfiguration(current);
        })));
    stage::log("Load config done");
}
