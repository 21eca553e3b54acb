/*
 * Loads one language's texts from JSON and looks them up by key. LoadTable skips and reports
 * single bad entries, but fails the load when the file cannot be read or is not an object. A table
 * other than English then loads "en.json" and reports the differences between the two, which never
 * stops its own load.
 */
#include "game/localization/StringTable.h"

#include <filesystem>
#include <memory>

#include "engine/data/AssetLoaders.h"
#include "engine/data/AssetSource.h"

namespace game {

const std::string* StringTable::Find(std::string_view key) const {
    // The map's std::less<> lets it search by string_view without building a string. The pointer
    // returned points into the map, so it is good only while the table lives.
    auto it = texts.find(key);
    return it == texts.end() ? nullptr : &it->second;
}

namespace {

// Must stay equal to Localization::kFallbackCode, or the "English is shown instead" report would
// be untrue.
constexpr const char* kReference = "en";

std::shared_ptr<const void> LoadTable(engine::AssetSource& source, std::string& error) {
    auto json = source.ReadJson(error);
    if (!json) return nullptr;
    if (!json->is_object()) {
        error = "expected an object of texts by key";
        return nullptr;
    }
    auto table = std::make_shared<StringTable>();
    // "strings/ru.json" gives the code "ru", which Localization compares with the current code, so
    // renaming a file changes its language.
    table->code = std::filesystem::path(source.path()).stem().string();
    for (const engine::JsonMember& member : json->Members()) {
        const std::string key(member.key());
        if (!member.value().is_string()) {
            source.Report(key, "expected a text (a JSON string)");
            continue;
        }
        // emplace keeps the text already stored if a key comes twice.
        table->texts.emplace(key, member.value().String());
    }
    // English has nothing to be compared with, and going on would make it load itself.
    if (table->code == kReference) return table;

    const std::string referencePath =
        (std::filesystem::path(source.path()).parent_path() / (std::string(kReference) + ".json"))
            .generic_string();
    std::string referenceError;
    auto reference = source.Load<StringTable>(referencePath, referenceError);
    if (!reference) {
        source.Report("", "cannot be checked against " + referencePath + ": " + referenceError);
        return table;
    }
    // An entry skipped above for not being a string counts as missing here too, so it can be
    // reported twice.
    for (const auto& [key, text] : reference->texts)
        if (!table->Find(key)) source.Report(key, "missing (English is shown instead)");
    for (const auto& [key, text] : table->texts)
        if (!reference->Find(key)) source.Report(key, "not in " + referencePath);
    return table;
}

}  // namespace

void StringTable::RegisterAssetType() {
    engine::AssetLoaders::Register(typeid(StringTable), "StringTable", LoadTable);
}

}  // namespace game
