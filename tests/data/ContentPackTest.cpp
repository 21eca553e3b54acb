// A content pack on disk: build.json and the scene catalogue, templates cloned from files and
// from scenes, resources by name, the shared asset cache, settings assets, validation.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/data/AssetLoaders.h"
#include "engine/data/ContentPack.h"
#include "engine/data/ContentService.h"
#include "engine/data/Diagnostics.h"
#include "engine/data/Resources.h"
#include "engine/data/ValidateContent.h"
#include "engine/ui/Sprite.h"
#include "tests/data/DataTestTypes.h"
#include "tests/support/TestWorld.h"

namespace {

using datatest::Gadget;
using datatest::Probe;
using engine::Diagnostics;
using engine::GameObject;

// Fixture for the tests below: a bare test world beside the fixture pack, opened but not yet
// installed. A test that loads scenes or resources through the world first calls Install; the
// tests that go straight to assets() or ValidateContent do without it. GoogleTest builds a new
// fixture object for each test, and pack_, declared after tw, is released before the world is torn
// down.
class ContentPackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The JSON names component types as text, such as "Probe", so the types are registered
        // before any content is loaded.
        datatest::RegisterTestTypes();
        pack_ = engine::ContentPack::Open(datatest::FixturePack());
    }

    // Gives null when the active scene has no root of that name, which the tests also use to show
    // that a previous scene's objects are gone.
    GameObject* Root(const std::string& name) { return tw->activeScene().FindRoot(name); }

    testing_support::TestWorld tw;
    std::shared_ptr<engine::ContentPack> pack_;
};

TEST_F(ContentPackTest, BuildListNamesScenesByTheirFilesAndLoadsThemThroughTheWorld) {
    pack_->Install(tw.world());
    ASSERT_EQ(tw->catalog().size(), 2u);
    EXPECT_EQ(tw->catalog()[0].name, "First");
    EXPECT_EQ(tw->catalog()[1].name, "Second");

    // The active scene is looked at only after a frame has run, here and in the other tests that
    // load a scene through the world.
    tw->LoadScene("First");
    tw.Frame();
    EXPECT_EQ(tw->activeScene().name(), "First");
    ASSERT_NE(Root("Board"), nullptr);
    EXPECT_EQ(Root("Board")->transform()->localPosition, engine::Vec3(1, 2, 3));
    // "(no peer)" is what Awake leaves when it runs without a peer; "(not awake)", checked for
    // templates further down, means that Awake has not run at all.
    EXPECT_EQ(Root("Board")->GetComponent<Probe>()->peerLabelAtAwake, "(no peer)");
    EXPECT_TRUE(tw.log().Entries().empty()) << ::testing::PrintToString(tw.log().Texts());

    // A scene can also be loaded by its place in the catalogue: index 1 is "Second".
    tw->LoadScene(1);
    tw.Frame();
    EXPECT_EQ(tw->activeScene().name(), "Second");
    EXPECT_EQ(Root("Board"), nullptr);
    EXPECT_NE(Root("Holder"), nullptr);
}

TEST_F(ContentPackTest, OneAssetIsSharedBetweenScenes) {
    pack_->Install(tw.world());
    tw->LoadScene("First");
    tw.Frame();
    // Holding the asset through the next scene load keeps the curve alive, so equal pointers below
    // mean one shared object and not a new one that happens to sit at the same address.
    engine::Asset<engine::AnimationCurve> first = Root("Board")->GetComponent<Probe>()->curve;
    // Counted while "First" is active. Loading "Second" may release assets that only "First" used,
    // so the check at the end is an upper bound and not an equality.
    std::size_t loaded = pack_->assets().size();
    tw->LoadScene("Second");
    tw.Frame();
    engine::Asset<engine::AnimationCurve> second = Root("Holder")->GetComponent<Probe>()->curve;
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_LE(pack_->assets().size(), loaded);  // nothing new was read
}

