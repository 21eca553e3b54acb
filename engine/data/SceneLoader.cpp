/*
 * Builds a scene or template from JSON in passes over one shared list, pending_. Create and
 * CreateOne call each other down the tree, making objects and components and noting where each
 * one's JSON fields are; Fill then sets those fields, and two check passes follow once all of them
 * are set. While fields are read, the loader itself serves as the reference resolver, looking up
 * ids gathered in result_ or passing template paths to the TemplateSource. Problems go to the
 * shared Diagnostics, mostly without stopping the load.
 */
#include "engine/data/SceneLoader.h"

#include <exception>

#include "engine/anim/Animator.h"
#include "engine/core/Excerpt.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/EngineTypes.h"
#include "engine/data/FieldReader.h"
#include "engine/data/JsonParser.h"
#include "engine/data/Quoted.h"
#include "engine/data/TemplateSource.h"

namespace engine {

namespace {

std::string Got(const JsonValue& value) {
    return ", got " + JsonParser::KindOf(value);
}

bool IsOneOf(std::string_view key, std::initializer_list<std::string_view> keys) {
    for (auto k : keys)
        if (k == key) return true;
    return false;
}

// The transform types are given by "transform" and "rect", never as components: a second
// transform on an object would confuse every placement.
bool IsTransformName(std::string_view name) {
    return name == "Transform" || name == "RectTransform";
}

// The first kMaxNameBytes of a name, not splitting a UTF-8 sequence.
std::string CutName(const std::string& name) {
    // The byte at `end` is the first one dropped, so `end` moves back while that byte is a UTF-8
    // continuation byte (10xxxxxx). With a three-byte character at 127 to 129, byte 128 is a
    // continuation and byte 127 is not, so 127 bytes are kept. The caller passes only names longer
    // than the limit.
    std::size_t end = SceneLoader::kMaxNameBytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xc0) == 0x80) --end;
    return name.substr(0, end);
}

}  // namespace

SceneLoader::SceneLoader(World& world, Diagnostics& diagnostics, AssetCache* assets,
                         TemplateSource* templates)
    : world_(world), diagnostics_(diagnostics), assets_(assets), templates_(templates) {
    // Has to come before any load, because components and "rect" are looked up by name in
    // TypeRegistry.
    RegisterEngineTypes();
}

void SceneLoader::Report(const std::string& object, const std::string& field,
                         std::string_view message) {
    diagnostics_.Report({file_, object, field}, message);
}

// The parsed document is a local that lives until Load returns, which matters because the pending
// entries point into it. Text that doesn't parse gives an empty result with `complete` false, and
// nothing is created.
SceneLoader::Result SceneLoader::LoadText(std::string_view text, const std::string& file,
                                          GameObject* parent) {
    std::string error;
    auto document = JsonTree::Parse(std::string(text), error);
    if (!document) {
        diagnostics_.Report({file, "", ""}, error);
        return {};
    }
    return Load(*document, file, parent);
}

// Resets the per-file state first, so one loader can load several files one after another.
// `document` must stay alive and unchanged during the call.
SceneLoader::Result SceneLoader::Load(const JsonValue& document, const std::string& file,
                                      GameObject* parent) {
    file_ = file;
    result_ = {};
    pending_.clear();
    tooMany_ = false;
    // The diagnostics may already hold problems from earlier loads, so only growth counts: 3
    // before and 3 after is a complete load, 3 before and 4 after is not. Problems reported while
    // a referenced template is resolved land in the same place and count too.
    std::size_t problemsBefore = diagnostics_.count();
    if (!document.is_object()) {
        Report("", "", "expected an object with \"objects\"" + Got(document));
        return std::move(result_);
    }
    for (const JsonMember& member : document.Members())
        if (!IsOneOf(member.key(), {"name", "objects"}))
            Report("", "", "unknown key " + Quoted(member.key()));
    if (const JsonValue* name = document.Find("name")) {
        if (name->is_string())
            result_.name = name->String();
        else
            Report("", "name", "expected a string" + Got(*name));
    }
    const JsonValue* objects = document.Find("objects");
    if (!objects) {
        Report("", "", "no \"objects\" list");
    } else {
        // Declared outside the try block, so the batch is still open while a caught exception is
        // reported, and closes before `complete` is worked out.
        World::Batch batch(world_);
        try {
            Create(*objects, parent, "", 1, "objects");
            FieldReader reader(diagnostics_, file_, assets_, this);
            // Each pass finishes for the whole file before the next begins. Filling after creation
            // lets the first object refer to the id of the last one, and checking after filling
            // lets a check look at other objects whose fields are already set.
            for (Pending& p : pending_) Fill(p, reader);
            for (Pending& p : pending_) CheckAnimators(p);
            for (Pending& p : pending_) CheckComponents(p);
        } catch (const std::exception& e) {
            // Whatever went wrong (memory, a component's own code), what was made so far stays
            // and the load says why it stopped.
            Report("", "", std::string("loading stopped: ") + e.what());
        }
    }
    pending_.clear();
    result_.complete = diagnostics_.count() == problemsBefore;
    return std::move(result_);
}

