#pragma once

// Plain value types of the 2D layer: points, sizes, rectangles, colours and the
// affine transform that places a node in its parent. Values only; any thread.

#include <cstdint>

namespace stage {

// A point or a displacement in design units.
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x, y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x, y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const;
    float distance(Vec2 o) const { return (*this - o).length(); }
};

// A width and a height in design units.
struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size&) const = default;
};

// An axis-aligned rectangle: bottom-left corner and size.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    // True when the point lies inside or on the edge.
    bool containsPoint(Vec2 p) const;
    // True when the two overlap or touch.
    bool intersectsRect(const Rect& r) const;
    constexpr bool operator==(const Rect&) const = default;
};

// An opaque colour, each channel 0 to 255.
struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t ar, std::uint8_t ag, std::uint8_t ab) : r(ar), g(ag), b(ab) {}
    constexpr bool operator==(const Color3B&) const = default;

    static const Color3B WHITE;
    static const Color3B BLACK;
    static const Color3B GRAY;
};

// A colour with alpha, each channel 0 to 255.
struct Color4B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t ar, std::uint8_t ag, std::uint8_t ab, std::uint8_t aa)
        : r(ar), g(ag), b(ab), a(aa) {}
    constexpr explicit Color4B(Color3B c, std::uint8_t aa = 255) : r(c.r), g(c.g), b(c.b), a(aa) {}
    constexpr bool operator==(const Color4B&) const = default;

    static const Color4B WHITE;
    static const Color4B BLACK;
};

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This map after the other one: (this * o)(p) = this(o(p)).
    Affine operator*(const Affine& o) const;
    Affine inverse() const;
    // The bounding box of a rectangle after the map.
    Rect applyToRect(const Rect& r) const;
};

}  // namespace stage
