#pragma once

#include <map>
#include <string>

namespace game {

// One language's texts by key, read from a flat JSON object of strings
// ("strings/en.json": {"menu.settings": "Settings", ...}). Texts are UTF-8 and may hold
// line breaks.
struct StringTable {
    std::string code;  // the file's name: "en", "ru", ...
    std::map<std::string, std::string, std::less<>> texts;

    // Null when the key is not there.
    const std::string* Find(std::string_view key) const;

    // The asset loader. A table other than English is checked against "en.json" beside it:
    // every English key it lacks is reported (it falls back to English at run time), and so
    // is every key English does not have (no text would ever ask for it).
    static void RegisterAssetType();
};

}  // namespace game