// Makes the objects of one list, either the file's "objects" or some object's "children". A bad
// entry is skipped and its siblings still load; a list that isn't an array or lies too deep is
// dropped whole, while its parent stays.
void SceneLoader::Create(const JsonValue& objects, GameObject* parent, const std::string& parentPath,
                         int depth, const std::string& listName) {
    if (!objects.is_array()) {
        Report(parentPath, listName, "expected a list of objects" + Got(objects));
        return;
    }
    // The top-level list has depth 1, so objects at depth 64 are made and a "children" list below
    // them is refused with a single report.
    if (depth > kMaxObjectDepth) {
        Report(parentPath, "",
               "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        return;
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const JsonValue& entry = objects[i];
        auto where = [&] { return listName + "[" + std::to_string(i) + "]"; };
        if (!entry.is_object()) {
            Report(parentPath, where(), "expected an object" + Got(entry));
            continue;
        }
        // Each object made adds one entry to pending_, so its size is the number of objects so
        // far: the 10000th is still created and the next one is refused.
        if (pending_.size() >= kMaxObjects) {
            Report(parentPath, where(),
                   "more than " + std::to_string(kMaxObjects) + " objects in one file; the rest "
                   "are not loaded");
            tooMany_ = true;
            return;
        }
        // The name comes from "name", else from "id", else it is this default. A "name" of the
        // wrong type falls through here and is reported by CreateOne.
        std::string name = "GameObject";
        std::string nameField;
        if (const JsonValue* n = entry.Find("name"); n && n->is_string()) {
            name = n->String();
            nameField = "name";
        } else if (const JsonValue* id = entry.Find("id"); id && id->is_string()) {
            name = id->String();
            nameField = "id";
        }
        if (name.size() > kMaxNameBytes) {
            // The entry is located by its list index, such as "Canvas/children[2]", since the
            // overlong name would swell the path.
            Report(parentPath.empty() ? where() : parentPath + "/" + where(), nameField,
                   "a name of " + std::to_string(name.size()) + " bytes (" +
                       Quoted(Excerpt(name, 32)) + ") is longer than the " +
                       std::to_string(kMaxNameBytes) + " allowed; it is cut short");
            name = CutName(name);
        }
        CreateOne(entry, parent, name, parentPath.empty() ? name : parentPath + "/" + name, depth);
        // A nested list may have hit the limit; leaving at every level keeps it to one report.
        if (tooMany_) return;
    }
}

// Makes one object, its components and then its children. A faulty key costs only that key: the
// object is still created, so its children have a parent.
void SceneLoader::CreateOne(const JsonValue& entry, GameObject* parent, const std::string& name,
                            const std::string& path, int depth) {
    // One walk over the entry's keys; unknown ones are reported in file order.
    const JsonValue *id = nullptr, *nameValue = nullptr, *active = nullptr,
                    *transform = nullptr, *rect = nullptr, *components = nullptr,
                    *children = nullptr;
    for (const JsonMember& member : entry.Members()) {
        const std::string_view key = member.key();
        const JsonValue** slot = key == "id"           ? &id
                                 : key == "name"       ? &nameValue
                                 : key == "active"     ? &active
                                 : key == "transform"  ? &transform
                                 : key == "rect"       ? &rect
                                 : key == "components" ? &components
                                 : key == "children"   ? &children
                                                       : nullptr;
        if (slot)
            *slot = &member.value();
        else
            Report(path, "", "unknown key " + Quoted(key));
    }
    if (nameValue && !nameValue->is_string())
        Report(path, "name", "expected a string" + Got(*nameValue));

    Pending pending;
    pending.path = path;
    // Null leaves the choice of transform to CreateObject. That is also the outcome when both keys
    // are given, and then neither one's fields are applied.
    const TypeInfo* transformType = nullptr;
    if (transform && rect) {
        Report(path, "", "give either \"transform\" or \"rect\", not both");
    } else if (rect) {
        transformType = TypeRegistry::Find("RectTransform");
        if (transformType)
            pending.transformFields = rect;
        else
            Report(path, "rect", "unknown component type 'RectTransform'");
    } else if (transform) {
        pending.transformFields = transform;
    }

    GameObject* object = world_.CreateObject(name, parent, transformType);
    pending.object = object;
    if (active) {
        if (!active->is_boolean())
            Report(path, "active", "expected true or false" + Got(*active));
        else if (!active->Bool())
            object->SetActive(false);
    }
    // Must precede the LoadedObject below, which copies the component list this call fills.
    if (components) AddComponents(*components, pending);

    LoadedObject loaded{object, {}, path};
    loaded.components.reserve(pending.components.size());
    // Null entries are copied as well, so positions still match the file's "components" list.
    for (Component* c : pending.components) loaded.components.emplace_back(c);
    if (id) {
        if (!id->is_string() || id->String().empty()) {
            // An empty id is refused here along with non-strings.
            Report(path, "id", "expected a non-empty string" + Got(*id));
        } else if (const std::string_view text = id->String();
                   text.find_first_of("#:") != std::string::npos) {
            // Both characters are separators in references: '#' comes before the id and ':' after
            // it.
            Report(path, "id", "id " + Quoted(text) + " may not contain '#' or ':'");
        } else if (auto [it, inserted] = result_.ids.try_emplace(std::string(text), loaded);
                   !inserted) {
            // The first object with an id keeps it. The later one is still loaded, but references
            // to that id lead to the first.
            Report(path, "id",
                   "duplicate id " + Quoted(text) + " (also used by " + it->second.path + ")");
        }
    }
    // Moves `loaded` away, so it has to follow the id registration, which stores its own copy.
    if (depth == 1) result_.roots.push_back(std::move(loaded));

    // Added before the children are made, so pending_ runs parent first in file order and the
    // object counts towards the limit. `pending` is moved from here on, hence the separate
    // `object` pointer.
    pending_.push_back(std::move(pending));
    if (children) Create(*children, object, path, depth + 1, "children");
}

// Fills `components` and `fields` as parallel lists with one slot per file entry. Each slot starts
// as null and is set only if the component is made, so an entry that is skipped still holds its
// position.
void SceneLoader::AddComponents(const JsonValue& list, Pending& pending) {
    const std::string& path = pending.path;
    if (!list.is_array()) {
        Report(path, "components", "expected a list of components" + Got(list));
        return;
    }
    pending.components.reserve(list.size());
    pending.fields.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const JsonValue& entry = list[i];
        auto where = [&] { return "components[" + std::to_string(i) + "]"; };
        pending.components.push_back(nullptr);  // keeps "#id:N" counting file entries
        pending.fields.push_back(nullptr);
        if (!entry.is_object()) {
            Report(path, where(), "expected an object" + Got(entry));
            continue;
        }
        const JsonValue *type = nullptr, *fields = nullptr, *enabled = nullptr;
        for (const JsonMember& member : entry.Members()) {
            const std::string_view key = member.key();
            const JsonValue** slot = key == "type"      ? &type
                                     : key == "fields"  ? &fields
                                     : key == "enabled" ? &enabled
                                                        : nullptr;
            if (slot)
                *slot = &member.value();
            else
                Report(path, where(), "unknown key " + Quoted(key));
        }
        if (!type || !type->is_string()) {
            Report(path, where(), "component without a \"type\"");
            continue;
        }
        const std::string_view typeName = type->String();
        if (IsTransformName(typeName)) {
            Report(path, where(),
                   Quoted(typeName) + " is given by \"transform\" or \"rect\", not as a component");
            continue;
        }
        const TypeInfo* info = TypeRegistry::Find(typeName);
        if (!info) {
            Report(path, where(), "unknown component type " + Quoted(typeName));
            continue;
        }
        if (!info->create) {
            Report(path, where(), "component type " + Quoted(typeName) + " cannot be created");
            continue;
        }
        Component* c = nullptr;
        // A throw while one component is being made is caught here, so it costs that entry alone
        // rather than ending the load in Load's handler.
        try {
            c = pending.object->AddComponent(*info);
        } catch (const std::exception& e) {
            Report(path, where(), "making " + Quoted(typeName) + " failed: " + e.what());
            continue;
        }
        pending.components.back() = c;
        pending.fields.back() = fields;
        if (enabled) {
            if (!enabled->is_boolean())
                Report(path, where() + ".enabled", "expected true or false" + Got(*enabled));
            else if (c && !enabled->Bool())
                c->SetEnabled(false);
        }
    }
}

