#pragma once

#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "game/ads/AdvertisingSourceType.h"

namespace game {

// One ad network of the advertising settings asset.
class AdvertisingNetworkSettings {
public:
    AdvertisingNetworkSettings() = default;
    AdvertisingNetworkSettings(game::AdvertisingSourceType advertisingSourceType, bool isEnable,
                               std::vector<std::string> testDeviceIds = {}, bool isTestMode = false,
                               std::string androidId = {}, std::string iosId = {});

    bool IsEnable() const { return _isEnable; }
    // Not read by any network; kept because the settings carry it.
    bool IsTestMode() const { return _isTestMode; }
    const std::vector<std::string>& TestDeviceIds() const { return _testDeviceIds; }
    game::AdvertisingSourceType AdvertisingSourceType() const { return _advertisingSourceType; }
    const std::string& AndroidId() const { return _androidId; }
    const std::string& IosId() const { return _iosId; }

    // The identifier for the platform we run on: the iOS one on iOS, else the Android one.
    const std::string& GetId() const;

    static void Describe(engine::TypeBuilder<AdvertisingNetworkSettings>& t);

private:
    game::AdvertisingSourceType _advertisingSourceType = game::AdvertisingSourceType::Admob;
    bool _isEnable = false;
    bool _isTestMode = false;
    std::vector<std::string> _testDeviceIds;
    std::string _androidId;
    std::string _iosId;
};

}  // namespace game
