#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace game {

// One sound of a drum (or any instrument): the clip, and how long the animator's "Play" flag
// stays on for it.
struct DrumSound {
    engine::Asset<engine::AudioClip> audioClip;
    float length = 0;

    static void Describe(engine::TypeBuilder<DrumSound>& t) {
        t.Name("DrumSound");
        t.Field("audioClip", &DrumSound::audioClip);
        t.Field("length", &DrumSound::length);
    }
};

// Each tap plays the next sound of the list (after the last, the first again) through the
// object's own audio source, with the animator's "Play" flag on while it lasts. A tap while
// one is under way starts over: the delay runs again and the cancelled tap counts for
// nothing. The object carries a button, an animator and an audio source (whose volume the
// content regulates).
class DrumAnimation : public engine::Component {
public:
    float _delay = 0;
    std::vector<DrumSound> _audioClips;
    engine::Ref<engine::Animator> _animator;  // runtime
    static const std::int32_t Show;           // the bool "Play"
    std::int32_t _clickCount = 0;             // runtime: the entry that sounded last, from 1

    void Play();

    void Awake() override;

    std::vector<std::pair<std::string, std::string>> ContentProblems() const;
    static void Describe(engine::TypeBuilder<DrumAnimation>& t);

private:
    engine::Routine PlayAnimation();
};

}  // namespace game
