#pragma once

// The director's clock: keyed timers and running actions on one timeline.
// Across all targets, timers fire and actions reach their steps in the order of
// their due time, then in the order they were started, however long the frame.
// Something due at once (a timer of no delay, an action of no duration) that is
// set during a frame runs in the next one. Main thread only.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace stage {

class Action;
class Node;

class Scheduler {
  public:
    static constexpr unsigned REPEAT_FOREVER = std::numeric_limits<unsigned>::max();

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls fn with the time since its last call: first after `delay`, then every
    // `interval` seconds (0: every frame), `repeat` more times. The target is any
    // address that identifies the owner; (target, key) names the timer, and
    // scheduling the same name again replaces it.
    void schedule(std::function<void(float)> fn, const void* target, float interval,
                  unsigned repeat, float delay, bool paused, const std::string& key);
    void schedule(std::function<void(float)> fn, const void* target, float interval, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, const void* target);
    void unscheduleAllForTarget(const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Pausing a target stops its timers' and actions' time until it resumes.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);

    // Actions run on a node; started paused when the node is not running.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    // Stops the first running action of the target with that tag.
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    int getNumberOfRunningActionsInTarget(const Node* target) const;

    // Advances the clock by dt seconds, firing and stepping everything due.
    void update(float dt);
    // Seconds on this clock since it started.
    double getTime() const { return now_; }

  private:
    struct Entry;
    Entry* find(const void* target, const std::string& key) const;
    void add(std::unique_ptr<Entry> entry, bool dueAtOnce);
    void join();
    double timeToEvent(const Entry& entry) const;
    void advance(Entry& entry, double step);
    template <class F>
    void forEachLive(F&& f) const;

    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<Entry>> joining_;
    std::uint64_t nextSequence_ = 0;
    std::uint64_t frame_ = 0;
    double now_ = 0;
    bool updating_ = false;
};

}  // namespace stage
