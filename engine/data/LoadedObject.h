#pragma once

#include <string>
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

using LoadedIds = std::unordered_map<std::string, LoadedObject>;

}  // namespace engine
