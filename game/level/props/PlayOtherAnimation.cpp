/*
 * Hands movement over from one animator to another purely through their speeds. Start gives its
 * own animator DefaultSpeed; the event then sets that one to 0 and the other to 1.
 */
#include "game/level/props/PlayOtherAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void PlayOtherAnimation::Start() {
    _animator = GetComponent<engine::Animator>();
    if (engine::Animator* animator = _animator.get()) animator->speed = DefaultSpeed;
}

void PlayOtherAnimation::OnPlayOtherAnimation() {
    // Comes before the other animator is checked, so its own one freezes even when there is
    // nothing to start. A speed of 0 holds the current pose.
    if (engine::Animator* animator = _animator.get()) animator->speed = 0;
    if (engine::Animator* other = OtherAnimation.get())
        other->speed = 1;
    else
        engine::Log::Error(DebugName() + ": no OtherAnimation to start");
}

std::vector<std::pair<std::string, std::string>> PlayOtherAnimation::ContentProblems() const {
    if (OtherAnimation) return {};
    return {{"OtherAnimation", "no animator to start"}};
}

void PlayOtherAnimation::Describe(engine::TypeBuilder<PlayOtherAnimation>& t) {
    t.Name("PlayOtherAnimation");
    t.Field("OtherAnimation", &PlayOtherAnimation::OtherAnimation);
    t.Field("DefaultSpeed", &PlayOtherAnimation::DefaultSpeed);
    t.Operation("OnPlayOtherAnimation", &PlayOtherAnimation::OnPlayOtherAnimation);
    t.Check(&PlayOtherAnimation::ContentProblems);
}

}  // namespace game
