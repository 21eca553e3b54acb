#pragma once

#include <memory>

#include "game/ads/RetryScheduler.h"
#include "game/ads/sdk/IMobileAdsSdk.h"

namespace game {

// Where the ad layer gets its mobile ads SDK and its retry scheduler. A host or a test sets
// them before the advertising manager starts; whatever is not set is made on first use: the
// simulated SDK (the desktop and headless builds have no real one) and a retry thread.
// Networks and units take what is here when they are created and keep it.
class AdsSdkProvider {
public:
    AdsSdkProvider() = delete;

    static std::shared_ptr<ads::sdk::IMobileAdsSdk> Sdk();
    // Null goes back to the default.
    static void Use(std::shared_ptr<ads::sdk::IMobileAdsSdk> sdk);

    static std::shared_ptr<RetryScheduler> Retries();
    static void UseRetries(std::shared_ptr<RetryScheduler> scheduler);

    // Both back to their defaults (made again on next use).
    static void Reset();
};

}  // namespace game
