#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/app/VoicedSource.h"

namespace game {

// Carries a sound on after the object that started it was hidden (hiding an object cuts its
// sources): a small object of its own at the scene's root, routed and regulated like any
// voiced source, that plays the clip once and goes when it is over.
class LingeringSound : public engine::Component {
public:
    // Plays `clip` once at `volume` (the starting source's, until the regulator's next step)
    // and returns the carrier's object.
    static engine::GameObject* Play(const engine::Asset<engine::AudioClip>& clip, float volume,
                                    const std::string& name);

    engine::AudioSource* source() const { return voice_.source(); }

    void Awake() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<LingeringSound>& t);

private:
    engine::Routine RemoveAfter(float seconds);

    VoicedSource voice_;
};

}  // namespace game
