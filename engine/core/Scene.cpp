/*
 * Tears down a scene and looks up its roots by name.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

// Deleting roots_ needs GameObject's complete type.
Scene::~Scene() = default;

GameObject* Scene::FindRoot(std::string_view name) const {
    // The first of duplicate names wins.
    for (const auto& r : roots_)
        if (r->name() == name) return r.get();
    return nullptr;
}

}  // namespace engine
