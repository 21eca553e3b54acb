#pragma once

#include <string_view>

#include "engine/core/GameObject.h"

namespace engine {

// Application resources by name: Load("Mixer") is the template object of
// content/resources/Mixer.json in the current world's content pack. The template belongs to
// the content cache (it is loaded once per world and stays inactive); clone it with
// Instantiate. Null, with the reason logged, when it cannot be loaded.
class Resources {
public:
    static GameObject* Load(std::string_view name);

    // The component of type T on the resource's root object.
    template <class T>
    static T* Load(std::string_view name) {
        GameObject* root = Load(name);
        return root ? root->GetComponent<T>() : nullptr;
    }
};

}  // namespace engine
