/*
 * Steps through a list of sounds, one per tap, holding an animator flag on for the length given
 * with each. The button calls Play, which wraps the counter and restarts the PlayAnimation
 * coroutine; that waits, moves the counter on, sounds the entry and clears the flag. The counter
 * moves only after the delay, so a tap cancelled before then skips no sound.
 */
#include "game/level/props/DrumAnimation.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/app/VolumeRegulator.h"

namespace game {

// The constant is called Show, but the animator parameter it stands for is "Play".
const std::int32_t DrumAnimation::Show = engine::Animator::StringToHash("Play");

void DrumAnimation::Awake() {
    if (auto* button = GetComponent<engine::Button>()) {
        // The listener holds a Ref, not a bare pointer, so a click after the drum is gone finds
        // null and does nothing.
        button->onClick.AddListener([self = engine::Ref<DrumAnimation>(this)] {
            if (DrumAnimation* drum = self.get()) drum->Play();
        });
    } else {
        engine::Log::Error(DebugName() + ": needs a button on its object");
    }
    _animator = GetComponent<engine::Animator>();
}

void DrumAnimation::Play() {
    // A drum without sounds stays silent rather than reading past its list.
    if (_audioClips.empty()) return;
    // With 3 sounds the counter runs 1, 2, 3; the fourth tap finds 3, goes back to 0 and so plays
    // entry 0 again.
    if (_clickCount >= static_cast<std::int32_t>(_audioClips.size())) _clickCount = 0;
    // Stopping a run in mid-sound also drops its step that clears the flag, so the flag stays on
    // until the new run clears it.
    StopAllCoroutines();
    StartCoroutine(PlayAnimation());
}

engine::Routine DrumAnimation::PlayAnimation() {
    co_await engine::WaitForSeconds(_delay);
    // Checked again because the list or the counter may have changed during the delay; the index
    // below depends on it.
    if (_clickCount >= static_cast<std::int32_t>(_audioClips.size())) co_return;
    ++_clickCount;
    // A copy, so the length used after the next step does not depend on the list staying
    // unchanged.
    const DrumSound entry = _audioClips[static_cast<std::size_t>(_clickCount - 1)];
    engine::Animator* animator = _animator.get();
    if (animator) animator->SetBool(Show, true);
    if (auto* source = GetComponent<engine::AudioSource>()) {
        source->SetClip(entry.audioClip);
        source->Play();
    } else {
        engine::Log::Error(DebugName() + ": needs an audio source on its object");
    }
    co_await engine::WaitForSeconds(entry.length);
    if ((animator = _animator.get())) animator->SetBool(Show, false);
}

std::vector<std::pair<std::string, std::string>> DrumAnimation::ContentProblems() const {
    std::vector<std::pair<std::string, std::string>> problems;
    if (_audioClips.empty()) problems.emplace_back("_audioClips", "a drum with no sounds");
    for (std::size_t i = 0; i < _audioClips.size(); ++i)
        if (!_audioClips[i].audioClip)
            problems.emplace_back("_audioClips[" + std::to_string(i) + "].audioClip",
                                  "no clip");
    const engine::GameObject* object = gameObject();
    // The volume is checked only when there is a source to regulate, so one object gets at most
    // one of these two problems.
    if (object && !object->GetComponent<engine::AudioSource>())
        problems.emplace_back("", "its object has no audio source to play through");
    else if (object && !object->GetComponent<VolumeRegulator>())
        problems.emplace_back("", "its audio source follows no volume setting: give the "
                                  "object a VolumeRegulator");
    return problems;
}

void DrumAnimation::Describe(engine::TypeBuilder<DrumAnimation>& t) {
    t.Name("DrumAnimation");
    t.Field("_delay", &DrumAnimation::_delay);
    t.Field("_audioClips", &DrumAnimation::_audioClips);
    t.Operation("Play", &DrumAnimation::Play);
    t.Check(&DrumAnimation::ContentProblems);
}

}  // namespace game
