#pragma once

// Drives the layer without a window, for tests and tools: the same scene graph,
// hit-testing and renderer on an off-screen screen and a virtual clock. Time
// moves only when the driver steps it; taps, drags, wheel turns and text are
// injected in world (design) coordinates; sounds are recorded; a PNG of the
// screen is drawn on request. One driver at a time; main thread only.

#include <functional>
#include <string>
#include <vector>

#include "scene/AudioEngine.h"
#include "scene/Director.h"
#include "scene/Types.h"

namespace stage {

class Application;
class Node;

class Headless {
  public:
    // Sets up an off-screen view of framePixels (design resolution the same,
    // fixed width) and an empty director; the calendar clock is left alone.
    explicit Headless(Size framePixels = Size(720, 1280));
    // Drops every scene, timer, action and sound, so the next driver starts clean.
    ~Headless();
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;

    // Calls the application's context and launch callbacks, as the window would.
    bool launch(Application& app);
    void enterBackground(Application& app);
    void enterForeground(Application& app);

    // One frame of dt seconds (the animation interval by default).
    void frame(float dt = 0);
    // Frames of the animation interval until `seconds` of game time have passed.
    void advance(float seconds);
    // Frames until the predicate holds or `seconds` pass; true when it held.
    bool advanceUntil(const std::function<bool()>& done, float seconds);

    // A tap: touch down and up at one point, with a frame before and after.
    void tap(const Vec2& world);
    // Taps the centre of a node's content box.
    void tap(const Node* node);
    // Touch down, moves in `steps` equal steps over `seconds` (a frame each), up.
    void drag(const Vec2& from, const Vec2& to, float seconds = 0.2f, int steps = 10);
    void touchDown(const Vec2& world, int id = 0);
    void touchMove(const Vec2& world, int id = 0);
    void touchUp(const Vec2& world, int id = 0);
    void wheel(const Vec2& world, float dy);
    void typeText(const std::string& utf8);
    void pressKey(EditKey key);

    // The world centre of a node's content box.
    static Vec2 centreOf(const Node* node);
    // The first node under `root` (the running scene by default), in drawing
    // order, for which the predicate holds; null when none.
    static Node* find(const std::function<bool(const Node*)>& match, const Node* root = nullptr);
    // The first label showing exactly this text, or null.
    static Node* findLabel(const std::string& text, const Node* root = nullptr);

    // Draws the screen as it is now and writes it as a PNG; false on failure.
    bool screenshot(const std::string& path);
    // The effect and music requests since start or the last clear.
    const std::vector<SoundEvent>& sounds() const;
    void clearSounds();
    // File names of the effects played since start or the last clear.
    std::vector<std::string> effectsPlayed() const;
};

}  // namespace stage
