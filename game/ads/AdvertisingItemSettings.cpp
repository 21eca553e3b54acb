/*
 * Keeps the settings of one ad unit: its network, placement, type, priority and one identifier per
 * mobile platform. Values arrive through the full constructor or through the fields that Describe
 * exposes, and there are no setters afterwards.
 */
#include "game/ads/AdvertisingItemSettings.h"

#include <utility>

#include "engine/platform/Application.h"

namespace game {

AdvertisingItemSettings::AdvertisingItemSettings(game::AdvertisingSourceType advertisingSourceType,
                                                 bool isEnable, PlacementType placement,
                                                 game::AdvertisementType advertisementType,
                                                 int priority, std::string androidId,
                                                 std::string iosId)
    : _advertisingSourceType(advertisingSourceType),
      _isEnable(isEnable),
      _placement(placement),
      _advertisementType(advertisementType),
      _priority(priority),
      _androidId(std::move(androidId)),
      _iosId(std::move(iosId)) {}

// The choice rests on the platform alone, not on which identifier is filled in: a unit built
// without an iosId returns an empty string on iOS. The reference points into this object and is
// valid only as long as it lives.
const std::string& AdvertisingItemSettings::GetId() const {
    return engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer ? _iosId
                                                                                    : _androidId;
}

// Member pointers let the reflection layer reach private fields that have no setters.
void AdvertisingItemSettings::Describe(engine::TypeBuilder<AdvertisingItemSettings>& t) {
    t.Name("AdvertisingItemSettings");
    t.Field("_advertisingSourceType", &AdvertisingItemSettings::_advertisingSourceType);
    t.Field("_isEnable", &AdvertisingItemSettings::_isEnable);
    t.Field("_placement", &AdvertisingItemSettings::_placement);
    t.Field("_advertisementType", &AdvertisingItemSettings::_advertisementType);
    t.Field("_priority", &AdvertisingItemSettings::_priority);
    t.Field("_androidId", &AdvertisingItemSettings::_androidId);
    t.Field("_iosId", &AdvertisingItemSettings::_iosId);
}

}  // namespace game
