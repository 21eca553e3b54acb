#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/ads/AdvertisingNetwork.h"
#include "game/ads/sdk/CallbackGate.h"
#include "game/ads/sdk/IMobileAdsSdk.h"

namespace game {

// The AdMob network: configures the SDK for a child audience and starts it. Takes the SDK
// from AdsSdkProvider.
class AdmobAdvertisingNetwork final : public AdvertisingNetwork {
public:
    AdmobAdvertisingNetwork(std::vector<std::string> testDeviceIds, Callback callback);
    ~AdmobAdvertisingNetwork() override;

private:
    const std::shared_ptr<ads::sdk::IMobileAdsSdk> _sdk;
    const std::shared_ptr<ads::sdk::CallbackGate> _guard;
};

}  // namespace game
