#pragma once

// The director runs the scenes: it holds the running scene, replaces it (with a
// slide transition if asked), owns the clock and the scheduler, delivers input
// and draws a frame only when something changed. Game time comes from here and
// stands still while the frame loop is stopped. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "scene/Ref.h"
#include "scene/Touch.h"
#include "scene/Transition.h"
#include "scene/Types.h"

namespace stage {

class DrawContext;
class EditBox;
class GLView;
class Node;
class Scene;
class Scheduler;
class TouchDispatcher;

// Keys that text entry reacts to.
enum class EditKey { BACKSPACE, DELETE, RETURN, LEFT, RIGHT, HOME, END, ESCAPE };

class Director {
  public:
    static Director* getInstance();

    // The first scene, shown at once.
    void runWithScene(Scene* scene);
    // Replaces the running scene; the new one counts as running from this call,
    // and the old one stops then (it stays on screen until a slide ends).
    void replaceScene(Scene* scene, Transition transition = Transition::none());
    // The scene last given to runWithScene or replaceScene, or null.
    Scene* getRunningScene() const;
    bool isInTransition() const;

    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_.get(); }
    // The part of the design area that is shown, in design units.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // Seconds between frames; 1/60 by default.
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    // Stopping the loop freezes game time; starting it again goes on from there.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    // Game time: seconds of running frames since start.
    double getTotalTime() const;
    // Frames actually drawn (a frame in which nothing changed is not drawn).
    std::uint64_t getDrawnFrames() const { return drawnFrames_; }

    // One frame of dt seconds: the main thread's queue, timers and actions, the
    // transition, drawing when needed, then the frame's deferred release. Does
    // nothing but the queue and the release while the loop is stopped.
    void mainLoop(float dt);
    // Draws the running scene (and the outgoing one during a transition).
    void drawScene(DrawContext& context);
    void setNeedsRedraw() { dirty_ = true; }

    // Input, in world (design) coordinates, from the window or the headless driver.
    void touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    // Mouse wheel over a point: positive dy scrolls content up (shows what lies below).
    void mouseWheel(const Vec2& location, float dy);
    void textInput(const std::string& utf8);
    void keyPressed(EditKey key);
    // The edit box that takes typed text, or null.
    EditBox* getEditingBox() const;
    void setEditingBox(EditBox* box);

    // Asks the frame loop to end after this frame.
    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }
    // Drops every scene, timer and action and resets the clock (tests and shutdown).
    void reset();

  private:
    Director();
    ~Director();
    void finishTransition();

    RefPtr<GLView> view_;
    RefPtr<Scene> running_;
    RefPtr<Scene> outgoing_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<TouchDispatcher> touches_;
    WeakPtr<EditBox> editing_;
    double interval_ = 1.0 / 60;
    std::uint64_t drawnFrames_ = 0;
    bool animating_ = true;
    bool displayStats_ = false;
    bool dirty_ = true;
    bool ending_ = false;
    bool inTransition_ = false;
};

}  // namespace stage
