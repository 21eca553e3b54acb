/*
 * Lets a test play the ads SDK by hand: calls are logged, and loads and initialisations wait until
 * the test ends them. The public class is a thin front over one shared core, reached through two
 * pointers: core_ for what the simulator's core already does (pending loads, ads, banners) and
 * controlled_ for what the double adds (the log, waiting initialisations, forced failures). A load
 * reaches LoadStarted, which either leaves it pending or fails it on the spot; a pending one ends
 * through Finish, called from CompleteLoad or FailLoad.
 */
#include "tests/support/ControlledAdsSdk.h"

#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>

#include "game/ads/sdk/SdkBannerView.h"

namespace game::ads::sdk {

// The double's side of the core: the call log, the initialisations and synchronous failures
// the test asks for, and the ads it created (kept, so that a test can still reach them).
class ControlledCore final : public SdkCore {
public:
    ControlledCore() : SdkCore("ControlledAdsSdk") {}

    void Note(const std::string& call) override {
        std::lock_guard lock(mutex_);
        calls_.push_back({call, std::this_thread::get_id()});
    }

    std::vector<ControlledAdsSdk::Call> Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

    // An empty callback is queued too: it counts as pending and is skipped when the initialisation
    // completes.
    void AddInitialization(InitializationCallback callback) {
        std::lock_guard lock(mutex_);
        initializations_.push_back(std::move(callback));
    }

    std::size_t PendingInitializations() const {
        std::lock_guard lock(mutex_);
        return initializations_.size();
    }

    void CompleteInitialization(const InitializationStatus& status) {
        std::vector<InitializationCallback> callbacks;
        {
            std::lock_guard lock(mutex_);
            // Taking the list out under the lock and running it after the lock is released lets a
            // callback call back into the double, which would otherwise block on this
            // non-recursive mutex. An Initialize made from a callback joins the emptied list and
            // waits for the next completion.
            callbacks.swap(initializations_);
        }
        if (callbacks.empty()) {
            throw std::logic_error(
                "ControlledAdsSdk::CompleteInitialization: Initialize was not "
                "called, or its callbacks have run already");
        }
        for (auto& callback : callbacks) {
            if (callback) callback(status);
        }
    }

    // Replaces any earlier setting. With count 2, the first load lowers it to 1, the second to 0,
    // which clears the error, and the third stays pending. A count of 0 switches the mode off at
    // once.
    void FailSynchronously(const AdError& error, int count) {
        if (count < ControlledAdsSdk::kAlways) {
            throw std::invalid_argument("ControlledAdsSdk::FailLoadsSynchronously: count " +
                                        std::to_string(count) + " is negative (kAlways is -1)");
        }
        std::lock_guard lock(mutex_);
        synchronousError_ = error;
        synchronousCount_ = count;
        if (count == 0) synchronousError_.reset();
    }

    // A stored error is what marks the failure mode as on. It is copied before the count can clear
    // it, and the lock is dropped before Finish, because the load's callback may start another
    // load and so enter this method again.
    void LoadStarted(const PendingLoad& load) override {
        std::optional<AdError> error;
        {
            std::lock_guard lock(mutex_);
            if (!synchronousError_) return;  // the test ends it
            error = synchronousError_;
            // kAlways short-circuits the decrement, so the count stays at -1 and the error is kept
            // until it is replaced or stopped.
            if (synchronousCount_ != ControlledAdsSdk::kAlways && --synchronousCount_ == 0) {
                synchronousError_.reset();
            }
        }
        // The caller has to cope with its callback running before the load call returns.
        Finish(load.id, error);
    }

    void AdCreated(const std::shared_ptr<SdkFullScreenAdBase>& ad) override {
        std::lock_guard lock(mutex_);
        // The list only grows, so these ads live at least as long as the core.
        ads_.push_back(ad);
    }

    std::vector<std::shared_ptr<IFullScreenAd>> Ads() const {
        std::lock_guard lock(mutex_);
        std::vector<std::shared_ptr<IFullScreenAd>> ads;
        // Aliasing pointers: each keeps its ad alive through the base the double holds.
        for (const auto& ad : ads_) ads.emplace_back(ad, &ad->Ad());
        return ads;
    }

