/*
 * Turns a resource name into a template path, so "Mixer" becomes "resources/Mixer.json", and asks
 * the current world's content service for its root.
 */
#include "engine/data/Resources.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/ContentService.h"
#include "engine/data/Diagnostics.h"

namespace engine {

GameObject* Resources::Load(std::string_view name) {
    World* world = World::CurrentOrNull();
    ContentService* content = world ? ContentService::Of(*world) : nullptr;
    // Stays the logged reason when there is no current world or no content service.
    std::string error = "no content pack is installed";
    GameObject* root = nullptr;
    if (content) {
        Diagnostics diagnostics;
        root =
            content->LoadTemplate("resources/" + std::string(name) + ".json", diagnostics, error);
    }
    if (!root) Log::Error("Resource '" + std::string(name) + "' couldn't be loaded: " + error);
    return root;
}

}  // namespace engine
