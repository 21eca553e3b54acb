/*
 * Drives the object's scale from a curve while a flag is set. Play and Stop may be called every
 * frame: a repeated call changes nothing, so a running wobble is not restarted.
 */
#include "game/minigames/JellyAnimation.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

void JellyAnimation::Start() { _transform = transform(); }

void JellyAnimation::Update() {
    if (!_isPlaying) return;
    _time += engine::Time::deltaTime();
    // Without a curve the scale stays at 1.
    const float s = _curve ? _curve->Evaluate(_time) : 1.0f;
    transform()->localScale = {s, s, s};
}

void JellyAnimation::Play() {
    if (!_isPlaying) _isPlaying = true;
}

void JellyAnimation::Stop() {
    // Leaving early here keeps Stop from overwriting a scale set by others while no wobble runs.
    if (!_isPlaying) return;
    _isPlaying = false;
    _time = 0;
    transform()->localScale = {1, 1, 1};
}

void JellyAnimation::Describe(engine::TypeBuilder<JellyAnimation>& t) {
    t.Name("JellyAnimation");
    t.Field("_curve", &JellyAnimation::_curve);
    t.Operation("Play", &JellyAnimation::Play);
    t.Operation("Stop", &JellyAnimation::Stop);
}

}  // namespace game
