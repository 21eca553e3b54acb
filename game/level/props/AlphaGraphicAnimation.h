#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

// Fades the canvas group of its object towards a target alpha by a fixed 0.03 per frame
// (not scaled by frame time), snaps to the target once within 0.07 of it and removes itself;
// the canvas group stays. While heading for 0 the object lets taps through, so that a picture
// fading away never hides what lies below it from the child.
class AlphaGraphicAnimation : public engine::Component {
public:
    static constexpr float kStep = 0.03f;
    static constexpr float kSnap = 0.07f;

    // Runtime.
    float _targetAlpha = 1;
    engine::Ref<engine::CanvasGroup> _canvasGroup;

    // The fade of the object that is still running, or a new one. A fade that finished in
    // this frame (and goes at its end) is not reused, so a later tap in the same frame still
    // gets a fade.
    static AlphaGraphicAnimation* For(engine::GameObject& object);

    void SetCurrentAlpha(float alpha);
    void SetTarget(float target);
    bool finished() const { return finished_; }

    void Awake() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<AlphaGraphicAnimation>& t);

private:
    engine::CanvasGroup* Group();
    bool finished_ = false;
};

}  // namespace game
