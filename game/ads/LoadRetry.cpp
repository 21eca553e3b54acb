/*
 * Spaces out repeated ad loads: each failure takes the next backoff delay and posts the load for
 * later, and a success resets the delay.
 */
#include "game/ads/LoadRetry.h"

#include <stdexcept>
#include <utility>

namespace game {

LoadRetry::LoadRetry(std::shared_ptr<ads::sdk::CallbackGate> guard,
                     std::shared_ptr<ads::sdk::Delivery> retries)
    : guard_(std::move(guard)), retries_(std::move(retries)) {
    if (!guard_ || !retries_) throw std::invalid_argument("LoadRetry: no guard or retry delivery");
}

std::chrono::milliseconds LoadRetry::AfterFailure(std::function<void()> load) {
    std::chrono::milliseconds delay;
    {
        std::lock_guard lock(mutex_);
        delay = backoff_.Next();
    }
    // Posted after the lock is released. The job holds the guard and not this object, so it may
    // outlive the LoadRetry.
    retries_->Post(delay, [guard = guard_, load = std::move(load)] { guard->Run(load); });
    return delay;
}

void LoadRetry::AfterSuccess() {
    std::lock_guard lock(mutex_);
    backoff_.Reset();
}

}  // namespace game
