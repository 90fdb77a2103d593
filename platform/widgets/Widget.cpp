/*
 * Turns the phases of a touch into a pressed state and calls to the listeners. onTouchBegan sets
 * highlighted_, onTouchMoved keeps it in step with the finger, and onTouchEnded uses it with a
 * last hit test to tell a click from a cancelled touch. Subclasses learn of these changes through
 * onPressStateChanged and take their colour from drawTint.
 */
#include "widgets/Widget.h"

namespace stage {
namespace {

constexpr std::uint8_t kGreyed = 150;

}  // namespace

Widget::Widget() = default;

Widget* Widget::create() {
    return make<Widget>();
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void Widget::setTouchEnabled(bool on) {
    touchEnabled_ = on;
}

void Widget::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    // A press under way loses its highlight, so letting go does not click unless a later move sets
    // it again.
    if (!on) highlighted_ = false;
    markDirty();
}

void Widget::addTouchEventListener(TouchCallback callback) {
    touchCallback_ = std::move(callback);
}

void Widget::addClickEventListener(ClickCallback callback) {
    clickCallback_ = std::move(callback);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // Testing in the widget's own space lets a plain rectangle serve rotated and scaled widgets.
    const Vec2 local = convertToNodeSpace(worldPoint);
    if (!Rect(Vec2(), getContentSize()).containsPoint(local)) return false;
    for (const Node* p = getParent(); p; p = p->getParent()) {
        const auto* w = dynamic_cast<const Widget*>(p);
        // The walk continues past ancestors that do not clip, up to the root, so an item scrolled
        // out of an outer list cannot be hit.
        if (!w || !w->isClippingEnabled()) continue;
        if (!Rect(Vec2(), p->getContentSize()).containsPoint(p->convertToNodeSpace(worldPoint)))
            return false;
    }
    return true;
}

bool Widget::onTouchBegan(const Touch& /*touch*/) {
    highlighted_ = true;
    onPressStateChanged();
    markDirty();
    // The callbacks may remove this widget; it lives on to the end of the frame.
    const TouchCallback callback = touchCallback_;
    if (callback) callback(this, TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(const Touch& touch) {
    const bool inside = hitTest(touch.location);
    // Sliding off and back on changes the look each time, but moves that stay on one side cause no
    // redraw here.
    if (inside != highlighted_) {
        highlighted_ = inside;
        onPressStateChanged();
        markDirty();
    }
    const TouchCallback callback = touchCallback_;
    if (callback) callback(this, TouchEventType::MOVED);
}

void Widget::onTouchEnded(const Touch& touch) {
    const bool inside = highlighted_ && hitTest(touch.location);
    highlighted_ = false;
    onPressStateChanged();
    markDirty();
    const TouchCallback touchCallback = touchCallback_;
    // Both listeners are copied before either runs, so a touch listener that replaces the click
    // listener does not affect this touch.
    const ClickCallback clickCallback = clickCallback_;
    if (!inside) {
        // Lifting the finger outside reports CANCELED instead of ENDED, and there is no click.
        if (touchCallback) touchCallback(this, TouchEventType::CANCELED);
        return;
    }
    if (touchCallback) touchCallback(this, TouchEventType::ENDED);
    if (clickCallback) clickCallback(this);
}

void Widget::onTouchCancelled(const Touch& /*touch*/) {
    highlighted_ = false;
    onPressStateChanged();
    markDirty();
    const TouchCallback callback = touchCallback_;
    if (callback) callback(this, TouchEventType::CANCELED);
}

bool Widget::onMouseWheel(const Vec2& /*location*/, float /*dy*/) {
    return false;
}

Color4B Widget::drawTint() const {
    const Color3B c = getDisplayedColor();
    const std::uint8_t a = getDisplayedOpacity();
    if (enabled_) return Color4B(c, a);
    // Scales each channel by 150/255, rounding down: 255 becomes 150 and 100 becomes 58. Opacity
    // is left as it is.
    auto grey = [](std::uint8_t v) { return static_cast<std::uint8_t>(v * kGreyed / 255); };
    return Color4B(grey(c.r), grey(c.g), grey(c.b), a);
}

}  // namespace stage