// Gives the reader this object's path for its reports, then sets the transform's fields before
// those of the components. Components that were not made, or have no "fields", are passed over.
void SceneLoader::Fill(Pending& p, FieldReader& reader) {
    reader.SetObject(p.path);
    if (p.transformFields) {
        Transform* t = p.object->transform();
        reader.ReadFields(t->type(), t->type().self(t), *p.transformFields, t->type().name);
    }
    for (std::size_t i = 0; i < p.components.size(); ++i) {
        Component* c = p.components[i];
        if (!c || !p.fields[i]) continue;
        reader.ReadFields(c->type(), c->type().self(c), *p.fields[i], c->type().name);
    }
}

void SceneLoader::CheckAnimators(const Pending& p) {
    // Only now is the whole hierarchy there: curve paths and event receivers can be checked.
    for (Component* c : p.components) {
        auto* animator = c ? ComponentCast<Animator>(c) : nullptr;
        if (!animator) continue;
        const std::string own = animator->DebugName() + ": ";
        for (std::string problem : animator->CheckTargets()) {
            // CheckTargets may begin a problem with the animator's own name, which would repeat
            // the object path Report adds. It is cut only at the very start of the text.
            if (problem.rfind(own, 0) == 0) problem.erase(0, own.size());
            Report(p.path, "Animator", problem);
        }
    }
}

