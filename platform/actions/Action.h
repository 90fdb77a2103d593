#pragma once

// Base of every action: something that changes a node over time. An action
// runs on one node (run it again only after it has finished). It waits until
// the node is in the running scene and stops when the node is removed.
// Main thread only.

#include <limits>

#include "scene/Ref.h"

namespace stage {

class Node;

class Action : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;
    static constexpr float kNever = std::numeric_limits<float>::infinity();

    // Begins on a node; called by the scheduler when the action starts.
    virtual void startWithTarget(Node* target);
    // Ends early or on completion; the target is forgotten.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Shows the state at progress t (0 to 1).
    virtual void update(float t) = 0;
    virtual bool isDone() const = 0;
    // Seconds until the next moment at which something happens at once (an
    // end, or a step of a sequence); kNever when nothing will.
    virtual float nextEventIn() const = 0;

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* original_ = nullptr;

  private:
    int tag_ = INVALID_TAG;
};

// An action with a known duration.
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }
    // The first moment after `local` seconds from its start at which something
    // happens at once inside this action (its end at the latest); kNever when
    // nothing is left.
    virtual float nextEventAt(float local) const;

  protected:
    float duration_ = 0;
};

// An action spread over its duration (a duration of 0 completes on its first step).
class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float nextEventIn() const override;
    float getElapsed() const { return elapsed_; }

  protected:
    bool initWithDuration(float seconds);

    float elapsed_ = 0;
    bool stepped_ = false;
};

// An action that happens at once.
class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    float nextEventIn() const override { return done_ ? kNever : 0; }

  private:
    bool done_ = false;
};

}  // namespace stage
