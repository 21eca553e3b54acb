/*
 * Pins down how the language, volume, banner, counter and privacy settings behave on top of the
 * preference store. The language getter prefers the stored number, falls back to the system locale
 * and keeps the result in a cache; the setter updates cache and store, then raises ChangeLanguage.
 * All of this is static state shared between tests, so each test that uses it constructs a
 * FreshRun first. The two LanguageTest cases need none, as they only map a language value to a
 * code or a variant.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SystemLocale.h"
#include "game/app/AccountData.h"
#include "game/app/GamePreferences.h"
#include "tests/support/FreshRun.h"

using namespace game;
using engine::PlayerPrefs;
using engine::SystemLocale;
using testing_support::FreshRun;

namespace {

struct SystemCase {
    const char* locale;
    GameLanguage expected;
};

TEST(GamePreferencesTest, FirstRunFollowsTheSystemLanguageWithoutStoringIt) {
    // Only the bare "zh" gives Chinese; with a region, as in zh_CN or zh_TW, the result is
    // English, like that of a language the game does not have.
    const SystemCase cases[] = {
        {"uk_UA.UTF-8", GameLanguage::Russian}, {"be_BY", GameLanguage::Russian},
        {"pl_PL", GameLanguage::Russian},       {"ro_RO", GameLanguage::Russian},
        {"ru_RU.UTF-8", GameLanguage::Russian}, {"de_DE", GameLanguage::German},
        {"it_IT", GameLanguage::Italian},       {"es_ES", GameLanguage::Spanish},
        {"zh", GameLanguage::Chinese},          {"zh_CN.UTF-8", GameLanguage::English},
        {"zh_TW", GameLanguage::English},       {"pt_BR", GameLanguage::English},
        {"en_US", GameLanguage::English},       {"C", GameLanguage::English},
        {"xx_YY", GameLanguage::English},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // Built inside the loop, so that the language cached for one locale cannot answer for the
        // next.
        FreshRun run;
        engine::Application::SetLocale(SystemLocale::Parse(c.locale));
        EXPECT_EQ(GamePreferences::CurrentLanguage(), c.expected);
        // With nothing stored, a later run can still follow a changed system language.
        EXPECT_FALSE(PlayerPrefs::HasKey("c_language"));
    }
}

TEST(GamePreferencesTest, StoredChoiceWinsAndIsCached) {
    FreshRun run;
    engine::Application::SetLocale(SystemLocale::Parse("de_DE"));
    // 3 is Italian, while de_DE alone would give German, so the result shows which source wins.
    PlayerPrefs::SetInt("c_language", 3);
    EXPECT_EQ(GamePreferences::CurrentLanguage(), GameLanguage::Italian);
    PlayerPrefs::SetInt("c_language", 4);  // the cache holds until the setter changes it
    EXPECT_EQ(GamePreferences::CurrentLanguage(), GameLanguage::Italian);
}

TEST(GamePreferencesTest, SettingRaisesOnceAndOnlyOnChangeAfterBothWrites) {
    FreshRun run;
    engine::Application::SetLocale(SystemLocale::Parse("en_US"));
    // This read fills the cache with English. Without it the cache would be None, and the write of
    // English below would count as a change.
    ASSERT_EQ(GamePreferences::CurrentLanguage(), GameLanguage::English);
    int raised = 0;
    GameLanguage seen = GameLanguage::None;
    int stored = -1;
    // The handler reads back both the cache and the store, so an event raised before either write
    // would show up in seen or stored.
    GamePreferences::ChangeLanguage.Subscribe(&raised, [&] {
        ++raised;
        seen = GamePreferences::CurrentLanguage();
        stored = PlayerPrefs::GetInt("c_language", -1);
    });
    GamePreferences::CurrentLanguage(GameLanguage::English);  // no change: nothing happens
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("c_language"));
    GamePreferences::CurrentLanguage(GameLanguage::Spanish);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(seen, GameLanguage::Spanish);
    EXPECT_EQ(stored, 2);
}

TEST(GamePreferencesTest, WriteWhileTheCacheIsNoneAlwaysStores) {
    FreshRun run;
    int raised = 0;
    GamePreferences::ChangeLanguage.Subscribe(&raised, [&] { ++raised; });
    // Nothing has read the language yet, so even English, the usual fallback, counts as a change:
    // it is stored as 0 and the event is raised.
    GamePreferences::CurrentLanguage(GameLanguage::English);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("c_language", -1), 0);
}

// A stored number that is no language (another build, a hand-edited store) must not make
// every tap fail: it counts as absent, is left as it is, and is reported once.
TEST(GamePreferencesTest, AStoredNumberThatIsNoLanguageCountsAsAbsent) {
    for (const int stored : {6, 7, 99, 999, -1}) {
        SCOPED_TRACE(stored);
        FreshRun run;
        engine::LogCapture log;
        engine::Application::SetLocale(SystemLocale::Parse("de_DE"));
        PlayerPrefs::SetInt("c_language", stored);
        EXPECT_EQ(GamePreferences::CurrentLanguage(), GameLanguage::German);
        EXPECT_EQ(GamePreferences::CurrentLanguage(), GameLanguage::German);
        // The default of -5 is none of the tested numbers, so a deleted key cannot pass for an
        // untouched one, not even for -1.
        EXPECT_EQ(PlayerPrefs::GetInt("c_language", -5), stored);
        const auto texts = log.Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find("\"c_language\" holds " + std::to_string(stored)),
                  std::string::npos)
            << texts[0];
    }
}

TEST(LanguageTest, ANumberOutsideTheLanguagesFailsAtUse) {
    const auto lang = static_cast<GameLanguage>(42);
    EXPECT_EQ(LanguageExtension::GetCode(lang), "en");
    int a = 0;
    // GetCode falls back to "en" for an unknown number, but ForLanguage has no fallback for it and
    // throws.
    EXPECT_THROW(ForLanguage(lang, a, a, a, a, a, a), std::out_of_range);
}

TEST(LanguageTest, CodesAndVariants) {
    // Chinese and German use "ch" and "gr" here, not the ISO codes "zh" and "de".
    const std::pair<GameLanguage, const char*> codes[] = {
        {GameLanguage::English, "en"}, {GameLanguage::Russian, "ru"}, {GameLanguage::Spanish, "es"},
        {GameLanguage::Italian, "it"}, {GameLanguage::Chinese, "ch"}, {GameLanguage::German, "gr"},
        {GameLanguage::None, "en"}};
    for (auto [lang, code] : codes) EXPECT_EQ(LanguageExtension::GetCode(lang), code);
    // The variants are passed with Russian first and English second, which is not the order of the
    // stored numbers, where English is 0.
    std::string ru = "ru", en = "en", es = "es", it = "it", zh = "zh", de = "de";
    EXPECT_EQ(ForLanguage(GameLanguage::Russian, ru, en, es, it, zh, de), "ru");
    EXPECT_EQ(ForLanguage(GameLanguage::German, ru, en, es, it, zh, de), "de");
    EXPECT_EQ(ForLanguage(GameLanguage::None, ru, en, es, it, zh, de), "en");
}

TEST(AccountDataTest, VolumesBannerAndCounter) {
    FreshRun run;
    EXPECT_FLOAT_EQ(AccountData::VolumeMusic(), 0.4f);  // before the menu loads the store
    EXPECT_FLOAT_EQ(AccountData::VolumeSounds(), 1.0f);
    AccountData::VolumeSounds(0.7f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("VolumeSounds"), 0.7f);
    EXPECT_FLOAT_EQ(AccountData::VolumeSounds(), 0.7f);
    AccountData::VolumeMusic(1.5f);  // not clamped
    EXPECT_FLOAT_EQ(AccountData::VolumeMusic(), 1.5f);

    int raised = 0;
    AccountData::ShowBannerChanged.Subscribe(&raised, [&] { ++raised; });
    EXPECT_FALSE(AccountData::IsShowBanner());
    AccountData::IsShowBanner(false);  // same value still raises
    AccountData::IsShowBanner(true);
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(AccountData::IsShowBanner());
    // Written past the setter, so the getter has to read the store again instead of a remembered
    // flag.
    PlayerPrefs::SetInt("IsShowBanner", 2);  // only exactly 1 reads as true
    EXPECT_FALSE(AccountData::IsShowBanner());

    EXPECT_EQ(AccountData::CompletedLevelsInSession(), 0);
    AccountData::CompletedLevelsInSession(3);
    // The spelling of this key is part of the stored data: under another key, a saved count would
    // not be found.
    EXPECT_EQ(PlayerPrefs::GetInt("CompletedLevelsInSesstion"), 3);
}

TEST(GamePreferencesTest, PrivacyAgreement) {
    FreshRun run;
    // An absent key reads as not agreed; agreement is stored as the integer 1.
    EXPECT_FALSE(GamePreferences::IsAgreePolice());
    GamePreferences::IsAgreePolice(true);
    EXPECT_EQ(PlayerPrefs::GetInt("agree_police"), 1);
    EXPECT_TRUE(GamePreferences::IsAgreePolice());
}

}  // namespace
