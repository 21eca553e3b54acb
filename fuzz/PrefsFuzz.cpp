// Arbitrary bytes as the preference store's file: opening it must end in a usable store
// (the file read, skipped rows named, or set aside), never a crash; the values the game reads
// come back as their types, and a new value is kept.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

// A folder of this process in memory-backed storage when there is one: the store syncs.
fs::path Folder() {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("sf-fuzz-prefs-" + std::to_string(getpid()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path folder = [] {
        engine::Log::SetSink([](const engine::LogEntry&) {});
        return Folder();
    }();
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path path = folder / "prefs.sqlite3";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        engine::PreferenceStore store(path);
        for (const char* key : {"c_language", "agree_police", "CompleteLevel1", "Rateapp"})
            (void)store.GetInt(key, -1);
        for (const char* key : {"VolumeSounds", "VolumeMusic"}) (void)store.GetFloat(key, -1);
        for (const char* key : {"SessionDateTime", "version"}) (void)store.GetString(key);
        store.SetInt("CompleteLevel2", 1);
        if (store.GetInt("CompleteLevel2", 0) != 1) __builtin_trap();
    }
    return 0;
}