// A scene load drops what only the cache still holds, and keeps what something uses.
TEST_F(ContentPackTest, ASceneLoadReleasesAssetsNothingUses) {
    pack_->Install(tw.world());
    auto& assets = pack_->assets();
    engine::Asset<engine::Sprite> held = assets.Load<engine::Sprite>("sprites/dot.png");
    // The handle this call returns is a temporary that dies with the statement. The weak pointer
    // then watches the sprite without keeping it alive, leaving `held` as the only owner outside
    // the cache.
    std::weak_ptr<const engine::Sprite> alsoUnheld = assets.Load<engine::Sprite>("sprites/dot.png");
    held.reset();
    EXPECT_FALSE(alsoUnheld.expired());  // only the cache holds it now
    // Held by the test to the end, so this curve has to survive both scene loads; the last check
    // finds the same object in the cache again.
    engine::Asset<engine::AnimationCurve> curve = assets.Load<engine::AnimationCurve>("curves/ease.json");
    tw->LoadScene("First");
    tw.Frame();
    EXPECT_TRUE(alsoUnheld.expired());
    // A weak pointer again: a strong one would itself keep the clip alive and the expiry check
    // after "Second" could not pass.
    std::weak_ptr<const engine::AudioClip> beep = Root("Board")->GetComponent<Probe>()->clip;
    EXPECT_FALSE(beep.expired());  // the scene uses it
    tw->LoadScene("Second");
    tw.Frame();
    EXPECT_TRUE(beep.expired());  // only the first scene did
    EXPECT_EQ(assets.Load<engine::AnimationCurve>("curves/ease.json").get(), curve.get());
}

// Cloning sorts references by where they point. A target within the cloned object's own tree is
// replaced by its counterpart in the copy, and a target outside it stays as it was. Component,
// transform, object and click-handler references are each checked.
TEST_F(ContentPackTest, SceneTemplateClonesRemapInternalReferencesAndKeepExternalOnes) {
    pack_->Install(tw.world());
    tw->LoadScene("First");
    tw.Frame();
    GameObject* board = Root("Board");
    GameObject* card = Root("CardTemplate");
    ASSERT_TRUE(board && card);
    EXPECT_FALSE(card->activeSelf());

    GameObject* copy = tw->Instantiate(*card, board);
    // The template is inactive, so the copy is switched on explicitly. The "icon" label recorded
    // at Awake, checked below, shows that the peer was already in place when Awake ran.
    copy->SetActive(true);
    auto* probe = copy->GetComponent<Probe>();
    GameObject* icon = copy->Find("Icon");
    ASSERT_TRUE(probe && icon);
    EXPECT_EQ(probe->label, "card");
    EXPECT_EQ(probe->peer.get(), icon->GetComponent<Probe>());  // inside: the copy's own icon
    EXPECT_EQ(probe->place.get(), icon->transform());
    EXPECT_EQ(probe->other.get(), board);  // outside: kept
    // The rule holds for children too: the copied icon's reference to the board leads out of the
    // card, so it still means the scene's board.
    EXPECT_EQ(icon->GetComponent<Probe>()->peer.get(), board->GetComponent<Probe>());
    EXPECT_EQ(probe->peerLabelAtAwake, "icon");

    // The copy's click goes to its own icon and to the board, not to the template's icon.
    probe->onClick.Invoke();
    EXPECT_EQ(icon->GetComponent<Probe>()->bumps, 1);
    EXPECT_EQ(card->Find("Icon")->GetComponent<Probe>()->bumps, 0);
    EXPECT_EQ(board->GetComponent<Probe>()->bumps, 1);
}

