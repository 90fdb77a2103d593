/*
 * Changes a node's properties over time. The factories store the duration and the goal,
 * startWithTarget() reads the node's present state where the action needs it, and update() works
 * out the value for progress t. Because the starting state is read at each start, an action can
 * run again, or late in a sequence, from wherever the node then is. Updates without a target do
 * nothing.
 */
#include "actions/IntervalActions.h"

#include <cmath>

#include "scene/Node.h"

namespace stage {
namespace {

template <class T>
T* made(T* action) {
    action->autorelease();
    return action;
}

float lerp(float a, float b, float t) {
    // Not clamped: t outside 0 to 1, as back easing passes, goes beyond the ends.
    return a + (b - a) * t;
}

}  // namespace

MoveTo* MoveTo::create(float seconds, const Vec2& position) {
    auto* a = new MoveTo();
    a->initWithDuration(seconds);
    a->end_ = position;
    return made(a);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    // Sets an absolute position, so a change made by another action since the last frame is
    // overwritten.
    if (target_) target_->setPosition(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t));
}

MoveBy* MoveBy::create(float seconds, const Vec2& delta) {
    auto* a = new MoveBy();
    a->initWithDuration(seconds);
    a->delta_ = delta;
    return made(a);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Cleared at each start, or a second run would begin by taking back the first run's whole
    // move.
    previous_ = Vec2();
}

void MoveBy::update(float t) {
    // Moves by the change since the last update, so that other actions moving
    // the same node at the same time add up.
    if (!target_) return;
    // With a delta of 100, updates at 0.25 and 0.6 add 25 and then 35.
    const Vec2 now = delta_ * t;
    target_->setPosition(target_->getPosition() + (now - previous_));
    previous_ = now;
}

ScaleTo* ScaleTo::create(float seconds, float scale) {
    return create(seconds, scale, scale);
}

ScaleTo* ScaleTo::create(float seconds, float scaleX, float scaleY) {
    auto* a = new ScaleTo();
    a->initWithDuration(seconds);
    a->endX_ = scaleX;
    a->endY_ = scaleY;
    return made(a);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float seconds, float factor) {
    return create(seconds, factor, factor);
}

ScaleBy* ScaleBy::create(float seconds, float factorX, float factorY) {
    auto* a = new ScaleBy();
    a->initWithDuration(seconds);
    a->factorX_ = factorX;
    a->factorY_ = factorY;
    return made(a);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The goal depends on the scale just read by the base class, so repeated runs compound: factor
    // 2 takes 1 to 2, then to 4.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

RotateTo* RotateTo::create(float seconds, float degrees) {
    auto* a = new RotateTo();
    a->initWithDuration(seconds);
    a->end_ = degrees;
    return made(a);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.0f);
    // fmod keeps the sign, so the difference lies between -360 and 360 and one correction is
    // enough: from 350 to 10, -340 becomes 20.
    delta_ = std::fmod(end_ - start_, 360.0f);
    if (delta_ > 180) delta_ -= 360;
    if (delta_ < -180) delta_ += 360;
}

void RotateTo::update(float t) {
    // Turns the shorter way and ends on the angle asked for.
    if (target_) target_->setRotation(t >= 1 ? end_ : start_ + delta_ * t);
}

RotateBy* RotateBy::create(float seconds, float degrees) {
    auto* a = new RotateBy();
    a->initWithDuration(seconds);
    a->delta_ = degrees;
    return made(a);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Not reduced to one turn, and neither is delta_, so 720 degrees makes two full turns.
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

FadeTo* FadeTo::create(float seconds, std::uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(seconds);
    a->to_ = opacity;
    return made(a);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    // Rounded, as a cast alone would cut off the fraction: from 255 to 0, t = 0.5 gives 127.5 and
    // so 128.
    target_->setOpacity(static_cast<std::uint8_t>(std::lround(lerp(from_, to_, t))));
}

FadeIn* FadeIn::create(float seconds) {
    auto* a = new FadeIn();
    a->initWithDuration(seconds);
    // Fades from the opacity the node has at the start, not from 0.
    a->to_ = 255;
    return made(a);
}

FadeOut* FadeOut::create(float seconds) {
    auto* a = new FadeOut();
    a->initWithDuration(seconds);
    a->to_ = 0;
    return made(a);
}

TintTo* TintTo::create(float seconds, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    auto* a = new TintTo();
    a->initWithDuration(seconds);
    a->to_ = Color3B(red, green, blue);
    return made(a);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    auto channel = [t](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(std::lround(lerp(a, b, t)));
    };
    target_->setColor(
        Color3B(channel(from_.r, to_.r), channel(from_.g, to_.g), channel(from_.b, to_.b)));
}

DelayTime* DelayTime::create(float seconds) {
    auto* a = new DelayTime();
    a->initWithDuration(seconds);
    return made(a);
}

// The duration alone does the work, such as holding back the next child of a Sequence.
void DelayTime::update(float /*t*/) {}

}  // namespace stage
