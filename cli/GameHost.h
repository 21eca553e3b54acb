#pragma once

#include <memory>
#include <string>

#include "cli/Options.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/RunContext.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"

namespace engine {
class ContentPack;
}  // namespace engine

namespace game::ads::sdk {
class QueuedDelivery;
class SimulatedAdsSdk;
}  // namespace game::ads::sdk

namespace cli {

// One run of the game: the world with every engine system, the content pack, the preference
// store and the application settings the command line asked for, and the run context that
// holds every other per-run value (a host starts from a fresh one). Both front ends use it;
// the end-to-end tests too. One host at a time: its context is the current one while it lives.
class GameHost {
public:
    explicit GameHost(Options options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Sets everything up and asks for the first scene. False with `error` set when the run
    // cannot start (no content, a bad scene name).
    bool Boot(std::unique_ptr<engine::AudioDevice> device, std::string& error);

    // Ends the run: the ad layer, the world (every object's OnDestroy) and the preference
    // store (which saves what it still holds). The destructor does it if nobody did.
    void Shutdown();
    bool running() const { return world_ != nullptr; }

    engine::World& world() { return *world_; }
    // Null until Boot has made them.
    engine::World* worldIfBooted() const { return world_.get(); }
    engine::ContentPack* contentIfBooted() const { return pack_.get(); }
    engine::RunContext& run() { return run_; }
    const Options& options() const { return options_; }
    engine::PreferenceStore& prefs() { return *prefs_; }
    const std::string& contentDir() const { return contentDir_; }
    // The simulated ads SDK behind the ad layer; its test card is drawn by the front end.
    game::ads::sdk::SimulatedAdsSdk& ads() { return *ads_; }

    // Headless hosts drive the real-time clock themselves, so runs repeat exactly; the ads
    // SDK and the ad retries of a headless run answer on that clock too.
    void UseManualClock();
    void AdvanceManualClock(double seconds);

private:
    engine::RunContext run_;  // first in, last out: everything below may use per-run state
    Options options_;
    std::unique_ptr<engine::PreferenceStore> prefs_;
    std::shared_ptr<engine::ContentPack> pack_;
    std::shared_ptr<game::ads::sdk::SimulatedAdsSdk> ads_;
    std::shared_ptr<game::ads::sdk::QueuedDelivery> adsClock_;  // headless runs, builds without threads
    std::unique_ptr<engine::World> world_;
    std::string contentDir_;
    double manualTime_ = 0;
    bool shutDown_ = false;
};

// The content folder to use: --content, else ./content, else the source tree's.
std::string FindContentDir(const Options& options);

}  // namespace cli
