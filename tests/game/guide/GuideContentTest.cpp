#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/data/Diagnostics.h"
#include "engine/data/SceneLoader.h"
#include "game/guide/GuideTypes.h"
#include "game/guide/PomsyGameController.h"
#include "tests/support/FreshRun.h"
#include "tests/support/TestWorld.h"

namespace {

// Level scenes set the guide by the names the code gives its fields.
TEST(GuideContent, LevelScenesSetTheGuideByName) {
    testing_support::FreshRun fresh;
    testing_support::TestWorld tw;
    game::RegisterGuideTypes();
    engine::Diagnostics diagnostics(engine::Diagnostics::Mode::Collect);
    engine::SceneLoader loader(tw.world(), diagnostics, nullptr, nullptr);
    const auto result = loader.LoadText(R"({
      "name": "Level1",
      "objects": [
        {"id": "hello", "rect": {}, "active": false, "components": [{"type": "Animator"}]},
        {"id": "guide", "components": [
          {"type": "PomsyGameController", "fields": {"waitSeconds": 4, "helloAnimator": "#hello"}},
          {"type": "Button", "fields": {"onClick": [
            {"target": "#guide", "type": "PomsyGameController", "op": "PlayWayPomsy",
             "arg": true}]}}]}
      ]
    })", "inline.json");
    EXPECT_TRUE(result.complete);
    EXPECT_TRUE(diagnostics.problems().empty()) << diagnostics.problems().front();

    auto* guide = tw->activeScene().FindRoot("guide")->GetComponent<game::PomsyGameController>();
    ASSERT_NE(guide, nullptr);
    EXPECT_FLOAT_EQ(guide->waitSeconds, 4);
    EXPECT_EQ(guide->helloAnimator.get(),
              tw->activeScene().FindRoot("hello")->GetComponent<engine::Animator>());
    EXPECT_EQ(game::PomsyGameController::Instance.get(), guide);
    EXPECT_TRUE(guide->source) << "the voice is made when the guide is created";
}

}  // namespace
