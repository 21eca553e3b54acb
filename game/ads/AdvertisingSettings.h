#pragma once

#include <string>
#include <utility>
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

    // The entries the manager would refuse at Init, as (field, problem) pairs: an enabled
    // network that is not AdMob, two enabled networks of one source type, an enabled
    // second-network unit with an ad type. Values outside the enumerations cannot come from
    // a content file (the loader refuses them).
    std::vector<std::pair<std::string, std::string>> ConfigurationProblems() const;

    // Lets content files refer to the asset (a JSON object of the two lists); the loader
    // reports ConfigurationProblems, so `seekfind validate` names them. Call once before
    // content that uses it loads; calling again is harmless.
    static void RegisterAssetType();

    static void Describe(engine::TypeBuilder<AdvertisingSettings>& t);

private:
    std::vector<AdvertisingNetworkSettings> _advertisingNetworks;
    std::vector<AdvertisingItemSettings> _advertisingItems;
};

}  // namespace game