TEST_F(ContentPackTest, TemplateFilesLoadOnceAndStayAsleepUntilCloned) {
    pack_->Install(tw.world());
    tw->LoadScene("First");
    tw.Frame();
    Probe* board = Root("Board")->GetComponent<Probe>();
    // The field holds the path of a template file in the scene, and loading turns it into that
    // template's root object.
    GameObject* popup = board->other.get();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->name(), "Popup");
    EXPECT_FALSE(popup->activeInHierarchy());
    EXPECT_EQ(popup->GetComponent<Probe>()->peerLabelAtAwake, "(not awake)");
    // Its reference to another template file is that template's root.
    GameObject* star = popup->GetComponent<Probe>()->other.get();
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->GetComponent<Gadget>()->power, 3);

    // No SetActive is needed here, unlike for the card template in the scene: the clone of a
    // template file comes out active although the template itself sleeps.
    GameObject* copy = tw->Instantiate(*popup);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->GetComponent<Probe>()->peerLabelAtAwake, "popup icon");
    EXPECT_EQ(copy->GetComponent<Gadget>()->probe.get(), copy->Find("Icon")->GetComponent<Probe>());
    EXPECT_EQ(copy->GetComponent<Probe>()->other.get(), star);  // outside the copy: kept

    // The template outlives scene loads and is not read again.
    tw->LoadScene("First");
    tw.Frame();
    // Comparing with the pointer taken before the reload shows that the same template object is
    // used, not an equal one built from the file a second time.
    EXPECT_EQ(Root("Board")->GetComponent<Probe>()->other.get(), popup);
}

TEST_F(ContentPackTest, ResourcesLoadByNameOncePerWorld) {
    pack_->Install(tw.world());
    // A resource name stands for the file 'resources/<name>.json', as the message for 'Mixr' below
    // spells out.
    GameObject* mixer = engine::Resources::Load("Mixer");
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(engine::Resources::Load("Mixer"), mixer);
    // The typed form returns the component of that type on the resource's object instead of the
    // object.
    auto* holder = engine::Resources::Load<datatest::MixerHolder>("Mixer");
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(holder->mixer && holder->english);
    EXPECT_EQ(holder->mixer->name, "Mixer");  // named after its file
    ASSERT_EQ(holder->mixer->groups.size(), 2u);
    EXPECT_EQ(holder->mixer->groups[1].Path(), "Mixer/Russian");
    EXPECT_FLOAT_EQ(holder->mixer->groups[1].volumeDb, -6);
    EXPECT_EQ(holder->english.get(), &holder->mixer->groups[0]);  // a part of the same mixer

    GameObject* clone = tw->Instantiate(*mixer);
    // Assets are not part of the cloned tree, so the clone points to the same mixer group as the
    // original.
    EXPECT_EQ(clone->GetComponent<datatest::MixerHolder>()->english, holder->english);

    // A missing resource gives null and one log entry that names the file looked for.
    EXPECT_EQ(engine::Resources::Load("Mixr"), nullptr);
    EXPECT_EQ(tw.log().Count("Resource 'Mixr' couldn't be loaded: missing template file "
                             "'resources/Mixr.json'"),
              1);
}

// Install is deliberately not called: the fixture's pack is open, but the world does not know of
// it, so the look-up gives null and logs that reason.
TEST_F(ContentPackTest, ResourcesWithoutAContentPackSayWhy) {
    EXPECT_EQ(engine::Resources::Load("Mixer"), nullptr);
    EXPECT_EQ(tw.log().Count("Resource 'Mixer' couldn't be loaded: no content pack is installed"),
              1);
}

TEST_F(ContentPackTest, SettingsAssetsLoadThroughTheirDescription) {
    // Loaders are found by asset type, so GameSettings has to be registered before the first Load
    // of it; the next test shows what an unregistered type gives.
    engine::AssetLoaders::RegisterRecordAsset<datatest::GameSettings>();
    Diagnostics diagnostics(Diagnostics::Mode::Collect);
    std::string error;
    auto settings =
        pack_->assets().Load<datatest::GameSettings>("settings/Game.json", diagnostics, error);
    ASSERT_TRUE(settings) << error;
    EXPECT_TRUE(diagnostics.problems().empty());
    EXPECT_EQ(settings->title, "Seek");
    EXPECT_EQ(settings->mood, datatest::Mood::Grumpy);  // by number
    ASSERT_EQ(settings->items.size(), 1u);
    EXPECT_EQ(settings->items[0].offset, engine::Vec2(1, 2));
    // The curve it names is the one the scenes share.
    EXPECT_EQ(settings->curve, pack_->assets().Load<engine::AnimationCurve>("curves/ease.json"));
    // The cache key is the normalised path: "settings/./Game.json" becomes "settings/Game.json",
    // so the settings already loaded are returned.
    EXPECT_EQ(pack_->assets().Load<datatest::GameSettings>("settings/./Game.json"), settings);
}

