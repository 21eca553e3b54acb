#pragma once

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
};

}  // namespace game
