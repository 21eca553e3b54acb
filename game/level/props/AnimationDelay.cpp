/*
 * Replays an animation at a steady rhythm and plays its sound shortly after each start. Start
 * measures the animator's clips and draws one pause that stays the same for the object's life.
 * Update adds frame time to actionTime until it passes that pause, then PlayAnimation winds the
 * timer back and fires the trigger, so that field is shared by both. A bad pause range sets idle_
 * in Start, which turns Update off for good.
 */
#include "game/level/props/AnimationDelay.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Portability.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace game {

namespace {

// The shortest text that reads back as the same float, always with a point.
std::string FloatText(float value) {
    char text[32];
    auto [end, ec] = engine::compat::ToChars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("?");
}

}  // namespace

void AnimationDelay::Awake() { source = voice_.Setup(*this); }

void AnimationDelay::OnDestroy() { voice_.Release(); }

void AnimationDelay::Start() {
    _animator = GetComponent<engine::Animator>();
    if (engine::Animator* animator = _animator.get()) {
        // Each clip over a second overwrites animTime, so lengths 4, 0.5 and 2 leave it at 2; with
        // none that long it stays 0.
        for (const auto& clip : animator->clips())
            if (clip && clip->length > 1.0f) animTime = clip->length;
    } else {
        engine::Log::Error(DebugName() + ": needs an animator on its object");
    }
    if (HasBadRange()) {
        engine::Log::Error(DebugName() + ": pause from " + FloatText(FromDelay) + " to " +
                           FloatText(ToDelay) + " s would replay every frame; it stays still");
        idle_ = true;
        return;
    }
    // Past the check above, 0 < FromDelay <= ToDelay holds; equal ends are accepted.
    timeAnimation = engine::Random::RangeFloat(FromDelay, ToDelay);
    engine::Log::Info("Частота анимации " + gameObject()->name() + FloatText(timeAnimation));
}

void AnimationDelay::Update() {
    if (idle_) return;
    actionTime += engine::Time::deltaTime();
    if (actionTime > timeAnimation) StartCoroutine(PlayAnimation());
}

engine::Routine AnimationDelay::PlayAnimation() {
    // Starting below zero makes the timer cover the clip first: with animTime 3 and a pause of 2
    // it climbs from -3 to past 2, about 5 seconds between replays. The very first replay starts
    // from 0 and waits only the pause.
    actionTime = -animTime;
    if (engine::Animator* animator = _animator.get()) animator->SetTrigger("Show");
    co_await engine::WaitForSeconds(kSoundDelay);
    // The source is looked up after the wait, as it may have gone in the meantime.
    if (playClip)
        if (auto* s = source.get()) s->PlayOneShot(playClip);
}

std::vector<std::pair<std::string, std::string>> AnimationDelay::ContentProblems() const {
    std::vector<std::pair<std::string, std::string>> problems;
    // The two halves of HasBadRange are tested apart so that each is tied to its field; 0 and -1
    // report both.
    if (FromDelay <= 0)
        problems.emplace_back("FromDelay", "a pause of 0 or less replays every frame; give "
                                           "more than 0 seconds");
    if (FromDelay > ToDelay)
        problems.emplace_back("ToDelay", "below FromDelay (" + FloatText(FromDelay) + ")");
    const engine::GameObject* object = gameObject();
    if (object && !object->GetComponent<engine::Animator>())
        problems.emplace_back("", "its object has no animator to replay");
    return problems;
}

void AnimationDelay::Describe(engine::TypeBuilder<AnimationDelay>& t) {
    t.Name("AnimationDelay");
    t.Field("FromDelay", &AnimationDelay::FromDelay);
    t.Field("ToDelay", &AnimationDelay::ToDelay);
    t.Field("playClip", &AnimationDelay::playClip);
    t.Check(&AnimationDelay::ContentProblems);
}

}  // namespace game
