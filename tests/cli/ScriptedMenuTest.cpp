// A scripted run taps the real menu at its canvas coordinates, as a bug report would.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "cli/GameHost.h"
#include "cli/HeadlessRunner.h"
#include "cli/InputScript.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/app/GamePreferences.h"
#include "game/app/PreferenceKeys.h"

namespace {

// The headless game in English on the shipped content, fed the script's taps as its clock
// reaches them.
class ScriptedMenuTest : public ::testing::Test {
protected:
    void Start(const std::string& text, const std::string& file) {
        std::string error;
        script = cli::InputScript::Parse(text, file, error);
        ASSERT_TRUE(script) << error;
        cli::Options options;
        options.headless = true;
        options.contentDir = SF_SOURCE_DIR "/content";
        options.language = "en";
        host.emplace(options);
        ASSERT_TRUE(host->Boot(nullptr, error)) << error;
        runner.emplace(*host, transcript);
    }
    // Runs the game for `seconds` as the runner counts them, feeding it the script.
    cli::HeadlessRunner::Summary Run(double seconds) {
        return runner->Run(seconds, [this] {
            script->FeedDue(host->world());
            return false;
        });
    }

    std::optional<cli::InputScript> script;
    std::optional<cli::GameHost> host;
    std::ostringstream transcript;
    std::optional<cli::HeadlessRunner> runner;
};

TEST_F(ScriptedMenuTest, AScriptAgreesPicksSpanishAndOpensTheFirstLevel) {
    // The notice's agree button, the Spanish flag on the panel that is out from 3.5 s to
    // 7.5 s, and the first level's button.
    ASSERT_NO_FATAL_FAILURE(
        Start("# fresh store, first menu of the run\n"
              "4.4 tap 960 220\n"
              "5.0 tap 860 100\n"
              "6.0 tap 450 660\n",
              "menu.txt"));
    auto summary = Run(8);
    EXPECT_EQ(summary.finalScene, "Level1") << transcript.str();
    EXPECT_EQ(summary.errors, 0) << transcript.str();
    EXPECT_TRUE(game::GamePreferences::IsAgreePolice());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(game::PrefKeys::Language, -1),
              static_cast<int>(game::GameLanguage::Spanish));
}

TEST_F(ScriptedMenuTest, AnOpenSettingsPanelTakesTheTapMeantForALevel) {
    // Agree, open the settings, tap where the first level's button is (the dim backdrop
    // closes the panel instead), then tap it again.
    ASSERT_NO_FATAL_FAILURE(
        Start("4.4 tap 960 220\n"
              "5.0 tap 1820 980\n"
              "6.0 tap 450 660\n"
              "7.0 tap 450 660\n",
              "settings.txt"));
    EXPECT_EQ(Run(6.8).finalScene, "Menu") << transcript.str();
    EXPECT_EQ(Run(8).finalScene, "Level1") << transcript.str();
}

}  // namespace
