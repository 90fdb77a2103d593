/*
 * Runs the application's life cycle: start-up, departure to the background and return. Start-up
 * goes step by step from the view to the texts, the stored defaults, the socket client and finally
 * the first screen. The two background callbacks work as a pair through the stored
 * kBackgroundTime: one writes the time of departure, the other measures the absence from it.
 */
#include "app/GameApplication.h"

#include <cstdint>

#include "app/ConfigLoader.h"
#include "app/GamePlayManager.h"
#include "app/GameUIManager.h"
#include "app/LoadingGame.h"
#include "app/StoreKeys.h"
#include "app/StringUtil.h"
#include "network/LoginManager.h"
#include "network/Socket.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "services/Clock.h"
#include "services/Log.h"
#include "services/UserDefault.h"

namespace {

stage::UserDefault& store() {
    return stage::UserDefault::getInstance();
}

}  // namespace

// The static local makes a repeated call return the same delegate; the environment argument is not
// used.
extern "C" stage::Application* velkor_app_init(JNIEnv* /*env*/) {
    stage::androidLog(stage::kAndroidLogDebug, "main", "quobe_android_app_init");
    static auto* const application = new GameApplication();
    return application;
}

GameApplication::~GameApplication() = default;

void GameApplication::initGLContextAttrs() {
    stage::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    stage::GLView::setGLContextAttrs(attrs);
}

bool GameApplication::applicationDidFinishLaunching() {
    auto* director = stage::Director::getInstance();
    if (!director->getOpenGLView()) {
        stage::GLView* view = stage::GLView::create(kViewName);
        // Without a view nothing further is set up, and false reports the failed launch. A view
        // that the director already has is kept.
        if (!view) return false;
        director->setOpenGLView(view);
    }
    director->getOpenGLView()->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                                       stage::ResolutionPolicy::FIXED_WIDTH);
    stage::log("Apdelegate: resolution done");
    director->setDisplayStats(false);
    stage::log("Apdelegate: FPS done");
    director->setAnimationInterval(1.0 / 60);
    stage::log("Apdelegate: set animation intercal done");
    // The texts must be loaded before GameUIManager::init builds the login screen, so that a
    // look-up made during that work finds its documents.
    ConfigLoader::getInstance()->loadLookupData();
    stage::log("Apdelegate: config loader done");
    setUserDefault();
    stage::log("Apdelegate: set userdefault done");
    Socket::getInstance();
    stage::log("Apdelegate: init socket");
    GameUIManager::getInstance()->init();
    stage::log("Apdelegate: game UI manager init done");
    return true;
}

void GameApplication::setUserDefault() {
    auto& defaults = store();
    // Despite its name, a true kFirstOpenApp means that the defaults were already written. It is
    // stored in the same call as the values it guards, so later launches leave changed settings
    // alone.
    if (defaults.getBoolForKey(store_keys::kFirstOpenApp, false)) return;
    defaults.setValues({{store_keys::kFirstOpenApp, true},
                        {store_keys::kLoadConfig, true},
                        {store_keys::kConfigLoadCount, 0},
                        {store_keys::kAlwaysShowLoginForm, true},
                        {store_keys::kConfigLinks, LoadingGame::defaultLinksDocument()},
                        {store_keys::kConfigRegistration, LoadingGame::defaultRegistrationReply()},
                        {store_keys::kConfigUpdateInfo, LoadingGame::defaultUpdateInfo()}});
}

void GameApplication::applicationDidEnterBackground() {
    stage::Director::getInstance()->stopAnimation();
    const long long now = stage::calendarMillis();
    store().setStringForKey(store_keys::kBackgroundTime, StringUtil::longToString(now));
    stage::log("msbg = %lld ", now);
}

void GameApplication::applicationWillEnterForeground() {
    stage::Director::getInstance()->startAnimation();
    const long long now = stage::calendarMillis();
    const long long stored =
        StringUtil::stringtoLong(store().getStringForKey(store_keys::kBackgroundTime, ""));
    // Divided as unsigned: a departure later than now (the clock was set back)
    // gives a large span, which counts as long enough.
    const auto span = static_cast<unsigned long long>(now - stored) / 1000ULL;
    // Capped before narrowing, because a huge span cast straight to int could come out negative or
    // small and miss the threshold.
    int elapsed =
        span > static_cast<unsigned long long>(INT32_MAX) ? INT32_MAX : static_cast<int>(span);
    stage::log("msbg = %lld msfg = %lld", stored, now);
    stage::log("app after seconds ==  %d", elapsed);
    // A stored time of 0 counts as no recorded departure; otherwise the span would reach back to
    // the clock's epoch and force a reconnect. The log line above still shows the uncorrected
    // span.
    if (stored == now || stored == 0) elapsed = 0;
    // Whole seconds count: 5999 ms away gives 5 and does nothing, 6000 ms gives 6 and reconnects
    // if a game is in progress.
    if (elapsed >= kReconnectAfterSeconds && GamePlayManager::getInstance()->inGame) {
        LoginManager::reconnect();
    }
}
