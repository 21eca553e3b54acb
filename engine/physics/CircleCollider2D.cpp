/*
 * Makes a circle shape from offset and radius under the given world map, and repairs a radius that
 * is not positive in Awake().
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

Shape2D CircleCollider2D::ShapeIn(const Affine2D& toWorld) const {
    return Shape2D::Circle(toWorld, offset, radius);
}

void CircleCollider2D::Awake() {
    if (radius > 0) return;
    // A radius of -0.5 becomes 0.5; NaN becomes 0, since abs would keep it.
    float fixed = std::isnan(radius) ? 0.0f : std::abs(radius);
    Log::Warning(DebugName() + ": radius " + std::to_string(radius) +
                 " must be positive; using " + std::to_string(fixed) +
                 (fixed > 0 ? "" : ", which touches nothing"));
    radius = fixed;
}

// The unused second value is constant, so only the radius affects the comparison.
Vec2 CircleCollider2D::ShapeParameters() const { return {radius, 0}; }

void CircleCollider2D::Describe(TypeBuilder<CircleCollider2D>& t) {
    t.Name("CircleCollider2D");
    DescribeCommon(t);
    t.Field("radius", &CircleCollider2D::radius);
}

}  // namespace engine
