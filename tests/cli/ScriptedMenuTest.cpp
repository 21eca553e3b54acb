// A scripted run taps the real menu at its canvas coordinates, as a bug report would.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cli/GameHost.h"
#include "cli/HeadlessRunner.h"
#include "cli/InputScript.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/app/GamePreferences.h"
#include "game/app/PreferenceKeys.h"

namespace {

TEST(ScriptedMenuTest, AScriptAgreesPicksSpanishAndOpensTheFirstLevel) {
    // The notice's agree button, the Spanish flag on the panel that is out from 3.5 s to
    // 7.5 s, and the first level's button.
    const std::string text =
        "# fresh store, first menu of the run\n"
        "4.4 tap 960 220\n"
        "5.0 tap 860 100\n"
        "6.0 tap 450 660\n";
    std::string error;
    auto script = cli::InputScript::Parse(text, "menu.txt", error);
    ASSERT_TRUE(script) << error;

    cli::Options options;
    options.headless = true;
    options.contentDir = SF_SOURCE_DIR "/content";
    options.language = "en";
    cli::GameHost host(options);
    ASSERT_TRUE(host.Boot(nullptr, error)) << error;
    std::ostringstream transcript;
    cli::HeadlessRunner runner(host, transcript);
    auto summary = runner.Run(8, [&] {
        script->FeedDue(host.world());
        return false;
    });
    EXPECT_EQ(summary.finalScene, "Level1") << transcript.str();
    EXPECT_EQ(summary.errors, 0) << transcript.str();
    EXPECT_TRUE(game::GamePreferences::IsAgreePolice());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(game::PrefKeys::Language, -1),
              static_cast<int>(game::GameLanguage::Spanish));
}

TEST(ScriptedMenuTest, AnOpenSettingsPanelTakesTheTapMeantForALevel) {
    // Agree, open the settings, tap where the first level's button is (the dim backdrop
    // closes the panel instead), then tap it again.
    const std::string text =
        "4.4 tap 960 220\n"
        "5.0 tap 1820 980\n"
        "6.0 tap 450 660\n"
        "7.0 tap 450 660\n";
    std::string error;
    auto script = cli::InputScript::Parse(text, "settings.txt", error);
    ASSERT_TRUE(script) << error;
    cli::Options options;
    options.headless = true;
    options.contentDir = SF_SOURCE_DIR "/content";
    options.language = "en";
    cli::GameHost host(options);
    ASSERT_TRUE(host.Boot(nullptr, error)) << error;
    std::ostringstream transcript;
    cli::HeadlessRunner runner(host, transcript);
    auto feed = [&] {
        script->FeedDue(host.world());
        return false;
    };
    auto summary = runner.Run(6.8, feed);
    EXPECT_EQ(summary.finalScene, "Menu") << transcript.str();
    summary = runner.Run(8, feed);
    EXPECT_EQ(summary.finalScene, "Level1") << transcript.str();
}

}  // namespace
