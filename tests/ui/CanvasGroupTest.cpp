/*
 * Checks how canvas groups on nested objects combine into one result for a graphic far below them.
 * The same state is read in two ways, through the static queries on CanvasGroup and through the
 * element the UI system lists, and both must agree after each change.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiTestSupport.h"

using namespace engine;
using namespace testing_support;

namespace {

// Canvas > Outer > Middle > Inner, with an image on Inner.
class GroupTest : public ::testing::Test {
protected:
    // Members initialise in declaration order, so the world must come first and each parent before
    // its child.
    TestWorld tw;
    GameObject* canvas = CreateUiObject(tw, "Canvas");
    GameObject* outer = CreateUiObject(tw, "Outer", canvas);
    GameObject* middle = CreateUiObject(tw, "Middle", outer);
    GameObject* inner = CreateUiObject(tw, "Inner", middle);
    Image* image = inner->AddComponent<Image>();

    // What the UI system draws the image with.
    const UiSystem::Element& Drawn() {
        const auto& elements = UiSystem::Of(tw.world()).Refresh();
        EXPECT_EQ(elements.size(), 1u);
        return elements.front();
    }
};

TEST_F(GroupTest, AlphaMultipliesDownTheHierarchy) {
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* mid = middle->AddComponent<CanvasGroup>();
    mid->alpha = 0.4f;
    image->color.a = 0.5f;
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(*inner), 0.2f);
    // The groups give 0.5 * 0.4 = 0.2, and the image's own 0.5 makes it 0.1. The drawn element's
    // groupAlpha leaves the image's part out.
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.1f);
    EXPECT_FLOAT_EQ(Drawn().groupAlpha, 0.2f);

    mid->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(*inner), 0.4f) << "a group that starts afresh";
    EXPECT_FLOAT_EQ(Drawn().groupAlpha, 0.4f);

    mid->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(*inner), 0.5f) << "a disabled group counts for nothing";
    EXPECT_FLOAT_EQ(Drawn().groupAlpha, 0.5f);

    mid->SetEnabled(true);
    mid->ignoreParentGroups = false;
    mid->alpha = 3;  // out of range
    // The 3 counts as 1 before multiplying, giving 0.5 * 1; clamping only the product 1.5 would
    // give 1.
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(*inner), 0.5f);
}

TEST_F(GroupTest, BlockingAndInteractionComeFromEveryGroupAbove) {
    auto* top = outer->AddComponent<CanvasGroup>();
    top->blocksRaycasts = false;
    top->interactable = false;
    EXPECT_FALSE(CanvasGroup::BlocksRaycastsAt(*inner));
    EXPECT_FALSE(CanvasGroup::InteractableAt(*inner));
    EXPECT_FALSE(Drawn().hittable);

    // Its own two flags keep their defaults, so cutting off the outer group is enough to restore
    // both answers.
    auto* fresh = middle->AddComponent<CanvasGroup>();
    fresh->ignoreParentGroups = true;
    EXPECT_TRUE(CanvasGroup::BlocksRaycastsAt(*inner));
    EXPECT_TRUE(CanvasGroup::InteractableAt(*inner));
    EXPECT_TRUE(Drawn().hittable);
}

}  // namespace
