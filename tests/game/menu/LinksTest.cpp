// The link settings file, the store links per platform, the iOS-only objects, and the gate
// wired in front of a link the way content wires it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/ContentPack.h"
#include "engine/data/ContentService.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/UrlOpener.h"
#include "game/menu/MoreGames.h"
#include "game/menu/ParentalGate.h"
#include "game/menu/ShowOnlyIos.h"
#include "tests/game/menu/MenuLinksFixture.h"

namespace menu_test {
namespace {

using engine::Diagnostics;
using engine::RuntimePlatform;
using game::LinkSettings;

// Adds nothing; it only gives these tests a suite name of their own.
class LinksTest : public MenuLinksTest {};

// Checks the real settings file, so an edit that puts in a link the opener would refuse fails
// here.
TEST_F(LinksTest, TheShippedLinksAreHttpsPagesTheOpenerAccepts) {
    const auto links = ShippedLinks();
    ASSERT_TRUE(links);
    for (const std::string* url : {&links->privacyPolicy, &links->rateAndroid, &links->rateIos,
                                   &links->moreGamesAndroid, &links->moreGamesIos}) {
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(url->rfind("https://", 0), 0u) << *url;
        EXPECT_EQ(engine::UrlOpener::RefusalReason(*url), "") << *url;
    }
    // The two pages must differ, or the tests that tell them apart by address would prove nothing.
    EXPECT_NE(links->moreGamesAndroid, links->moreGamesIos);
}

// Each bad value fails in its own way: plain http, a script scheme, a space inside the address,
// and a dash in front of the scheme. Such a field is a reported problem and not a failed load, so
// the one good link stays usable.
TEST_F(LinksTest, ABadLinkIsReportedByNameAndNeverOpenedWhileTheOthersLoad) {
    const auto root = std::filesystem::path(::testing::TempDir()) / "menu_links_test";
    std::filesystem::create_directories(root);
    std::ofstream(root / "Links.json") << R"json({
      "privacyPolicy": "http://example.com/privacy",
      "rateAndroid": "javascript:alert(1)",
      "rateIos": "https://example.com/ios rate",
      "moreGamesAndroid": "https://example.com/more-android",
      "moreGamesIos": "-https://example.com/more-ios",
      "colour": "blue"
    })json";
    engine::AssetCache cache(root);
    // Collecting lets a single load report all the bad fields, which are then searched as one
    // printed text.
    Diagnostics diagnostics(Diagnostics::Mode::Collect);
    std::string error;
    auto links = cache.Load<LinkSettings>("Links.json", diagnostics, error);
    ASSERT_TRUE(links) << error;
    const std::vector<std::string> expectedFields = {
        "LinkSettings.privacyPolicy", "LinkSettings.rateAndroid", "LinkSettings.rateIos",
        "LinkSettings.moreGamesIos"};
    const std::string all = ::testing::PrintToString(diagnostics.problems());
    for (const std::string& field : expectedFields)
        EXPECT_NE(all.find("Links.json: " + field + ": "), std::string::npos) << field << all;
    EXPECT_NE(all.find("is not an https link"), std::string::npos) << all;
    EXPECT_NE(all.find("colour"), std::string::npos) << "an unknown field is named too: " << all;
    // The good field must not appear anywhere in the report.
    EXPECT_EQ(all.find("moreGamesAndroid"), std::string::npos) << all;

    EXPECT_EQ(links->moreGamesAndroid, "https://example.com/more-android");
    for (const std::string* url :
         {&links->privacyPolicy, &links->rateAndroid, &links->rateIos, &links->moreGamesIos})
        EXPECT_EQ(*url, "") << "emptied, so nothing opens it";

    // The same loaded settings are used through the component: the emptied iOS link is logged and
    // opens nothing, while the Android link still opens, leaving exactly one entry in the opened
    // list.
    auto* more = tw->CreateObject("More")->AddComponent<game::MoreGames>();
    more->links = links;
    more->OpenUrlForIos();
    more->More();
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://example.com/more-android"});
    EXPECT_TRUE(tw.log().Contains("MoreGames.OpenUrlForIos: no link to open"));
}

// A root of the wrong kind leaves no fields to keep, so here the load itself fails and the reason
// comes back in the error string instead of the diagnostics.
TEST_F(LinksTest, AFileThatIsNotAnObjectFailsWithTheReason) {
    const auto root = std::filesystem::path(::testing::TempDir()) / "menu_links_list";
    std::filesystem::create_directories(root);
    std::ofstream(root / "Links.json") << R"(["https://example.com"])";
    engine::AssetCache cache(root);
    Diagnostics diagnostics(Diagnostics::Mode::Collect);
    std::string error;
    EXPECT_FALSE(cache.Load<LinkSettings>("Links.json", diagnostics, error));
    EXPECT_NE(error.find("expected an object of LinkSettings fields"), std::string::npos) << error;
}

