#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

#include "game/ads/RetryBackoff.h"
#include "game/ads/sdk/CallbackGate.h"
#include "game/ads/sdk/Delivery.h"

namespace game {

// The retry side of a full-screen ad unit. After a failed load the next attempt runs on the
// run's retry delivery once the backoff delay has passed (never on the stack of the failure, which
// may be inside the load call itself); a successful load resets the delay. Attempts run
// through the unit's guard, so none reaches a unit that is gone.
class LoadRetry {
public:
    LoadRetry(std::shared_ptr<ads::sdk::CallbackGate> guard,
              std::shared_ptr<ads::sdk::Delivery> retries);

    // Any thread. Schedules `load` after the next delay; returns that delay.
    std::chrono::milliseconds AfterFailure(std::function<void()> load);
    // Any thread.
    void AfterSuccess();

private:
    const std::shared_ptr<ads::sdk::CallbackGate> guard_;
    const std::shared_ptr<ads::sdk::Delivery> retries_;
    std::mutex mutex_;
    RetryBackoff backoff_;
};

}  // namespace game
