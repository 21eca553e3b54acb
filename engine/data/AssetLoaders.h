#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "engine/core/Asset.h"
#include "engine/core/Reflection.h"
#include "engine/data/AssetSource.h"

namespace engine {

// Turns a file into an asset of one C++ type. Returns null with `error` set ("not a PNG
// file") when the file cannot be used.
using AssetLoader = std::function<std::shared_ptr<const void>(AssetSource&, std::string& error)>;

struct AssetLoaderInfo {
    std::string typeName;  // "Sprite", for messages
    AssetLoader load;
    // Whether its assets are parts of files ("audio/Mixer.json#English"); for the others a
    // '#' in a path is an error rather than a second copy of the same file.
    bool takesParts = false;
    // Small data read from JSON (curves, animation clips and controllers) that the cache
    // keeps when nothing holds it any more, and gives again while its files, and those of
    // the assets it refers to, stay as they were: a scene that comes back (the menu, after
    // every level) need not read them again. Only an asset whose load reported nothing is
    // kept, so that a problem is still reported each time a scene loads it.
    bool kept = false;
};

// The loaders of every asset type, keyed by the type that Asset<T> fields carry. The engine's
// own types (sprites, clips, curves, animator controllers and clips, mixers and their groups)
// are there from the start; game code adds its settings assets with RegisterRecordAsset.
class AssetLoaders {
public:
    static void Register(std::type_index type, std::string typeName, AssetLoader loader,
                         bool takesParts = false);

    template <class T, class F>
    static void Register(F loader) {
        Register(typeid(T), detail::PlainTypeName(typeid(T)),
                 [loader](AssetSource& source, std::string& error) -> std::shared_ptr<const void> {
                     return loader(source, error);
                 });
    }

    // A settings asset: any record type with a Describe, read from a JSON object of its fields
    // (enumerations by name or number, nested records, lists, assets it refers to).
    template <class T>
    static void RegisterRecordAsset() {
        Register(typeid(T), TypeOf<T>().name,
                 [](AssetSource& source, std::string& error) -> std::shared_ptr<const void> {
                     auto record = std::make_shared<T>();
                     if (!source.ReadRecordFile(TypeOf<T>(), record.get(), error)) return nullptr;
                     return record;
                 });
    }

    // The loader, or null; held by the caller too, so that a loader may register others (or
    // another loader for its own type) while it runs.
    static std::shared_ptr<const AssetLoaderInfo> Find(std::type_index type);
    // The asset type's name for messages, "Sprite"; the C++ name when none was registered.
    static std::string TypeName(std::type_index type);
};

}  // namespace engine
