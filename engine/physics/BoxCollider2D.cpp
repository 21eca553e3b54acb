/*
 * Makes a box shape from offset and size under the given world map, and repairs a size that is not
 * positive in Awake().
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

Shape2D BoxCollider2D::ShapeIn(const Affine2D& toWorld) const {
    return Shape2D::Box(toWorld, offset, size);
}

void BoxCollider2D::Awake() {
    if (size.x > 0 && size.y > 0) return;
    // A size of (-2, 3) becomes (2, 3), while a zero side stays 0.
    Vec2 fixed{std::abs(size.x), std::abs(size.y)};
    Log::Warning(DebugName() + ": size (" + std::to_string(size.x) + ", " +
                 std::to_string(size.y) + ") must be positive; using (" +
                 std::to_string(fixed.x) + ", " + std::to_string(fixed.y) + ")" +
                 (fixed.x > 0 && fixed.y > 0 ? "" : ", which touches nothing"));
    size = fixed;
}

// Part of the key CurrentShape() compares, so a new size rebuilds the kept shape.
Vec2 BoxCollider2D::ShapeParameters() const { return size; }

void BoxCollider2D::Describe(TypeBuilder<BoxCollider2D>& t) {
    t.Name("BoxCollider2D");
    DescribeCommon(t);
    t.Field("size", &BoxCollider2D::size);
}

}  // namespace engine
