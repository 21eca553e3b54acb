#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

// A collider's shape in world space: a parallelogram (a box under its object's map, which
// may rotate, scale and, under a rotated parent with uneven scale, shear it) or a circle.
// Shapes that touch count as overlapping.
struct Shape2D {
    enum class Kind { None, Polygon, Circle };

    Kind kind = Kind::None;  // None: degenerate (zero size or zero scale), collides with nothing
    std::array<Vec2, 4> corners{};  // Polygon, in order around the edge
    Vec2 center;                    // Circle
    float radius = 0;               // Circle
    Vec2 min, max;                  // bounds

    // A box of `size` centred on `offset` in the space that `toWorld` maps to the world.
    static Shape2D Box(const Affine2D& toWorld, Vec2 offset, Vec2 size);
    // A circle centred on `offset`; its radius grows with the larger of the map's two scales.
    static Shape2D Circle(const Affine2D& toWorld, Vec2 offset, float radius);

    bool Overlaps(const Shape2D& other) const;
    bool Contains(Vec2 point) const;
};

}  // namespace engine