    // Showing triggers nothing here; the closing, failure and reward events come from the test's
    // Fire... calls.
    void ShowRequested(const std::shared_ptr<SdkFullScreenAdBase>&, bool) override {}

private:
    // Guards every field below; the lock is not held while callbacks run.
    mutable std::mutex mutex_;
    std::vector<ControlledAdsSdk::Call> calls_;
    std::vector<InitializationCallback> initializations_;
    std::optional<AdError> synchronousError_;
    int synchronousCount_ = 0;
    std::vector<std::shared_ptr<SdkFullScreenAdBase>> ads_;
};

ControlledAdsSdk::ControlledAdsSdk() : ControlledAdsSdk(std::make_shared<ControlledCore>()) {}

// The base is initialised before the member, so it gets its copy of the pointer before the move
// empties the parameter. Both then refer to the same core.
ControlledAdsSdk::ControlledAdsSdk(std::shared_ptr<ControlledCore> core)
    : CoreAdsSdk(core), controlled_(std::move(core)) {}

ControlledAdsSdk::~ControlledAdsSdk() = default;

std::vector<ControlledAdsSdk::Call> ControlledAdsSdk::Calls() const {
    return controlled_->Calls();
}

std::vector<std::string> ControlledAdsSdk::CallTexts() const {
    std::vector<std::string> texts;
    for (const auto& call : controlled_->Calls()) texts.push_back(call.text);
    return texts;
}

std::size_t ControlledAdsSdk::PendingInitializations() const {
    return controlled_->PendingInitializations();
}

void ControlledAdsSdk::CompleteInitialization(const InitializationStatus& status) {
    controlled_->CompleteInitialization(status);
}

std::vector<ControlledAdsSdk::PendingLoad> ControlledAdsSdk::PendingLoads() const {
    return core_->PendingLoads();
}

bool ControlledAdsSdk::WaitForPendingLoads(std::size_t count,
                                           std::chrono::milliseconds timeout) const {
    return core_->WaitForPendingLoads(count, timeout);
}

// An empty unit id matches the first load in the list.
AdLoadId ControlledAdsSdk::NextPendingLoad(const std::string& adUnitId) const {
    for (const auto& load : core_->PendingLoads()) {
        if (adUnitId.empty() || load.record.adUnitId == adUnitId) return load.id;
    }
    throw std::logic_error(adUnitId.empty() ? std::string("ControlledAdsSdk: no load is pending")
                                            : "ControlledAdsSdk: no load is pending for unit '" +
                                                  adUnitId + "'");
}

// Finish gives a nested result: an empty outer value means the id was not pending and throws,
// while a null pointer inside it is a valid answer, as for a banner load, and is returned as it
// is.
std::shared_ptr<IFullScreenAd> ControlledAdsSdk::CompleteLoad(AdLoadId id) {
    auto ad = core_->Finish(id, std::nullopt);
    if (!ad)
        throw std::logic_error("ControlledAdsSdk: load " + std::to_string(id) + " is not pending");
    return *ad;
}

void ControlledAdsSdk::FailLoad(AdLoadId id, const AdError& error) {
    if (!core_->Finish(id, error)) {
        throw std::logic_error("ControlledAdsSdk: load " + std::to_string(id) + " is not pending");
    }
}

std::shared_ptr<IFullScreenAd> ControlledAdsSdk::CompleteNextLoad() {
    // Picking and completing are separate steps, so if another thread ends the load in between,
    // CompleteLoad throws.
    return CompleteLoad(NextPendingLoad());
}

void ControlledAdsSdk::FailNextLoad(const AdError& error) {
    FailLoad(NextPendingLoad(), error);
}

void ControlledAdsSdk::FailLoadsSynchronously(const AdError& error, int count) {
    controlled_->FailSynchronously(error, count);
}

void ControlledAdsSdk::StopFailingSynchronously() {
    // The count of 0 clears the error within the same lock, so no load ever sees this one.
    controlled_->FailSynchronously(AdError(AdErrorCode::Internal, ""), 0);
}

std::vector<std::shared_ptr<IFullScreenAd>> ControlledAdsSdk::Ads() const {
    return controlled_->Ads();
}

ControlledAdsSdk::AdState ControlledAdsSdk::StateOf(const IFullScreenAd& ad) const {
    return core_->AdOf(ad)->State();
}

void ControlledAdsSdk::SetCanShow(const IFullScreenAd& ad, bool canShow) {
    core_->AdOf(ad)->SetCanShow(canShow);
}

bool ControlledAdsSdk::FireClosed(const IFullScreenAd& ad) {
    return core_->AdOf(ad)->DeliverClosed();
}

bool ControlledAdsSdk::FireFailedToShow(const IFullScreenAd& ad, const AdError& error) {
    return core_->AdOf(ad)->DeliverFailed(error);
}

bool ControlledAdsSdk::FireReward(const IFullScreenAd& ad, const Reward& reward) {
    return core_->AdOf(ad)->DeliverReward(reward);
}

std::vector<std::shared_ptr<IBannerView>> ControlledAdsSdk::BannerViews() const {
    auto banners = core_->Banners();
    return {banners.begin(), banners.end()};
}

ControlledAdsSdk::BannerState ControlledAdsSdk::StateOf(const IBannerView& banner) const {
    return core_->BannerOf(banner)->State();
}

void ControlledAdsSdk::Initialize(InitializationCallback onComplete) {
    // Logged before it is queued, so a thread that sees the initialisation pending also finds its
    // call in the log.
    core_->Note("Initialize");
    controlled_->AddInitialization(std::move(onComplete));
}

}  // namespace game::ads::sdk
