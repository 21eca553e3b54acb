/*
 * A banner view whose loads are answered by the test. Load parks a finisher in the SDK state, and
 * finishing it leads to Deliver, which raises the loaded or failed event through the callback
 * gate. Destroy closes that gate, so no event starts afterwards. The mutex guards only the view's
 * own fields and is not held while events are raised.
 */
#include "game/ads/sdk/ControlledBannerView.h"

#include <stdexcept>
#include <utility>

#include "game/ads/sdk/ControlledSdkState.h"

namespace game::ads::sdk {

ControlledBannerView::ControlledBannerView(std::weak_ptr<ControlledSdkState> state,
                                           std::string adUnitId, AdSize size,
                                           AdPosition position)
    : state_(std::move(state)), adUnitId_(std::move(adUnitId)), size_(size),
      position_(position) {}

void ControlledBannerView::Record(const std::string& operation, const std::string& detail) const {
    // The view may outlive the SDK; its calls then simply go unrecorded.
    if (auto state = state_.lock()) {
        std::string text = "Banner." + operation + " " + adUnitId_;
        if (!detail.empty()) text += " " + detail;
        state->Record(std::move(text));
    }
}

AdPosition ControlledBannerView::Position() const {
    std::lock_guard lock(mutex_);
    return position_;
}

void ControlledBannerView::Load(const AdRequest& request) {
    // Recorded before the check below, so a load on a destroyed view appears among the calls but
    // not among the requests, and is not counted.
    Record("Load");
    auto state = state_.lock();
    {
        std::lock_guard lock(mutex_);
        if (destroyed_) return;
        ++loads_;
    }
    if (!state) return;
    state->RecordRequest(AdKind::Banner, adUnitId_, request);
    // Answers inside the Load call, so handlers may run before Load returns. mutex_ is free by
    // now, which lets them call back into the view.
    if (auto error = state->TakeSynchronousFailure()) {
        Deliver(error);
        return;
    }
    // Only the latest load of a view may answer.
    state->DropPendingOf(this);
    // The view itself is the key by which DropPendingOf finds this load. Capturing
    // shared_from_this() keeps the view alive while the load waits. The finisher returns null
    // because a banner load yields no full-screen ad.
    state->AddPending(AdKind::Banner, adUnitId_, request, this,
                      [self = shared_from_this()](const std::optional<AdError>& error) {
                          self->Deliver(error);
                          return std::shared_ptr<IFullScreenAd>();
                      });
}

void ControlledBannerView::Deliver(const std::optional<AdError>& error) {
    gate_.Run([&] {
        if (error) {
            failedToLoad_.Raise(*error);
        } else {
            loaded_.Raise();
        }
    });
}

void ControlledBannerView::Show() {
    Record("Show");
    std::lock_guard lock(mutex_);
    // Show cannot bring a destroyed view back, whereas Hide needs no such check.
    if (!destroyed_) visible_ = true;
}

void ControlledBannerView::Hide() {
    Record("Hide");
    std::lock_guard lock(mutex_);
    visible_ = false;
}

void ControlledBannerView::SetPosition(AdPosition position) {
    // Checked first, so a refused position is neither recorded nor stored.
    if (!IsValid(position)) {
        throw std::out_of_range("IBannerView::SetPosition: " +
                                std::to_string(static_cast<int>(position)) +
                                " is not a banner position");
    }
    Record("SetPosition", std::string(ToString(position)));
    std::lock_guard lock(mutex_);
    position_ = position;
}

void ControlledBannerView::Destroy() {
    Record("Destroy");
    {
        std::lock_guard lock(mutex_);
        destroyed_ = true;
        visible_ = false;
    }
    // Closed with mutex_ released: Close waits for handlers on other threads, and one of them may
    // need mutex_, for example to read Position(). Holding it here would deadlock.
    gate_.Close();
    // A parked load holds a shared pointer to this view, so dropping it also ends that hold.
    if (auto state = state_.lock()) state->DropPendingOf(this);
}

ControlledAdsSdk::BannerState ControlledBannerView::State() const {
    std::lock_guard lock(mutex_);
    return {adUnitId_, size_, position_, visible_, destroyed_, loads_};
}

}  // namespace game::ads::sdk
