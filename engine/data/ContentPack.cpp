/*
 * Turns a content folder's build.json into a list of named scenes and offers them to a world as a
 * catalogue. Install ties the steps together: it reads the build once, finds or adds the world's
 * content service, then sets the catalogue made from the scenes gathered. Choosing an entry later
 * loads that scene through the service and lets the asset cache drop what is no longer used.
 * Catalogue entries share ownership of the pack, so it must be created through Open.
 */
#include "engine/data/ContentPack.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "engine/core/World.h"
#include "engine/data/ContentPath.h"
#include "engine/data/ContentService.h"
#include "engine/data/Diagnostics.h"
#include "engine/data/JsonParser.h"

namespace engine {

namespace {
constexpr const char* kBuildFile = "build.json";
constexpr std::size_t kNameBlockBytes = 4096;
}

std::shared_ptr<ContentPack> ContentPack::Open(std::string root) {
    // The constructor is private, which rules out make_shared. The shared_ptr made here is what
    // shared_from_this relies on in Catalog and ServiceFor.
    return std::shared_ptr<ContentPack>(new ContentPack(std::move(root)));
}

// `root` is copied first and moved second; this holds because root_ is declared before assets_,
// and members are initialised in declaration order.
ContentPack::ContentPack(std::string root) : root_(root), assets_(std::move(root)) {}

bool ContentPack::ReadBuild(Diagnostics& diagnostics) {
    // Set before anything can fail, so Install does not repeat a read that went wrong; calling
    // ReadBuild directly still reads afresh.
    buildRead_ = true;
    scenes_.clear();
    // The caller's diagnostics may already hold problems, so success is judged by whether the
    // count has changed by the end.
    std::size_t before = diagnostics.count();
    auto report = [&](const std::string& field, std::string_view message) {
        diagnostics.Report({kBuildFile, "", field}, message);
    };
    std::error_code ec;
    if (!std::filesystem::is_directory(root_, ec)) {
        diagnostics.ReportText("content folder '" + root_ + "' does not exist");
        return false;
    }
    std::string error;
    auto text = ReadContentFile(root_, kBuildFile, error, ContentLimits::kBuildBytes);
    if (!text) {
        // Only an absent file is called missing; one that exists but was refused, for its size for
        // example, keeps the reader's own message.
        report("", std::filesystem::exists(ContentFile(root_, kBuildFile), ec) ? error : "missing file");
        return false;
    }
    auto build = JsonParser::Parse(*text, error);
    if (!build) {
        report("", error);
        return false;
    }
    if (!build->is_object()) {
        report("", "expected an object with \"scenes\"");
        return false;
    }
    for (const auto& [key, value] : build->items())
        if (key != "scenes") report("", "unknown key '" + key + "'");
    auto list = build->find("scenes");
    if (list == build->end() || !list->is_array()) {
        report("scenes", "expected a list of scene files");
        return false;
    }
    if (list->empty()) {
        report("scenes", "the list is empty: there is no scene to start the game with");
        return false;
    }
    std::set<std::string> names;
    for (std::size_t i = 0; i < list->size(); ++i) {
        // An entry that is not a string or not a usable path is reported and dropped, so later
        // scenes move up: from ["a.json", 5, "b.json"], b.json is reported on as scenes[2] but
        // stored at index 1.
        std::string field = "scenes[" + std::to_string(i) + "]";
        const auto& entry = (*list)[i];
        if (!entry.is_string()) {
            report(field, "expected a scene file path, got " + JsonParser::KindOf(entry));
            continue;
        }
        auto path = NormalizeContentPath(entry.get<std::string>(), error);
        if (!path) {
            report(field, error);
            continue;
        }
        // The file's stem stands in until a name is found: "scenes/Menu.json" starts out as
        // "Menu".
        BuildScene scene{std::filesystem::path(*path).stem().string(), *path};
        // Only the name matters here; the scene's own problems are reported when it loads.
        // Scenes begin with their name, so the usual case reads one block of each; a name
        // further in (or none) takes the whole file.
        if (auto sceneStart = ReadContentFileStart(root_, *path, kNameBlockBytes, error)) {
            auto quick = JsonParser::TopLevelString(*sceneStart, "name");
            std::string ignored;
            std::optional<Json> document;
            if (quick && !quick->empty()) {
                scene.name = *quick;
            } else if (auto sceneText = ReadContentFile(root_, *path, error)) {
                document = JsonParser::Parse(*sceneText, ignored);
            }
            // When the whole file could not be read or parsed, `document` is empty and the scene
            // keeps its file name with no report from here.
            if (document && document->is_object()) {
                auto name = document->find("name");
                if (name != document->end() && name->is_string() &&
                    !name->get<std::string>().empty()) {
                    scene.name = name->get<std::string>();
                } else {
                    diagnostics.Report({*path, "", ""},
                                       "the scene has no \"name\"; it is called '" + scene.name +
                                           "' after its file");
                }
            }
        } else {
            report(field, "missing scene file '" + *path + "'");
        }
        // A duplicate name makes the result false, but the scene is still added, so the indices
        // after it do not shift.
        if (!names.insert(scene.name).second)
            report(field, "two scenes are named '" + scene.name + "'");
        scenes_.push_back(std::move(scene));
    }
    return diagnostics.count() == before;
}

std::vector<SceneEntry> ContentPack::Catalog() {
    std::vector<SceneEntry> catalog;
    std::shared_ptr<ContentPack> self = shared_from_this();
    for (const BuildScene& scene : scenes_) {
        // The entry holds the pack and its own copy of the path, so it stays usable after a later
        // ReadBuild clears scenes_.
        catalog.push_back({scene.name, [self, path = scene.path](World& world) {
                               Diagnostics diagnostics;
                               bool complete =
                                   self->ServiceFor(world).LoadScene(path, diagnostics).complete;
                               // The old scene is gone: what it alone used goes too.
                               self->assets().ReleaseUnused();
                               return complete;
                           }});
    }
    return catalog;
}

ContentService& ContentPack::ServiceFor(World& world) {
    ContentService* service = ContentService::Of(world);
    // A service that belongs to another pack does not count: packs are compared by address, and a
    // new service is added for this one.
    if (service && &service->pack() == this) return *service;
    return *world.Add(std::make_unique<ContentService>(world, shared_from_this()));
}

ContentService& ContentPack::Install(World& world) {
    if (!buildRead_) {
        Diagnostics diagnostics;
        // The result is not checked: the catalogue is built from whatever scenes were gathered,
        // which may be none.
        ReadBuild(diagnostics);
    }
    ContentService& service = ServiceFor(world);
    world.SetCatalog(Catalog());
    return service;
}

}  // namespace engine
