/*
 * Checks how locale names become a language and a culture name, and which variables supply them.
 * The first two tests are table-driven: one parses single strings, the other answers variable
 * lookups from a map, so the real environment plays no part. The last test does go through the
 * process environment, and therefore saves, clears and restores the variables around the call.
 */
#include "engine/platform/SystemLocale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::SystemLanguage;
using engine::SystemLanguageName;
using engine::SystemLocale;

TEST(SystemLocaleTest, ParsesLocaleNames) {
    struct Case {
        const char* locale;
        SystemLanguage language;
        const char* culture;
    };
    // The codeset after '.' and the modifier after '@' are dropped, '_' becomes '-' and letter
    // case is normalised, so it_IT.UTF-8@euro gives it-IT and EN_gb gives en-GB. For Chinese a
    // script tag outranks the region: zh_HK is traditional, yet zh_Hans_HK is simplified. A
    // well-formed name in a language without its own value, such as ja_JP, is Unknown but keeps
    // its culture name, while C and POSIX mean English with an empty one.
    const Case cases[] = {
        {"uk_UA.UTF-8", SystemLanguage::Ukrainian, "uk-UA"},
        {"ru_RU.KOI8-R", SystemLanguage::Russian, "ru-RU"},
        {"be_BY@latin", SystemLanguage::Belarusian, "be-BY"},
        {"pl_PL.UTF-8", SystemLanguage::Polish, "pl-PL"},
        {"ro_MD", SystemLanguage::Romanian, "ro-MD"},
        {"es_ES@euro", SystemLanguage::Spanish, "es-ES"},
        {"es_419", SystemLanguage::Spanish, "es-419"},
        {"it_IT.UTF-8@euro", SystemLanguage::Italian, "it-IT"},
        {"de_AT", SystemLanguage::German, "de-AT"},
        {"pt_BR", SystemLanguage::Portuguese, "pt-BR"},
        {"fr_CA.utf8", SystemLanguage::French, "fr-CA"},
        {"en_US.UTF-8", SystemLanguage::English, "en-US"},
        {"en", SystemLanguage::English, "en"},
        {"EN_gb", SystemLanguage::English, "en-GB"},
        {"de-CH", SystemLanguage::German, "de-CH"},
        {"zh", SystemLanguage::Chinese, "zh"},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified, "zh-CN"},
        {"zh_SG", SystemLanguage::ChineseSimplified, "zh-SG"},
        {"zh_TW.Big5", SystemLanguage::ChineseTraditional, "zh-TW"},
        {"zh_HK", SystemLanguage::ChineseTraditional, "zh-HK"},
        {"zh-Hans", SystemLanguage::ChineseSimplified, "zh-Hans"},
        {"zh_Hant_TW", SystemLanguage::ChineseTraditional, "zh-Hant-TW"},
        {"zh_Hans_HK", SystemLanguage::ChineseSimplified, "zh-Hans-HK"},
        {"ca_ES@valencia", SystemLanguage::Unknown, "ca-ES"},
        {"ja_JP.eucJP", SystemLanguage::Unknown, "ja-JP"},
        {"C", SystemLanguage::English, ""},
        {"C.UTF-8", SystemLanguage::English, ""},
        {"POSIX", SystemLanguage::English, ""},
        {"", SystemLanguage::Unknown, ""},
        {"x", SystemLanguage::Unknown, ""},
        {"12_34", SystemLanguage::Unknown, ""},
        {".UTF-8", SystemLanguage::Unknown, ""},
        {"english", SystemLanguage::Unknown, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const SystemLocale locale = SystemLocale::Parse(c.locale);
        EXPECT_EQ(SystemLanguageName(locale.language()), SystemLanguageName(c.language));
        EXPECT_EQ(locale.cultureName(), c.culture);
    }
}

