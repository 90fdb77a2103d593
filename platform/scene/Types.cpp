/*
 * Holds the out-of-line geometry of the value types: hit and overlap tests on rectangles, and
 * composing, inverting and applying affine maps.
 */
#include "scene/Types.h"

#include <algorithm>
#include <cmath>

namespace stage {

// Constant-initialised through constexpr constructors, so static initialisers in other files can
// already read these.
const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::GRAY{166, 166, 166};
const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};

float Vec2::length() const {
    return std::hypot(x, y);
}

bool Rect::intersectsRect(const Rect& r) const {
    return !(r.getMinX() > getMaxX() || r.getMaxX() < getMinX() || r.getMinY() > getMaxY() ||
             r.getMaxY() < getMinY());
}

bool Rect::containsPoint(Vec2 p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

// The right-hand map acts first, so its translation also passes through this map's linear part.
Affine Affine::operator*(const Affine& o) const {
    Affine m;
    m.a = a * o.a + c * o.b;
    m.b = b * o.a + d * o.b;
    m.c = a * o.c + c * o.d;
    m.d = b * o.c + d * o.d;
    m.tx = a * o.tx + c * o.ty + tx;
    m.ty = b * o.tx + d * o.ty + ty;
    return m;
}

Affine Affine::inverse() const {
    const float det = a * d - b * c;
    // A map that flattens the plane, such as a scale of 0, has no inverse; the result sends every
    // point to the origin.
    if (det == 0) return Affine{0, 0, 0, 0, 0, 0};
    const float inv = 1 / det;
    Affine m;
    m.a = d * inv;
    m.b = -b * inv;
    m.c = -c * inv;
    m.d = a * inv;
    // With scale 2 and tx 10, det is 4 and the inverse gets a = 0.5 and tx = -5, so 3 goes to 16
    // and back to 3.
    m.tx = (c * ty - d * tx) * inv;
    m.ty = (b * tx - a * ty) * inv;
    return m;
}

Rect Affine::applyToRect(const Rect& r) const {
    // All four corners are needed because a rotation can make any of them the extreme. A quarter
    // turn takes (0, 0, 2, 1) to (-1, 0, 1, 2).
    const Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                       apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float x0 = p[0].x;
    float x1 = p[0].x;
    float y0 = p[0].y;
    float y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace stage
