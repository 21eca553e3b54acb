#include "engine/platform/PlayerPrefs.h"

namespace engine {

namespace {
PreferenceStore* g_store = nullptr;

PreferenceStore& Fallback() {
    static PreferenceStore store = PreferenceStore::InMemory();
    return store;
}
}  // namespace

void PlayerPrefs::Use(PreferenceStore* store) { g_store = store; }

PreferenceStore& PlayerPrefs::Store() { return g_store ? *g_store : Fallback(); }

}  // namespace engine