// The method chosen decides the page, not the platform: More gives the Android page and
// OpenUrlForIos the iOS one. Two platforms with two calls each make four openings, in alternating
// order.
TEST_F(LinksTest, MoreGamesOpensTheMakersPagesWhateverThePlatform) {
    const auto links = ShippedLinks();
    auto* more = tw->CreateObject("More")->AddComponent<game::MoreGames>();
    more->links = links;
    for (RuntimePlatform platform : {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer}) {
        engine::Application::SetPlatform(platform);
        more->More();
        more->OpenUrlForIos();
    }
    EXPECT_EQ(Opened(), (std::vector<std::string>{links->moreGamesAndroid, links->moreGamesIos,
                                                  links->moreGamesAndroid, links->moreGamesIos}));
}

// Despite the name, the desktop platforms keep the object too; only Android hides it.
TEST_F(LinksTest, ShowOnlyIosHidesItsObjectOnAndroidOnly) {
    struct Case {
        RuntimePlatform platform;
        bool shown;
    };
    const std::vector<Case> cases = {
        {RuntimePlatform::Android, false},    {RuntimePlatform::IPhonePlayer, true},
        {RuntimePlatform::LinuxPlayer, true}, {RuntimePlatform::WindowsPlayer, true},
        {RuntimePlatform::OSXPlayer, true},
    };
    for (const Case& c : cases) {
        engine::Application::SetPlatform(c.platform);
        // Each case needs a new button, because the component decides in its first frame. The old
        // one is destroyed and a frame stepped before the next platform is tried.
        engine::GameObject* button = MakeButton("AppStore", {0, 0});
        button->AddComponent<game::ShowOnlyIos>();
        EXPECT_TRUE(button->activeSelf()) << "until its first frame";
        tw.Frame();
        EXPECT_EQ(button->activeSelf(), c.shown) << static_cast<int>(c.platform);
        tw->Destroy(button);
        tw.Frame();
    }
}

// The menu's more-games button as content wires it: the button opens the gate, the gate's
// onPassed calls MoreGames.More, the links come from settings/Links.json and the spoken line
// from the voice clips. Loaded from text through the content pack, then played by taps.
class GatedLinkContentTest : public MenuLinksTest {
protected:
    // Describes a 120 by 120 button as scene data. onClick is a list of calls, each with a target,
    // a type and an op; an empty list leaves the button without any call from content.
    static nlohmann::ordered_json Button(const std::string& id, float x, float y,
                                         nlohmann::ordered_json onClick) {
        // In these brace lists a group made up of pairs that start with a string becomes an
        // object, and other groups become arrays. Adding or dropping one pair of braces can
        // therefore change the shape of the scene without a compile error.
        return {{"id", id},
                {"rect", {{"sizeDelta", {120, 120}}, {"anchoredPosition", {x, y}}}},
                {"components",
                 {{{"type", "Image"}}, {{"type", "Button"}, {"fields", {{"onClick", onClick}}}}}}};
    }

