#pragma once

#include <memory>

#include "game/ads/sdk/Delivery.h"
#include "game/ads/sdk/IMobileAdsSdk.h"

namespace game {

// Where the ad layer gets its mobile ads SDK and the delivery its load retries run on. A host
// or a test sets them before the advertising manager starts; whatever is not set is made on
// first use: the simulated SDK (the desktop and headless builds have no real one) and a retry
// thread. A headless run gives both one QueuedDelivery that its frames drive. Networks and
// units take what is here when they are created and keep it.
class AdsSdkProvider {
public:
    AdsSdkProvider() = delete;

    static std::shared_ptr<ads::sdk::IMobileAdsSdk> Sdk();
    // Null goes back to the default.
    static void Use(std::shared_ptr<ads::sdk::IMobileAdsSdk> sdk);

    static std::shared_ptr<ads::sdk::Delivery> Retries();
    static void UseRetries(std::shared_ptr<ads::sdk::Delivery> retries);

    // Both back to their defaults (made again on next use).
    static void Reset();
};

}  // namespace game
