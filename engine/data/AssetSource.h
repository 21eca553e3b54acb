#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/Reflection.h"
#include "engine/data/ContentPath.h"
#include "engine/data/JsonTree.h"

namespace engine {

class AssetCache;
class Diagnostics;

// What an asset loader is given: the asset's path and file, and ways to read it, to load the
// assets it refers to and to report problems that do not stop it from loading.
class AssetSource {
public:
    AssetSource(AssetCache& cache, Diagnostics& diagnostics, std::string path, std::string part,
                ContentFileStamp found = {});

    // "audio/Mixer.json": the file, relative to the content folder.
    const std::string& path() const { return path_; }
    // What follows '#' in "audio/Mixer.json#English": a part of the file; usually empty.
    const std::string& part() const { return part_; }
    std::string file() const;
    // The file as the look-up that found it saw it, just before this load: a loader that
    // checked this very file before need not open it again to know it is still the same.
    const ContentFileStamp& found() const { return found_; }
    AssetCache& cache() { return cache_; }
    Diagnostics& diagnostics() { return diagnostics_; }

    // The whole file, checked as every content file is (see ReadContentFile).
    std::optional<std::string> ReadText(std::string& error,
                                        std::size_t limit = ContentLimits::kJsonBytes) const;
    // The file as JSON; `error` is "bad JSON at line 3, column 8: ..." when it is not.
    std::optional<JsonTree> ReadJson(std::string& error) const;

    // Sets the fields of a described record from a JSON object, as a scene sets a
    // component's; problems are reported against this file and the record still loads. A
    // member named `skip` is the caller's to read.
    void ReadRecord(const TypeInfo& type, void* record, const JsonValue& fields,
                    const std::string& prefix, std::string_view skip = {});
    // The whole file as one record of the type: false with `error` set when it is not JSON or
    // not an object; problems in its fields are reported and the record still loads.
    bool ReadRecordFile(const TypeInfo& type, void* record, std::string& error);
    // Reports a problem in this file that the asset survives ("keys[2].time: ...").
    void Report(const std::string& field, std::string_view message);

    // Another asset this one refers to, by a path relative to the content folder.
    std::shared_ptr<const void> Load(std::type_index type, std::string_view path,
                                     std::string& error);
    template <class T>
    Asset<T> Load(std::string_view path, std::string& error) {
        return std::static_pointer_cast<const T>(Load(typeid(T), path, error));
    }

private:
    AssetCache& cache_;
    Diagnostics& diagnostics_;
    std::string path_;
    std::string part_;
    ContentFileStamp found_;
};

}  // namespace engine