TEST_F(ContentPackTest, AssetTypesWithoutALoaderAreReported) {
    // A type local to this test, for which no loader can have been registered.
    struct Unknown {};
    Diagnostics diagnostics(Diagnostics::Mode::Collect);
    std::string error;
    EXPECT_FALSE(pack_->assets().Load(typeid(Unknown), "settings/Game.json", diagnostics, error));
    // rfind with position 0 tests for a prefix. The type's name that follows is left unchecked,
    // since what typeid gives as a name depends on the compiler.
    EXPECT_EQ(error.rfind("no loader for assets of type '", 0), 0u) << error;
}

// A content folder written by the test, so that each problem sits where the test says.
class BadPack {
public:
    // The process id keeps test programs running side by side apart, and clearing the folder first
    // removes what an aborted run with the same id left. Within one process every BadPack has the
    // same folder, so only one may be alive at a time: the destructor of either would delete the
    // files of both.
    BadPack()
        : root_(std::filesystem::temp_directory_path() /
                ("sf_bad_pack_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(root_);
    }
    ~BadPack() { std::filesystem::remove_all(root_); }
    // Creates missing parent folders and replaces the text of an existing file. The stream is a
    // temporary, so the file is flushed and closed when the statement ends and can be read
    // straight afterwards.
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path) << text;
    }
    std::string root() const { return root_.string(); }

private:
    std::filesystem::path root_;
};

TEST_F(ContentPackTest, ValidationPassesTheFixturePack) {
    std::ostringstream out;
    EXPECT_EQ(engine::ValidateContent(datatest::FixturePack(), out), 0) << out.str();
    EXPECT_EQ(out.str(), "checked 2 scenes, 3 template files and 4 assets: no problems\n");
}

TEST_F(ContentPackTest, ValidationReportsEveryProblemOfThePack) {
    BadPack bad;
    // Four entries, three of them with a problem: [1] has no file, [2] has a scene without a name,
    // and [3] repeats [0], so its name is taken.
    bad.Write("build.json", R"({"scenes": ["scenes/Main.json", "scenes/Gone.json",
                                          "scenes/Nameless.json", "scenes/Main.json"]})");
    // One component with four independent faults: a wrong type, a missing asset, an unreadable
    // template and a reference to an id that does not exist. All four must be reported, so the
    // first may not end the loading of the fields.
    bad.Write("scenes/Main.json", R"({"name": "Main", "objects": [
        {"id": "a", "name": "A", "components": [{"type": "Probe", "fields": {
          "speed": "fast", "clip": "audio/none.wav", "other": "templates/Broken.json",
          "onClick": [{"target": "#b", "type": "Probe", "op": "Bump"}]}}]}]})");
    bad.Write("scenes/Nameless.json", R"({"objects": []})");
    bad.Write("templates/Broken.json", "{\"objects\": [\n  {\"name\": \"T\"\n]}");
    // Nothing refers to this file; validation has to find it in the resources folder by itself.
    bad.Write("resources/Odd.json", R"({"objects": [{"name": "Odd", "components": [
        {"type": "Gadget", "fields": {"power": "max"}}]}]})");

    std::ostringstream out;
    // The result is 1 for a pack with problems however many there are; the number stands in the
    // summary.
    EXPECT_EQ(engine::ValidateContent(bad.root(), out), 1);
    // The whole text is compared, so the order counts too: first the scene list, then the contents
    // of the scenes, then the resources. The eight problems are three from the list, four from
    // Main and one from Odd. The missing scene and the repeated entry do not count as checked
    // scenes, nor the missing clip as an asset.
    EXPECT_EQ(out.str(),
              "build.json: scenes[1]: missing scene file 'scenes/Gone.json'\n"
              "scenes/Nameless.json: the scene has no \"name\"; it is called 'Nameless' after its "
              "file\n"
              "build.json: scenes[3]: two scenes are named 'Main'\n"
              "scenes/Main.json: A: Probe.speed: expected a number, got a string\n"
              "scenes/Main.json: A: Probe.clip: missing asset file 'audio/none.wav'\n"
              "scenes/Main.json: A: Probe.other: unreadable template 'templates/Broken.json': bad "
              "JSON at line 3, column 1: syntax error while parsing object - unexpected ']'; "
              "expected '}'\n"
              "scenes/Main.json: A: Probe.onClick[0]: dangling reference '#b'\n"
              "resources/Odd.json: Odd: Gadget.power: expected an integer, got a string\n"
              "checked 2 scenes, 2 template files and 0 assets: 8 problems\n");
}

