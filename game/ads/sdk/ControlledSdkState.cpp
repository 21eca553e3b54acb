/*
 * Keeps the shared records of the ads test double: logged calls and requests, waiting
 * initialization callbacks, pending loads, and the ads and banners handed out. One mutex guards
 * all of it, and callbacks run only after it is released, so they can call back in. A load enters
 * through AddPending, is looked up by PendingLoads, NextPendingLoad or WaitForPendingLoads, and
 * leaves through Finish, Cancel or DropPendingOf. Finish runs the load's callback through that
 * load's gate, which the other two close.
 */
#include "game/ads/sdk/ControlledSdkState.h"

#include <algorithm>
#include <stdexcept>
#include <thread>
#include <utility>

#include "game/ads/sdk/ControlledBannerView.h"

namespace game::ads::sdk {

void ControlledSdkState::Record(std::string text) {
    std::lock_guard lock(mutex_);
    // The thread id is taken on the calling thread, so the log shows where each call came from.
    calls_.push_back({std::move(text), std::this_thread::get_id()});
}

std::vector<ControlledAdsSdk::Call> ControlledSdkState::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void ControlledSdkState::RecordRequest(AdKind kind, const std::string& adUnitId,
                                       const AdRequest& request) {
    std::lock_guard lock(mutex_);
    // The configuration is read under the same lock as the append, so a concurrent
    // SetConfiguration falls wholly before or wholly after this request.
    requests_.push_back({kind, adUnitId, request, configuration_});
}

std::vector<AdRequestRecord> ControlledSdkState::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void ControlledSdkState::SetConfiguration(const RequestConfiguration& configuration) {
    std::lock_guard lock(mutex_);
    configuration_ = configuration;
}

RequestConfiguration ControlledSdkState::Configuration() const {
    std::lock_guard lock(mutex_);
    return configuration_;
}

void ControlledSdkState::AddInitialization(InitializationCallback callback) {
    std::lock_guard lock(mutex_);
    initializations_.push_back(std::move(callback));
}

std::size_t ControlledSdkState::PendingInitializations() const {
    std::lock_guard lock(mutex_);
    return initializations_.size();
}

void ControlledSdkState::CompleteInitialization(const InitializationStatus& status) {
    std::vector<InitializationCallback> callbacks;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties the member under the lock, so no callback runs twice, and one added
        // while these run waits for the next call.
        callbacks.swap(initializations_);
    }
    // A null callback still counts as registered: it passes this check and is skipped in the loop
    // below.
    if (callbacks.empty()) {
        throw std::logic_error("ControlledAdsSdk::CompleteInitialization: Initialize was not "
                               "called, or its callbacks have run already");
    }
    for (auto& callback : callbacks) {
        if (callback) callback(status);
    }
}

void ControlledSdkState::FailSynchronously(const AdError& error, int count) {
    // kAlways is -1, so -1 is accepted and -2 throws.
    if (count < ControlledAdsSdk::kAlways) {
        throw std::invalid_argument("ControlledAdsSdk::FailLoadsSynchronously: count " +
                                    std::to_string(count) + " is negative (kAlways is -1)");
    }
    std::lock_guard lock(mutex_);
    synchronousError_ = error;
    synchronousCount_ = count;
    // An armed failure is recognised by synchronousError_ alone. If the error stayed set with a
    // count of 0, TakeSynchronousFailure would decrement the count to -1, which is kAlways, and
    // every later load would fail.
    if (count == 0) synchronousError_.reset();
}

std::optional<AdError> ControlledSdkState::TakeSynchronousFailure() {
    std::lock_guard lock(mutex_);
    if (!synchronousError_) return std::nullopt;
    std::optional<AdError> error = synchronousError_;
    // With a count of 2, the first call leaves 1 and the second reaches 0 and clears the error,
    // yet still returns the copy taken above; the third returns nullopt. For kAlways the decrement
    // is skipped, so the error stays.
    if (synchronousCount_ != ControlledAdsSdk::kAlways && --synchronousCount_ == 0) {
        synchronousError_.reset();
    }
    return error;
}

AdLoadId ControlledSdkState::NewLoadId() {
    std::lock_guard lock(mutex_);
    // Shares its counter with AddPending, so ids from both never collide. Counting starts at 1,
    // which keeps 0 free.
    return ++lastLoadId_;
}

AdLoadId ControlledSdkState::AddPending(AdKind kind, const std::string& adUnitId,
                                        const AdRequest& request, const void* owner,
                                        Finisher finish) {
    AdLoadId id;
    {
        std::lock_guard lock(mutex_);
        // Incremented directly because NewLoadId would lock mutex_ again, and std::mutex is not
        // recursive.
        id = ++lastLoadId_;
        Pending pending;
        pending.load = {id, {kind, adUnitId, request, configuration_}};
        pending.owner = owner;
        pending.finish = std::move(finish);
        pending.gate = std::make_shared<CallbackGate>();
        pending_.push_back(std::move(pending));
        // Under the lock, so that a waiter may destroy the double as soon as it wakes.
        pendingChanged_.notify_all();
    }
    return id;
}

void ControlledSdkState::DropPendingOf(const void* owner) {
    std::vector<Pending> dropped;  // closed and released outside the lock
    {
        std::lock_guard lock(mutex_);
        // The stable partition keeps the remaining loads in the order they were added, which
        // NextPendingLoad relies on to pick the oldest. Loads being finished are taken out too,
        // and a null owner would match every load added without one.
        auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                           [owner](const Pending& p) { return p.owner != owner; });
        std::move(split, pending_.end(), std::back_inserter(dropped));
        pending_.erase(split, pending_.end());
    }
    // Closed only after the lock is released, since a callback running through a gate may itself
    // need mutex_.
    for (auto& pending : dropped) pending.gate->Close();
}

