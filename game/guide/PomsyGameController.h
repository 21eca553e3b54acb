#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/app/GameLanguage.h"
#include "game/app/VoicedSource.h"
#include "engine/core/PerRunRef.h"

namespace engine {
class Input;
}  // namespace engine

namespace game {

// The guide character of a level: greets the child when the level begins, cheers at the
// halfway point of a group (or applauds at its end) and prompts the child after a while
// without a touch. Each of these shows one figure, says one random line of the current
// language and hides the figure again; only one runs at a time, and a new one cuts off the
// one that runs.
//
// Levels reach it through Instance:
//
//     if (auto* guide = PomsyGameController::Instance.get()) guide->PlayWayPomsy(false);
class PomsyGameController : public engine::Component {
public:
    using Clip = engine::Asset<engine::AudioClip>;
    using Clips = std::vector<Clip>;

    // Russian is the base set of each kind; the others carry their language's name.
    Clips helloClips;
    Clips helloClipsEng;
    Clips wayClips;
    Clips wayClipsEng;
    Clips whatClips;
    Clips whatClipsEng;
    Clip applause;
    Clips helloClipsItalian;
    Clips helloClipsSpanish;
    Clips wayClipsItalian;
    Clips wayClipsSpanish;
    Clips whatClipsItalian;
    Clips whatClipsSpanish;
    Clips helloClipsChinese;
    Clips helloClipsGerman;
    Clips wayClipsChinese;
    Clips wayClipsGerman;
    Clips whatClipsChinese;
    Clips whatClipsGerman;
    engine::Ref<engine::Animator> helloAnimator;
    engine::Ref<engine::Animator> wayAnimator;
    engine::Ref<engine::Animator> whatAnimator;
    // The voice, made when the guide is created.
    engine::Ref<engine::AudioSource> source;
    // Seconds without a touch before the idle prompt.
    float waitSeconds = 15;

    // The guide of the loaded level: the last one created. A weak handle, so a level that
    // outlives its guide reads null rather than a dangling guide.
    static engine::PerRunRef<PomsyGameController> Instance;

    // The routine that runs now (a null handle when the guide is idle), the figure it shows
    // and the seconds since the last touch or the end of the last routine.
    engine::Coroutine currentIEnum;
    engine::Ref<engine::Animator> currentAimator;
    float actionTime = 0;

    // The progress prompt: the applause when a group or the level is complete, otherwise a
    // random progress line of the current language.
    void PlayWayPomsy(bool completeLvl);
    // Cuts off the routine that runs: its figure vanishes without the hide animation and the
    // voice stops. Does nothing when the guide is idle.
    void StopCurrentPomsy();

    // The position every figure is shown at.
    static constexpr float kShownX = -56.68f;
    static constexpr float kShownY = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<PomsyGameController>& t);

private:
    engine::Coroutine StartMyCoroutine(engine::Routine routine);

    engine::Routine Hello();
    engine::Routine Way(Clip dclip);
    engine::Routine What();

    // Showing a figure and putting it away, alike in the three routines.
    void Show(const engine::Ref<engine::Animator>& figure, const char* field);
    void Finish(const engine::Ref<engine::Animator>& figure);
    // A random clip of the set, played once on the voice; returns it (null, with an error
    // naming the kind of line, when the set has none).
    Clip Speak(const Clips& set, const char* kind);
    static Clip RandomClip(const Clips& set);

    const Clips& HelloSet(GameLanguage language) const;
    const Clips& WaySet(GameLanguage language) const;
    const Clips& WhatSet(GameLanguage language) const;

    // Owns the voice's routing: follows language changes until the guide is destroyed.
    VoicedSource voice_;
    // The world's input, looked up on the first update instead of at every one.
    engine::Input* input_ = nullptr;
};

}  // namespace game
