#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// A circle around the collider's offset; its radius grows with the larger of its object's
// two world scales, so it stays round under uneven scale.
class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

    void Awake() override;

    static void Describe(TypeBuilder<CircleCollider2D>& t);

protected:
    Shape2D ShapeIn(const Affine2D& toWorld) const override;
    Vec2 ShapeParameters() const override;
};

}  // namespace engine
