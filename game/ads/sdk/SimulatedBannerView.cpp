/*
 * Runs a simulated banner: Load asks the shared state for an outcome and posts it to the worker,
 * whose task raises the loaded or failed event. Each Load raises a generation number, which makes
 * earlier answers stale. The mutex guards the changing fields and is not held while events are
 * raised; the gate wraps delivery and is closed by Destroy.
 */
#include "game/ads/sdk/SimulatedBannerView.h"

#include <stdexcept>
#include <utility>

#include "game/ads/sdk/SimulatedSdkState.h"

namespace game::ads::sdk {

SimulatedBannerView::SimulatedBannerView(std::weak_ptr<SimulatedSdkState> state,
                                         std::string adUnitId, AdSize size,
                                         AdPosition position)
    : state_(std::move(state)), adUnitId_(std::move(adUnitId)), size_(size),
      position_(position) {}

AdPosition SimulatedBannerView::Position() const {
    std::lock_guard lock(mutex_);
    return position_;
}

void SimulatedBannerView::Load(const AdRequest& request) {
    std::uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        if (destroyed_) return;
        generation = ++generation_;
    }
    // Once the SDK is gone, the load ends without an event.
    auto state = state_.lock();
    if (!state) return;
    auto outcome = state->Decide(AdKind::Banner, adUnitId_, request);
    state->Worker().Post(outcome.delay,
                         [self = shared_from_this(), generation, error = outcome.error] {
                             self->Deliver(generation, error);
                         });
}

bool SimulatedBannerView::IsCurrent(std::uint64_t generation) const {
    std::lock_guard lock(mutex_);
    return !destroyed_ && generation == generation_;
}

void SimulatedBannerView::Deliver(std::uint64_t generation, const std::optional<AdError>& error) {
    gate_.Run([&] {
        // After two quick loads the generations are 1 and 2; the task carrying 1 raises nothing.
        if (!IsCurrent(generation)) return;  // superseded by a later Load
        if (error) {
            failedToLoad_.Raise(*error);
        } else {
            {
                std::lock_guard lock(mutex_);
                // Set before the event, so a handler's snapshot already shows the ad. A later
                // failed load leaves it set.
                hasAd_ = true;
            }
            loaded_.Raise();
        }
    });
}

void SimulatedBannerView::Show() {
    std::lock_guard lock(mutex_);
    if (!destroyed_) visible_ = true;
}

void SimulatedBannerView::Hide() {
    std::lock_guard lock(mutex_);
    visible_ = false;
}

void SimulatedBannerView::SetPosition(AdPosition position) {
    if (!IsValid(position)) {
        throw std::out_of_range("IBannerView::SetPosition: " +
                                std::to_string(static_cast<int>(position)) +
                                " is not a banner position");
    }
    std::lock_guard lock(mutex_);
    position_ = position;
}

void SimulatedBannerView::Destroy() {
    {
        std::lock_guard lock(mutex_);
        destroyed_ = true;
        visible_ = false;
    }
    // Closed with the mutex released, because a delivery inside the gate takes that mutex itself.
    gate_.Close();
}

std::optional<SimulatedAdsSdk::BannerState> SimulatedBannerView::Snapshot() const {
    std::lock_guard lock(mutex_);
    if (destroyed_) return std::nullopt;
    return SimulatedAdsSdk::BannerState{adUnitId_, size_, position_, visible_, hasAd_};
}

}  // namespace game::ads::sdk
