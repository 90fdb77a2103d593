#pragma once

// Actions spread over time: move, scale, rotate, fade, tint and delay.
// Main thread only.

#include <cstdint>

#include "actions/Action.h"
#include "scene/Types.h"

namespace stage {

// Moves to a position in the parent's coordinates.
class MoveTo : public ActionInterval {
  public:
    static MoveTo* create(float seconds, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Vec2 start_;
    Vec2 end_;
};

// Moves by a displacement (an instant move with a duration of 0).
class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float seconds, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Vec2 delta_;
    Vec2 previous_;
};

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float seconds, float scale);
    static ScaleTo* create(float seconds, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float startX_ = 1;
    float startY_ = 1;
    float endX_ = 1;
    float endY_ = 1;
};

// Multiplies the scale by a factor.
class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float seconds, float factor);
    static ScaleBy* create(float seconds, float factorX, float factorY);
    void startWithTarget(Node* target) override;

  private:
    float factorX_ = 1;
    float factorY_ = 1;
};

// Turns to an angle in degrees, clockwise, by the shorter way.
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float seconds, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float start_ = 0;
    float end_ = 0;
    float delta_ = 0;
};

class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float seconds, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float start_ = 0;
    float delta_ = 0;
};

// Fades to an opacity (0 to 255).
class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float seconds, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    std::uint8_t from_ = 255;
    std::uint8_t to_ = 255;
};

// Fades to full opacity.
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float seconds);
};

// Fades to no opacity.
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float seconds);
};

class TintTo : public ActionInterval {
  public:
    static TintTo* create(float seconds, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Color3B from_;
    Color3B to_;
};

// Waits.
class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float seconds);
    void update(float t) override;
};

}  // namespace stage
