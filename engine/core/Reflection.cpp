/*
 * Looks up type descriptions and their parts by name, and holds the registry of component types. A
 * type enters the registry through FinishComponentType when its description is first built, and
 * later lookups return that same pointer. One mutex guards both registry maps, while searches
 * inside a single description take no lock.
 */
#include "engine/core/Reflection.h"

#include <atomic>

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

const std::pair<std::string, int>* EnumInfo::Find(std::string_view valueName) const {
    for (const auto& v : values)
        if (v.first == valueName) return &v;
    return nullptr;
}

// Where several names share a number, the one listed first is returned.
const std::pair<std::string, int>* EnumInfo::Find(int number) const {
    for (const auto& v : values)
        if (v.second == number) return &v;
    return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f->name == fieldName) return f.get();
    return nullptr;
}

const Operation* TypeInfo::FindOperation(std::string_view operationName) const {
    for (const auto& op : operations)
        if (op.name == operationName) return &op;
    return nullptr;
}

namespace {
struct Registry {
    std::mutex mutex;
    std::map<std::string, const TypeInfo*, std::less<>> byName;  // in name order, for All
    // The same, hashed: every component entry of a scene file is looked up by its type name.
    // Keys view byName's own strings.
    std::unordered_map<std::string_view, const TypeInfo*> index;
};
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}
}  // namespace

void TypeRegistry::Add(const TypeInfo* type) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    // The first type to claim a name keeps it. Adding the same description again does nothing,
    // while a different one under that name is reported and left out of both maps. The hashed
    // index can view the map's key because std::map never moves its nodes.
    auto [it, inserted] = r.byName.emplace(type->name, type);
    if (inserted)
        r.index.emplace(it->first, type);
    else if (it->second != type)
        Log::Error("Two component types are named '" + type->name + "'");
}

// Null means that no type of this name has been registered so far, which includes a type whose
// description has not been built yet.
const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.index.find(name);
    return it == r.index.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    std::vector<const TypeInfo*> all;
    for (auto& [name, type] : r.byName) all.push_back(type);
    return all;
}

namespace detail {

// TypeOf calls this after Describe, so a name set there is the one registered.
void FinishComponentType(TypeInfo& info) { TypeRegistry::Add(&info); }

std::string PlainTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // If demangling fails, the raw type name is used instead.
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates its result with malloc, hence free rather than delete; free accepts
    // null after a failure.
    std::free(demangled);
    // Drop namespaces and enclosing classes: "game::Level" -> "Level".
    auto pos = name.rfind("::");
    // Template names stay whole, because the last "::" may sit inside the arguments:
    // "game::Pool<game::Level>" would be cut to "Level>".
    if (pos != std::string::npos && name.find('<') == std::string::npos) name = name.substr(pos + 2);
    return name;
}

}  // namespace detail

std::uint32_t detail::NextTypeSlot() {
    static std::atomic<std::uint32_t> next{0};
    // Relaxed order is enough, as callers need only distinct numbers, counted up from 0, and no
    // other data is published through the counter.
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
