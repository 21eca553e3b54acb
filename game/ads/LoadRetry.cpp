#include "game/ads/LoadRetry.h"

#include <stdexcept>
#include <utility>

namespace game {

LoadRetry::LoadRetry(std::shared_ptr<ads::sdk::CallbackGate> guard,
                     std::shared_ptr<RetryScheduler> scheduler)
    : guard_(std::move(guard)), scheduler_(std::move(scheduler)) {
    if (!guard_ || !scheduler_) throw std::invalid_argument("LoadRetry: no guard or scheduler");
}

std::chrono::milliseconds LoadRetry::AfterFailure(std::function<void()> load) {
    std::chrono::milliseconds delay;
    {
        std::lock_guard lock(mutex_);
        delay = backoff_.Next();
    }
    scheduler_->Schedule(delay, [guard = guard_, load = std::move(load)] { guard->Run(load); });
    return delay;
}

void LoadRetry::AfterSuccess() {
    std::lock_guard lock(mutex_);
    backoff_.Reset();
}

}  // namespace game
