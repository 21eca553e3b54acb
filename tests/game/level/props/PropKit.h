#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "tests/game/level/FinderTestKit.h"

namespace finder_test {

// A controller that counts its trigger (or bool) parameter: states "0", "1", ... each lead
// to the next when `parameter` is set, so the current state's name is how often it fired.
// `clips` go on the first states (their lengths are all some props read).
inline std::shared_ptr<engine::AnimatorController> CountingController(
    const std::string& parameter, engine::AnimatorParameterType type, int states,
    const std::vector<float>& clips = {}) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "Counter";
    c->AddParameter(parameter, type);
    engine::AnimatorLayer& layer = c->AddLayer("Base");
    for (int i = 0; i < states; ++i) {
        Asset<engine::AnimationClip> clip;
        if (i < static_cast<int>(clips.size())) {
            auto made = std::make_shared<engine::AnimationClip>();
            made->name = "clip" + std::to_string(i);
            made->length = clips[static_cast<std::size_t>(i)];
            clip = made;
        }
        engine::AnimatorState& state = layer.AddState(std::to_string(i), clip);
        if (i + 1 < states) {
            engine::AnimatorTransition next;
            next.to = std::to_string(i + 1);
            next.conditions = {{engine::ConditionMode::If, parameter, 0}};
            state.transitions.push_back(next);
        }
    }
    return c;
}

}  // namespace finder_test
