/*
 * Acts on the target or calls a function inside update(), whatever progress is passed, so an
 * action acts again on each update() call. Factories return autoreleased objects.
 */
#include "actions/InstantActions.h"

#include "scene/Node.h"

namespace stage {
namespace {

template <class T>
T* made(T* action) {
    action->autorelease();
    return action;
}

}  // namespace

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = new CallFunc();
    a->fn_ = std::move(fn);
    return made(a);
}

void CallFunc::update(float /*t*/) {
    // An empty function is skipped, since calling one throws std::bad_function_call.
    if (fn_) fn_();
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new RemoveSelf();
    a->cleanup_ = cleanup;
    return made(a);
}

void RemoveSelf::update(float /*t*/) {
    // Removal may stop this very action, so nothing here uses the target afterwards.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

Show* Show::create() {
    return made(new Show());
}

void Show::update(float /*t*/) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return made(new Hide());
}

void Hide::update(float /*t*/) {
    if (target_) target_->setVisible(false);
}

Place* Place::create(const Vec2& position) {
    auto* a = new Place();
    a->position_ = position;
    return made(a);
}

void Place::update(float /*t*/) {
    if (target_) target_->setPosition(position_);
}

}  // namespace stage
