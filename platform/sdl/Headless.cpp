/*
 * Runs an application without a window or sound device, with the caller supplying time and input.
 * Construction resets the director and gives it an off-screen view; touches, keys and text then go
 * to the director, and time passes only when a frame is run. Director and audio engine are shared
 * singletons, so two instances alive at once would disturb each other.
 */
#include "scene/Headless.h"

#include "scene/Application.h"
#include "scene/GLView.h"
#include "scene/Label.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "sdl/Backend.h"
#include "sdl/Resources.h"
#include "services/MainThread.h"

namespace stage {
namespace {

// Depth first: a child is tested before its own descendants, and those before its next sibling.
// The starting node itself is not tested, and visibility plays no part.
Node* findUnder(const Node* node, const std::function<bool(const Node*)>& match) {
    for (Node* child : node->getChildren()) {
        if (match(child)) return child;
        if (Node* found = findUnder(child, match)) return found;
    }
    return nullptr;
}

}  // namespace

Headless::Headless(Size framePixels) {
    setMainThread();
    Director* director = Director::getInstance();
    director->reset();
    AudioEngine::end();
    AudioEngine::useDevice(false);
    AudioEngine::getInstance()->setRecording(true);
    GLView* view = GLView::createHeadless(framePixels);
    // Creation can fail; the director then gets a null view and screenshot() returns false.
    if (view)
        view->setDesignResolutionSize(framePixels.width, framePixels.height,
                                      ResolutionPolicy::FIXED_WIDTH);
    director->setOpenGLView(view);
}

Headless::~Headless() {
    Director::getInstance()->reset();
    AudioEngine::end();
}

bool Headless::launch(Application& app) {
    app.initGLContextAttrs();
    return app.applicationDidFinishLaunching();
}

void Headless::enterBackground(Application& app) {
    app.applicationDidEnterBackground();
}

void Headless::enterForeground(Application& app) {
    app.applicationWillEnterForeground();
}

void Headless::frame(float dt) {
    Director* director = Director::getInstance();
    // A zero or negative dt stands for one animation interval.
    director->mainLoop(dt > 0 ? dt : static_cast<float>(director->getAnimationInterval()));
}

void Headless::advance(float seconds) {
    const auto interval = static_cast<float>(Director::getInstance()->getAnimationInterval());
    float left = seconds;
    // With an interval of 1/60 s, 0.04 s runs two full frames and one of about 0.0067 s. The
    // threshold keeps a rounding remainder from adding another, nearly empty frame.
    while (left > 1e-6f) {
        const float dt = std::min(interval, left);
        frame(dt);
        left -= dt;
    }
}

// Tests before each frame and once more after the last, so zero seconds still tests once without
// running a frame. Frames are whole intervals: at 0.25 s each, a limit of 0.6 s runs up to three.
bool Headless::advanceUntil(const std::function<bool()>& done, float seconds) {
    const auto interval = static_cast<float>(Director::getInstance()->getAnimationInterval());
    for (float t = 0; t < seconds; t += interval) {
        if (done()) return true;
        frame(interval);
    }
    return done();
}

void Headless::tap(const Vec2& world) {
    touchDown(world);
    // A frame between press and release lets the scene react to the press first.
    frame();
    touchUp(world);
    frame();
}

void Headless::tap(const Node* node) {
    tap(centreOf(node));
}

// Each step runs its frame, then moves: 4 steps over 1 s from x 0 to 100 move to 25, 50, 75 and
// 100, each after 0.25 s. With zero seconds every step takes a full animation interval, because
// frame() replaces a zero dt.
void Headless::drag(const Vec2& from, const Vec2& to, float seconds, int steps) {
    steps = std::max(1, steps);
    const float dt = seconds / static_cast<float>(steps);
    touchDown(from);
    for (int i = 1; i <= steps; ++i) {
        frame(dt);
        touchMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    }
    touchUp(to);
    frame();
}

void Headless::touchDown(const Vec2& world, int id) {
    Director::getInstance()->touchBegan(id, world);
}

void Headless::touchMove(const Vec2& world, int id) {
    Director::getInstance()->touchMoved(id, world);
}

void Headless::touchUp(const Vec2& world, int id) {
    Director::getInstance()->touchEnded(id, world);
}

void Headless::wheel(const Vec2& world, float dy) {
    Director::getInstance()->mouseWheel(world, dy);
}

void Headless::typeText(const std::string& utf8) {
    Director::getInstance()->textInput(utf8);
}

void Headless::pressKey(EditKey key) {
    Director::getInstance()->keyPressed(key);
}

Vec2 Headless::centreOf(const Node* node) {
    const Size size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

Node* Headless::find(const std::function<bool(const Node*)>& match, const Node* root) {
    if (!root) root = Director::getInstance()->getRunningScene();
    return root ? findUnder(root, match) : nullptr;
}

Node* Headless::findLabel(const std::string& text, const Node* root) {
    return find(
        [&text](const Node* n) {
            // Nodes that are not labels give null here and are passed over; the text must match
            // exactly.
            const auto* label = dynamic_cast<const Label*>(n);
            return label && label->getString() == text;
        },
        root);
}

bool Headless::screenshot(const std::string& path) {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view) return false;
    // Draws first so the picture shows the scene's present state, including changes made since the
    // last frame.
    view->render();
    return view->saveScreenshot(path);
}

const std::vector<SoundEvent>& Headless::sounds() const {
    return AudioEngine::getInstance()->recordedSounds();
}

void Headless::clearSounds() {
    AudioEngine::getInstance()->clearRecordedSounds();
}

// Keeps the recorded order and repeats, so an effect played twice is listed twice; other kinds of
// event are left out.
std::vector<std::string> Headless::effectsPlayed() const {
    std::vector<std::string> files;
    for (const SoundEvent& e : sounds())
        if (e.kind == SoundEvent::Kind::PLAY_EFFECT) files.push_back(e.file);
    return files;
}

}  // namespace stage
