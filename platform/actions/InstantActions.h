#pragma once

// Actions that happen at once: calling a function, removing, showing or hiding
// the node, placing it. Main thread only.

#include <functional>

#include "actions/Action.h"
#include "scene/Types.h"

namespace stage {

class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> fn);
    void update(float t) override;

  private:
    std::function<void()> fn_;
};

// Removes the node from its parent (with cleanup by default).
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;

  private:
    bool cleanup_ = true;
};

class Show : public ActionInstant {
  public:
    static Show* create();
    void update(float t) override;
};

class Hide : public ActionInstant {
  public:
    static Hide* create();
    void update(float t) override;
};

// Sets the position.
class Place : public ActionInstant {
  public:
    static Place* create(const Vec2& position);
    void update(float t) override;

  private:
    Vec2 position_;
};

}  // namespace stage
