/*
 * Forwards each read and write to the store in use, which is looked up anew on every call, so a
 * switch made through Use takes effect at the next access.
 */
#include "engine/platform/PlayerPrefs.h"

#include <memory>

#include "engine/core/RunContext.h"
#include "engine/platform/PreferenceStore.h"

namespace engine {

namespace {

struct InUse {
    PreferenceStore* store = nullptr;
    std::unique_ptr<PreferenceStore> fallback;  // made on first use, for this run only
};

InUse& TheInUse() {
    static PerRun<InUse> inUse;
    return inUse.value();
}

}  // namespace

// Leaves the fallback alone: values written to it earlier are not copied to the new store, and
// they show again after Use(nullptr) in the same run.
void PlayerPrefs::Use(PreferenceStore* store) { TheInUse().store = store; }

PreferenceStore& PlayerPrefs::Store() {
    InUse& in = TheInUse();
    if (in.store) return *in.store;
    // Made once and then kept, so a later read finds what an earlier write stored.
    if (!in.fallback)
        in.fallback = std::make_unique<PreferenceStore>(PreferenceStore::InMemory());
    return *in.fallback;
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) { Store().SetInt(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    return Store().GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }

}  // namespace engine
