#pragma once

// Names of engine/anim's types, for headers that only pass them by pointer or reference.

namespace engine {

class AnimationClip;
class AnimationCurve;
class Animator;
class AnimatorController;
class AnimatorPlayback;
class AnimatorSystem;
struct AnimationEvent;
struct AnimatorStateInfo;
struct Keyframe;

}  // namespace engine
