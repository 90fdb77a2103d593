#pragma once

// Easing: an action whose progress is bent by a curve. With rate r, ease-in is
// t^r and ease-out is t^(1/r); back easing overshoots by 1.70158.
// Main thread only.

#include "actions/Action.h"

namespace stage {

// Base: runs the inner action with eased progress over the same duration.
class ActionEase : public ActionInterval {
  public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  protected:
    bool initWithAction(ActionInterval* action);
    virtual float ease(float t) const = 0;

    ActionInterval* inner_ = nullptr;
};

class EaseIn : public ActionEase {
  public:
    static EaseIn* create(ActionInterval* action, float rate);

  protected:
    float ease(float t) const override;

  private:
    float rate_ = 1;
};

class EaseOut : public ActionEase {
  public:
    static EaseOut* create(ActionInterval* action, float rate);

  protected:
    float ease(float t) const override;

  private:
    float rate_ = 1;
};

class EaseInOut : public ActionEase {
  public:
    static EaseInOut* create(ActionInterval* action, float rate);

  protected:
    float ease(float t) const override;

  private:
    float rate_ = 1;
};

class EaseBackIn : public ActionEase {
  public:
    static EaseBackIn* create(ActionInterval* action);

  protected:
    float ease(float t) const override;
};

class EaseBackOut : public ActionEase {
  public:
    static EaseBackOut* create(ActionInterval* action);

  protected:
    float ease(float t) const override;
};

class EaseSineOut : public ActionEase {
  public:
    static EaseSineOut* create(ActionInterval* action);

  protected:
    float ease(float t) const override;
};

}  // namespace stage
