/*
 * Splits each frame into steps that end at the next due moment, so timers and actions act in order
 * of time even in a long frame. New entries wait in joining_ and enter entries_ only between
 * passes, while removal just sets a dead flag and the end of update clears the dead out. Callbacks
 * can thus add and remove entries while update walks the list. Timers that run on every frame stay
 * out of the stepping and are called once after it.
 */
#include "scene/Scheduler.h"

#include <algorithm>

#include "actions/Action.h"
#include "scene/Node.h"

namespace stage {
namespace {

constexpr double kEpsilon = 1e-7;
// A frame gives up after this many steps at one instant (an endless chain of
// things due at once).
constexpr int kMaxStepsAtOneInstant = 10000;

}  // namespace

struct Scheduler::Entry {
    std::uint64_t sequence = 0;
    const void* target = nullptr;
    std::string key;
    // A timer when action is null.
    RefPtr<Action> action;
    // Set for actions only and not counted, so the entry must be dead before the node is freed;
    // advance takes a count for the length of a step.
    Node* node = nullptr;
    std::function<void(float)> fn;
    double interval = 0;
    unsigned repeatsLeft = 0;
    double untilNext = 0;
    double sinceLast = 0;
    std::uint64_t notBeforeFrame = 0;
    bool paused = false;
    bool dead = false;
    // Called once at the end of every frame with the frame's time.
    bool everyFrame = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// Covers joining_ too, so an entry added moments ago in this frame can already be found, paused or
// removed. Both lists are in order of starting, which the tag lookups rely on to get the first
// match.
template <class F>
void Scheduler::forEachLive(F&& f) const {
    for (const auto& e : entries_)
        if (!e->dead) f(*e);
    for (const auto& e : joining_)
        if (!e->dead) f(*e);
}

Scheduler::Entry* Scheduler::find(const void* target, const std::string& key) const {
    Entry* found = nullptr;
    forEachLive([&](Entry& e) {
        if (!e.action && e.target == target && e.key == key) found = &e;
    });
    return found;
}

// For example, a callback 0.04 s into a 0.1 s frame that sets a delay of 0.05 s sees it fire at
// 0.09 s, in that same frame. Outside update, frame_ + 1 is simply the coming update.
void Scheduler::add(std::unique_ptr<Entry> entry, bool dueAtOnce) {
    entry->sequence = nextSequence_++;
    // Something due at once waits for the next frame; anything else set during a
    // frame takes part in it from now.
    entry->notBeforeFrame = (updating_ && !dueAtOnce) ? frame_ : frame_ + 1;
    joining_.push_back(std::move(entry));
}

void Scheduler::schedule(std::function<void(float)> fn, const void* target, float interval,
                         unsigned repeat, float delay, bool paused, const std::string& key) {
    // Marks the old holder of this name dead first, so find has at most one live match.
    unschedule(key, target);
    auto entry = std::make_unique<Entry>();
    entry->target = target;
    entry->key = key;
    entry->fn = std::move(fn);
    entry->interval = std::max(0.0f, interval);
    entry->repeatsLeft = repeat;
    // A positive delay replaces the first interval: delay 2 with interval 0.5 fires at 2 and 2.5,
    // delay 0 at 0.5 and 1.
    entry->untilNext = std::max(0.0f, delay) + (delay > 0 ? 0 : entry->interval);
    entry->paused = paused;
    // With a delay, a zero-interval timer starts out as a timed one, and advance then holds it to
    // one call a frame.
    entry->everyFrame = entry->interval <= kEpsilon && repeat > 0 && delay <= 0;
    const bool dueAtOnce = entry->untilNext <= kEpsilon;
    add(std::move(entry), dueAtOnce);
}

void Scheduler::schedule(std::function<void(float)> fn, const void* target, float interval,
                         bool paused, const std::string& key) {
    schedule(std::move(fn), target, interval, REPEAT_FOREVER, 0, paused, key);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (Entry* e = find(target, key)) {
        e->dead = true;
        e->fn = nullptr;
    }
}

// Actions share the target's address, so they are filtered out here; pauseTarget has no such
// filter and reaches both.
void Scheduler::unscheduleAllForTarget(const void* target) {
    forEachLive([&](Entry& e) {
        if (!e.action && e.target == target) {
            e.dead = true;
            e.fn = nullptr;
        }
    });
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return find(target, key) != nullptr;
}

void Scheduler::pauseTarget(const void* target) {
    forEachLive([&](Entry& e) {
        if (e.target == target) e.paused = true;
    });
}

void Scheduler::resumeTarget(const void* target) {
    forEachLive([&](Entry& e) {
        if (e.target == target) e.paused = false;
    });
}

void Scheduler::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    auto entry = std::make_unique<Entry>();
    entry->target = target;
    entry->node = target;
    entry->action = action;
    entry->paused = paused;
    // Started even when paused, since the time to its first event is asked right after. The entry
    // isn't listed yet, so lookups made during the start don't find it.
    action->startWithTarget(target);
    const bool dueAtOnce = action->nextEventIn() <= kEpsilon;
    add(std::move(entry), dueAtOnce);
}

void Scheduler::removeAction(Action* action) {
    forEachLive([&](Entry& e) {
        if (e.action.get() == action) {
            e.dead = true;
            action->stop();
        }
    });
}

void Scheduler::removeAllActionsFromTarget(Node* target) {
    forEachLive([&](Entry& e) {
        if (e.action && e.node == target) {
            e.dead = true;
            e.action->stop();
        }
    });
}

void Scheduler::removeActionByTag(int tag, Node* target) {
    bool removed = false;
    forEachLive([&](Entry& e) {
        if (!removed && e.action && e.node == target && e.action->getTag() == tag) {
            e.dead = true;
            e.action->stop();
            removed = true;
        }
    });
}

Action* Scheduler::getActionByTag(int tag, const Node* target) const {
    Action* found = nullptr;
    forEachLive([&](Entry& e) {
        if (!found && e.action && e.node == target && e.action->getTag() == tag)
            found = e.action.get();
    });
    return found;
}

int Scheduler::getNumberOfRunningActionsInTarget(const Node* target) const {
    int count = 0;
    forEachLive([&](Entry& e) {
        if (e.action && e.node == target) ++count;
    });
    return count;
}

void Scheduler::join() {
    for (auto& e : joining_) entries_.push_back(std::move(e));
    joining_.clear();
}

double Scheduler::timeToEvent(const Entry& e) const {
    if (e.action) return e.action->nextEventIn();
    return std::max(0.0, e.untilNext);
}

void Scheduler::advance(Entry& e, double step) {
    if (e.action) {
        // The action and its node stay alive through the step, which may remove them.
        const RefPtr<Action> action = e.action;
        const RefPtr<Node> node(e.node);
        action->step(static_cast<float>(step));
        // A step that removed its own action has already stopped it; the dead check avoids a
        // second stop.
        if (!e.dead && action->isDone()) {
            e.dead = true;
            action->stop();
        }
        return;
    }
    e.untilNext -= step;
    e.sinceLast += step;
    if (e.untilNext > kEpsilon) return;
    // Copied because fn may unschedule or replace its own timer, which clears e.fn while the call
    // is still running.
    const auto fn = e.fn;
    const auto elapsed = static_cast<float>(e.sinceLast);
    e.sinceLast = 0;
    // A repeat of 2 gives three calls: they find the count at 2, 1 and 0, and the one at 0 is the
    // last.
    if (e.repeatsLeft == 0) {
        e.dead = true;
        e.fn = nullptr;
    } else {
        if (e.repeatsLeft != REPEAT_FOREVER) --e.repeatsLeft;
        e.untilNext = e.interval;
        // Without this, a zero interval would be due again at the same instant, over and over
        // until the step limit.
        if (e.interval <= kEpsilon) e.notBeforeFrame = frame_ + 1;
    }
    if (fn) fn(elapsed);
}

void Scheduler::update(float dt) {
    ++frame_;
    updating_ = true;
    join();
    double remaining = std::max(0.0f, dt);
    int stepsAtThisInstant = 0;
    // One-shot timers due at 0.03 and 0.05 in a 0.1 s frame give steps of 0.03, 0.02 and 0.05; the
    // last has no event and ends the loop.
    for (;;) {
        double step = remaining;
        bool anyEvent = false;
        for (const auto& e : entries_) {
            if (e->dead || e->paused || e->everyFrame || e->notBeforeFrame > frame_) continue;
            const double t = timeToEvent(*e);
            if (t <= step) {
                step = t;
                anyEvent = true;
            }
        }
        step = std::max(0.0, step);
        stepsAtThisInstant = step > 0 ? 0 : stepsAtThisInstant + 1;
        if (stepsAtThisInstant > kMaxStepsAtOneInstant) break;
        now_ += step;
        remaining -= step;
        // Everything moves on by the step, in the order started; those whose
        // moment has come act in that order too.
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry& e = *entries_[i];
            if (e.dead || e.paused) continue;
            // A timer that waits for the next frame still counts the time.
            if (e.everyFrame || e.notBeforeFrame > frame_) {
                if (!e.action) e.sinceLast += step;
                continue;
            }
            advance(e, step);
        }
        join();
        if (!anyEvent || remaining <= kEpsilon) break;
    }
    now_ += std::max(0.0, remaining);
    // Every-frame timers come last, each once, with the time since their last call.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (e.dead || e.paused || !e.everyFrame || e.notBeforeFrame > frame_) continue;
        const auto fn = e.fn;
        const auto elapsed = static_cast<float>(e.sinceLast);
        e.sinceLast = 0;
        if (e.repeatsLeft != REPEAT_FOREVER && e.repeatsLeft-- == 0) e.dead = true;
        if (fn) fn(elapsed);
    }
    join();
    // Entries are freed here, when no pass holds a reference to one; until then a removed action
    // keeps its count.
    std::erase_if(entries_, [](const auto& e) { return e->dead; });
    updating_ = false;
}

}  // namespace stage
