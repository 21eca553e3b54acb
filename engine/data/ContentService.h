#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/data/JsonTree.h"
#include "engine/data/LoadedObject.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TemplateSource.h"

namespace engine {

class ContentPack;
class Diagnostics;

// A world's view of its content pack: loads scenes into the world, and keeps the templates
// that files refer to by path (and the resources loaded by name) as inactive objects, each
// loaded once per world. They sit under one inactive, persistent holder object, so they never
// wake up and survive scene loads; Instantiate copies them into the scene.
class ContentService final : public EngineSystem, public TemplateSource {
public:
    SystemOrder order() const override { return SystemOrder::Content; }
    ContentService(World& world, std::shared_ptr<ContentPack> pack);
    ~ContentService() override;

    // The world's content service, or null when no content pack is installed.
    static ContentService* Of(World& world);

    ContentPack& pack() { return *pack_; }

    // Loads a scene file (relative to the content folder) into the world's active scene, or
    // under `parent`.
    SceneLoader::Result LoadScene(std::string_view path, Diagnostics& diagnostics,
                                  GameObject* parent = nullptr);

    // The root of a template file ("templates/Popup.json", "resources/Mixer.json"), loaded on
    // first use. Null with `error` set when it cannot be loaded.
    GameObject* LoadTemplate(std::string_view path, Diagnostics& diagnostics, std::string& error);

    // Whether a template file was asked for already (loaded or not).
    bool WasRequested(std::string_view path) const;

    GameObject* TemplateObject(std::string_view path, std::string_view id,
                               std::vector<Component*>& listed, Diagnostics& diagnostics,
                               std::string& error) override;

private:
    struct Template {
        bool loading = false;
        std::string error;
        Ref<GameObject> root;
        LoadedIds ids;
    };
    Template* Find(std::string_view path, Diagnostics& diagnostics, std::string& error);
    // The scene file's document, read now or kept from an earlier load of the same text; null
    // with `error` set when it does not parse.
    std::shared_ptr<const JsonTree> Parsed(const std::string& path, std::string text,
                                           std::string& error);
    GameObject* Holder();

    World& world_;
    std::shared_ptr<ContentPack> pack_;
    std::map<std::string, Template, std::less<>> templates_;
    Ref<GameObject> holder_;
    struct ParsedScene {
        std::string path;
        std::shared_ptr<const JsonTree> document;  // keeps the text it was read from
    };
    static constexpr std::size_t kParsedScenes = 2;  // the menu and the level left or next
    std::vector<ParsedScene> parsed_;                // the last used first
};

}  // namespace engine
