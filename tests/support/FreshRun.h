#pragma once

#include <memory>

#include "engine/core/RunContext.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/RecordingLauncher.h"
#include "engine/platform/UrlOpener.h"

namespace testing_support {

// What a fresh application start gives the game: a run context of its own (so every per-run
// value, from the language cache to the ad manager, starts afresh and goes with it), a private
// empty preference store, and links that are recorded instead of opened in a real browser.
// Declare it before the test's world, so that the world goes first.
class FreshRun {
public:
    FreshRun() {
        engine::PlayerPrefs::Use(&store);
        engine::Application::SetUrlOpener(std::make_shared<engine::UrlOpener>(launcher));
    }
    ~FreshRun() { engine::PlayerPrefs::Use(nullptr); }
    FreshRun(const FreshRun&) = delete;
    FreshRun& operator=(const FreshRun&) = delete;

    engine::RunContext context;
    engine::PreferenceStore store = engine::PreferenceStore::InMemory();
    std::shared_ptr<engine::RecordingLauncher> launcher =
        std::make_shared<engine::RecordingLauncher>();
};

}  // namespace testing_support
