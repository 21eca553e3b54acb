/*
 * Maps each language value to fixed text through one switch. The views point at string literals,
 * so they stay valid for the whole run and callers need not copy them.
 */
#include "engine/platform/SystemLanguage.h"

namespace engine {

std::string_view SystemLanguageName(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Unknown:
            return "Unknown";
        case SystemLanguage::English:
            return "English";
        case SystemLanguage::Russian:
            return "Russian";
        case SystemLanguage::Ukrainian:
            return "Ukrainian";
        case SystemLanguage::Belarusian:
            return "Belarusian";
        case SystemLanguage::Polish:
            return "Polish";
        case SystemLanguage::Romanian:
            return "Romanian";
        case SystemLanguage::Spanish:
            return "Spanish";
        case SystemLanguage::Italian:
            return "Italian";
        case SystemLanguage::Chinese:
            return "Chinese";
        case SystemLanguage::ChineseSimplified:
            return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional:
            return "ChineseTraditional";
        case SystemLanguage::German:
            return "German";
        case SystemLanguage::Portuguese:
            return "Portuguese";
        case SystemLanguage::French:
            return "French";
    }
    // Reached only when the value matches no enumerator, such as an integer cast to the enum. The
    // switch has no default label, so a compiler that checks enum switches can report a newly
    // added language that lacks a case.
    return "Unknown";
}

}  // namespace engine
