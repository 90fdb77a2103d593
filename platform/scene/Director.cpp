/*
 * Owns the running scene and drives each frame: mainLoop() runs queued main-thread work, then
 * timers, then draws if something is marked dirty, and last lets go of deferred objects. A scene
 * change swaps running_ at once; with a slide, the old scene stays in outgoing_ and a timer moves
 * the new one until finishTransition(). inTransition_ marks that span and blocks new touches and
 * wheel input. Text and keys go to the box being edited, if there is one.
 */
#include "scene/Director.h"

#include "scene/GLView.h"
#include "scene/Scene.h"
#include "scene/Scheduler.h"
#include "scene/TouchDispatcher.h"
#include "services/MainThread.h"
#include "widgets/EditBox.h"

namespace stage {
namespace {

constexpr const char* kTransitionKey = "stage.transition";

// Keeps a scene alive to the end of the frame, so that the callback that
// replaced it can finish.
void releaseAtFrameEnd(RefPtr<Scene>& scene) {
    if (!scene) return;
    // The extra reference goes to the deferred release before ours is dropped, so the count cannot
    // reach zero while the scene's own code is still running.
    scene->retain();
    scene->autorelease();
    scene.reset();
}

}  // namespace

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()), touches_(std::make_unique<TouchDispatcher>()) {}

Director::~Director() = default;

Director* Director::getInstance() {
    // Lives for the whole process; nodes reach its scheduler until the very end.
    static auto* director = new Director();
    return director;
}

void Director::runWithScene(Scene* scene) {
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene, Transition transition) {
    if (!scene || scene == running_.get()) return;
    // There is room for one outgoing scene, so a slide still under way is completed first.
    if (inTransition_) finishTransition();
    touches_->clear();
    setEditingBox(nullptr);
    RefPtr<Scene> old = running_;
    // Set before the exit and enter callbacks, which therefore see the new scene as the running
    // one.
    running_ = scene;
    dirty_ = true;
    if (!old || transition.kind == TransitionKind::NONE || transition.duration <= 0) {
        if (old) {
            old->onExitTransitionDidStart();
            old->onExit();
            old->cleanup();
            releaseAtFrameEnd(old);
        }
        scene->setPosition(0, 0);
        scene->onEnter();
        scene->onEnterTransitionDidFinish();
        return;
    }
    // The new scene runs from now. The old one stops at once (its timers and
    // actions with it) and only stays on screen until the slide ends.
    outgoing_ = old;
    inTransition_ = true;
    outgoing_->onExitTransitionDidStart();
    // cleanup() waits for finishTransition(), because this scene is still drawn.
    outgoing_->onExit();
    const Size size = getVisibleSize();
    Vec2 from;
    switch (transition.kind) {
        case TransitionKind::SLIDE_IN_FROM_LEFT:
            from = Vec2(-size.width, 0);
            break;
        case TransitionKind::SLIDE_IN_FROM_RIGHT:
            from = Vec2(size.width, 0);
            break;
        case TransitionKind::NONE:
            break;
    }
    scene->setPosition(from);
    scene->onEnter();
    // Held by pointer because a lambda that is not mutable cannot change its copied captures.
    auto elapsed = std::make_shared<float>(0.0f);
    const float duration = transition.duration;
    scheduler_->schedule(
        [this, from, elapsed, duration](float dt) {
            *elapsed += dt;
            if (*elapsed >= duration - 1e-6f) {
                finishTransition();
                return;
            }
            // From the right at width 720, a quarter of the way in time puts the scene at x = 540.
            if (running_) running_->setPosition(from * (1 - *elapsed / duration));
        },
        this, 0, false, kTransitionKey);
}

void Director::finishTransition() {
    if (!inTransition_) return;
    // Cleared before the callbacks, so that a replaceScene() made from one does not come back in
    // here.
    inTransition_ = false;
    scheduler_->unschedule(kTransitionKey, this);
    if (outgoing_) {
        outgoing_->cleanup();
        releaseAtFrameEnd(outgoing_);
    }
    if (running_) {
        running_->setPosition(0, 0);
        running_->onEnterTransitionDidFinish();
    }
    dirty_ = true;
}

Scene* Director::getRunningScene() const {
    return running_.get();
}

bool Director::isInTransition() const {
    return inTransition_;
}

void Director::setOpenGLView(GLView* view) {
    view_ = view;
    dirty_ = true;
}

Size Director::getVisibleSize() const {
    return view_ ? view_->getVisibleSize() : Size(720, 1280);
}

Vec2 Director::getVisibleOrigin() const {
    return view_ ? view_->getVisibleOrigin() : Vec2();
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0) interval_ = seconds;
}

void Director::stopAnimation() {
    animating_ = false;
}

void Director::startAnimation() {
    animating_ = true;
    dirty_ = true;
}

double Director::getTotalTime() const {
    return scheduler_->getTime();
}

void Director::mainLoop(float dt) {
    if (animating_) {
        drainMainThreadQueue();
        scheduler_->update(dt);
        if (view_ && dirty_) {
            // Cleared first, so that drawing itself can ask for another frame.
            dirty_ = false;
            view_->render();
            ++drawnFrames_;
        }
    }
    // Runs even while animation is stopped, and after drawing, so objects let go during the frame
    // last until its end.
    drainDeferredRelease();
}

void Director::drawScene(DrawContext& context) {
    const Affine identity;
    // Visited first, so the incoming scene is drawn over it.
    if (outgoing_) outgoing_->visit(context, identity);
    if (running_) running_->visit(context, identity);
}

void Director::touchBegan(int id, const Vec2& location) {
    // Moves and ends are not held back like this, so a touch already begun can still finish.
    if (inTransition_ || !running_ || !animating_) return;
    // A tap away from the box being edited ends the editing before it acts.
    if (EditBox* box = getEditingBox()) {
        if (!box->hitTest(location)) box->endEditing();
    }
    touches_->began(running_.get(), id, location);
}

void Director::touchMoved(int id, const Vec2& location) {
    touches_->moved(id, location);
}

void Director::touchEnded(int id, const Vec2& location) {
    touches_->ended(id, location);
}

void Director::mouseWheel(const Vec2& location, float dy) {
    if (inTransition_ || !running_ || !animating_) return;
    touches_->wheel(running_.get(), location, dy);
}

void Director::textInput(const std::string& utf8) {
    if (EditBox* box = getEditingBox()) box->insertText(utf8);
}

void Director::keyPressed(EditKey key) {
    if (EditBox* box = getEditingBox()) box->handleKey(key);
}

EditBox* Director::getEditingBox() const {
    return editing_.get();
}

// Null ends the editing; passing the box already set leaves it as it is.
void Director::setEditingBox(EditBox* box) {
    EditBox* previous = editing_.get();
    editing_ = box;
    if (previous && previous != box && previous->isEditing()) previous->endEditing();
}

void Director::reset() {
    touches_->clear();
    editing_.reset();
    inTransition_ = false;
    for (RefPtr<Scene>* scene : {&outgoing_, &running_}) {
        if (!*scene) continue;
        // An outgoing scene has already left, so it is not told twice.
        if ((*scene)->isRunning()) (*scene)->onExit();
        (*scene)->cleanup();
        scene->reset();
    }
    drainDeferredRelease();
    // Replaced after the scenes are gone, since their exit and cleanup may still use the old
    // scheduler; any slide timer goes with it.
    scheduler_ = std::make_unique<Scheduler>();
    view_.reset();
    drawnFrames_ = 0;
    animating_ = true;
    dirty_ = true;
    ending_ = false;
    interval_ = 1.0 / 60;
}

}  // namespace stage
