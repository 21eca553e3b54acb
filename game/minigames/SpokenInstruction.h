#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/app/VoicedSource.h"

namespace game {

// Says once, in the current language, what to do: when its object first becomes active (a
// mini game's object, as the level starts the game). Russian is the base field.
class SpokenInstruction : public engine::Component {
public:
    engine::Asset<engine::AudioClip> voice;
    engine::Asset<engine::AudioClip> voiceEn;
    engine::Asset<engine::AudioClip> voiceEs;
    engine::Asset<engine::AudioClip> voiceIt;
    engine::Asset<engine::AudioClip> voiceZh;
    engine::Asset<engine::AudioClip> voiceDe;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<SpokenInstruction>& t);

private:
    engine::Routine Say();
    VoicedSource voice_;
};

}  // namespace game
