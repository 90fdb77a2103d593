/*
 * Combines child actions and turns a parent's progress into progress for its children. The
 * interval kinds multiply the fraction they get by their duration, find which children that time
 * reaches, and start, update or finish them, while the endless one passes raw time steps to its
 * child. Children are retained on creation and released on destruction. A child's update may stop
 * its parent, which shows as a null target_, so the loops look at target_ again after running a
 * child.
 */
#include "actions/CompositeActions.h"

#include <algorithm>
#include <cmath>

namespace stage {
namespace {

constexpr float kEpsilon = 1e-6f;

// Drives a child to its end: an instant one acts, a timed one shows its last state.
void finish(FiniteTimeAction* action) {
    action->update(1);
    action->stop();
}

// Returns the non-null entries with one reference taken for each; the destructors give back one
// per entry, so an action listed twice stays balanced.
std::vector<FiniteTimeAction*> kept(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> out;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        out.push_back(a);
    }
    return out;
}

}  // namespace

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    s->actions_ = kept(actions);
    float t = 0;
    for (FiniteTimeAction* a : s->actions_) {
        // Each start is the sum of the durations before it: durations 1, 0 and 2 give starts 0, 1
        // and 1 and a total of 3.
        s->starts_.push_back(t);
        t += a->getDuration();
    }
    s->initWithDuration(t);
    s->autorelease();
    return s;
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : actions_) a->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    ActionInterval::stop();
}

// Catches up in one call: the loop finishes every child whose end has passed and leaves the one
// now running part-way. With children of 1 and 2 seconds, t = 0.5 gives now = 1.5, so the first is
// finished and the second updated with 0.25.
void Sequence::update(float t) {
    const float now = t * duration_;
    while (current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_];
        const float start = starts_[current_];
        const float end = start + a->getDuration();
        if (now + kEpsilon < start && t < 1) return;
        if (!currentStarted_) {
            // Started on reaching its turn, not in startWithTarget(), so that a child that reads
            // the node's state at its start sees what the earlier children left.
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        if (now + kEpsilon >= end || t >= 1) {
            finish(a);
            ++current_;
            currentStarted_ = false;
            // The child may have stopped this sequence (by removing its node).
            if (!target_) return;
            continue;
        }
        // A frame that lands within rounding of a child's start must not hand
        // it a time before zero: eased curves are undefined there.
        a->update(std::clamp((now - start) / a->getDuration(), 0.0f, 1.0f));
        return;
    }
}

float Sequence::nextEventAt(float local) const {
    float best = kNever;
    for (std::size_t i = current_; i < actions_.size(); ++i) {
        const float at = actions_[i]->nextEventAt(local - starts_[i]);
        if (at != kNever) best = std::min(best, starts_[i] + at);
        // The first child that starts later is still asked, since its own start may be the next
        // event; those after it come no sooner.
        if (starts_[i] > local + kEpsilon) break;
    }
    return best;
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    s->actions_ = kept(actions);
    float longest = 0;
    for (FiniteTimeAction* a : s->actions_) longest = std::max(longest, a->getDuration());
    s->finished_.assign(s->actions_.size(), false);
    s->initWithDuration(longest);
    s->autorelease();
    return s;
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : actions_) a->release();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(finished_.begin(), finished_.end(), false);
    for (FiniteTimeAction* a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) actions_[i]->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const float now = t * duration_;
    for (std::size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i];
        const float d = a->getDuration();
        if (now + kEpsilon >= d || t >= 1) {
            // Marked first, because the child's last update can stop this spawn, and stop() must
            // then leave this child to finish().
            finished_[i] = true;
            finish(a);
        } else {
            a->update(now / d);
        }
    }
}

float Spawn::nextEventAt(float local) const {
    float best = kNever;
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) best = std::min(best, actions_[i]->nextEventAt(local));
    return best;
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* r = new Repeat();
    action->retain();
    r->inner_ = action;
    r->times_ = std::max(1u, times);
    r->initWithDuration(action->getDuration() * static_cast<float>(r->times_));
    r->autorelease();
    return r;
}

Repeat::~Repeat() {
    inner_->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (done_ < times_) inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    const float d = inner_->getDuration();
    const float now = t * duration_;
    // Rounds that should be over by now; a round without length counts them all at once, which
    // also avoids dividing by zero. With d = 0.5, three times and t = 0.7, now is 1.05 and two
    // rounds are over.
    const unsigned passed = (d <= kEpsilon || t >= 1)
                                ? times_
                                : std::min(times_, static_cast<unsigned>(now / d + kEpsilon));
    while (done_ < passed && target_) {
        finish(inner_);
        ++done_;
        // No restart after the last round, which is why stop() leaves the inner action alone once
        // done_ equals times_.
        if (done_ < times_ && target_) inner_->startWithTarget(target_);
    }
    if (done_ < times_ && target_) inner_->update((now - static_cast<float>(done_) * d) / d);
}

float Repeat::nextEventAt(float local) const {
    const float d = inner_->getDuration();
    if (d <= kEpsilon) return local < 0 ? 0 : kNever;
    const float k = std::floor(local / d + kEpsilon);
    if (k >= static_cast<float>(times_)) return kNever;
    const float at = inner_->nextEventAt(local - k * d);
    // Without an event left in this round, the next round's start counts as one: with d = 2 and
    // local = 5, k is 2 and the answer is 6.
    return at == kNever ? (k + 1) * d : k * d + at;
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* r = new RepeatForever();
    action->retain();
    r->inner_ = action;
    r->autorelease();
    return r;
}

RepeatForever::~RepeatForever() {
    inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    // Time past the end of one round carries into the next.
    while (target_ && inner_->isDone()) {
        const float over = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        if (!target_) return;
        inner_->startWithTarget(target_);
        // A round without length would use up none of the carried time, and the loop might never
        // end.
        if (inner_->getDuration() <= kEpsilon || over <= kEpsilon) return;
        inner_->step(over);
    }
}

void RepeatForever::update(float t) {
    inner_->update(t);
}

float RepeatForever::nextEventIn() const {
    if (inner_->getDuration() <= kEpsilon) return kNever;
    return inner_->nextEventIn();
}

}  // namespace stage
