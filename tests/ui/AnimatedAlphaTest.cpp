/*
 * Plays a one-second clip with two alpha curves on a single object, one bound to its image and one
 * to its canvas group, and reads both values at half time and after the end.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// A clip's alpha curve reaches UI graphics and canvas groups through the animation layer.
TEST(AnimatedAlphaTest, ClipsFadeImagesAndCanvasGroups) {
    testing_support::TestWorld tw(0.1);
    GameObject* o = tw->CreateObject("Fader");
    auto* image = o->AddComponent<Image>();
    auto* group = o->AddComponent<CanvasGroup>();

    auto fadeImage = std::make_shared<AnimationClip>();
    fadeImage->name = "FadeImage";
    fadeImage->length = 1;
    fadeImage->AddCurve("", AnimatedProperty::Alpha, AnimationCurve::Linear(0, 1, 1, 0), "Image");
    fadeImage->AddCurve("", AnimatedProperty::Alpha, AnimationCurve::Linear(0, 1, 1, 0.5f),
                        "CanvasGroup");
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Fade";
    AnimatorState state;
    state.name = "Fade";
    state.clip = fadeImage;
    controller->AddLayer("Base").states.push_back(state);

    auto* animator = o->AddComponent<Animator>();
    animator->controller = controller;
    tw.Frames(5);  // half a second in
    // The image loses 0.1 a frame and the group 0.05, so each tolerance allows the animator to be
    // one frame ahead or behind.
    EXPECT_NEAR(image->color.a, 0.5f, 0.11f);
    EXPECT_NEAR(group->alpha, 0.75f, 0.06f);
    // Fifteen frames make 1.5 seconds, past the clip's length, so both values must rest on their
    // curve's last key.
    tw.Frames(10);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
}

}  // namespace
