/*
 * Plays one spoken clip through a source that Awake prepares and OnDestroy releases. Start only
 * launches the coroutine; Say waits for a physics step, then picks the clip by the language set at
 * that moment.
 */
#include "game/minigames/SpokenInstruction.h"

#include "game/app/GameLanguage.h"
#include "game/app/GamePreferences.h"

namespace game {

void SpokenInstruction::Awake() { voice_.Setup(*this); }

void SpokenInstruction::Start() { StartCoroutine(Say()); }

engine::Routine SpokenInstruction::Say() {
    // The volume regulator sets the sounds volume at the physics step: speak after it.
    co_await engine::WaitForFixedUpdate();
    engine::AudioSource* source = voice_.source();
    // The source is fetched after the wait, so the check covers its state at playing time; without
    // one the instruction stays silent.
    if (!source) co_return;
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
