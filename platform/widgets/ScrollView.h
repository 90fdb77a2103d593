#pragma once

// A clipped box whose inner container scrolls by drag and by the mouse wheel,
// with inertia and, when on, an elastic bounce at the ends. A drag that starts
// on a button inside it scrolls it and is no tap. Anchored at its bottom-left.
// Main thread only.

#include <functional>

#include "widgets/Layout.h"

namespace stage {

enum class ScrollDirection { NONE, VERTICAL, HORIZONTAL, BOTH };
enum class ScrollEventType {
    SCROLLING,
    SCROLLING_BEGAN,
    SCROLLING_ENDED,
    BOUNCE_TOP,
    BOUNCE_BOTTOM,
    BOUNCE_LEFT,
    BOUNCE_RIGHT
};

class ScrollView : public Layout {
  public:
    using EventCallback = std::function<void(Ref* sender, ScrollEventType type)>;
    // How far (design units) a touch must move before it becomes a scroll.
    static constexpr float kScrollThreshold = 12;

    static ScrollView* create();
    bool init() override;

    void setDirection(ScrollDirection direction);
    ScrollDirection getDirection() const { return direction_; }
    // Never smaller than the view itself.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& position);
    Vec2 getInnerContainerPosition() const;
    void setContentSize(const Size& size) override;

    void setBounceEnabled(bool on) { bounce_ = on; }
    void setInertiaScrollEnabled(bool on) { inertia_ = on; }
    // Scroll bars are not drawn; kept for callers that turn them off.
    void setScrollBarEnabled(bool on) { scrollBar_ = on; }
    void addEventListener(EventCallback callback);

    // Moves the content so that its top (bottom, left, right) edge shows;
    // scroll* animate over `seconds`, jump* move at once.
    void scrollToTop(float seconds, bool attenuated = true);
    void scrollToBottom(float seconds, bool attenuated = true);
    void scrollToLeft(float seconds, bool attenuated = true);
    void scrollToRight(float seconds, bool attenuated = true);
    // Percent 0 is the top (left), 100 the bottom (right).
    void scrollToPercentVertical(float percent, float seconds, bool attenuated = true);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated = true);

    bool isScrollContainer() const override;
    // A scrolling box always clips what it scrolls.
    bool isClippingEnabled() const override { return true; }
    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;
    bool onMouseWheel(const Vec2& location, float dy) override;
    void onExit() override;

  protected:
    // Moves the content by a delta, with resistance past the ends when bouncing.
    void moveInner(Vec2 delta);
    // Glides the content to an offset over `seconds` (ease out when attenuated).
    void startAutoScroll(Vec2 target, float seconds, bool attenuated);
    // The inner container positions that keep it inside the view.
    Vec2 minInnerPosition() const;
    Vec2 maxInnerPosition() const;
    Vec2 clampInner(Vec2 p) const;
    void report(ScrollEventType type);
    // A drag has ended: glide, settle or bounce back.
    virtual void releaseDrag(Vec2 velocity);
    // Whether this direction moves with the drag.
    bool movesX() const;
    bool movesY() const;
    // Ticks the glide, the bounce or the animation.
    void tick(float dt);

    Layout* inner_ = nullptr;

  private:
    ScrollDirection direction_ = ScrollDirection::VERTICAL;
    EventCallback callback_;
    Vec2 lastTouch_;
    Vec2 velocity_;
    Vec2 autoFrom_;
    Vec2 autoTo_;
    float autoTime_ = 0;
    float autoDuration_ = 0;
    double lastMoveTime_ = 0;
    bool dragging_ = false;
    bool autoScrolling_ = false;
    bool autoAttenuated_ = true;
    bool gliding_ = false;
    bool bounce_ = false;
    bool inertia_ = true;
    bool scrollBar_ = true;
};

}  // namespace stage
