#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// A rectangle of `size` centred on the collider's offset, turned and scaled with its object.
class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};

    void Awake() override;

    static void Describe(TypeBuilder<BoxCollider2D>& t);

protected:
    Shape2D ShapeIn(const Affine2D& toWorld) const override;
    Vec2 ShapeParameters() const override;
};

}  // namespace engine