// The build reads the first block of each scene for its name: a name further in, or one cut
// by the end of that block, still comes from the whole file.
TEST_F(ContentPackTest, SceneNamesAnywhereInTheFileAreFound) {
    BadPack bad;
    // Longer than one 4096-byte block, so the name in Late.json lies wholly beyond the first.
    const std::string padding(6000, 'x');
    bad.Write("build.json", R"({"scenes": ["scenes/First.json", "scenes/Late.json",
                                          "scenes/Cut.json"]})");
    bad.Write("scenes/First.json", R"({"name": "Opening", "objects": []})");
    bad.Write("scenes/Late.json",
              R"({"objects": [], "note": ")" + padding + R"(", "name": "NamedLate"})");
    // The name's value starts a few bytes before the end of the first 4096.
    const std::string head = R"({"note": ")";
    const std::string tail = R"(", "name": "CutAcrossTheBlock", "objects": []})";
    // The head is 10 bytes, so 4096 - 10 - 12 = 4074 filler bytes bring the text to 4084. The
    // first 12 bytes of the tail, up to and including the quote that opens the name, then fill the
    // block exactly, and the letters of the name begin in the next one. Changing the head or the
    // start of the tail moves this boundary.
    bad.Write("scenes/Cut.json", head + std::string(4096 - head.size() - 12, 'y') + tail);

    auto pack = engine::ContentPack::Open(bad.root());
    Diagnostics diagnostics(Diagnostics::Mode::Collect);
    // Fills scenes() in the order of the build list, which the comparison below relies on.
    EXPECT_TRUE(pack->ReadBuild(diagnostics));
    std::vector<std::string> names;
    for (const auto& scene : pack->scenes()) names.push_back(scene.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Opening", "NamedLate", "CutAcrossTheBlock"}));
}

