/*
 * Loads small scenes written as inline JSON and checks what becomes of the component fields in
 * them. Each test registers its component types, loads the text through an InlineScene, then reads
 * the built objects or the scene's diagnostics. The first expects a complete load with no
 * problems, the second exactly one problem.
 */
#include <string>

#include "game/level/ChangeCanvasOrder.h"
#include "game/level/ChangeCanvasOrderByClick.h"
#include "game/level/FinderTypes.h"
#include "game/level/LevelTypes.h"
#include "game/level/MoveScript.h"
#include "tests/game/level/FinderTestKit.h"
#include "tests/support/InlineScene.h"

namespace finder_test {
namespace {

// Level scenes set the finders by the names the code gives their fields and operations.
TEST(FinderContent, LevelScenesSetTheFindersByName) {
    testing_support::InlineScene scene;
    game::RegisterFinderTypes();
    // The cat sets only AnimalName, so the later check of IsRemoButtonAfterClick sees the default.
    const auto result = scene.Load(R"({
      "name": "Level1",
      "objects": [
        {"id": "cat", "rect": {}, "components": [
          {"type": "AnimalClick", "fields": {"AnimalName": "cat.staybtn"}}]},
        {"id": "bush", "rect": {}, "components": [
          {"type": "ChangeCanvasOrder",
           "fields": {"ChangeObject": "#cat", "AnimalName": "owl",
                      "ActionTypeAnimal": "HideAndShow"}},
          {"type": "ChangeCanvasOrderByClick",
           "fields": {"_targetOrder": 9, "_delayTime": 0.5, "IsRevertOrder": false}}]},
        {"id": "star", "rect": {}, "components": [
          {"type": "MoveScript", "fields": {"minspeed": 2, "maxspeed": 5}},
          {"type": "Button", "fields": {"onClick": [
            {"target": "#star", "type": "MoveScript", "op": "OnObjectClick"}]}}]}
      ]
    })",
                                   "inline.json");
    EXPECT_TRUE(result.complete);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(scene.diagnostics.problems().empty()) << scene.diagnostics.problems().front();

    // These objects give an id and no name, so the lookup by name relies on the id standing in for
    // it.
    GameObject* cat = scene.tw->activeScene().FindRoot("cat");
    GameObject* bush = scene.tw->activeScene().FindRoot("bush");
    GameObject* star = scene.tw->activeScene().FindRoot("star");
    ASSERT_TRUE(cat && bush && star);
    auto* finder = cat->GetComponent<game::AnimalClick>();
    EXPECT_EQ(finder->AnimalName, "cat.staybtn");
    EXPECT_TRUE(finder->IsRemoButtonAfterClick) << "the default";
    auto* order = bush->GetComponent<game::ChangeCanvasOrder>();
    // A bare "#cat" gives the field the object itself; the click target below adds a type and so
    // gets a component.
    EXPECT_EQ(order->ChangeObject.get(), cat);
    EXPECT_EQ(order->ActionTypeAnimal, game::ActionType::HideAndShow);
    auto* byClick = bush->GetComponent<game::ChangeCanvasOrderByClick>();
    EXPECT_EQ(byClick->_targetOrder, 9);
    EXPECT_FLOAT_EQ(byClick->_delayTime, 0.5f);
    EXPECT_FALSE(byClick->IsRevertOrder);
    auto* mover = star->GetComponent<game::MoveScript>();
    EXPECT_EQ(mover->minspeed, 2);
    EXPECT_EQ(mover->maxspeed, 5);
    // Stops the test here if the call is absent, since calls[0] would then read past the end.
    ASSERT_EQ(star->GetComponent<engine::Button>()->onClick.calls.size(), 1u);
    EXPECT_EQ(star->GetComponent<engine::Button>()->onClick.calls[0].target.get(), mover);
}

// The end of a level names the next one from LevelNumber + 1: a number that would overflow
// there is refused when the scene loads, and validate names it.
TEST(FinderContent, ALevelNumberOutOfRangeIsRefusedAtLoad) {
    testing_support::InlineScene scene;
    game::RegisterLevelTypes();
    scene.Load(R"({"objects": [{"name": "Canvas", "rect": {}, "components": [
        {"type": "Level", "fields": {"LevelNumber": 2147483647}}]}]})",
               "scenes/Level2.json");
    // Comparing the whole list makes an extra problem fail too. The text joins the file name
    // passed to Load, the object, the field, the value and the allowed range.
    EXPECT_EQ(scene.diagnostics.problems(),
              std::vector<std::string>{"scenes/Level2.json: Canvas: Level.LevelNumber: "
                                       "2147483647 is out of range (1 to 99)"});
}

}  // namespace
}  // namespace finder_test
