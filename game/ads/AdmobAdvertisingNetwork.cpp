#include "game/ads/AdmobAdvertisingNetwork.h"

#include <utility>

#include "game/ads/AdsSdkProvider.h"

namespace game {

using namespace ads::sdk;

AdmobAdvertisingNetwork::AdmobAdvertisingNetwork(std::vector<std::string> testDeviceIds,
                                                 Callback callback)
    : AdvertisingNetwork(std::move(callback)),
      _sdk(AdsSdkProvider::Sdk()),
      _guard(std::make_shared<ads::sdk::CallbackGate>()) {
    // Set before initialisation, so that no request ever goes out without it.
    RequestConfiguration configuration;
    configuration.maxAdContentRating = MaxAdContentRating::G;
    configuration.tagForChildDirectedTreatment = TagForChildDirectedTreatment::Yes;
    configuration.testDeviceIds = std::move(testDeviceIds);
    _sdk->SetRequestConfiguration(configuration);

    // The status is not looked at: the units find out about fill when they load.
    _sdk->Initialize([guard = _guard, this](const InitializationStatus&) {
        guard->Run([this] { SuccessInitialized(); });
    });
}

AdmobAdvertisingNetwork::~AdmobAdvertisingNetwork() {
    _guard->Close();
}

}  // namespace game
