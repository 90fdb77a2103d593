/*
 * Keeps time for timed and instant actions. Starting resets the state, step turns elapsed time
 * into progress for update, and the event queries tell how long until something happens at once.
 */
#include "actions/Action.h"

#include <algorithm>

namespace stage {
namespace {

constexpr float kEpsilon = 1e-6f;

}  // namespace

void Action::startWithTarget(Node* target) {
    target_ = target;
    original_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

float FiniteTimeAction::nextEventAt(float local) const {
    return local < duration_ - kEpsilon ? duration_ : kNever;
}

bool ActionInterval::initWithDuration(float seconds) {
    // A negative duration counts as zero.
    duration_ = std::max(0.0f, seconds);
    elapsed_ = 0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    stepped_ = false;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    stepped_ = true;
    if (duration_ <= kEpsilon) {
        update(1);
        return;
    }
    update(std::clamp(elapsed_ / duration_, 0.0f, 1.0f));
}

bool ActionInterval::isDone() const {
    // Needing a step first makes even a zero-length action reach update(1) before it counts as
    // done.
    return stepped_ && elapsed_ >= duration_ - kEpsilon;
}

float ActionInterval::nextEventIn() const {
    // Zero asks for a step right away; after it, nothing is left to wait for.
    if (duration_ <= kEpsilon) return stepped_ ? kNever : 0;
    const float at = nextEventAt(elapsed_);
    return at == kNever ? kNever : std::max(0.0f, at - elapsed_);
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float /*dt*/) {
    done_ = true;
    update(1);
}

}  // namespace stage
