// The engine modules' own asset types and components in content files: sprites from PNG,
// animation clips and controllers from JSON, rect transforms, images, sliders and animators.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/data/ContentPack.h"
#include "engine/data/ContentService.h"
#include "engine/data/Diagnostics.h"
#include "engine/data/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "tests/data/DataTestTypes.h"
#include "tests/support/TestWorld.h"

namespace {

using datatest::Probe;
using engine::Diagnostics;

// Gives each test its own world with the fixture pack opened for it. Asset loads one file straight
// from the pack, while Load builds a scene from text, and both report into the same diagnostics.
class ModuleAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Scenes name components by type, as in "Probe", so the types must be registered before a
        // test loads one.
        datatest::RegisterTestTypes();
        pack_ = engine::ContentPack::Open(datatest::FixturePack());
        content_ = &pack_->ServiceFor(tw.world());
    }

    template <class T>
    engine::Asset<T> Asset(const std::string& path) {
        // Only the error text starts afresh for each load. The diagnostics keep adding up, so a
        // test that compares problems() sees everything reported since it began.
        error.clear();
        return pack_->assets().Load<T>(path, diagnostics, error);
    }

    engine::SceneLoader::Result Load(const std::string& text) {
        engine::SceneLoader loader(tw.world(), diagnostics, &pack_->assets(), content_);
        // The name given here stands in for a file name and comes back as the prefix of the
        // expected problem messages.
        return loader.LoadText(text, "inline.json");
    }

    // Members are destroyed in reverse order, so the fixture lets go of the pack before the world
    // that its service was obtained for.
    testing_support::TestWorld tw;
    Diagnostics diagnostics{Diagnostics::Mode::Collect};
    std::string error;
    std::shared_ptr<engine::ContentPack> pack_;
    engine::ContentService* content_ = nullptr;
};

TEST_F(ModuleAssetsTest, SpritesKnowTheirSizeAtLoadAndDecodeWhenFirstRead) {
    auto sprite = Asset<engine::Sprite>("sprites/dot.png");
    ASSERT_TRUE(sprite) << error;
    EXPECT_EQ(sprite->name, "dot");
    EXPECT_EQ(sprite->path, "sprites/dot.png");
    EXPECT_EQ(sprite->width, 3);
    EXPECT_EQ(sprite->height, 2);
    EXPECT_FALSE(sprite->hasPixels());  // nothing decoded until something draws it
    std::string why;
    auto pixels = sprite->ReadPixels(why);
    ASSERT_TRUE(pixels) << why;
    const auto& px = *pixels;
    // Three columns by two rows, with four bytes for each pixel in the order red, green, blue,
    // alpha.
    ASSERT_EQ(px.size(), 3u * 2u * 4u);
    // Top row first: the top-left pixel is opaque red, the bottom-right half-transparent blue.
    EXPECT_EQ((std::vector<int>{px[0], px[1], px[2], px[3]}), (std::vector<int>{255, 0, 0, 255}));
    // The last pixel is column 2 of row 1, so its bytes start at (1 * 3 + 2) * 4 = 20.
    EXPECT_EQ((std::vector<int>{px[20], px[21], px[22], px[23]}),
              (std::vector<int>{0, 0, 255, 128}));
}

