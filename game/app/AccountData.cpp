/*
 * Volumes live in per-run memory and are written through to PlayerPrefs, while the level count and
 * the banner flag are read from the store on each call. Every volume write and reset also bumps a
 * counter that feeds VolumesStamp, so a reader can compare one number instead of two floats.
 */
#include "game/app/AccountData.h"

#include "engine/platform/PlayerPrefs.h"
#include "game/app/PreferenceKeys.h"

namespace game {

using engine::PlayerPrefs;

engine::PerRun<float> AccountData::_volumeSounds{PrefKeys::VolumeSoundsDefault};
engine::PerRun<float> AccountData::_volumeMusic{PrefKeys::VolumeMusicDefault};
engine::PerRunEvent AccountData::ShowBannerChanged;

void AccountData::VolumeSounds(float value) {
    PlayerPrefs::SetFloat(PrefKeys::VolumeSounds, value);
    _volumeSounds = value;
    _volumeWrites.fetch_add(1, std::memory_order_relaxed);
}

void AccountData::VolumeMusic(float value) {
    PlayerPrefs::SetFloat(PrefKeys::VolumeMusic, value);
    _volumeMusic = value;
    _volumeWrites.fetch_add(1, std::memory_order_relaxed);
}

int AccountData::CompletedLevelsInSession() {
    return PlayerPrefs::GetInt(PrefKeys::CompletedLevelsInSession, 0);
}

void AccountData::CompletedLevelsInSession(int value) {
    PlayerPrefs::SetInt(PrefKeys::CompletedLevelsInSession, value);
}

bool AccountData::IsShowBanner() { return PlayerPrefs::GetInt(PrefKeys::IsShowBanner, 0) == 1; }

void AccountData::IsShowBanner(bool value) {
    PlayerPrefs::SetInt(PrefKeys::IsShowBanner, value ? 1 : 0);
    // Raised after the store write, so a handler that calls IsShowBanner reads the new value.
    if (ShowBannerChanged.HasSubscribers()) ShowBannerChanged.Raise();
}

// Touches memory only: with 0.7 stored for the sounds, VolumeSounds reads 1.0 after this while the
// store still holds 0.7.
void AccountData::ResetForNewRun() {
    _volumeSounds = PrefKeys::VolumeSoundsDefault;
    _volumeMusic = PrefKeys::VolumeMusicDefault;
    // Without this bump, a caller that caches volumes by their stamp would keep the old ones.
    _volumeWrites.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace game
