/*
 * Turns POSIX or BCP 47 style locale names into a language and a culture name such as "zh-TW".
 * FromEnvironment feeds getenv to FromVariables, which picks the variables by precedence and hands
 * their values to Parse. Language and culture are looked up separately, so they can come from
 * different variables. Parse splits the name, normalizes the case of its parts, looks the language
 * up in a table and lets Refine settle which Chinese is meant.
 */
#include "engine/platform/SystemLocale.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace engine {

namespace {

struct LanguageCode {
    std::string_view code;
    SystemLanguage language;
};

// Codes must be lower case, since Parse lowers the input before comparing. A language missing here
// gives Unknown but keeps its culture: "ja_JP" becomes Unknown with "ja-JP".
constexpr std::array kLanguages = {
    LanguageCode{"en", SystemLanguage::English},    LanguageCode{"ru", SystemLanguage::Russian},
    LanguageCode{"uk", SystemLanguage::Ukrainian},  LanguageCode{"be", SystemLanguage::Belarusian},
    LanguageCode{"pl", SystemLanguage::Polish},     LanguageCode{"ro", SystemLanguage::Romanian},
    LanguageCode{"mo", SystemLanguage::Romanian},  // the retired code for Moldavian
    LanguageCode{"es", SystemLanguage::Spanish},    LanguageCode{"it", SystemLanguage::Italian},
    LanguageCode{"zh", SystemLanguage::Chinese},    LanguageCode{"de", SystemLanguage::German},
    LanguageCode{"pt", SystemLanguage::Portuguese}, LanguageCode{"fr", SystemLanguage::French},
};

// ASCII only: locale names are ASCII, and the C library's classification would depend on
// the very locale being read.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// True for empty text, so callers check the length as well.
template <class Test>
bool AllOf(std::string_view text, Test test) {
    for (char c : text) {
        if (!test(c)) return false;
    }
    return true;
}

std::string Cased(std::string_view text, bool upperFirst, bool upperRest) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const bool upper = i == 0 ? upperFirst : upperRest;
        char& c = out[i];
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Drops the encoding and modifier first, so "C.UTF-8" counts as "C". The comparison is
// case-sensitive.
bool IsCLocale(std::string_view name) {
    const std::string_view base = name.substr(0, name.find_first_of(".@"));
    return base == "C" || base == "POSIX";
}

SystemLanguage Refine(SystemLanguage language, std::string_view script, std::string_view region) {
    if (language != SystemLanguage::Chinese) return language;
    // Script is tested before region, so "zh-Hans-HK" is Simplified although HK alone would mean
    // Traditional.
    if (script == "Hans") return SystemLanguage::ChineseSimplified;
    if (script == "Hant") return SystemLanguage::ChineseTraditional;
    if (region == "CN" || region == "SG") return SystemLanguage::ChineseSimplified;
    if (region == "TW" || region == "HK" || region == "MO")
        return SystemLanguage::ChineseTraditional;
    return language;
}

// The first of these variables that is set and not empty.
std::string FirstSet(const SystemLocale::Lookup& lookup, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (std::optional<std::string> value = lookup(name); value && !value->empty()) {
            return *value;
        }
    }
    return {};
}

}  // namespace

SystemLocale SystemLocale::Parse(std::string_view localeName) {
    if (IsCLocale(localeName)) return SystemLocale(SystemLanguage::English, "");
    const std::string_view base = localeName.substr(0, localeName.find_first_of(".@"));

    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Runs one step past the end to push the last part. Even an empty name yields one empty part,
    // so front() below is valid and the length check then rejects it.
    for (std::size_t i = 0; i <= base.size(); ++i) {
        if (i == base.size() || base[i] == '_' || base[i] == '-') {
            parts.push_back(base.substr(start, i - start));
            start = i + 1;
        }
    }
    const std::string_view code = parts.front();
    if (code.size() < 2 || code.size() > 3 || !AllOf(code, IsLetter)) {
        return SystemLocale(SystemLanguage::Unknown, "");
    }
    std::string language = Cased(code, false, false);
    std::string script;
    std::string region;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        // A script counts only before a region, and the first match of each kind wins. Three
        // digits are a region too: "es-419" keeps "419".
        if (part.size() == 4 && script.empty() && region.empty() && AllOf(part, IsLetter)) {
            script = Cased(part, true, false);
        } else if (region.empty() && ((part.size() == 2 && AllOf(part, IsLetter)) ||
                                      (part.size() == 3 && AllOf(part, IsDigit)))) {
            region = Cased(part, true, true);
        }
        // Anything else (variants such as "valencia") says nothing about language or dates.
    }

    SystemLanguage result = SystemLanguage::Unknown;
    for (const LanguageCode& entry : kLanguages) {
        if (entry.code == language) result = entry.language;
    }
    std::string culture = language;
    if (!script.empty()) culture += "-" + script;
    if (!region.empty()) culture += "-" + region;
    return SystemLocale(Refine(result, script, region), culture);
}

SystemLocale SystemLocale::FromVariables(const Lookup& lookup) {
    const std::string messages = FirstSet(lookup, {"LC_ALL", "LC_MESSAGES", "LANG"});
    const std::string time = FirstSet(lookup, {"LC_ALL", "LC_TIME", "LANG"});
    SystemLanguage language = Parse(messages).language();
    // LANGUAGE is ignored when the message locale is unset or C, as in GNU gettext.
    if (!messages.empty() && !IsCLocale(messages)) {
        // LANGUAGE is a priority list, "uk:ru:en"; its first entry is the user's choice.
        const std::string list = FirstSet(lookup, {"LANGUAGE"});
        std::size_t start = 0;
        while (start < list.size()) {
            // For the last entry find returns npos, which min cuts to the list's size. Empty
            // entries are skipped, so ":uk:ru" gives Ukrainian; an unrecognized first entry gives
            // Unknown, and later ones aren't tried.
            const std::size_t end = std::min(list.find(':', start), list.size());
            if (end > start) {
                language = Parse(std::string_view(list).substr(start, end - start)).language();
                break;
            }
            start = end + 1;
        }
    }
    // The culture follows the time locale and ignores LANGUAGE: LANG=en_US.UTF-8 with
    // LC_TIME=de_DE.UTF-8 gives English with "de-DE".
    return SystemLocale(language, Parse(time).cultureName());
}

SystemLocale SystemLocale::FromEnvironment() {
    return FromVariables([](std::string_view name) -> std::optional<std::string> {
        // A string_view need not end in a null character, which getenv requires, hence the
        // temporary string.
        const char* value = std::getenv(std::string(name).c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    });
}

}  // namespace engine
