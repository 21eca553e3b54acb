#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/PerRunEvent.h"
#include "engine/core/RunContext.h"

namespace game {

// The persisted account state other than the language: volumes, the completed-levels count
// for the rate prompt and the advertising flag.
class AccountData {
public:
    AccountData() = delete;

    // The in-memory volumes; reading never touches the store (the menu loads them).
    static float VolumeSounds() { return _volumeSounds; }
    static float VolumeMusic() { return _volumeMusic; }
    // Stores the value, then keeps it in memory. No clamping.
    static void VolumeSounds(float value);
    static void VolumeMusic(float value);
    // Changes whenever the volumes may read differently (a write, a reset, another run):
    // while it reads the same, so do they.
    static std::uint64_t VolumesStamp() {
        return _volumeWrites.load(std::memory_order_relaxed) + engine::RunContext::generation();
    }

    static int CompletedLevelsInSession();
    static void CompletedLevelsInSession(int value);

    static bool IsShowBanner();
    // Stores 1 or 0, then raises ShowBannerChanged, on every write.
    static void IsShowBanner(bool value);
    static engine::PerRunEvent ShowBannerChanged;

    // Back to the values of a fresh application start (tests, and a new run in one process).
    static void ResetForNewRun();

private:
    static engine::PerRun<float> _volumeSounds;
    static engine::PerRun<float> _volumeMusic;
    static inline std::atomic<std::uint64_t> _volumeWrites{0};
};

}  // namespace game
