#pragma once

// Actions made of actions: one after another, all together, repeated a number
// of times or for ever. Main thread only.

#include <vector>

#include "actions/Action.h"

namespace stage {

// Runs its actions one after another; instant ones at their moment in the row.
class Sequence : public ActionInterval {
  public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // Null entries are skipped.
    template <class... A>
    static Sequence* create(A*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    float nextEventAt(float local) const override;

  private:
    std::vector<FiniteTimeAction*> actions_;
    std::vector<float> starts_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs its actions together; it lasts as long as the longest.
class Spawn : public ActionInterval {
  public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    static Spawn* create(A*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    ~Spawn() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    float nextEventAt(float local) const override;

  private:
    std::vector<FiniteTimeAction*> actions_;
    std::vector<bool> finished_;
};

// Runs an action a number of times.
class Repeat : public ActionInterval {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    float nextEventAt(float local) const override;

  private:
    FiniteTimeAction* inner_ = nullptr;
    unsigned times_ = 1;
    unsigned done_ = 0;
};

// Runs an action again and again until stopped.
class RepeatForever : public Action {
  public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override { return false; }
    float nextEventIn() const override;

  private:
    ActionInterval* inner_ = nullptr;
};

}  // namespace stage
