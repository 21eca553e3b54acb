#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore;

// The game's view of the preference store: the store the host opened (a file in the user's
// data folder, or a private one in tests). Until a host installs one, a store in memory.
// Which store is in use is per-run state (see RunContext).
class PlayerPrefs {
public:
    // The store to use from now on; the caller keeps it alive. Null goes back to the
    // built-in store in memory.
    static void Use(PreferenceStore* store);
    static PreferenceStore& Store();

    static void SetInt(std::string_view key, std::int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
};

}  // namespace engine
