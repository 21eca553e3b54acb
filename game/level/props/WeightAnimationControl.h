#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

// Sets animator layer weights when an event bound in the content calls SetWeight with pairs
// "layer,weight" separated by bars: "1,0|2,1". The text comes from content, so its numbers
// are read the same way on every device ("0.5", never "0,5").
class WeightAnimationControl : public engine::Component {
public:
    engine::Ref<engine::Animator> _animator;  // runtime

    // Stops at the first piece that is not a pair of numbers; the pieces before it stay set.
    void SetWeight(std::string data);

    void Start() override;

    static void Describe(engine::TypeBuilder<WeightAnimationControl>& t);
};

}  // namespace game
