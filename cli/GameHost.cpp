#include "cli/GameHost.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>

#include "game/GameTypes.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Portability.h"
#include "engine/core/Random.h"
#include "engine/data/ContentPack.h"
#include "engine/data/Diagnostics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UiSystem.h"
#include "game/app/GameLanguage.h"
#include "game/app/GamePreferences.h"
#include "game/app/LanguageVoices.h"
#include "game/app/startup/AppStartup.h"
#include "game/ads/AdsSdkProvider.h"
#include "game/ads/AdvertisingManager.h"
#include "game/ads/sdk/Delivery.h"
#include "game/ads/sdk/SimulatedAdsSdk.h"
#include "game/menu/RateWindow.h"

namespace cli {

namespace {

bool LanguageFromCode(const std::string& code, game::GameLanguage& language) {
    for (int i = 0; i <= 5; ++i) {
        auto candidate = static_cast<game::GameLanguage>(i);
        if (game::LanguageExtension::GetCode(candidate) == code) {
            language = candidate;
            return true;
        }
    }
    return false;
}

std::uint64_t EntropySeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

std::string FindContentDir(const Options& options) {
    namespace fs = std::filesystem;
    if (!options.contentDir.empty()) return options.contentDir;
    if (fs::exists("content/build.json")) return "content";
    return std::string(SF_SOURCE_DIR) + "/content";
}

GameHost::GameHost(Options options) : options_(std::move(options)) {}

GameHost::~GameHost() { Shutdown(); }

void GameHost::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    // The ad layer first: its SDK threads must not call back into a world that is going.
    game::AdvertisingManager::ResetForNewRun();
    game::AdsSdkProvider::Reset();
    ads_.reset();
    game::RateWindow::SetClock(nullptr);  // it reads the world's clock
    world_.reset();  // objects go before the store they may write to
    engine::PlayerPrefs::Use(nullptr);
    prefs_.reset();
    // The rest of the run's state goes with run_, the last member to go.
}

void GameHost::UseManualClock() {
    world_->SetRealClock([this] { return manualTime_; });
}

void GameHost::AdvanceManualClock(double seconds) {
    manualTime_ += seconds;
    // The SDK's answers that have come due arrive now, on this thread, before the frame.
    if (adsClock_) {
        adsClock_->AdvanceTo(std::chrono::duration_cast<game::ads::sdk::Delivery::Duration>(
            std::chrono::duration<double>(manualTime_)));
    }
}

bool GameHost::Boot(std::unique_ptr<engine::AudioDevice> device, std::string& error) {
    if (!options_.platform.empty()) {
        engine::RuntimePlatform platform;
        if (!engine::Application::ParsePlatform(options_.platform, platform)) {
            error = "unknown platform '" + options_.platform + "' (android, ios, linux)";
            return false;
        }
        engine::Application::SetPlatform(platform);
    }
    // A window run draws from the system's entropy, so each launch deals new puzzles (a gate
    // that asks the same numbers every launch can be learnt by heart); --seed and headless
    // runs repeat.
    const std::uint64_t seed = options_.seed       ? *options_.seed
                               : options_.headless ? 0
                                                   : EntropySeed();
    engine::Random::InitState(seed);
    // Headless: the ads answer on the run's own clock, so a run does the same on a fast and a
    // slow machine. The window keeps the SDK's worker thread and real time; without threads
    // (the web) the window queues the answers too and moves that clock with real time.
    adsClock_.reset();
    if (options_.headless || !engine::compat::kHasThreads) adsClock_ = std::make_shared<game::ads::sdk::QueuedDelivery>();
    ads_ = std::make_shared<game::ads::sdk::SimulatedAdsSdk>(
        game::ads::sdk::SimulatedAdsSdk::Options{}, adsClock_);
    game::AdsSdkProvider::Use(ads_);
    if (adsClock_) game::AdsSdkProvider::UseRetries(adsClock_);

    // A headless run without --prefs keeps its preferences in memory, so that it repeats.
    if (!options_.prefsPath.empty())
        prefs_ = std::make_unique<engine::PreferenceStore>(options_.prefsPath);
    else if (options_.headless)
        prefs_ = std::make_unique<engine::PreferenceStore>(engine::PreferenceStore::InMemory());
    else
        prefs_ = std::make_unique<engine::PreferenceStore>(engine::PreferenceStore::DefaultPath());
    engine::PlayerPrefs::Use(prefs_.get());

    if (!options_.language.empty()) {
        game::GameLanguage language;
        if (!LanguageFromCode(options_.language, language)) {
            error = "unknown language '" + options_.language + "' (en ru es it ch gr)";
            return false;
        }
        game::GamePreferences::CurrentLanguage(language);
    }

    game::RegisterAllTypes();
    world_ = std::make_unique<engine::World>();
    engine::InstallUi(*world_);
    if (options_.screenSize)
        engine::UiSystem::Of(*world_).SetScreenSize(options_.screenSize->first,
                                                    options_.screenSize->second);
    engine::InstallPhysics(*world_);
    engine::InstallAnim(*world_);
    engine::InstallAudio(*world_, std::move(device));

    contentDir_ = FindContentDir(options_);
    const std::string& contentDir = contentDir_;
    pack_ = engine::ContentPack::Open(contentDir);
    engine::Diagnostics diagnostics;
    if (!pack_->ReadBuild(diagnostics)) {
        error = "the content pack in '" + contentDir + "' cannot be read (see the log above)";
        return false;
    }
    pack_->Install(*world_);
    game::LanguageVoices::Follow(pack_);

    if (options_.headless) {
        // The rate prompt stores when it was shown: a headless run counts that date from a
        // fixed morning by its own game time, so runs repeat exactly.
        game::RateWindow::SetClock([this] {
            return engine::DateTime(2026, 12, 1, 9, 0, 0)
                .AddSeconds(static_cast<std::int64_t>(world_->time().exactTime));
        });
    }
    game::AppStartup::OnRuntimeMethodBeforeSceneLoad();
    if (options_.scene.empty()) {
        world_->LoadScene(0);
    } else {
        if (!world_->CanLoadScene(options_.scene)) {
            error = "there is no scene '" + options_.scene + "' in the content pack";
            return false;
        }
        world_->LoadScene(options_.scene);
    }
    return true;
}

}  // namespace cli
