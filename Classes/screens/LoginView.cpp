#include "screens/LoginView.h"

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/GameConfigManager.h"
#include "app/GamePlayManager.h"
#include "app/GameUIManager.h"
#include "app/LoadingGame.h"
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
    if (!stage::UserDefault::getInstance().getBoolForKey("loadconfig", false)) {
        loader->startLoading(true);
    }
    loader->setTag(kLoaderTag);
    loader->startLoading(false);
    GamePlayManager::getInstance()->delayEvents.push_back(DELAYEVT{});
    stage::log("LoginView: start load config done");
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
    // Lives for the process and never joins the scene graph.
    auto* loader = new LoadingGame();
    runAction(
        stage::Sequence::create(stage::DelayTime::create(kHandOverDelay),
                                stage::CallFunc::create([loader] { startConfiguration(loader); })));
    stage::log("Load config done");
}
