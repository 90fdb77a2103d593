/*
 * Wraps an interval action and bends its progress: update() passes t through the virtual ease()
 * and hands the result to the inner action. The wrapper takes its duration from the inner action,
 * holds a reference to it, and starts and stops it along with itself.
 */
#include "actions/EaseActions.h"

#include <cmath>
#include <numbers>

namespace stage {
namespace {

constexpr float kBackOvershoot = 1.70158f;

}  // namespace

bool ActionEase::initWithAction(ActionInterval* action) {
    action->retain();
    inner_ = action;
    return initWithDuration(action->getDuration());
}

ActionEase::~ActionEase() {
    if (inner_) inner_->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    inner_->update(ease(t));
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    auto* e = new EaseIn();
    e->initWithAction(action);
    e->rate_ = rate;
    e->autorelease();
    return e;
}

float EaseIn::ease(float t) const {
    return std::pow(t, rate_);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* e = new EaseOut();
    e->initWithAction(action);
    e->rate_ = rate;
    e->autorelease();
    return e;
}

float EaseOut::ease(float t) const {
    // Needs a rate other than 0. With rate 2, t = 0.25 gives 0.5.
    return std::pow(t, 1.0f / rate_);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    auto* e = new EaseInOut();
    e->initWithAction(action);
    e->rate_ = rate;
    e->autorelease();
    return e;
}

float EaseInOut::ease(float t) const {
    const float u = t * 2;
    // Two half-size curves meet at 0.5: with rate 2, t = 0.25 gives 0.125 and t = 0.75 gives
    // 0.875.
    if (u < 1) return 0.5f * std::pow(u, rate_);
    return 1.0f - 0.5f * std::pow(2 - u, rate_);
}

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    auto* e = new EaseBackIn();
    e->initWithAction(action);
    e->autorelease();
    return e;
}

float EaseBackIn::ease(float t) const {
    // Goes below 0 early on, about -0.088 at t = 0.5, so the inner action first moves backwards.
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    auto* e = new EaseBackOut();
    e->initWithAction(action);
    e->autorelease();
    return e;
}

float EaseBackOut::ease(float t) const {
    const float u = t - 1;
    // Mirror of the ease-in, 1 - f(1 - t): it passes 1, about 1.088 at t = 0.5, and comes back to
    // it at the end.
    return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
}

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    auto* e = new EaseSineOut();
    e->initWithAction(action);
    e->autorelease();
    return e;
}

float EaseSineOut::ease(float t) const {
    return std::sin(t * std::numbers::pi_v<float> / 2);
}

}  // namespace stage
