/*
 * Scrolls by moving inner_ under a fixed view, between minInnerPosition and zero on each axis.
 * With y upwards, the lowest y shows the top of the content and zero shows its bottom. A drag
 * moves inner_ through moveInner, and letting go passes to releaseDrag, which settles, glides or
 * ends the scroll. Glides and timed scrolls share one scheduled tick, steered by gliding_ and
 * autoScrolling_. Moves through setInnerContainerPosition report SCROLLING, so listeners run in
 * the middle of these steps.
 */
#include "widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "scene/Director.h"

namespace stage {
namespace {

constexpr const char* kTickKey = "stage.scroll";
// Past an end, a drag moves the content by this share of the finger's move.
constexpr float kOverscrollResistance = 0.4f;
// Seconds to settle back after a bounce or an overscroll.
constexpr float kBounceBackSeconds = 0.3f;
// The glide's speed falls to this share each second.
constexpr float kGlideDecayPerSecond = 0.02f;
// In units per second: a release must be faster than this to glide, and a glide that falls below
// it ends.
constexpr float kGlideStopSpeed = 20;
constexpr float kWheelStep = 60;

double now() {
    return Director::getInstance()->getTotalTime();
}

}  // namespace

ScrollView* ScrollView::create() {
    return make<ScrollView>();
}

bool ScrollView::init() {
    if (!Layout::init()) return false;
    setTouchEnabled(true);
    // inner_ exists only from here on. setContentSize checks for it, but the other methods that
    // use it rely on init having succeeded.
    inner_ = Layout::create();
    addChild(inner_, 0);
    return true;
}

void ScrollView::setDirection(ScrollDirection direction) {
    direction_ = direction;
}

void ScrollView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    if (inner_) {
        // Setting the same size again stretches the container if the view has outgrown it. The
        // next call then puts it within the new bounds and reports the move.
        setInnerContainerSize(inner_->getContentSize());
        setInnerContainerPosition(clampInner(inner_->getPosition()));
    }
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size view = getContentSize();
    const Size old = inner_->getContentSize();
    const Size grown(std::max(size.width, view.width), std::max(size.height, view.height));
    // Keep what shows at the top where it is.
    const float fromTop = (view.height - old.height) - inner_->getPositionY();
    inner_->setContentSize(grown);
    Vec2 p = inner_->getPosition();
    // Keeps the container's top edge at the same height. In a view 200 high, a container of 300 at
    // y -60 has its top at 240; grown to 400 it moves to y -160, and the top is still at 240.
    p.y = view.height - grown.height - fromTop;
    inner_->setPosition(clampInner(p));
}

const Size& ScrollView::getInnerContainerSize() const {
    return inner_->getContentSize();
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    inner_->setPosition(position);
    report(ScrollEventType::SCROLLING);
}

Vec2 ScrollView::getInnerContainerPosition() const {
    return inner_->getPosition();
}

void ScrollView::addEventListener(EventCallback callback) {
    callback_ = std::move(callback);
}

void ScrollView::report(ScrollEventType type) {
    // The copy keeps the running function alive if the listener replaces callback_.
    const EventCallback callback = callback_;
    if (callback) callback(this, type);
}

Vec2 ScrollView::minInnerPosition() const {
    const Size view = getContentSize();
    const Size inner = inner_->getContentSize();
    // A view 200 high over content 500 high gives -300. The cap at zero covers content that fits,
    // and keeps the lower bound from passing the upper one in clampInner.
    return {std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height)};
}

Vec2 ScrollView::maxInnerPosition() const {
    return {};
}