TEST(SystemLocaleTest, ReadsTheVariablesInPosixPrecedence) {
    using Variables = std::map<std::string, std::string>;
    struct Case {
        const char* label;
        Variables variables;
        SystemLanguage language;
        const char* culture;
    };
    // Language and culture can come from different variables. LC_MESSAGES decides the language and
    // LC_TIME the culture, LC_ALL overrides both and LANG fills the gaps, so es_ES messages with
    // en_GB time give Spanish and en-GB. LANGUAGE changes only the language, through its first
    // non-empty entry ("::ro:en" gives Romanian), and only when a locale other than C is set.
    const std::vector<Case> cases = {
        {"nothing set", {}, SystemLanguage::Unknown, ""},
        {"LANG only", {{"LANG", "uk_UA.UTF-8"}}, SystemLanguage::Ukrainian, "uk-UA"},
        {"LC_ALL wins",
         {{"LC_ALL", "de_DE.UTF-8"},
          {"LC_MESSAGES", "it_IT"},
          {"LC_TIME", "fr_FR"},
          {"LANG", "ru_RU"}},
         SystemLanguage::German,
         "de-DE"},
        {"empty LC_ALL counts as unset",
         {{"LC_ALL", ""}, {"LANG", "pl_PL"}},
         SystemLanguage::Polish,
         "pl-PL"},
        {"messages and time apart",
         {{"LC_MESSAGES", "es_ES"}, {"LC_TIME", "en_GB"}, {"LANG", "ru_RU"}},
         SystemLanguage::Spanish,
         "en-GB"},
        {"LANGUAGE first entry",
         {{"LANGUAGE", "zh_TW:en"}, {"LANG", "en_US.UTF-8"}},
         SystemLanguage::ChineseTraditional,
         "en-US"},
        {"LANGUAGE empty entries skipped",
         {{"LANGUAGE", "::ro:en"}, {"LANG", "en_US"}},
         SystemLanguage::Romanian,
         "en-US"},
        {"LANGUAGE empty", {{"LANGUAGE", ""}, {"LANG", "it_IT"}}, SystemLanguage::Italian, "it-IT"},
        {"LANGUAGE ignored in the C locale",
         {{"LANGUAGE", "de"}, {"LC_ALL", "C"}},
         SystemLanguage::English,
         ""},
        {"LANGUAGE ignored without a locale", {{"LANGUAGE", "de"}}, SystemLanguage::Unknown, ""},
        {"POSIX locale", {{"LANG", "POSIX"}}, SystemLanguage::English, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const SystemLocale locale =
            SystemLocale::FromVariables([&](std::string_view name) -> std::optional<std::string> {
                // A std::map with std::string keys and the default comparison cannot be searched
                // by string_view, hence the temporary string.
                const auto it = c.variables.find(std::string(name));
                // Unset is reported as nullopt, while a variable set to "" is passed on as an
                // empty string, so the rows with empty values test how FromVariables itself treats
                // them.
                if (it == c.variables.end()) return std::nullopt;
                return it->second;
            });
        EXPECT_EQ(SystemLanguageName(locale.language()), SystemLanguageName(c.language));
        EXPECT_EQ(locale.cultureName(), c.culture);
    }
}

TEST(SystemLocaleTest, FromEnvironmentReadsTheProcessEnvironment) {
    const char* saved[] = {"LC_ALL", "LC_MESSAGES", "LC_TIME", "LANG", "LANGUAGE"};
    // The optional keeps an unset variable apart from one set to the empty string, which the
    // restoring loop needs to put back the same state.
    std::map<std::string, std::optional<std::string>> previous;
    // All five are cleared, because a leftover LC_ALL or LANGUAGE from the machine running the
    // test would outrank the LANG set below.
    for (const char* name : saved) {
        const char* value = std::getenv(name);
        // The text is copied before unsetenv runs, since the pointer from getenv may not stay
        // valid once the environment changes.
        previous[name] = value ? std::optional<std::string>(value) : std::nullopt;
        ::unsetenv(name);
    }
    ::setenv("LANG", "be_BY.UTF-8", 1);
    const SystemLocale locale = SystemLocale::FromEnvironment();
    // Restoring comes before the checks; the locale has already been read, and later tests in the
    // process find the environment as it was.
    for (const auto& [name, value] : previous) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    EXPECT_EQ(locale.language(), SystemLanguage::Belarusian);
    EXPECT_EQ(locale.cultureName(), "be-BY");
}

}  // namespace
