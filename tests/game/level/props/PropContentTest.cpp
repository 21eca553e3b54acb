/*
 * Loads small scenes written as JSON text and checks which content problems the loader reports for
 * the props. Load registers the types, wraps the objects in a scene and returns the collected
 * problems; one test expects a well-made scene to give a single known report, the other expects a
 * list of reports in a fixed order.
 */
#include <string>
#include <vector>

#include "engine/data/Diagnostics.h"
#include "engine/data/SceneLoader.h"
#include "game/level/FinderTypes.h"
#include "game/level/props/PropTypes.h"
#include "tests/game/level/FinderTestKit.h"

namespace finder_test {
namespace {

class PropContentTest : public FinderFixture {
public:
    // Collect mode gathers the problems in a list, which lets a test load a faulty scene and then
    // read what was reported.
    engine::Diagnostics diagnostics{engine::Diagnostics::Mode::Collect};

    std::vector<std::string> Load(const std::string& objects) {
        // The scene names its components by text, so their types are registered before the loader
        // reads it.
        game::RegisterFinderTypes();
        game::RegisterPropTypes();
        engine::SceneLoader loader(tw.world(), diagnostics, nullptr, nullptr);
        // The second argument names the source, and the expected reports begin with it.
        loader.LoadText(R"({"name": "Level1", "objects": [)" + objects + "]}", "inline.json");
        return diagnostics.problems();
    }
};

// Scenes set the props by the names the code gives their fields and operations; a sound
// source no code regulates carries a regulator of its own.
TEST_F(PropContentTest, WellMadePropsLoadClean) {
    // A "#" refers to an object by its id, and "#drum:Animator" to a component on it. The settings
    // steer clear of the reports tested below: the toggle does not hide its own object, the drum's
    // source has a regulator and the delay runs from 2 up to 4.
    const auto problems = Load(R"(
        {"id": "open", "rect": {}, "active": false},
        {"id": "chest", "rect": {}, "components": [
          {"type": "ShowOtherObject", "fields": {"NewGameObject": "#open", "IsToggle": true,
            "IsHideMainObject": false, "EnableOtherObjects": ["#open"], "AudioLoop": false}}]},
        {"id": "drum", "rect": {}, "components": [
          {"type": "Button"}, {"type": "Animator"}, {"type": "AudioSource"},
          {"type": "VolumeRegulator", "fields": {"TypeSound": "Sounds"}},
          {"type": "DrumAnimation", "fields": {"_delay": 0.1, "_audioClips": [
            {"length": 0.5}]}}]},
        {"id": "bird", "rect": {}, "components": [
          {"type": "Animator"}, {"type": "AnimationDelay", "fields": {"FromDelay": 2, "ToDelay": 4}},
          {"type": "PlayOtherAnimation", "fields": {"OtherAnimation": "#drum:Animator"}},
          {"type": "WeightAnimationControl"}, {"type": "Level1Dragofly"},
          {"type": "Button", "fields": {"onClick": [
            {"target": "#bird", "type": "WeightAnimationControl", "op": "SetWeight",
             "arg": "1,0|2,1"},
            {"target": "#bird", "type": "Level1Dragofly", "op": "StartFly"}]}}]}
    )");
    // The drum's one entry has no clip here: that, and only that, is reported.
    ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
    // Searches anywhere in the text, so the file and object names before the field don't matter
    // here.
    EXPECT_NE(problems[0].find("DrumAnimation._audioClips[0].audioClip: no clip"),
              std::string::npos) << problems[0];
}

// Four objects give five reports, because the drum lacks both sounds and a volume setting. The
// reports use an object's "name", such as Curtain, and not its id.
TEST_F(PropContentTest, PropsThatWouldMisbehaveAreReportedWithTheirObjectAndField) {
    const auto problems = Load(R"(
        {"id": "selfHiding", "name": "Curtain", "rect": {}, "components": [
          {"type": "ShowOtherObject", "fields": {"NewGameObject": "#selfHiding",
                                                 "IsToggle": true}}]},
        {"id": "silent", "name": "Drum", "rect": {}, "components": [
          {"type": "Button"}, {"type": "Animator"}, {"type": "AudioSource"},
          {"type": "DrumAnimation"}]},
        {"id": "busy", "name": "Bird", "rect": {}, "components": [
          {"type": "Animator"}, {"type": "AnimationDelay", "fields": {"FromDelay": 0, "ToDelay": 0}}]},
        {"id": "swapped", "name": "Bee", "rect": {}, "components": [
          {"type": "Animator"}, {"type": "AnimationDelay", "fields": {"FromDelay": 5, "ToDelay": 2}}]}
    )");
    // The order counts: reports are compared by index and follow the objects in the scene.
    const std::vector<std::string> expected = {
        "inline.json: Curtain: ShowOtherObject.IsHideMainObject: a toggle that hides its own",
        "inline.json: Drum: DrumAnimation._audioClips: a drum with no sounds",
        "inline.json: Drum: DrumAnimation: its audio source follows no volume setting",
        "inline.json: Bird: AnimationDelay.FromDelay: a pause of 0 or less",
        "inline.json: Bee: AnimationDelay.ToDelay: below FromDelay (5)",
    };
    // Stops the test on a different count, as the loop would otherwise index past the end of a
    // shorter list.
    ASSERT_EQ(problems.size(), expected.size()) << testing::PrintToString(problems);
    // rfind with position 0 can match only at the start, so each entry is a required beginning and
    // the rest of the message may vary.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(problems[i].rfind(expected[i], 0), 0u) << problems[i];
}

}  // namespace
}  // namespace finder_test
