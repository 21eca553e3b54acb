/*
 * Turns paths in the content pack into live objects of one world, either as a scene built straight
 * into it or as a template kept inactive for copying. Both routes normalise the path, check that
 * the file exists, read it, parse it and hand the tree to a SceneLoader. That loader is given this
 * service too, so a file that refers to a template comes back in through TemplateObject and Find
 * while its own load is still running. Scenes keep only their parsed documents between loads,
 * while templates keep their objects, ids or error in templates_.
 */
#include "engine/data/ContentService.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/data/ContentPack.h"
#include "engine/data/ContentPath.h"
#include "engine/data/Diagnostics.h"
#include "engine/data/JsonTree.h"

namespace engine {

ContentService::ContentService(World& world, std::shared_ptr<ContentPack> pack)
    : world_(world), pack_(std::move(pack)) {}

ContentService::~ContentService() = default;

ContentService* ContentService::Of(World& world) {
    return world.Get<ContentService>();
}

// Each failure is reported to `diagnostics` and gives an empty Result, before anything is made in
// the world.
SceneLoader::Result ContentService::LoadScene(std::string_view path, Diagnostics& diagnostics,
                                              GameObject* parent) {
    std::string error;
    auto normal = NormalizeContentPath(path, error);
    if (!normal) {
        diagnostics.ReportText("scene " + error);
        return {};
    }
    // Checked apart from the read so that a missing file gets its own message. With `ec` the call
    // does not throw, and a failed look-up counts as missing.
    std::error_code ec;
    if (!std::filesystem::exists(ContentFile(pack_->root(), *normal), ec)) {
        diagnostics.Report({*normal, "", ""}, "missing scene file");
        return {};
    }
    auto text = ReadContentFile(pack_->root(), *normal, error);
    if (!text) {
        diagnostics.Report({*normal, "", ""}, "unreadable scene file: " + error);
        return {};
    }
    // The shared pointer keeps the tree alive through the load even if another scene load pushes
    // it out of parsed_ meanwhile.
    std::shared_ptr<const JsonTree> document = Parsed(*normal, std::move(*text), error);
    if (!document) {
        diagnostics.Report({*normal, "", ""}, error);
        return {};
    }
    // The scene's assets are taken as the files were when its load began.
    AssetCache::Batch batch(pack_->assets());
    SceneLoader loader(world_, diagnostics, &pack_->assets(), this);
    return loader.Load(*document, *normal, parent);
}

std::shared_ptr<const JsonTree> ContentService::Parsed(const std::string& path, std::string text,
                                                       std::string& error) {
    // Reading is much of a scene load, and the menu comes back after every level: the last
    // scene files stay read while their text is the same.
    for (std::size_t i = 0; i < parsed_.size(); ++i) {
        // The path alone is not enough: an edited file has the same path but other text, and must
        // be parsed again.
        if (parsed_[i].path != path || parsed_[i].document->text() != text) continue;
        // Moves the entry found to the front and shifts those before it back by one: with [A, B]
        // and a hit on B, the list becomes [B, A].
        std::rotate(parsed_.begin(), parsed_.begin() + static_cast<std::ptrdiff_t>(i),
                    parsed_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        return parsed_.front().document;
    }
    // Parsed before the list is touched, so text that does not parse pushes nothing out.
    auto document = JsonTree::Parse(std::move(text), error);
    if (!document) return nullptr;
    // The last entry is the one unused for longest: [B, A] and a new C give [C, B].
    if (parsed_.size() == kParsedScenes) parsed_.pop_back();
    parsed_.insert(parsed_.begin(),
                   ParsedScene{path, std::make_shared<const JsonTree>(std::move(*document))});
    return parsed_.front().document;
}

GameObject* ContentService::Holder() {
    // The Ref reads as null before the first use and once the holder is destroyed, and a new
    // holder is made then.
    if (GameObject* holder = holder_.get()) return holder;
    GameObject* holder = world_.CreateObject("[Templates]");
    holder->SetActive(false);
    world_.DontDestroyOnLoad(holder);
    holder_ = holder;
    return holder;
}

// An entry of templates_ is loading, loaded, failed, or loaded once with its root destroyed since.
// Only the last of these, or a path not seen before, goes on to read the file.
ContentService::Template* ContentService::Find(std::string_view path, Diagnostics& diagnostics,
                                               std::string& error) {
    auto normal = NormalizeContentPath(path, error);
    if (!normal) return nullptr;
    const std::string& name = *normal;
    if (auto it = templates_.find(name); it != templates_.end()) {
        Template& known = it->second;
        // Set only while the loader below runs, so meeting it here means that the template reached
        // itself, as when A refers to B and B to A.
        if (known.loading) {
            error = "template '" + name + "' is part of a circle of references";
            return nullptr;
        }
        if (known.root) return &known;
        // A failure is remembered: later calls get the same error without reading the file again.
        if (!known.error.empty()) {
            error = known.error;
            return nullptr;
        }
        // Its objects were destroyed: load it again.
    }
    // This reference stays good while nested loads add templates of their own, because inserting
    // into a std::map does not move its entries.
    Template& t = templates_[name];
    t = Template{};
    std::error_code ec;
    std::string reason;
    std::optional<std::string> text;
    std::optional<JsonTree> document;
    // Each step runs only if the one before it worked, so at most one error is set.
    if (!std::filesystem::exists(ContentFile(pack_->root(), name), ec)) {
        t.error = "missing template file '" + name + "'";
    } else if (!(text = ReadContentFile(pack_->root(), name, reason))) {
        t.error = "unreadable template '" + name + "': " + reason;
    } else if (!(document = JsonTree::Parse(std::move(*text), reason))) {
        t.error = "unreadable template '" + name + "': " + reason;
    }
    if (!t.error.empty()) {
        error = t.error;
        return nullptr;
    }

    // Must be set before Load, which may call Find again for this same path.
    t.loading = true;
    SceneLoader loader(world_, diagnostics, &pack_->assets(), this);
    SceneLoader::Result result = loader.Load(*document, name, Holder());
    t.loading = false;
    // The first root is kept and the others are destroyed, so the template stays usable after the
    // report.
    if (result.roots.size() > 1) {
        diagnostics.Report({name, "", ""}, "a template has one root object, this one has " +
                                               std::to_string(result.roots.size()));
        for (std::size_t i = 1; i < result.roots.size(); ++i)
            world_.Destroy(result.roots[i].object.get());
    }
    if (result.roots.empty()) {
        t.error = "template '" + name + "' has no object";
        error = t.error;
        return nullptr;
    }
    t.root = result.roots.front().object;
    t.ids = std::move(result.ids);
    t.ids.emplace("", result.roots.front());  // the root, for references without an id
    return &t;
}

// True for a template that failed as well, and false for a path that cannot be normalised. Looking
// does not load anything.
bool ContentService::WasRequested(std::string_view path) const {
    std::string error;
    auto normal = NormalizeContentPath(path, error);
    return normal && templates_.count(*normal) != 0;
}

GameObject* ContentService::LoadTemplate(std::string_view path, Diagnostics& diagnostics,
                                         std::string& error) {
    Template* t = Find(path, diagnostics, error);
    return t ? t->root.get() : nullptr;
}

GameObject* ContentService::TemplateObject(std::string_view path, std::string_view id,
                                           std::vector<Component*>& listed,
                                           Diagnostics& diagnostics, std::string& error) {
    Template* t = Find(path, diagnostics, error);
    if (!t) return nullptr;
    auto it = t->ids.find(id);
    // An id that is unknown and one whose object has been destroyed end in the same error.
    GameObject* object = it == t->ids.end() ? nullptr : it->second.object.get();
    if (!object) {
        error = "template '" + std::string(path) + "' has no object '#" + std::string(id) + "'";
        return nullptr;
    }
    // Null entries are passed on too, so that a component's position in `listed` stays its
    // position in the file's list.
    for (const auto& c : it->second.components) listed.push_back(c.get());
    return object;
}

}  // namespace engine
