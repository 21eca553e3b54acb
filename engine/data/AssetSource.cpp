/*
 * Gives a loader its file's contents and a way to other assets through the cache. The reads build
 * on each other, from text to JSON to a whole record, and the first failure ends the chain with
 * `error` set. Problems inside single fields go to the diagnostics instead, and loading goes on.
 */
#include "engine/data/AssetSource.h"

#include "engine/data/AssetCache.h"
#include "engine/data/ContentPath.h"
#include "engine/data/Diagnostics.h"
#include "engine/data/FieldReader.h"

namespace engine {

AssetSource::AssetSource(AssetCache& cache, Diagnostics& diagnostics, std::string path,
                         std::string part, ContentFileStamp found)
    : cache_(cache),
      diagnostics_(diagnostics),
      path_(std::move(path)),
      part_(std::move(part)),
      found_(found) {}

std::string AssetSource::file() const { return ContentFile(cache_.root(), path_); }

std::optional<std::string> AssetSource::ReadText(std::string& error, std::size_t limit) const {
    // The stamp is a shortcut, not a condition: a file with the same device and inode can skip a
    // second check of the folder's name, and any other file is opened the longer way.
    return ReadContentFile(cache_.root(), path_, error, limit, &found_);
}

std::optional<JsonTree> AssetSource::ReadJson(std::string& error) const {
    auto text = ReadText(error);
    if (!text) return std::nullopt;
    return JsonTree::Parse(std::move(*text), error);
}

void AssetSource::ReadRecord(const TypeInfo& type, void* record, const JsonValue& fields,
                             const std::string& prefix, std::string_view skip) {
    FieldReader reader(diagnostics_, path_, &cache_, nullptr);
    reader.ReadFields(type, record, fields, prefix, skip);
}

bool AssetSource::ReadRecordFile(const TypeInfo& type, void* record, std::string& error) {
    auto json = ReadJson(error);
    if (!json) return false;
    if (!json->is_object()) {
        error = "expected an object of " + type.name + " fields";
        return false;
    }
    ReadRecord(type, record, *json, type.name);
    return true;
}

void AssetSource::Report(const std::string& field, std::string_view message) {
    diagnostics_.Report({path_, "", field}, message);
}

std::shared_ptr<const void> AssetSource::Load(std::type_index type, std::string_view path,
                                              std::string& error) {
    // The nested load gets this load's diagnostics, so problems in both assets are collected in
    // one place.
    return cache_.Load(type, path, diagnostics_, error);
}

}  // namespace engine
