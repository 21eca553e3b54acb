/*
 * Moves a canvas group's alpha a fixed step per Update until it reaches the target, then destroys
 * the component. Callers get a fade from For, then set its alpha and target; both setters clamp to
 * 0 to 1. Group supplies the canvas group to all of them.
 */
#include "game/level/props/AlphaGraphicAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace game {

AlphaGraphicAnimation* AlphaGraphicAnimation::For(engine::GameObject& object) {
    for (AlphaGraphicAnimation* fade : object.GetComponents<AlphaGraphicAnimation>())
        if (!fade->finished_ && !fade->isDestroying()) return fade;
    return object.AddComponent<AlphaGraphicAnimation>();
}

// Finds or adds the canvas group whenever the cached reference is empty, so it does not depend on
// Awake having run.
engine::CanvasGroup* AlphaGraphicAnimation::Group() {
    if (!_canvasGroup) {
        auto* group = GetComponent<engine::CanvasGroup>();
        _canvasGroup = group ? group : AddComponent<engine::CanvasGroup>();
    }
    return _canvasGroup.get();
}

void AlphaGraphicAnimation::Awake() { Group(); }

void AlphaGraphicAnimation::SetCurrentAlpha(float alpha) {
    Group()->alpha = std::clamp(alpha, 0.0f, 1.0f);
}

void AlphaGraphicAnimation::SetTarget(float target) {
    _targetAlpha = std::clamp(target, 0.0f, 1.0f);
    Group()->blocksRaycasts = _targetAlpha > 0;
}

void AlphaGraphicAnimation::Update() {
    if (finished_) return;
    engine::CanvasGroup* group = Group();
    const float a = group->alpha;
    // The snap range is wider than a step, so the alpha cannot swing around the target: fading
    // from 0.5 to 0, it goes from 0.08 to 0.05, and the next update sets 0.
    if (std::fabs(a - _targetAlpha) > kSnap) {
        group->alpha = _targetAlpha > a ? a + kStep : a - kStep;
        return;
    }
    group->alpha = _targetAlpha;
    finished_ = true;
    engine::Destroy(this);
}

void AlphaGraphicAnimation::Describe(engine::TypeBuilder<AlphaGraphicAnimation>& t) {
    t.Name("AlphaGraphicAnimation");
    t.Operation("SetCurrentAlpha", &AlphaGraphicAnimation::SetCurrentAlpha);
    t.Operation("SetTarget", &AlphaGraphicAnimation::SetTarget);
}

}  // namespace game
