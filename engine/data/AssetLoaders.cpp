/*
 * Keeps one process-wide table from C++ type to loader description, filled with the standard
 * loaders on first use and open to replacement afterwards. Registering, finding and naming all
 * reach it through TheTable and hold its mutex only around the map access, so a loader that was
 * found runs outside the lock. Stored entries are const: registering a type again swaps in a new
 * one.
 */
#include "engine/data/AssetLoaders.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "engine/data/StandardAssetLoaders.h"

namespace engine {

namespace {

struct Table {
    std::mutex mutex;
    std::unordered_map<std::type_index, std::shared_ptr<const AssetLoaderInfo>> loaders;
};

Table& TheTable() {
    static Table* table = [] {
        auto* t = new Table();  // lives for the whole run, like the types it serves
        // Writes to the map directly, without the mutex: no other thread can get the table until
        // this static is initialised. Going through Register here would enter the same
        // initialisation again.
        AddStandardAssetLoaders([t](std::type_index type, AssetLoaderInfo info) {
            t->loaders.insert_or_assign(type,
                                        std::make_shared<const AssetLoaderInfo>(std::move(info)));
        });
        return t;
    }();
    return *table;
}

}  // namespace

void AssetLoaders::Register(std::type_index type, std::string typeName, AssetLoader loader,
                            bool takesParts) {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    t.loaders.insert_or_assign(type, std::make_shared<const AssetLoaderInfo>(AssetLoaderInfo{
                                         std::move(typeName), std::move(loader), takesParts}));
}

std::shared_ptr<const AssetLoaderInfo> AssetLoaders::Find(std::type_index type) {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    auto it = t.loaders.find(type);
    return it == t.loaders.end() ? nullptr : it->second;
}

std::string AssetLoaders::TypeName(std::type_index type) {
    Table& t = TheTable();
    {
        std::lock_guard lock(t.mutex);
        auto it = t.loaders.find(type);
        if (it != t.loaders.end()) return it->second->typeName;
    }
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangled text is allocated with malloc, so it is freed here once `name` has copied it;
    // after a failure this frees null, which does nothing.
    std::free(demangled);
    return name;
}

}  // namespace engine
