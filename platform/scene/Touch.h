#pragma once

// One finger (or the mouse) on the screen, in world (design) coordinates.
// Main thread only.

#include "scene/Types.h"

namespace stage {

struct Touch {
    int id = 0;
    Vec2 startLocation;
    Vec2 previousLocation;
    Vec2 location;
};

}  // namespace stage
