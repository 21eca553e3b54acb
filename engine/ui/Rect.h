#pragma once

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned rectangle: its lower-left corner and its size (y up).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
    // Lower and left edges belong to the rectangle, upper and right edges do not, so that
    // rectangles that share an edge never both contain a point on it.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    // The point at normalised coordinates (0,0 = lower left, 1,1 = upper right).
    constexpr Vec2 PointAt(Vec2 normalized) const {
        return {x + width * normalized.x, y + height * normalized.y};
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
