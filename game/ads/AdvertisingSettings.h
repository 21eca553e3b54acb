#pragma once

#include <vector>

#include "engine/core/Reflection.h"
#include "game/ads/AdvertisingItemSettings.h"
#include "game/ads/AdvertisingNetworkSettings.h"

namespace game {

// The settings asset of the advertising layer: which networks to start and which ad units
// to create (content/settings/AdvertisingSettings.json by default).
class AdvertisingSettings {
public:
    AdvertisingSettings() = default;
    AdvertisingSettings(std::vector<AdvertisingNetworkSettings> advertisingNetworks,
                        std::vector<AdvertisingItemSettings> advertisingItems);

    const std::vector<AdvertisingNetworkSettings>& AdvertisingNetworks() const {
        return _advertisingNetworks;
    }
    const std::vector<AdvertisingItemSettings>& AdvertisingItems() const {
        return _advertisingItems;
    }

    // Lets content files refer to the asset (a JSON object of the two lists). Call once
    // before content that uses it loads; calling again is harmless.
    static void RegisterAssetType();

    static void Describe(engine::TypeBuilder<AdvertisingSettings>& t);

private:
    std::vector<AdvertisingNetworkSettings> _advertisingNetworks;
    std::vector<AdvertisingItemSettings> _advertisingItems;
};

}  // namespace game