    // Builds the scene as text so it passes through the same parsing and reference lookup as a
    // scene file. A value such as "#gate" refers to the object with that id.
    std::string Scene() const {
        using Json = nlohmann::ordered_json;
        Json pad = Json::array();
        Json numbers = Json::array();
        // The ten buttons run from x = -810 to 810 in steps of 180. Being 120 wide, they leave
        // gaps of 60, so a tap at the centre of one can't land on its neighbour. The reference
        // list is filled in the same order, so entry i is the button for digit i.
        for (int i = 0; i < 10; ++i) {
            const std::string id = "n" + std::to_string(i);
            Json b = Button(id, -810.0f + 180.0f * static_cast<float>(i), -200, Json::array());
            b["children"] = Json::array({{{"id", id + "label"},
                                          {"rect", Json::object()},
                                          {"components", {{{"type", "Text"}}}}}});
            pad.push_back(b);
            numbers.push_back("#" + id);
        }
        // The window starts inactive and takes a copy of the pad, so later children have to be
        // added to the window and not to pad.
        Json window = {{"id", "gateWindow"},
                       {"active", false},
                       {"rect", {{"sizeDelta", {1920, 1080}}}},
                       {"components", {{{"type", "Image"}}}},
                       {"children", pad}};
        window["children"].push_back({{"id", "instruction"},
                                      {"rect", Json::object()},
                                      {"components", {{{"type", "Text"}}}}});
        window["children"].push_back(Button("gateClose", 850, 450, Json::array()));
        // The gate is an object of its own outside the window, so it can answer Open while the
        // window is still inactive. Its onPassed call is the only path in this scene from the
        // button to the link.
        Json gateFields = {
            {"window", "#gateWindow"},
            {"instruction", "#instruction"},
            {"numberButtons", numbers},
            {"closeButton", "#gateClose"},
            {"voice", "audio/voice/ru/gate_grownup.ogg"},
            {"voiceEn", "audio/voice/en/gate_grownup.ogg"},
            {"voiceEs", "audio/voice/es/gate_grownup.ogg"},
            {"voiceIt", "audio/voice/it/gate_grownup.ogg"},
            {"voiceZh", "audio/voice/zh/gate_grownup.ogg"},
            {"voiceDe", "audio/voice/de/gate_grownup.ogg"},
            {"onPassed", {{{"target", "#more"}, {"type", "MoreGames"}, {"op", "More"}}}}};
        Json canvasObject = {
            {"id", "canvas"},
            {"rect", Json::object()},
            {"components", {{{"type", "Canvas"}}}},
            {"children",
             {Button("moreButton", 0, 0,
                     {{{"target", "#gate"}, {"type", "ParentalGate"}, {"op", "Open"}}}),
              window}}};
        Json scene = {
            {"name", "GatedLink"},
            {"objects",
             {canvasObject,
              {{"id", "gate"},
               {"components", {{{"type", "ParentalGate"}, {"fields", gateFields}}}}},
              {{"id", "more"},
               {"components",
                {{{"type", "MoreGames"}, {"fields", {{"links", "settings/Links.json"}}}}}}}}}};
        return scene.dump();
    }

    // The pack is kept in a member because the loaded scene may go on using its assets and
    // services after this function ends, while the loader is needed only for the call.
    // "inline.json" is just the name given to the text.
    engine::SceneLoader::Result Load() {
        pack = engine::ContentPack::Open(ContentRoot());
        engine::ContentService& content = pack->ServiceFor(tw.world());
        engine::SceneLoader loader(tw.world(), diagnostics, &pack->assets(), &content);
        return loader.LoadText(Scene(), "inline.json");
    }
    engine::GameObject* Object(const engine::SceneLoader::Result& result, const std::string& id) {
        return result.ids.at(id).object.get();
    }

    Diagnostics diagnostics{Diagnostics::Mode::Collect};
    std::shared_ptr<engine::ContentPack> pack;
};

// Follows one visit from start to end: the button opens the gate, a wrong number leaves it open,
// and the full sequence opens the link once and hides the window.
TEST_F(GatedLinkContentTest, TheLinkOpensOnlyAfterTheGate) {
    auto result = Load();
    ASSERT_TRUE(result.complete) << ::testing::PrintToString(diagnostics.problems());
    tw.Frame();
    auto* gate = Object(result, "gate")->GetComponent<game::ParentalGate>();
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(gate->voiceEn) << "the spoken line loads from the voice clips";

    ASSERT_TRUE(testing_support::TapObject(tw, Object(result, "moreButton")));
    ASSERT_TRUE(gate->isOpen());
    EXPECT_TRUE(Opened().empty()) << "the button alone opens nothing";

    // A child's tap on a wrong number opens nothing and sets a new task.
    const int wrong = (gate->sequence()[0] + 5) % 10;
    // Adding 5 modulo 10 always gives a digit other than the first one asked for: 7 becomes 2, and
    // 3 becomes 8.
    ASSERT_TRUE(testing_support::TapObject(tw, Object(result, "n" + std::to_string(wrong))));
    EXPECT_TRUE(gate->isOpen());
    EXPECT_TRUE(Opened().empty());

    // Moves real time past the gate's own pause after a wrong tap, using its constant so the test
    // follows if the pause is changed.
    tw.AdvanceRealTime(game::ParentalGate::kWrongPauseSeconds);
    // The sequence is read again because the wrong tap set a new task. It is copied so the loop
    // walks a fixed list while its taps act on the gate.
    for (int n : std::vector<int>(gate->sequence()))
        ASSERT_TRUE(testing_support::TapObject(tw, Object(result, "n" + std::to_string(n))));
    EXPECT_EQ(Opened(), std::vector<std::string>{ShippedLinks()->moreGamesAndroid});
    EXPECT_FALSE(Object(result, "gateWindow")->activeSelf());
}

}  // namespace
}  // namespace menu_test
