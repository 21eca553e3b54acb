#pragma once

#include <string_view>

namespace engine {

// The languages the game tells apart in the device's settings. Chinese is split the way
// phones report it: a bare "zh" is Chinese, mainland and Singapore forms are Simplified,
// Taiwan, Hong Kong and Macau forms are Traditional.
enum class SystemLanguage {
    Unknown,
    English,
    Russian,
    Ukrainian,
    Belarusian,
    Polish,
    Romanian,
    Spanish,
    Italian,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    German,
    Portuguese,
    French,
};

// The enumerator's name ("ChineseSimplified"), for logs.
std::string_view SystemLanguageName(SystemLanguage language);

}  // namespace engine
