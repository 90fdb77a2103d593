#pragma once

// How one scene replaces another: at once, or by sliding the new scene in over
// the old one from the left or the right. No touch is delivered while a transition runs.

namespace stage {

enum class TransitionKind { NONE, SLIDE_IN_FROM_LEFT, SLIDE_IN_FROM_RIGHT };

struct Transition {
    TransitionKind kind = TransitionKind::NONE;
    float duration = 0;

    static constexpr Transition none() { return {}; }
    static constexpr Transition slideInFromLeft(float seconds) {
        return {TransitionKind::SLIDE_IN_FROM_LEFT, seconds};
    }
    static constexpr Transition slideInFromRight(float seconds) {
        return {TransitionKind::SLIDE_IN_FROM_RIGHT, seconds};
    }
};

}  // namespace stage