// Broken pictures fail where they are loaded, not when first drawn; what only the decoder can
// see fails a thorough load, and a plain one's first read reports it instead of crashing.
TEST_F(ModuleAssetsTest, BrokenPicturesFailAtLoadOrReportOnFirstRead) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("sf_sprites_" + std::to_string(::getpid()));
    fs::create_directories(root / "sprites");
    std::ifstream in(fs::path(datatest::FixturePack()) / "sprites/dot.png", std::ios::binary);
    const std::string good(std::istreambuf_iterator<char>(in), {});
    // A PNG chunk starts with a four-byte length before its type, so stepping back 4 from the name
    // gives the start of the whole chunk.
    const std::size_t idat = good.find("IDAT") - 4, iend = good.find("IEND") - 4;
    std::string flipped = good;
    // Length and type fill the chunk's first 8 bytes, so offset 9 is the second data byte. XOR
    // with a nonzero value surely changes it, whatever the fixture holds there, and the file's
    // size and chunk layout stay as they were.
    flipped[idat + 9] = static_cast<char>(flipped[idat + 9] ^ 0x5a);  // inside the pixel data
    auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(root / "sprites" / name, std::ios::binary) << bytes;
    };
    // This cut keeps the chunk's length, its type and two data bytes, so the chunk promises more
    // than the file holds. The next file instead ends cleanly between two chunks and lacks only
    // the closing one.
    write("cut.png", good.substr(0, idat + 10));
    write("noend.png", good.substr(0, iend));
    write("flipped.png", flipped);
    write("changes.png", good);

    struct Case {
        const char* file;
        bool loads, loadsThorough;
    };
    for (Case c : {Case{"cut.png", false, false}, Case{"noend.png", false, false},
                   Case{"flipped.png", true, false}}) {
        // Each round opens its own pack, and the thorough setting is made before that round asks
        // for its sprite.
        for (bool thorough : {false, true}) {
            auto pack = engine::ContentPack::Open(root);
            pack->assets().SetThorough(thorough);
            std::string why;
            auto sprite =
                pack->assets().Load<engine::Sprite>(std::string("sprites/") + c.file, diagnostics, why);
            // For flipped.png the plain round expects a sprite and goes on to the failing
            // ReadPixels below, while the thorough round expects no sprite and a "bad PNG" error
            // from the load itself.
            EXPECT_EQ(bool(sprite), thorough ? c.loadsThorough : c.loads) << c.file << " " << why;
            if (!sprite) {
                EXPECT_NE(why.find("bad PNG"), std::string::npos) << why;
            } else {
                EXPECT_FALSE(sprite->ReadPixels(why)) << c.file;
                EXPECT_NE(why.find("PNG"), std::string::npos) << why;
            }
        }
    }
    // A file that changes size after it loaded is not drawn with the old size.
    auto pack = engine::ContentPack::Open(root);
    std::string why;
    auto sprite = pack->assets().Load<engine::Sprite>("sprites/changes.png", diagnostics, why);
    ASSERT_TRUE(sprite) << why;
    // The sprite is still held here with the size read at load. ReadPixels goes back to the file,
    // so the error it gives describes the new bytes.
    write("changes.png", "not a picture any more");
    EXPECT_FALSE(sprite->ReadPixels(why));
    EXPECT_EQ(why, "not a PNG file");
    fs::remove_all(root);
}

TEST_F(ModuleAssetsTest, PicturesThatAreNotPngsAreUnreadable) {
    EXPECT_FALSE(Asset<engine::Sprite>("audio/beep.wav"));
    EXPECT_EQ(error, "unreadable asset 'audio/beep.wav': not a PNG file");
    EXPECT_FALSE(Asset<engine::Sprite>("sprites/broken.png"));
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the exact fault in the fixture open.
    EXPECT_EQ(error.rfind("unreadable asset 'sprites/broken.png': bad PNG: ", 0), 0u) << error;
}

TEST_F(ModuleAssetsTest, ControllersAndClipsComeFromJson) {
    auto controller = Asset<engine::AnimatorController>("anim/Popup.controller.json");
    ASSERT_TRUE(controller) << error;
    // A loaded controller is not proof enough, since one with faults also loads and only reports
    // them, as the test of the broken files shows.
    EXPECT_TRUE(diagnostics.problems().empty()) << ::testing::PrintToString(diagnostics.problems());
    EXPECT_EQ(controller->name, "Popup");
    ASSERT_EQ(controller->parameters.size(), 1u);
    EXPECT_EQ(controller->parameters[0].type, engine::AnimatorParameterType::Trigger);
    ASSERT_EQ(controller->layers.size(), 1u);
    const engine::AnimatorLayer& layer = controller->layers[0];
    EXPECT_EQ(layer.defaultState, "Idle");
    const engine::AnimatorState* show = layer.FindState("Show");
    ASSERT_NE(show, nullptr);
    EXPECT_FLOAT_EQ(show->speed, 2);
    ASSERT_EQ(layer.anyStateTransitions.size(), 1u);
    EXPECT_FALSE(layer.anyStateTransitions[0].canTransitionToSelf);
    // Using at() makes an empty condition list fail the test with an exception instead of reading
    // past the end.
    EXPECT_EQ(layer.anyStateTransitions[0].conditions.at(0).parameter, "Open");

    // The state's clip is the shared asset of that file.
    ASSERT_TRUE(show->clip);
    EXPECT_EQ(show->clip, Asset<engine::AnimationClip>("anim/Show.clip.json"));
    const engine::AnimationClip& clip = *show->clip;
    EXPECT_EQ(clip.name, "Show");
    EXPECT_FLOAT_EQ(clip.length, 0.5f);
    ASSERT_EQ(clip.curves.size(), 1u);
    EXPECT_EQ(clip.curves[0].property, engine::AnimatedProperty::ScaleX);
    // The time 0.25 is halfway through the 0.5 s clip.
    EXPECT_FLOAT_EQ(clip.curves[0].curve.Evaluate(0.25f), 0.5f);
    ASSERT_EQ(clip.events.size(), 2u);
    EXPECT_EQ(clip.events[0].operation, "Say");
    // std::get throws if the argument was read as another type, so this checks the kind of
    // argument as well as its text.
    EXPECT_EQ(std::get<std::string>(clip.events[0].argument), "half");
    EXPECT_EQ(clip.events[1].operation, "Bump");
}

