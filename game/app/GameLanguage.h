#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"

namespace game {

enum class GameLanguage : std::int32_t {
    English = 0,
    Russian = 1,
    Spanish = 2,
    Italian = 3,
    Chinese = 4,
    German = 5,
    None = 1000,  // not read yet; never stored
};

struct LanguageExtension {
    // The localization data's code of a language (not ISO: Chinese is "ch", German "gr").
    static std::string GetCode(GameLanguage language);
};

// The error raised when a component meets a language number it has no variant for.
inline std::out_of_range LanguageOutOfRange(GameLanguage language) {
    return std::out_of_range("Specified argument was out of the range of valid values. "
                             "Parameter name: language, value " +
                             std::to_string(static_cast<std::int32_t>(language)));
}

// The one rule by which every component picks its per-language asset. Russian takes the base
// field (no language suffix); None takes English; any other number is an error at the point
// of use. Components with fewer variants pass the shared one in several places.
template <class T>
const T& ForLanguage(GameLanguage language, const T& russian, const T& english, const T& spanish,
                     const T& italian, const T& chinese, const T& german) {
    switch (language) {
        case GameLanguage::English: return english;
        case GameLanguage::Russian: return russian;
        case GameLanguage::Spanish: return spanish;
        case GameLanguage::Italian: return italian;
        case GameLanguage::Chinese: return chinese;
        case GameLanguage::German: return german;
        case GameLanguage::None: return english;
    }
    throw LanguageOutOfRange(language);
}

}  // namespace game

template <>
struct engine::EnumNames<game::GameLanguage> {
    static std::string Name() { return "GameLanguage"; }
    static std::vector<std::pair<std::string, int>> Values() {
        return {{"English", 0}, {"Russian", 1}, {"Spanish", 2}, {"Italian", 3},
                {"Chinese", 4}, {"German", 5},  {"None", 1000}};
    }
};
