#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Diagnostics.h"
#include "engine/data/JsonTree.h"
#include "engine/data/LoadedObject.h"
#include "engine/data/ReferenceResolver.h"

namespace engine {

class AssetCache;
class FieldReader;
class TemplateSource;
class World;

// Loads a scene file (or a template file, which has the same form) into a world in two
// phases: first every object and component is made inside a World::Batch, then the fields
// are set and references resolved, so Awake and OnEnable run once everything is in place.
// A bad file loads what it can, and each problem is reported with its file, object and field.
class SceneLoader final : private ReferenceResolver {
public:
    static constexpr int kMaxObjectDepth = 64;
    // Every object keeps its path ("Canvas/Panel/Cow") for messages, so names and counts are
    // bounded: a path is at most depth x name bytes long.
    static constexpr std::size_t kMaxNameBytes = 128;
    static constexpr std::size_t kMaxObjects = 10000;

    struct Result {
        bool complete = false;            // loaded without a single problem
        std::string name;                 // the file's "name"
        std::vector<LoadedObject> roots;  // the top-level objects of the file
        LoadedIds ids;
    };

    // `assets` and `templates` may be null; references that need them are then reported.
    SceneLoader(World& world, Diagnostics& diagnostics, AssetCache* assets,
                TemplateSource* templates);

    // The roots become roots of the world's active scene, or children of `parent`.
    Result LoadText(std::string_view text, const std::string& file, GameObject* parent = nullptr);
    Result Load(const JsonValue& document, const std::string& file, GameObject* parent = nullptr);

private:
    struct Pending {
        GameObject* object = nullptr;
        const JsonValue* transformFields = nullptr;
        std::string path;
        std::vector<Component*> components;  // null where an entry could not be made
        std::vector<const JsonValue*> fields;     // each component's "fields", or null
    };

    void Create(const JsonValue& objects, GameObject* parent, const std::string& parentPath, int depth,
                const std::string& listName);
    void CreateOne(const JsonValue& entry, GameObject* parent, const std::string& name,
                   const std::string& path, int depth);
    void AddComponents(const JsonValue& list, Pending& pending);
    void Fill(Pending& pending, FieldReader& reader);
    void CheckAnimators(const Pending& pending);
    void CheckComponents(const Pending& pending);
    void Report(const std::string& object, const std::string& field, std::string_view message);

    GameObject* ResolveObject(std::string_view reference, std::vector<Component*>& listed,
                              std::string& error) override;

    World& world_;
    Diagnostics& diagnostics_;
    AssetCache* assets_;
    TemplateSource* templates_;
    std::string file_;
    Result result_;
    std::vector<Pending> pending_;
    bool tooMany_ = false;  // the file holds more objects than a scene may
};

}  // namespace engine
