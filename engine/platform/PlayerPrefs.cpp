#include "engine/platform/PlayerPrefs.h"

#include <memory>

#include "engine/core/RunContext.h"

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

void PlayerPrefs::Use(PreferenceStore* store) { TheInUse().store = store; }

PreferenceStore& PlayerPrefs::Store() {
    InUse& in = TheInUse();
    if (in.store) return *in.store;
    if (!in.fallback)
        in.fallback = std::make_unique<PreferenceStore>(PreferenceStore::InMemory());
    return *in.fallback;
}

}  // namespace engine
