#pragma once

#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace game {

class PondMiniGame;

// One singer frog of the pond choir: a button with its own croak. A tap croaks (unless the
// conductor is singing); every croak reports the frog's index to the game, plays the croak on
// the game's source and pulses the animator's bool "croak" for a frame.
class FrogSinger : public engine::Component {
public:
    std::int32_t _index = 0;
    engine::Asset<engine::AudioClip> _clip;
    engine::Ref<PondMiniGame> _magager;     // runtime: the game among the frog's ancestors
    engine::Ref<engine::Animator> _animator;  // runtime

    // The click listener of the frog's button.
    void Croak();
    engine::Routine Croaking();
    // Clears the "croak" pulse (a stopped croak routine leaves it set).
    void ResetCroak();

    void Start() override;

    static void Describe(engine::TypeBuilder<FrogSinger>& t);
};

}  // namespace game
