/*
 * Keeps the settings of one ad network: whether to start it, its test devices and one identifier
 * per mobile platform. Like the unit settings, it is filled by the constructor or through Describe
 * and then only read.
 */
#include "game/ads/AdvertisingNetworkSettings.h"

#include <utility>

#include "engine/platform/Application.h"

namespace game {

AdvertisingNetworkSettings::AdvertisingNetworkSettings(
    game::AdvertisingSourceType advertisingSourceType, bool isEnable,
    std::vector<std::string> testDeviceIds, bool isTestMode, std::string androidId,
    std::string iosId)
    : _advertisingSourceType(advertisingSourceType),
      _isEnable(isEnable),
      _isTestMode(isTestMode),
      _testDeviceIds(std::move(testDeviceIds)),
      _androidId(std::move(androidId)),
      _iosId(std::move(iosId)) {}

// Both identifiers default to empty and are returned as they are; an empty iOS identifier is not
// replaced by the Android one.
const std::string& AdvertisingNetworkSettings::GetId() const {
    return engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer ? _iosId
                                                                                    : _androidId;
}

// Gives the reflection layer access to the private fields, under the members' own names.
void AdvertisingNetworkSettings::Describe(engine::TypeBuilder<AdvertisingNetworkSettings>& t) {
    t.Name("AdvertisingNetworkSettings");
    t.Field("_advertisingSourceType", &AdvertisingNetworkSettings::_advertisingSourceType);
    t.Field("_isEnable", &AdvertisingNetworkSettings::_isEnable);
    t.Field("_isTestMode", &AdvertisingNetworkSettings::_isTestMode);
    t.Field("_testDeviceIds", &AdvertisingNetworkSettings::_testDeviceIds);
    t.Field("_androidId", &AdvertisingNetworkSettings::_androidId);
    t.Field("_iosId", &AdvertisingNetworkSettings::_iosId);
}

}  // namespace game
