// The string tables: the current code, lookups with their fallbacks, labels that follow the
// language, and validation that names every missing key.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/data/EngineTypes.h"
#include "engine/data/ValidateContent.h"
#include "engine/ui/Text.h"
#include "game/app/GamePreferences.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizationTypes.h"
#include "game/localization/LocalizedText.h"
#include "tests/support/FreshRun.h"
#include "tests/support/TestWorld.h"

namespace {

using game::GameLanguage;
using game::Localization;

// Builds a table in memory, so the lookup tests need no files. Both arguments are taken by value
// and moved in, which lets callers pass literals and brace lists.
engine::Asset<game::StringTable> Table(std::string code,
                                       std::map<std::string, std::string, std::less<>> texts) {
    auto table = std::make_shared<game::StringTable>();
    table->code = std::move(code);
    table->texts = std::move(texts);
    return table;
}

class LocalizationTest : public ::testing::Test {
protected:
    // The tables are uneven on purpose: "only.en" exists in English alone, and neither Italian nor
    // German has a table, which gives the fallback tests something to fall through. Both members
    // are built before this body runs, so the tables are installed last.
    LocalizationTest() {
        game::RegisterLocalizationTypes();
        Localization::UseTables({Table("en", {{"hello", "Hello"}, {"only.en", "English only"}}),
                                 Table("es", {{"hello", "Hola"}}),
                                 Table("ch", {{"hello", "你好"}})});
    }
    testing_support::FreshRun run;
    testing_support::TestWorld tw;
};

// Until a code is set, it is derived from the game language, and German gives "gr" even though no
// such table is loaded. An explicit code then takes over.
TEST_F(LocalizationTest, TheCodeFollowsTheGameLanguageUntilOneIsSet) {
    EXPECT_EQ(Localization::CurrentCode(), "en");  // no language read: English
    game::GamePreferences::CurrentLanguage(GameLanguage::German);
    EXPECT_EQ(Localization::CurrentCode(), "gr");
    int raised = 0;
    Localization::LanguageChanged.Subscribe(&raised, [&] { ++raised; });
    Localization::SetCurrentCode("ch");
    // Setting the code it already has raises no event, so the count stays at 1.
    Localization::SetCurrentCode("ch");
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Localization::CurrentCode(), "ch");
    // The handler holds a reference to a local, so it has to be removed before the test returns.
    // The local's address doubles as the subscription's token.
    Localization::LanguageChanged.Unsubscribe(&raised);
}

// The order is the current table, then English, then the key itself. For "es", "only.en" is found
// in the second step, while "nowhere" passes both and is shown as it stands.
TEST_F(LocalizationTest, AMissingTextFallsBackToEnglishThenToItsKey) {
    struct Case {
        const char* code;
        const char* key;
        const char* shows;
    };
    for (const Case& c : {Case{"es", "hello", "Hola"}, Case{"ch", "hello", "你好"},
                          Case{"es", "only.en", "English only"},
                          Case{"it", "hello", "Hello"},  // no Italian table at all
                          Case{"es", "nowhere", "nowhere"}}) {
        SCOPED_TRACE(std::string(c.code) + " " + c.key);
        Localization::SetCurrentCode(c.code);
        EXPECT_EQ(Localization::Get(c.key), c.shows);
    }
}

TEST_F(LocalizationTest, ALabelShowsItsTextAndFollowsTheCode) {
    engine::GameObject* object = tw->CreateObject("Label");
    auto* text = object->AddComponent<engine::Text>();
    // The object is off while the label is added, so the key is in place before activation first
    // looks it up. The text is expected at once, with no frame in between.
    object->SetActive(false);
    object->AddComponent<game::LocalizedText>()->key = "hello";
    object->SetActive(true);
    EXPECT_EQ(text->text, "Hello");
    Localization::SetCurrentCode("es");
    EXPECT_EQ(text->text, "Hola");
    engine::World::Current().Destroy(object);
    tw.Frame();
    Localization::SetCurrentCode("ch");  // a destroyed label is no longer told
}

// Checks both directions and the value type, using one broken Spanish table against a complete
// English one.
TEST(LocalizationContentTest, ValidateNamesEveryKeyATableLacksAndEveryKeyEnglishLacks) {
    engine::RegisterEngineTypes();
    game::RegisterLocalizationTypes();
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder, and the
    // removal clears what an earlier run with that id may have left.
    const fs::path root =
        fs::temp_directory_path() / ("seekfind-strings-" + std::to_string(::getpid()));
    fs::remove_all(root);
    auto write = [&root](const std::string& path, const std::string& text) {
        // Opening a stream doesn't create folders, so the parent is made first. The temporary
        // stream closes at the end of its statement, so the text is on disk before validation
        // reads it.
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    };
    write("build.json", R"({"scenes": ["scenes/Empty.json"]})");
    write("scenes/Empty.json", R"({"name": "Empty", "objects": []})");
    write("resources/Localization.json",
          R"({"name": "Localization", "objects": [{"id": "l", "components": [
              {"type": "LocalizationTables", "fields": {"tables": ["strings/en.json", "strings/es.json"]}}]}]})");
    write("strings/en.json", R"({"menu.title": "Menu", "menu.play": "Play", "gate.task": "Tap"})");
    // Three faults in one table: "menu.play" is absent, "menu.extra" is unknown to English, and
    // "gate.task" is a number, which is reported both as missing and as not a text.
    write("strings/es.json", R"({"menu.title": "Menú", "menu.extra": "Más", "gate.task": 3})");
    std::ostringstream out;
    EXPECT_EQ(engine::ValidateContent(root.string(), out), 1);
    const std::string report = out.str();
    // The folder goes before the expectations, which need only the copied report.
    fs::remove_all(root);
    for (const char* expected : {"strings/es.json: menu.play: missing (English is shown instead)",
                                 "strings/es.json: gate.task: missing",
                                 "strings/es.json: menu.extra: not in strings/en.json",
                                 "strings/es.json: gate.task: expected a text"}) {
        EXPECT_NE(report.find(expected), std::string::npos) << expected << "\n" << report;
    }
    // The colon matters: the "menu.extra" message mentions strings/en.json, but only a complaint
    // about that file itself would have "en.json:" in it.
    EXPECT_EQ(report.find("en.json:"), std::string::npos) << report;
}

}  // namespace
