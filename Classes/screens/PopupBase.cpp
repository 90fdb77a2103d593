/*
 * Builds a modal popup from a dim layer over the screen and a panel whose list holds a header and
 * an empty contentLayout for derived popups to fill. initBase has to run before anything uses
 * these parts. A close by the user goes through closeByUser, which starts popOut and then notifies
 * through func_close and outFunction. The `closing` flag, set once in popOut, keeps a second close
 * from doing anything.
 */
#include "screens/PopupBase.h"

#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/ResourcePaths.h"
#include "app/SoundManager.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Ref.h"
#include "screens/DimLayer.h"
#include "widgets/Button.h"
#include "widgets/Layout.h"
#include "widgets/ListView.h"

namespace {

constexpr stage::Color3B kTitleColour{138, 84, 28};
constexpr float kTitleFontSize = 50;
constexpr float kTitleBaseline = 10;
constexpr float kOpenSeconds = 0.5f;
constexpr float kCloseSeconds = 0.25f;
constexpr float kDimEaseRate = 0.6f;
constexpr float kShrinkEaseRate = 0.4f;
constexpr int kLayerZ = 1;
constexpr int kListZ = 2;
constexpr int kCloseZ = 4;
constexpr int kTitleZ = 6;

}  // namespace

PopupBase* PopupBase::createBase(const stage::Size& size, const std::string& title, bool closeable,
                                 bool animate) {
    auto* popup = stage::make<PopupBase>();
    if (!popup) return nullptr;
    popup->initBase(size, title, closeable, animate);
    return popup;
}

// With `closeable` false the close button still exists but is hidden, and neither it nor the dim
// layer gets a listener. The content area is what the header and the margins leave of `size`, so
// `size` must be larger than those together.
void PopupBase::initBase(const stage::Size& size, const std::string& title, bool closeable,
                         bool animate) {
    const stage::Size visible = stage::Director::getInstance()->getVisibleSize();
    const stage::Vec2 centre{visible.width / 2, visible.height / 2};

    dimLayer = screens::createDimLayer(kDimOpacity);
    if (closeable) dimLayer->addClickEventListener([this](stage::Ref*) { closeByUser(); });
    addChild(dimLayer, kLayerZ);

    // Shares its z-order with the dim layer, so it is added second to lie on top. As a button it
    // takes the taps that land on the panel, which would otherwise reach the dim layer and close
    // the popup. The same image twice keeps it from changing when pressed.
    popupPanel = stage::Button::create(res::kPopupBackground, res::kPopupBackground);
    popupPanel->setScale9Enabled(true);
    popupPanel->setContentSize(size);
    popupPanel->setPosition(centre);
    addChild(popupPanel, kLayerZ);

    auto* rows = stage::ListView::create();
    rows->setDirection(stage::ScrollDirection::VERTICAL);
    rows->setContentSize(size);
    rows->setAnchorPoint({0.5f, 0.5f});
    rows->setPosition(size.width / 2, size.height / 2);
    rows->setScrollBarEnabled(false);
    rows->setTouchEnabled(false);
    rows->setPadding(kSideMargin, 0, kSideMargin, kBottomMargin);
    popupPanel->addChild(rows, kListZ);

    const float innerWidth = size.width - 2 * kSideMargin;
    auto* header = stage::Layout::create();
    header->setContentSize({innerWidth, kHeaderHeight});
    rows->pushBackCustomItem(header);

    titleLabel = stage::Label::createWithTTF(title, res::kFontRegular, kTitleFontSize);
    titleLabel->setAlignment(stage::TextHAlignment::LEFT, stage::TextVAlignment::TOP);
    titleLabel->setTextColor(stage::Color4B(kTitleColour));
    titleLabel->setAnchorPoint({0.5f, 0});
    titleLabel->setPosition(innerWidth / 2, kTitleBaseline);
    header->addChild(titleLabel, kTitleZ);

    closeButton = stage::Button::create(res::kButtonClose);
    // Flush with the header's right end: the panel's rows clip at its edge,
    // so a button hanging over it would be cut.
    closeButton->setAnchorPoint({1, 0.5f});
    closeButton->setPosition(innerWidth, kHeaderHeight / 2);
    closeButton->setVisible(closeable);
    if (closeable) closeButton->addClickEventListener([this](stage::Ref*) { closeByUser(); });
    header->addChild(closeButton, kCloseZ);

    contentLayout = stage::Layout::create();
    contentLayout->setContentSize({innerWidth, size.height - kHeaderHeight - kBottomMargin});
    rows->pushBackCustomItem(contentLayout);

    // Without animation the panel stays at full scale and the dim layer at the opacity it was
    // created with, and no sound plays.
    if (!animate) return;
    popupPanel->setScale(0);
    auto* spring = stage::EaseBackOut::create(stage::ScaleTo::create(kOpenSeconds, 1.0f));
    popupPanel->runAction(spring);
    dimLayer->setOpacity(0);
    // Takes its duration from the spring, so that both end together after half a second.
    dimLayer->runAction(stage::EaseIn::create(
        stage::FadeTo::create(spring->getDuration(), kDimOpacity), kDimEaseRate));
    SoundManager::getInstance()->playSFX(res::kSoundPopup, false);
}

void PopupBase::closeFunction(std::function<void()> onClose) {
    func_close = std::move(onClose);
}

// The test has to come before popOut, which sets `closing` itself. The callbacks run as the
// closing animation starts, not when it ends, so the popup is still in the scene during them
// unless one of them removes it.
void PopupBase::closeByUser() {
    if (closing) return;
    popOut();
    func_close();
    outFunction();
}

// Walks the whole subtree, since buttons sit several levels down. The cast passes over nodes that
// take no touches, such as labels, but their children are still visited.
void PopupBase::stopTaking(stage::Node* node) {
    for (stage::Node* child : node->getChildren()) {
        if (auto* widget = dynamic_cast<stage::Widget*>(child); widget && widget != dimLayer) {
            widget->setTouchEnabled(false);
        }
        stopTaking(child);
    }
}

// Closes without calling func_close or outFunction; a caller that wants those goes through
// closeByUser.
void PopupBase::popOut() {
    if (closing) return;
    closing = true;
    // Everything but the dim layer goes deaf; the dim layer still covers the
    // screen, so a late tap neither acts here nor reaches what lies below.
    stopTaking(this);
    SoundManager::getInstance()->btnClick();
    auto* shrink =
        stage::EaseOut::create(stage::ScaleTo::create(kCloseSeconds, 0.0f), kShrinkEaseRate);
    // A close within the opening half second would otherwise leave two actions changing the same
    // scale.
    popupPanel->stopAllActions();
    popupPanel->runAction(shrink);
    dimLayer->stopAllActions();
    dimLayer->runAction(
        stage::EaseIn::create(stage::FadeOut::create(shrink->getDuration()), kDimEaseRate));
    // Runs on the popup itself and waits as long as the shrink, 0.25 seconds, so the popup leaves
    // its parent only once the panel has shrunk to nothing.
    runAction(stage::Sequence::create(stage::DelayTime::create(shrink->getDuration()),
                                      stage::RemoveSelf::create()));
}
