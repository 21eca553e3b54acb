#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// A circle around the collider's offset; its radius grows with the larger of its object's
// two world scales, so it stays round under uneven scale.
class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

    Shape2D WorldShape() const override;
    void Awake() override;

    static void Describe(TypeBuilder<CircleCollider2D>& t);

protected:
    void AppendShapeInputs(std::vector<std::uint32_t>& out) const override;
};

}  // namespace engine
