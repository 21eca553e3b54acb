#include "game/ads/AdvertisingSettings.h"

#include <utility>

#include "engine/data/AssetLoaders.h"

namespace game {

AdvertisingSettings::AdvertisingSettings(
    std::vector<AdvertisingNetworkSettings> advertisingNetworks,
    std::vector<AdvertisingItemSettings> advertisingItems)
    : _advertisingNetworks(std::move(advertisingNetworks)),
      _advertisingItems(std::move(advertisingItems)) {}

void AdvertisingSettings::RegisterAssetType() {
    engine::AssetLoaders::RegisterRecordAsset<AdvertisingSettings>();
}

void AdvertisingSettings::Describe(engine::TypeBuilder<AdvertisingSettings>& t) {
    t.Name("AdvertisingSettings");
    t.Field("_advertisingNetworks", &AdvertisingSettings::_advertisingNetworks);
    t.Field("_advertisingItems", &AdvertisingSettings::_advertisingItems);
}

}  // namespace game