Vec2 ScrollView::clampInner(Vec2 p) const {
    const Vec2 lo = minInnerPosition();
    const Vec2 hi = maxInnerPosition();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

bool ScrollView::movesX() const {
    return direction_ == ScrollDirection::HORIZONTAL || direction_ == ScrollDirection::BOTH;
}

bool ScrollView::movesY() const {
    return direction_ == ScrollDirection::VERTICAL || direction_ == ScrollDirection::BOTH;
}

bool ScrollView::isScrollContainer() const {
    return direction_ != ScrollDirection::NONE;
}

void ScrollView::moveInner(Vec2 delta) {
    if (!movesX()) delta.x = 0;
    if (!movesY()) delta.y = 0;
    Vec2 p = inner_->getPosition();
    const Vec2 clamped = clampInner(p);
    // Past an end the content follows the finger only partly (and not at all
    // without bounce).
    const Vec2 target = p + delta;
    const Vec2 inside = clampInner(target);
    // The share applies to the whole distance past the end, so the pull stiffens: from y 0, one
    // move of 10 gives 4, and a second gives 14 * 0.4 = 5.6.
    if (bounce_) {
        p.x = (inside.x == target.x && clamped.x == p.x)
                  ? target.x
                  : inside.x + (target.x - inside.x) * kOverscrollResistance;
        p.y = (inside.y == target.y && clamped.y == p.y)
                  ? target.y
                  : inside.y + (target.y - inside.y) * kOverscrollResistance;
    } else {
        p = inside;
    }
    setInnerContainerPosition(p);
}

bool ScrollView::onTouchBegan(const Touch& touch) {
    Layout::onTouchBegan(touch);
    // A touch catches moving content. The timer may still be scheduled, but tick drops it once it
    // finds both flags off.
    autoScrolling_ = false;
    gliding_ = false;
    dragging_ = true;
    velocity_ = Vec2();
    lastMoveTime_ = now();
    lastTouch_ = touch.location;
    return true;
}

void ScrollView::onTouchMoved(const Touch& touch) {
    Layout::onTouchMoved(touch);
    if (!dragging_) return;
    // Both points are converted, so the delta is in this view's own units even when it is scaled
    // or rotated.
    const Vec2 delta =
        convertToNodeSpace(touch.location) - convertToNodeSpace(touch.previousLocation);
    if (delta == Vec2()) return;
    // Checked before lastTouch_ is updated and the content moves, so SCROLLING_BEGAN comes ahead
    // of that move's SCROLLING.
    if (lastTouch_ == touch.startLocation) report(ScrollEventType::SCROLLING_BEGAN);
    lastTouch_ = touch.location;
    moveInner(delta);
    const double t = now();
    const double dt = t - lastMoveTime_;
    // Moves almost at the same instant would divide by nearly zero, so they leave the velocity
    // alone. Otherwise the newest speed weighs most: from rest, two moves at 100 give 70, then 91.
    if (dt > 1e-4) {
        const Vec2 v = delta / static_cast<float>(dt);
        velocity_ = velocity_ * 0.3f + v * 0.7f;
    }
    lastMoveTime_ = t;
}

void ScrollView::onTouchEnded(const Touch& touch) {
    Layout::onTouchEnded(touch);
    if (!dragging_) return;
    dragging_ = false;
    // A pause before letting go leaves no glide.
    if (now() - lastMoveTime_ > 0.1) velocity_ = Vec2();
    releaseDrag(velocity_);
}

void ScrollView::onTouchCancelled(const Touch& touch) {
    Layout::onTouchCancelled(touch);
    if (!dragging_) return;
    dragging_ = false;
    // Without velocity there is no glide, yet content pulled past an end still settles back.
    releaseDrag(Vec2());
}

void ScrollView::releaseDrag(Vec2 velocity) {
    const Vec2 p = inner_->getPosition();
    const Vec2 inside = clampInner(p);
    // Settling comes before gliding, so content let go past an end returns however fast the finger
    // was. SCROLLING_ENDED then waits for the animation to finish.
    if (!(inside == p)) {
        startAutoScroll(inside, kBounceBackSeconds, true);
        return;
    }
    if (inertia_ && velocity.length() > kGlideStopSpeed) {
        velocity_ = velocity;
        gliding_ = true;
        schedule([this](float dt) { tick(dt); }, 0, kTickKey);
        return;
    }
    report(ScrollEventType::SCROLLING_ENDED);
}

void ScrollView::startAutoScroll(Vec2 target, float seconds, bool attenuated) {
    gliding_ = false;
    // Moving at once reports SCROLLING but no SCROLLING_ENDED. It also keeps a zero duration out
    // of the division in tick. The target is used as given, without clamping.
    if (seconds <= 0) {
        autoScrolling_ = false;
        setInnerContainerPosition(target);
        return;
    }
    autoFrom_ = inner_->getPosition();
    autoTo_ = target;
    autoTime_ = 0;
    autoDuration_ = seconds;
    autoAttenuated_ = attenuated;
    autoScrolling_ = true;
    schedule([this](float dt) { tick(dt); }, 0, kTickKey);
}

void ScrollView::tick(float dt) {
    if (autoScrolling_) {
        autoTime_ += dt;
        float t = std::min(1.0f, autoTime_ / autoDuration_);
        // Cubic ease out: halfway through the time, the content has covered 1 - 0.125 = 0.875 of
        // the way.
        if (autoAttenuated_) t = 1 - (1 - t) * (1 - t) * (1 - t);
        setInnerContainerPosition(autoFrom_ + (autoTo_ - autoFrom_) * t);
        if (autoTime_ >= autoDuration_) {
            autoScrolling_ = false;
            // The timer goes before the report, so a scroll that the listener starts in reply
            // keeps its own.
            unschedule(kTickKey);
            report(ScrollEventType::SCROLLING_ENDED);
        }
        return;
    }
    if (gliding_) {
        Vec2 v = velocity_;
        if (!movesX()) v.x = 0;
        if (!movesY()) v.y = 0;
        const Vec2 p = inner_->getPosition() + v * dt;
        const Vec2 inside = clampInner(p);
        // The power of dt makes the slowdown independent of the frame rate. A speed of 1000 falls
        // to about 141 after half a second and to 20 after one.
        velocity_ = velocity_ * std::pow(kGlideDecayPerSecond, dt);
        if (!(inside == p)) {
            // Ran into an end: stop there, or overshoot a little and come back.
            gliding_ = false;
            if (bounce_) {
                // A step that would end 30 past the end shows 15 past it, then slides back.
                // SCROLLING_ENDED comes from that animation, hence the return below.
                setInnerContainerPosition(inside + (p - inside) * 0.5f);
                startAutoScroll(inside, kBounceBackSeconds, true);
                if (movesY())
                    report(p.y > inside.y ? ScrollEventType::BOUNCE_BOTTOM
                                          : ScrollEventType::BOUNCE_TOP);
                if (movesX())
                    report(p.x > inside.x ? ScrollEventType::BOUNCE_LEFT
                                          : ScrollEventType::BOUNCE_RIGHT);
                return;
            }
            setInnerContainerPosition(inside);
        } else {
            setInnerContainerPosition(p);
        }
        if (!gliding_ || velocity_.length() < kGlideStopSpeed) {
            gliding_ = false;
            unschedule(kTickKey);
            report(ScrollEventType::SCROLLING_ENDED);
        }
        return;
    }
    // Reached when a touch or the wheel has stopped the motion since the last tick.
    unschedule(kTickKey);
}

bool ScrollView::onMouseWheel(const Vec2& /*location*/, float dy) {
    const Vec2 lo = minInnerPosition();
    // Both lower bounds are zero when the content fits, so the wheel turn is left unused.
    if (lo == Vec2()) return false;
    autoScrolling_ = false;
    gliding_ = false;
    // Turning the wheel down (negative) shows what lies further down.
    const Vec2 step = movesY() ? Vec2(0, -dy * kWheelStep) : Vec2(dy * kWheelStep, 0);
    // The wheel is held to the bounds even with bounce on. A turn of -1 takes a vertical list from
    // y -300 to -240.
    setInnerContainerPosition(clampInner(inner_->getPosition() + step));
    return true;
}

void ScrollView::onExit() {
    // Motion ends silently here, and later moves of the same touch are ignored because dragging_
    // is off.
    dragging_ = gliding_ = autoScrolling_ = false;
    Layout::onExit();
}

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    startAutoScroll(Vec2(inner_->getPositionX(), minInnerPosition().y), seconds, attenuated);
}

void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    startAutoScroll(Vec2(inner_->getPositionX(), 0), seconds, attenuated);
}

void ScrollView::scrollToLeft(float seconds, bool attenuated) {
    startAutoScroll(Vec2(0, inner_->getPositionY()), seconds, attenuated);
}

void ScrollView::scrollToRight(float seconds, bool attenuated) {
    startAutoScroll(Vec2(minInnerPosition().x, inner_->getPositionY()), seconds, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    const float lo = minInnerPosition().y;
    // Runs from the lowest y at 0 percent up to zero at 100: with a bound of -300, 25 percent
    // gives -225. Horizontally the left edge is at zero, so the share is taken directly.
    const float y = lo - lo * std::clamp(percent, 0.0f, 100.0f) / 100;
    startAutoScroll(Vec2(inner_->getPositionX(), y), seconds, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    const float x = minInnerPosition().x * std::clamp(percent, 0.0f, 100.0f) / 100;
    startAutoScroll(Vec2(x, inner_->getPositionY()), seconds, attenuated);
}

}  // namespace stage
