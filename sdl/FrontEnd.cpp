#include "sdl/FrontEnd.h"

#include <mutex>

#ifndef SF_FRONT_END_LINKED
#include <dlfcn.h>
#include <unistd.h>

#include <system_error>
#include <vector>
#endif

namespace sdlfront {
namespace {

struct Loaded {
    const FrontEnd* frontEnd = nullptr;
    std::string why;
};

#ifdef SF_FRONT_END_LINKED

Loaded Load() {
    Loaded loaded;
    loaded.frontEnd = seekfind_front_end(FrontEnd::kInterfaceVersion);
    if (!loaded.frontEnd) loaded.why = "the linked window front end has another interface";
    return loaded;
}

#else

// Beside the program first (a copy of the game moved elsewhere takes its front end along),
// then where this build put it. Never a search path or the environment: nothing outside the
// game chooses the code it loads.
std::vector<std::filesystem::path> Candidates() {
    std::vector<std::filesystem::path> places;
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) places.push_back(self.parent_path() / SF_FRONT_END_FILE);
    const std::filesystem::path built = SF_FRONT_END_PATH;
    if (places.empty() || places.front() != built) places.push_back(built);
    return places;
}

Loaded Load() {
    Loaded loaded;
    std::string tried;
    for (const auto& file : Candidates()) {
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) {
            tried += (tried.empty() ? "" : ", ") + file.string();
            continue;
        }
        // Every symbol bound now: a module that does not fit this program is refused here,
        // with the name it misses, rather than failing in the middle of a frame.
        void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* error = dlerror();
            loaded.why = "the window front end " + file.string() + " cannot be loaded: " +
                         (error ? error : "unknown error");
            return loaded;
        }
        using Entry = const FrontEnd* (*)(int);
        auto entry = reinterpret_cast<Entry>(dlsym(module, "seekfind_front_end"));
        loaded.frontEnd = entry ? entry(FrontEnd::kInterfaceVersion) : nullptr;
        // The module stays loaded for the rest of the process: objects it made may live
        // until exit.
        if (!loaded.frontEnd)
            loaded.why = "the window front end " + file.string() +
                         (entry ? " was built for another version of the game"
                                : " has no entry point");
        return loaded;
    }
    loaded.why = "the window front end is missing (looked for " + tried + ")";
    return loaded;
}

#endif

}  // namespace

const FrontEnd* LoadFrontEnd(std::string& why) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = Load(); });
    if (!loaded.frontEnd) why = loaded.why;
    return loaded.frontEnd;
}

}  // namespace sdlfront
