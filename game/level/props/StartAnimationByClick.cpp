/*
 * Answers each click with an animator trigger after a wait. Awake connects the button to Play,
 * which content can also call by name, and Play starts one coroutine per call.
 */
#include "game/level/props/StartAnimationByClick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace game {

const std::int32_t StartAnimationByClick::Show = engine::Animator::StringToHash("Show");

void StartAnimationByClick::Awake() {
    if (auto* button = GetComponent<engine::Button>()) {
        button->onClick.AddListener([self = engine::Ref<StartAnimationByClick>(this)] {
            if (StartAnimationByClick* prop = self.get()) prop->Play();
        });
    } else {
        engine::Log::Error(DebugName() + ": needs a button on its object");
    }
    _animator = GetComponent<engine::Animator>();
}

// Earlier runs are left going: with a delay of 1 second, taps at 0 and 0.4 fire at about 1 and
// 1.4.
void StartAnimationByClick::Play() { StartCoroutine(PlayAnimation()); }

engine::Routine StartAnimationByClick::PlayAnimation() {
    co_await engine::WaitForSeconds(_delay);
    // Looked up after the wait, so an animator lost meanwhile is simply skipped.
    if (engine::Animator* animator = _animator.get()) animator->SetTrigger(Show);
}

void StartAnimationByClick::Describe(engine::TypeBuilder<StartAnimationByClick>& t) {
    t.Name("StartAnimationByClick");
    t.Field("_delay", &StartAnimationByClick::_delay);
    t.Operation("Play", &StartAnimationByClick::Play);
}

}  // namespace game
