#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/SystemLanguage.h"

namespace engine {

// The user's language and culture as the desktop's locale settings give them.
//
// The language follows the message locale: the first entry of LANGUAGE, else LC_ALL,
// LC_MESSAGES, LANG (the first one set and not empty). As gettext does, LANGUAGE counts only
// when the locale is not "C"/"POSIX". The culture (how dates are written) follows the time
// locale: LC_ALL, LC_TIME, LANG. Nothing here changes the C library's locale.
class SystemLocale {
public:
    // A variable's value, or nothing when it is not set.
    using Lookup = std::function<std::optional<std::string>(std::string_view name)>;

    static SystemLocale FromEnvironment();
    static SystemLocale FromVariables(const Lookup& lookup);

    // One POSIX locale name: language[_TERRITORY][.codeset][@modifier], also with '-' as the
    // separator and an optional script ("zh_Hant_TW", "sr-Latn-RS"). "C" and "POSIX" are
    // English in the invariant culture; an empty or malformed name is Unknown, invariant.
    static SystemLocale Parse(std::string_view localeName);

    SystemLanguage language() const { return language_; }
    // "uk-UA", "pt-BR", "zh-Hant-TW", "de"; empty for the invariant culture.
    const std::string& cultureName() const { return cultureName_; }

private:
    SystemLocale(SystemLanguage language, std::string cultureName)
        : language_(language), cultureName_(std::move(cultureName)) {}

    SystemLanguage language_;
    std::string cultureName_;
};

}  // namespace engine
