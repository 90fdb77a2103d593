#include "screens/ProgressLayer.h"

#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/GameUIManager.h"
#include "app/ResourcePaths.h"
#include "scene/Director.h"
#include "scene/Ref.h"
#include "scene/Sprite.h"
#include "screens/DimLayer.h"
#include "widgets/Button.h"

namespace {

constexpr float kFadeSeconds = 0.3f;
constexpr float kScaleEaseRate = 0.6f;
constexpr float kSpinSeconds = 2;
constexpr float kSpinDegrees = 1440;
constexpr float kSpinPause = 0.5f;
constexpr float kToastSeconds = 1.5f;
constexpr int kToastFontSize = 32;
constexpr int kDimZ = 1;
constexpr int kSpinnerZ = 2;

}  // namespace

ProgressLayer* ProgressLayer::create(float timeout, const std::string& text) {
    auto* overlay = new ProgressLayer();
    overlay->init();
    overlay->autoHide(timeout, text);
    overlay->autorelease();
    return overlay;
}

bool ProgressLayer::init() {
    if (!stage::Layer::init()) return false;
    const stage::Size visible = stage::Director::getInstance()->getVisibleSize();

    dimButton = screens::createDimLayer(255);
    addChild(dimButton, kDimZ);

    spinner = stage::Sprite::create(res::kIconLoading);
    spinner->setPosition(visible.width / 2, visible.height / 2);
    addChild(spinner, kSpinnerZ);

    dimButton->setOpacity(0);
    dimButton->runAction(stage::FadeIn::create(kFadeSeconds));
    spinner->setScale(0);
    spinner->runAction(
        stage::EaseIn::create(stage::ScaleTo::create(kFadeSeconds, 1), kScaleEaseRate));
    spinner->runAction(stage::RepeatForever::create(stage::Sequence::create(
        stage::EaseBackOut::create(stage::RotateBy::create(kSpinSeconds, kSpinDegrees)),
        stage::DelayTime::create(kSpinPause))));
    return true;
}

void ProgressLayer::close() {
    dimButton->runAction(stage::FadeOut::create(kFadeSeconds));
    spinner->runAction(
        stage::EaseOut::create(stage::ScaleTo::create(kFadeSeconds, 0), kScaleEaseRate));
    runAction(stage::Sequence::create(stage::DelayTime::create(kFadeSeconds),
                                      stage::RemoveSelf::create()));
}

void ProgressLayer::autoHide(float timeout, const std::string& text) {
    if (timeout == 0) return;
    runAction(stage::Sequence::create(
        stage::DelayTime::create(timeout),
        stage::CallFunc::create([this, text] { onProgressTimeout(text); })));
}

void ProgressLayer::onProgressTimeout(const std::string& text) {
    close();
    if (!text.empty()) {
        GameUIManager::getInstance()->showToast(text, kToastSeconds, kToastFontSize, false, true);
    }
}
