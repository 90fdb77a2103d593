#pragma once

// Base of everything that can take a touch. A touch goes to the topmost
// visible widget under it that has touch on and is enabled, and stops there.
// Turning touch off only lets touches through (children stay tappable);
// disabling also greys the widget. Widgets are anchored at their centre unless
// a subclass says otherwise. Main thread only.

#include <functional>

#include "scene/Node.h"
#include "scene/Touch.h"

namespace stage {

enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };

class Widget : public Node {
  public:
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    Widget();
    static Widget* create();
    bool init() override;

    // Touch off: this widget lets touches through; nothing is greyed.
    virtual void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Disabled: greyed and deaf to touches.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    // True while a touch that began on it stays on it.
    bool isHighlighted() const { return highlighted_; }

    // Every phase of a touch on this widget.
    void addTouchEventListener(TouchCallback callback);
    // A touch that began and ended on this widget (after the ENDED phase).
    void addClickEventListener(ClickCallback callback);

    // True when the world point lies in the content box (and in every clipping ancestor).
    virtual bool hitTest(const Vec2& worldPoint) const;
    // True when this widget's children are clipped to its box (lists, page views).
    virtual bool isClippingEnabled() const { return false; }
    // Scroll containers take over a touch that moves far enough.
    virtual bool isScrollContainer() const { return false; }

    // Called by the touch dispatch. Began returns false to refuse the touch.
    virtual bool onTouchBegan(const Touch& touch);
    virtual void onTouchMoved(const Touch& touch);
    virtual void onTouchEnded(const Touch& touch);
    virtual void onTouchCancelled(const Touch& touch);
    // Scroll containers: a wheel turn over the widget; true when used.
    virtual bool onMouseWheel(const Vec2& location, float dy);

  protected:
    // The pressed look changed.
    virtual void onPressStateChanged() {}
    // The tint drawn: grey when disabled.
    Color4B drawTint() const;

  private:
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool highlighted_ = false;
};

}  // namespace stage
