/*
 * Loads a small level from inline JSON and checks that the guide's fields are set by name: a
 * number and a reference to another object. The guide types are registered first, because the
 * scene names them as text. Renaming such a field in the code would break scenes that set it, and
 * this test would then fail.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "game/guide/GuideTypes.h"
#include "game/guide/PomsyGameController.h"
#include "tests/support/InlineScene.h"

namespace {

// Level scenes set the guide by the names the code gives its fields.
TEST(GuideContent, LevelScenesSetTheGuideByName) {
    testing_support::InlineScene scene;
    game::RegisterGuideTypes();
    const auto result = scene.Load(R"({
      "name": "Level1",
      "objects": [
        {"id": "hello", "rect": {}, "active": false, "components": [{"type": "Animator"}]},
        {"id": "guide", "components": [
          {"type": "PomsyGameController", "fields": {"waitSeconds": 4, "helloAnimator": "#hello"}},
          {"type": "Button", "fields": {"onClick": [
            {"target": "#guide", "type": "PomsyGameController", "op": "PlayWayPomsy",
             "arg": true}]}}]}
      ]
    })",
                                   "inline.json");
    EXPECT_TRUE(result.complete);
    EXPECT_TRUE(scene.diagnostics.problems().empty()) << scene.diagnostics.problems().front();

    auto* guide =
        scene.tw->activeScene().FindRoot("guide")->GetComponent<game::PomsyGameController>();
    ASSERT_NE(guide, nullptr);
    EXPECT_FLOAT_EQ(guide->waitSeconds, 4);
    // The file names only the object; the field ends up with that object's Animator, even though
    // the object is inactive.
    EXPECT_EQ(guide->helloAnimator.get(),
              scene.tw->activeScene().FindRoot("hello")->GetComponent<engine::Animator>());
    EXPECT_EQ(game::PomsyGameController::Instance.get(), guide);
    EXPECT_TRUE(guide->source) << "the voice is made when the guide is created";
}

}  // namespace