// Runs the optional check of each component's type. A problem with the field "speed" of a type
// "Mover" is reported at "Mover.speed", and one with an empty field name at "Mover".
void SceneLoader::CheckComponents(const Pending& p) {
    for (Component* c : p.components) {
        if (!c || !c->type().check) continue;
        for (const auto& [field, problem] : c->type().check(*c))
            Report(p.path, c->type().name + (field.empty() ? "" : "." + field), problem);
    }
}

// A leading '#' means an id in the file being loaded; anything else has to be a template path. It
// relies on result_.ids being complete, which holds because fields are read only after Create has
// finished.
GameObject* SceneLoader::ResolveObject(std::string_view reference, std::vector<Component*>& listed,
                                       std::string& error) {
    if (!reference.empty() && reference.front() == '#') {
        auto it = result_.ids.find(reference.substr(1));
        // The stored handle can also yield null, which is treated just like an unknown id.
        GameObject* object = it == result_.ids.end() ? nullptr : it->second.object.get();
        if (!object) {
            error = "dangling reference " + Quoted(reference);
            return nullptr;
        }
        for (const auto& c : it->second.components) listed.push_back(c.get());
        return object;
    }
    // Splits at the first '#': "templates/Popup.json#ok" gives the path "templates/Popup.json" and
    // the id "ok". Without a '#', the id stays empty, which asks for the template's root.
    std::string_view path = reference, id;
    if (auto hash = reference.find('#'); hash != std::string_view::npos) {
        path = reference.substr(0, hash);
        id = reference.substr(hash + 1);
    }
    // The length test comes first because size() - 5 would wrap around for a shorter path.
    if (path.size() < 5 || path.substr(path.size() - 5) != ".json") {
        error = "expected a reference \"#id\" or a template path, got " + Quoted(reference);
        return nullptr;
    }
    if (!templates_) {
        error = "templates cannot be loaded here";
        return nullptr;
    }
    return templates_->TemplateObject(path, id, listed, diagnostics_, error);
}

}  // namespace engine
