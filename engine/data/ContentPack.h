#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/data/AssetCache.h"

namespace engine {

class ContentService;
class Diagnostics;
class World;

// One content folder: its scene list (build.json) and its assets, shared by every world that
// plays it. build.json lists the scene files in build order:
//   {"scenes": ["scenes/AppStartup.json", "scenes/Menu.json", ...]}
// and each scene is known by the "name" inside its file.
class ContentPack : public std::enable_shared_from_this<ContentPack> {
public:
    struct BuildScene {
        std::string name;
        std::string path;  // relative to the root
    };

    static std::shared_ptr<ContentPack> Open(std::string root);

    const std::string& root() const { return root_; }
    AssetCache& assets() { return assets_; }

    // Reads build.json and the names of its scenes. A scene whose file is missing or has no
    // name keeps its place in the build (named after its file) so the indices hold. False,
    // with the problems reported, when anything is wrong.
    bool ReadBuild(Diagnostics& diagnostics);
    const std::vector<BuildScene>& scenes() const { return scenes_; }

    // The world's scene catalogue: each entry loads its scene file into the world.
    std::vector<SceneEntry> Catalog();

    // Makes this pack the world's content (templates, resources by name) and sets the world's
    // catalogue, reading build.json first if that has not been done. Problems are logged.
    ContentService& Install(World& world);
    // The world's content service for this pack, added if the world has none for it.
    ContentService& ServiceFor(World& world);

private:
    explicit ContentPack(std::string root);

    std::string root_;
    AssetCache assets_;
    std::vector<BuildScene> scenes_;
    bool buildRead_ = false;
};

}  // namespace engine