// A scene file loaded again (the menu after every level) gives the same objects, and a file
// that changed between two loads is read as it is now, broken or not.
TEST_F(ContentPackTest, ASceneLoadedAgainIsTheFileAsItIsNow) {
    BadPack pack;
    auto scene = [](const std::string& label) {
        return R"({"name": "S", "objects": [{"name": "Holder", "components": [
            {"type": "Probe", "fields": {"label": ")" + label + R"("}}]}]})";
    };
    pack.Write("scenes/S.json", scene("one"));
    pack.Write("scenes/T.json", scene("other"));
    engine::ContentService& content =
        engine::ContentPack::Open(pack.root())->ServiceFor(tw.world());
    // Loads the file afresh on each call and returns the label of its only object, or a text
    // starting with "problems: " if the load is incomplete or gives another number of roots. A
    // failed load thus shows its reason in the comparison instead of crashing on a missing object.
    auto labelOf = [&](const std::string& file) {
        Diagnostics diagnostics(Diagnostics::Mode::Collect);
        const auto result = content.LoadScene(file, diagnostics);
        if (!result.complete || result.roots.size() != 1)
            return "problems: " + (diagnostics.problems().empty() ? std::string("none")
                                                                  : diagnostics.problems()[0]);
        return result.roots[0].object->GetComponent<Probe>()->label;
    };
    EXPECT_EQ(labelOf("scenes/S.json"), "one");
    // Another file is loaded in between, so the second load of S.json cannot lean on being the
    // latest one read.
    EXPECT_EQ(labelOf("scenes/T.json"), "other");
    EXPECT_EQ(labelOf("scenes/S.json"), "one");
    pack.Write("scenes/S.json", scene("two"));
    EXPECT_EQ(labelOf("scenes/S.json"), "two");
    // JSON cut off in the middle: the earlier good text must not be served in its place, and the
    // broken one must not stick once the file is mended.
    pack.Write("scenes/S.json", "{\"name\": ");
    EXPECT_EQ(labelOf("scenes/S.json").rfind("problems: scenes/S.json", 0), 0u);
    pack.Write("scenes/S.json", scene("three"));
    EXPECT_EQ(labelOf("scenes/S.json"), "three");
    EXPECT_EQ(labelOf("scenes/T.json"), "other");
    // The same size and, put back, the same time: the text itself tells.
    const std::filesystem::path file = std::filesystem::path(pack.root()) / "scenes/S.json";
    const auto time = std::filesystem::last_write_time(file);
    // "THREE" is as long as "three", so the file size does not change.
    pack.Write("scenes/S.json", scene("THREE"));
    // Has to come after the write, which sets a new time itself. With size and time both as
    // before, only the content tells the two versions apart.
    std::filesystem::last_write_time(file, time);
    EXPECT_EQ(labelOf("scenes/S.json"), "THREE");
    // Replaced by another file.
    pack.Write("scenes/U.json", scene("moved"));
    // The rename puts a different file under the old name, where the writes above changed the same
    // file in place.
    std::filesystem::rename(std::filesystem::path(pack.root()) / "scenes/U.json", file);
    EXPECT_EQ(labelOf("scenes/S.json"), "moved");
}

TEST_F(ContentPackTest, TemplatesThatReferToEachOtherInACircleAreReported) {
    BadPack bad;
    bad.Write("templates/A.json", R"({"objects": [{"name": "A", "components": [
        {"type": "Probe", "fields": {"other": "templates/B.json"}}]}]})");
    bad.Write("templates/B.json", R"({"objects": [{"name": "B", "components": [
        {"type": "Probe", "fields": {"other": "templates/A.json"}}]}]})");
    auto pack = engine::ContentPack::Open(bad.root());
    Diagnostics diagnostics(Diagnostics::Mode::Collect);
    std::string error;
    // Loading A loads B, and B refers back to A while A is still being loaded. That closing
    // reference is reported and left empty, and both templates are otherwise usable, so the call
    // succeeds.
    GameObject* a =
        pack->ServiceFor(tw.world()).LoadTemplate("templates/A.json", diagnostics, error);
    ASSERT_NE(a, nullptr) << error;
    GameObject* b = a->GetComponent<Probe>()->other.get();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name(), "B");
    EXPECT_FALSE(b->GetComponent<Probe>()->other);
    // The problem is reported once, at the field in B that closes the circle, and not at A's
    // reference to B, which is sound.
    EXPECT_EQ(diagnostics.problems(),
              std::vector<std::string>{"templates/B.json: B: Probe.other: template "
                                       "'templates/A.json' is part of a circle of references"});
}

TEST_F(ContentPackTest, AMissingContentFolderIsOneClearProblem) {
    std::ostringstream out;
    // The check ends at the missing folder: no further complaint about build.json or an empty
    // scene list follows from it.
    EXPECT_EQ(engine::ValidateContent("/nonexistent/content", out), 1);
    EXPECT_EQ(out.str(),
              "content folder '/nonexistent/content' does not exist\n"
              "checked 0 scenes, 0 template files and 0 assets: 1 problem\n");
}

}  // namespace
