#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

// A wobble: while playing, the object's uniform scale follows the curve over time. Stopping
// puts the scale back to 1 and the time to the curve's start.
class JellyAnimation : public engine::Component {
public:
    engine::Asset<engine::AnimationCurve> _curve;
    engine::Ref<engine::Transform> _transform;  // runtime
    bool _isPlaying = false;                    // runtime
    float _time = 0;                            // runtime: seconds since the wobble began

    void Play();
    void Stop();

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<JellyAnimation>& t);
};

}  // namespace game
