#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class Animator;

// Advances every enabled animator of a world once per frame, after Update, the routines and
// the delayed calls and before LateUpdate, in the order the animators were enabled. An
// animator enabled while the animators are being advanced (by an animation event) starts with
// the next frame.
class AnimatorSystem final : public EngineSystem {
public:
    SystemOrder order() const override { return SystemOrder::Animation; }
    explicit AnimatorSystem(World& world) : world_(world) {}

    // The world's animator system, added on first use.
    static AnimatorSystem& Of(World& world);

    void AfterUpdate() override;

    std::size_t animatorCount() const { return animators_.size() - holes_; }

    // Called by Animator when it is enabled and disabled.
    void Register(Animator& animator);
    void Unregister(Animator& animator);

private:
    void Compact();

    World& world_;
    std::vector<Animator*> animators_;  // null where one left during a pass
    std::size_t holes_ = 0;
    bool advancing_ = false;
};

// Adds the animation systems to a world (the world would also add them on first use).
void InstallAnim(World& world);

}  // namespace engine
