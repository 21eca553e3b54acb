/*
 * Keeps a world's enabled animators in one ordered array and ticks them through Animator::TickAll.
 * Each animator remembers its own slot, so leaving needs no search; the slot is nulled and Compact
 * closes the gaps at once, or after the pass if one is running.
 */
#include "engine/anim/AnimatorSystem.h"

#include <memory>

#include "engine/anim/Animator.h"

namespace engine {

AnimatorSystem& AnimatorSystem::Of(World& world) {
    if (AnimatorSystem* system = world.Get<AnimatorSystem>()) return *system;
    return *world.Add(std::make_unique<AnimatorSystem>(world));
}

void InstallAnim(World& world) {
    AnimatorSystem::Of(world);
}

void AnimatorSystem::Register(Animator& animator) {
    if (animator.system_) return;
    animator.system_ = this;
    animator.systemSlot_ = static_cast<int>(animators_.size());
    animators_.push_back(&animator);
}

void AnimatorSystem::Unregister(Animator& animator) {
    if (animator.system_ != this) return;
    // Nulled rather than erased, because during a pass the other animators must keep their
    // positions.
    animators_[animator.systemSlot_] = nullptr;
    ++holes_;
    animator.system_ = nullptr;
    animator.systemSlot_ = -1;
    if (!advancing_) Compact();
}

void AnimatorSystem::AfterUpdate() {
    const float deltaTime = world_.time().deltaTime;
    advancing_ = true;
    // Those enabled during the pass wait for the next frame.
    Animator::TickAll(animators_, animators_.size(), deltaTime);
    advancing_ = false;
    Compact();
}

void AnimatorSystem::Compact() {
    if (holes_ == 0) return;
    std::size_t kept = 0;
    // The write position never overtakes the read position, so order survives: [A, null, C]
    // becomes [A, C] and C's slot drops from 2 to 1.
    for (Animator* animator : animators_) {
        if (!animator) continue;
        animator->systemSlot_ = static_cast<int>(kept);
        animators_[kept++] = animator;
    }
    animators_.resize(kept);
    holes_ = 0;
}

}  // namespace engine
