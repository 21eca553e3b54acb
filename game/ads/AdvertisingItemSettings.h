#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Reflection.h"
#include "game/ads/AdvertisementType.h"
#include "game/ads/AdvertisingSourceType.h"
#include "game/ads/PlacementType.h"

namespace game {

// One ad unit of the advertising settings asset.
class AdvertisingItemSettings {
public:
    AdvertisingItemSettings() = default;
    AdvertisingItemSettings(game::AdvertisingSourceType advertisingSourceType, bool isEnable,
                            PlacementType placement, game::AdvertisementType advertisementType,
                            int priority, std::string androidId, std::string iosId = {});

    bool IsEnable() const { return _isEnable; }
    PlacementType Placement() const { return _placement; }
    game::AdvertisementType AdvertisementType() const { return _advertisementType; }
    game::AdvertisingSourceType AdvertisingSourceType() const { return _advertisingSourceType; }
    const std::string& AndroidId() const { return _androidId; }
    const std::string& IosId() const { return _iosId; }
    // Within a placement, a smaller value is tried first.
    int Priority() const { return _priority; }

    // The unit identifier for the platform we run on: the iOS one on iOS, else the Android one.
    const std::string& GetId() const;

    static void Describe(engine::TypeBuilder<AdvertisingItemSettings>& t);

private:
    game::AdvertisingSourceType _advertisingSourceType = game::AdvertisingSourceType::Admob;
    bool _isEnable = false;
    PlacementType _placement = PlacementType::Shop;
    game::AdvertisementType _advertisementType = game::AdvertisementType::None;
    std::int32_t _priority = 0;
    std::string _androidId;
    std::string _iosId;
};

}  // namespace game
