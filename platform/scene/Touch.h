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

    Vec2 getLocation() const { return location; }
    Vec2 getStartLocation() const { return startLocation; }
    Vec2 getPreviousLocation() const { return previousLocation; }
    Vec2 getDelta() const { return location - previousLocation; }
};

}  // namespace stage
