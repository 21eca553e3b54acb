#include "engine/platform/SqliteLibrary.h"

#include <cstdlib>
#include <mutex>

#ifndef SF_SQLITE_LINKED
#include <dlfcn.h>
#endif

namespace engine {

namespace {

struct Loading {
    SqliteLibrary library;
    bool loaded = false;
    std::string why;
};

Loading& TheLibrary() {
    static Loading loading;
    static std::once_flag once;
    std::call_once(once, [] {
        SqliteLibrary& library = loading.library;
#ifdef SF_SQLITE_LINKED
#define SF_SQLITE_LINK(name) library.name = &::sqlite3_##name;
        SF_SQLITE_FUNCTIONS(SF_SQLITE_LINK)
#undef SF_SQLITE_LINK
        loading.loaded = true;
#else
        // By its versioned name, as the program would have linked it: nothing from the
        // environment or a search of folders picks another file.
        void* handle = dlopen(SF_SQLITE_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* error = dlerror();
            loading.why = std::string("SQLite cannot be loaded: ") + (error ? error : SF_SQLITE_SONAME);
            return;
        }
        std::string missing;
#define SF_SQLITE_RESOLVE(name)                                                          \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, "sqlite3_" #name)); \
    if (!library.name) missing += (missing.empty() ? "sqlite3_" : ", sqlite3_") + std::string(#name);
        SF_SQLITE_FUNCTIONS(SF_SQLITE_RESOLVE)
#undef SF_SQLITE_RESOLVE
        if (!missing.empty()) {
            loading.why = std::string(SF_SQLITE_SONAME) + " lacks " + missing;
            return;  // stays mapped: harmless, and dlclose here would gain nothing
        }
        loading.loaded = true;
#endif
    });
    return loading;
}

}  // namespace

const SqliteLibrary* SqliteLibrary::Load(std::string& why) {
    Loading& loading = TheLibrary();
    if (!loading.loaded) why = loading.why;
    return loading.loaded ? &loading.library : nullptr;
}

const SqliteLibrary& SqliteLibrary::Loaded() {
    Loading& loading = TheLibrary();
    if (!loading.loaded) std::abort();  // a store without a database never gets here
    return loading.library;
}

}  // namespace engine