// Both objects use the same controller, whose clip raises 'Say' and 'Bump'. Probe registers both
// operations, so "Heard" is accepted, while "Deaf" has only its Animator and gets one problem for
// each event.
TEST_F(ModuleAssetsTest, AnAnimationEventNoComponentReceivesIsALoadError) {
    auto result = Load(R"({"objects": [
        {"name": "Heard", "components": [
          {"type": "Animator", "fields": {"controller": "anim/Popup.controller.json"}},
          {"type": "Probe"}]},
        {"name": "Deaf", "components": [
          {"type": "Animator", "fields": {"controller": "anim/Popup.controller.json"}}]}
    ]})");
    // The whole list is compared, so an extra problem for "Heard" or a change in the order of the
    // events would fail here too.
    EXPECT_EQ(diagnostics.problems(),
              (std::vector<std::string>{
                  "inline.json: Deaf: Animator: clip 'Show' raises 'Say' at 0.25 s, but no "
                  "component of the object has that operation",
                  "inline.json: Deaf: Animator: clip 'Show' raises 'Bump' at 0.5 s, but no "
                  "component of the object has that operation"}));
    // The problems do not stop the scene: both objects are still built.
    ASSERT_EQ(result.roots.size(), 2u);
    EXPECT_TRUE(result.roots[0].object->GetComponent<engine::Animator>()->controller);
}

TEST_F(ModuleAssetsTest, ProblemsInsideAnimationFilesAreReportedAgainstThoseFiles) {
    auto controller = Asset<engine::AnimatorController>("anim/Broken.controller.json");
    ASSERT_TRUE(controller) << error;  // it loads with what it could read
    const auto& problems = diagnostics.problems();
    // The clip's three problems come before the controller's own, although the test asked only for
    // the controller: the clip it refers to is loaded along the way and reports under its own file
    // name. The count must hold before the entries are indexed.
    ASSERT_EQ(problems.size(), 4u) << ::testing::PrintToString(problems);
    EXPECT_EQ(problems[0],
              "anim/Broken.clip.json: AnimationClip.curves[0].property: unknown value "
              "'localScale.w' of 'AnimatedProperty'");
    EXPECT_EQ(problems[1], "anim/Broken.clip.json: AnimationClip.events[0]: event without an 'op'");
    EXPECT_EQ(problems[2],
              "anim/Broken.clip.json: AnimationClip.events[1].time: expected a "
              "number, got a string");
    // The controller's own check, worded by the animation module, names the missing state.
    EXPECT_EQ(problems[3].rfind("anim/Broken.controller.json: ", 0), 0u) << problems[3];
    EXPECT_NE(problems[3].find("'Nowhere'"), std::string::npos) << problems[3];
}

// One scene covers three links made from text: rect values into a RectTransform, an asset path
// into a sprite, and an event into a call on another object. The slider names "#listener" before
// that object appears in the file, so references must also work forwards.
TEST_F(ModuleAssetsTest, UiObjectsTakeRectTransformsSpritesAndSliderValues) {
    auto result = Load(R"({"objects": [
        {"id": "icon", "name": "Icon",
         "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -10],
                  "anchoredPosition": [5, 6], "pivot": [0, 1]},
         "components": [{"type": "Image", "fields": {"sprite": "sprites/dot.png"}}]},
        {"id": "volume", "name": "Volume", "rect": {},
         "components": [{"type": "Slider", "fields": {"onValueChanged": [
           {"target": "#listener", "type": "Probe", "op": "SetSpeed", "value": true}]}}]},
        {"id": "listener", "name": "Listener", "components": [{"type": "Probe"}]}
    ]})");
    // Later lines look objects up by id and use them directly, so an incomplete load has to end
    // the test here, with its problems printed.
    ASSERT_TRUE(result.complete) << ::testing::PrintToString(diagnostics.problems());
    auto* rect = engine::RectTransform::Of(result.ids.at("icon").object.get());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchorMax, engine::Vec2(1, 1));
    EXPECT_EQ(rect->sizeDelta, engine::Vec2(-20, -10));
    EXPECT_EQ(rect->pivot, engine::Vec2(0, 1));
    EXPECT_EQ(rect->anchoredPosition(), engine::Vec2(5, 6));
    auto* image = result.ids.at("icon").object->GetComponent<engine::Image>();
    ASSERT_TRUE(image && image->sprite);
    // The width of 3 is that of dot.png, which shows that the path in the scene became the loaded
    // picture.
    EXPECT_EQ(image->sprite->width, 3);

    auto* slider = result.ids.at("volume").object->GetComponent<engine::Slider>();
    ASSERT_NE(slider, nullptr);
    // Setting the value raises onValueChanged, which calls Probe::SetSpeed. The entry has "value":
    // true and no fixed argument, and the listener receives the slider's new value: speed goes
    // from 0 to 0.25.
    slider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(result.ids.at("listener").object->GetComponent<Probe>()->speed, 0.25f);
}

}  // namespace
