#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "game/ads/AdvertisingItem.h"
#include "game/ads/AdvertisingItemSettings.h"
#include "game/ads/AdvertisingNetwork.h"
#include "game/ads/AdvertisingNetworkSettings.h"

namespace game {

class MainThreadDispatcher;

// Turns settings entries into started networks and ad units. A setting that names something
// with no network or unit throws std::out_of_range naming the operation and the value.
class AdvertisingFactory {
public:
    AdvertisingFactory() = delete;

    // The started network of the setting's source type (Admob only).
    static std::unique_ptr<AdvertisingNetwork> InitAdvertisingNetwork(
        const AdvertisingNetworkSettings& setting, AdvertisingNetwork::Callback callback);

    // The unit for the setting, or null when the setting asks for none.
    static std::shared_ptr<AdvertisingItem> CreateAdvertisingItem(
        const AdvertisingItemSettings& setting, engine::Ref<MainThreadDispatcher> mainThread);
    static std::shared_ptr<AdvertisingItem> GetAdmobItem(
        const AdvertisingItemSettings& setting, engine::Ref<MainThreadDispatcher> mainThread);
    // SecondNetwork has no units: null for AdvertisementType None, an error for any other.
    static std::shared_ptr<AdvertisingItem> GetSecondNetworkItem(
        const AdvertisingItemSettings& setting, engine::Ref<MainThreadDispatcher> mainThread);
};

}  // namespace game
