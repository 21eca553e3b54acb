#include "game/minigames/SpokenInstruction.h"

#include "game/app/GameLanguage.h"
#include "game/app/GamePreferences.h"

namespace game {

void SpokenInstruction::Awake() { voice_.Setup(*this); }

void SpokenInstruction::Start() {
    engine::AudioSource* source = voice_.source();
    if (!source) return;
    source->PlayOneShot(ForLanguage(GamePreferences::CurrentLanguage(), voice, voiceEn, voiceEs,
                                    voiceIt, voiceZh, voiceDe));
}

void SpokenInstruction::OnDestroy() { voice_.Release(); }

void SpokenInstruction::Describe(engine::TypeBuilder<SpokenInstruction>& t) {
    t.Name("SpokenInstruction");
    t.Field("voice", &SpokenInstruction::voice);
    t.Field("voiceEn", &SpokenInstruction::voiceEn);
    t.Field("voiceEs", &SpokenInstruction::voiceEs);
    t.Field("voiceIt", &SpokenInstruction::voiceIt);
    t.Field("voiceZh", &SpokenInstruction::voiceZh);
    t.Field("voiceDe", &SpokenInstruction::voiceDe);
}

}  // namespace game