std::vector<ControlledAdsSdk::PendingLoad> ControlledSdkState::PendingLoads() const {
    std::lock_guard lock(mutex_);
    std::vector<ControlledAdsSdk::PendingLoad> loads;
    for (const auto& pending : pending_) {
        if (!pending.finishing) loads.push_back(pending.load);
    }
    return loads;
}

bool ControlledSdkState::WaitForPendingLoads(std::size_t count,
                                             std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // Counts the loads pending at the same moment, not all those ever added: with a count of 2,
    // one load finished before the second arrives does not help. Returns false if the timeout
    // passes first.
    return pendingChanged_.wait_for(lock, timeout, [&] {
        return static_cast<std::size_t>(std::count_if(pending_.begin(), pending_.end(),
                                                      [](const Pending& p) {
                                                          return !p.finishing;
                                                      })) >= count;
    });
}

AdLoadId ControlledSdkState::NextPendingLoad(const std::string& adUnitId) const {
    std::lock_guard lock(mutex_);
    for (const auto& pending : pending_) {
        if (pending.finishing) continue;
        // AddPending appends, so the first match is the oldest; an empty unit id accepts a load of
        // any unit.
        if (adUnitId.empty() || pending.load.record.adUnitId == adUnitId) return pending.load.id;
    }
    throw std::logic_error(adUnitId.empty()
                               ? std::string("ControlledAdsSdk: no load is pending")
                               : "ControlledAdsSdk: no load is pending for unit '" + adUnitId +
                                     "'");
}

std::shared_ptr<IFullScreenAd> ControlledSdkState::Finish(AdLoadId id,
                                                          const std::optional<AdError>& result) {
    Finisher finish;
    std::shared_ptr<CallbackGate> gate;
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(pending_.begin(), pending_.end(), [id](const Pending& p) {
            // Skipping loads already being finished makes a second Finish for the same id throw,
            // even from inside the callback, instead of running the finisher twice.
            return p.load.id == id && !p.finishing;
        });
        if (it == pending_.end()) {
            throw std::logic_error("ControlledAdsSdk: load " + std::to_string(id) +
                                   " is not pending");
        }
        // The entry stays in the list while the callback runs, so that Cancel can still find its
        // gate.
        it->finishing = true;
        finish = std::move(it->finish);
        gate = it->gate;
    }
    std::shared_ptr<IFullScreenAd> ad;
    // Removes the entry on every way out, including a finisher that throws. It searches by id
    // because the list may have changed while unlocked, which would invalidate an iterator.
    struct Remove {
        ControlledSdkState* state;
        AdLoadId id;
        ~Remove() {
            std::lock_guard lock(state->mutex_);
            std::erase_if(state->pending_, [this](const Pending& p) { return p.load.id == id; });
        }
    } remove{this, id};
    // Stays null unless the finisher runs and returns an ad.
    gate->Run([&] { ad = finish(result); });
    return ad;
}

void ControlledSdkState::Cancel(AdLoadId id) {
    std::shared_ptr<CallbackGate> gate;
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(pending_.begin(), pending_.end(),
                               [id](const Pending& p) { return p.load.id == id; });
        // An unknown or already finished id is ignored, as CancelLoad promises.
        if (it == pending_.end()) return;
        gate = it->gate;
        // A load being finished is removed by Finish itself once its callback returns.
        if (!it->finishing) pending_.erase(it);
    }
    gate->Close();
}

void ControlledSdkState::AddAd(std::shared_ptr<IFullScreenAd> ad,
                               std::shared_ptr<Controllable> control) {
    std::lock_guard lock(mutex_);
    ads_.push_back({std::move(ad), std::move(control)});
}

std::vector<std::shared_ptr<IFullScreenAd>> ControlledSdkState::Ads() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<IFullScreenAd>> ads;
    for (const auto& own : ads_) ads.push_back(own.ad);
    return ads;
}

std::shared_ptr<ControlledSdkState::Controllable> ControlledSdkState::ControlOf(
    const IFullScreenAd& ad) const {
    std::lock_guard lock(mutex_);
    for (const auto& own : ads_) {
        // Matched by address. The registry never lets go of an ad, so no other object can take
        // that address while this state lives.
        if (own.ad.get() == &ad) return own.control;
    }
    throw std::invalid_argument("ControlledAdsSdk: the " + std::string(ToString(ad.Kind())) +
                                " ad of unit '" + ad.AdUnitId() +
                                "' was not created by this double");
}

void ControlledSdkState::AddBanner(std::shared_ptr<ControlledBannerView> banner) {
    std::lock_guard lock(mutex_);
    banners_.push_back(std::move(banner));
}

std::vector<std::shared_ptr<IBannerView>> ControlledSdkState::Banners() const {
    std::lock_guard lock(mutex_);
    // Converts each pointer to the interface type, which needs the full ControlledBannerView
    // definition included above.
    return {banners_.begin(), banners_.end()};
}

std::shared_ptr<ControlledBannerView> ControlledSdkState::BannerOf(
    const IBannerView& banner) const {
    std::lock_guard lock(mutex_);
    for (const auto& own : banners_) {
        // Identity by address again, but the concrete view is returned, so the caller can reach
        // more than IBannerView offers.
        if (own.get() == &banner) return own;
    }
    throw std::invalid_argument("ControlledAdsSdk: the banner view of unit '" +
                                banner.AdUnitId() + "' was not created by this double");
}

}  // namespace game::ads::sdk
