#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

// An object made from a content file, kept by its "id" so that references can find it.
struct LoadedObject {
    Ref<GameObject> object;
    std::vector<Ref<Component>> components;  // its "components" entries in file order
    std::string path;                        // "Canvas/Panel", for messages
};

// Looked up by views of reference text, without a string made for each lookup.
struct IdHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
};
using LoadedIds = std::unordered_map<std::string, LoadedObject, IdHash, std::equal_to<>>;

}  // namespace engine
