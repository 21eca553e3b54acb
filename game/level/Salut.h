#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/app/VoicedSource.h"

namespace game {

// Fireworks: each child of the object carries a particle system and bursts once in every
// second of the show, at a random moment within that second, with a bang.
class Salut : public engine::Component {
public:
    std::int32_t timeSalut = 0;                 // seconds the show lasts
    engine::Asset<engine::AudioClip> playClip;  // the bang of each burst
    engine::Ref<engine::AudioSource> source;    // runtime: the component's own voice

    // For an event of the level scene.
    void StartSaluts();

    void Awake() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<Salut>& t);

private:
    engine::Routine StartSalut(engine::Ref<engine::GameObject> child, float delay);

    VoicedSource voice_;
};

}  // namespace game
