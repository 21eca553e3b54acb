#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/app/VoicedSource.h"

namespace game {

// Something in the picture that moves by itself: fires its animator's "Show" over and over,
// with a pause drawn once per object (so each keeps its own rhythm) and its sound half a
// second into each replay. The timer counts off the object's longest clip (the last one over
// a second) before the pause starts again.
class AnimationDelay : public engine::Component {
public:
    static constexpr float kSoundDelay = 0.5f;

    float FromDelay = 0;
    float ToDelay = 0;
    engine::Asset<engine::AudioClip> playClip;  // optional

    // Runtime.
    engine::Ref<engine::Animator> _animator;
    float timeAnimation = 0;
    float actionTime = 0;
    float animTime = 0;
    engine::Ref<engine::AudioSource> source;

    void GamePreferencesOnChangeLanguage() { voice_.Reroute(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // A pause range that would replay every frame: nothing above 0, or the ends swapped.
    bool HasBadRange() const { return FromDelay <= 0 || FromDelay > ToDelay; }
    std::vector<std::pair<std::string, std::string>> ContentProblems() const;
    static void Describe(engine::TypeBuilder<AnimationDelay>& t);

private:
    engine::Routine PlayAnimation();

    VoicedSource voice_;
    bool idle_ = false;  // a bad pause range: it stays still
};

}  // namespace game
