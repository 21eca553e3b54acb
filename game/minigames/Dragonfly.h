#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

// One insect of the tongue-catch game's pool. It flies straight across at its speed until it
// is sent in again or caught by the tongue tip.
class Dragonfly : public engine::Component {
public:
    float _speed = 0;  // signed, world units per second; 0 keeps it still
    engine::Ref<engine::Transform> _transform;
    engine::Ref<engine::GameObject> _gameObject;

    void Init();
    // In view while |x| < |endPosX| (strictly); out of view it is free to be sent in again.
    bool CheckView(float endPosX) const;
    // Sends it in at a world position; the picture faces the way it flies.
    void Active(engine::Vec3 position, float speed);
    void Inactive();

    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    static void Describe(engine::TypeBuilder<Dragonfly>& t);
};

}  // namespace game
