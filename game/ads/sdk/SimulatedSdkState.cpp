/*
 * Holds what the simulated SDK's ads and banners share: overrides, the request log, pending loads,
 * the banner list and the single card on screen. Decide settles a load's outcome and delay when it
 * is requested, and the caller posts the answer. Present puts up a card or posts a failure, and
 * CloseCard removes the card and posts its closing events. One mutex guards all this; callbacks,
 * gates and banner views are called only after it is released.
 */
#include "game/ads/sdk/SimulatedSdkState.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "game/ads/sdk/SimulatedBannerView.h"

namespace game::ads::sdk {

namespace {

std::uint64_t Mix(std::uint64_t x) {
    // splitmix64's finaliser: every input bit reaches every output bit.
    x += 0x9e3779b97f4a7c15ULL;
    // The shifts bring high bits down, which the multiplications cannot do; overflow simply wraps
    // modulo 2^64.
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

std::uint64_t HashText(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;  // FNV-1a
    for (unsigned char c : text) {
        // The xor has to come before the multiplication: swapping them gives other hashes and so
        // other fill results for the same seed.
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

}  // namespace

SimulatedSdkState::SimulatedSdkState(Options options) : options_(std::move(options)) {}

void SimulatedSdkState::Validate(const std::string& where, std::optional<double> fillRate,
                                 std::optional<SimulatedAdsSdk::Milliseconds> delay) {
    // Phrased as a negation so that NaN fails as well. Absent values are accepted, as overrides
    // may leave them out.
    if (fillRate && !(*fillRate >= 0.0 && *fillRate <= 1.0)) {
        throw std::invalid_argument(where + ": fillRate " + std::to_string(*fillRate) +
                                    " is outside [0, 1]");
    }
    if (delay && delay->count() < 0) {
        throw std::invalid_argument(where + ": delay " + std::to_string(delay->count()) +
                                    " ms is negative");
    }
}

void SimulatedSdkState::SetUnitBehaviour(const std::string& adUnitId,
                                         const UnitBehaviour& behaviour) {
    // Runs before the lock and the assignment, so a rejected call leaves the unit's earlier
    // overrides in place.
    Validate("SimulatedAdsSdk::SetUnitBehaviour('" + adUnitId + "')", behaviour.fillRate,
             behaviour.loadDelay);
    std::lock_guard lock(mutex_);
    behaviours_[adUnitId] = behaviour;
}

void SimulatedSdkState::SetConfiguration(const RequestConfiguration& configuration) {
    std::lock_guard lock(mutex_);
    configuration_ = configuration;
}

RequestConfiguration SimulatedSdkState::Configuration() const {
    std::lock_guard lock(mutex_);
    return configuration_;
}

void SimulatedSdkState::Initialize(InitializationCallback onComplete) {
    Clock::duration remaining;
    {
        std::lock_guard lock(mutex_);
        const auto now = Clock::now();
        // Only the first call sets the deadline. With a 100 ms delay, a second call 70 ms later
        // waits the remaining 30 ms, and its own callback still runs.
        if (!initializationStarted_) {
            initializationStarted_ = true;
            initializedAt_ = now + options_.initializationDelay;
        }
        remaining = initializedAt_ - now;
    }
    worker_.Post(remaining, [this, onComplete = std::move(onComplete)] {
        {
            // The lock covers the flag alone, since the callback below may call IsInitialized(),
            // which takes the same mutex.
            std::lock_guard lock(mutex_);
            initialized_ = true;
        }
        InitializationStatus status;
        status.adapters["simulated"] = {true, "Simulated ad source ready"};
        if (onComplete) onComplete(status);
    });
}

bool SimulatedSdkState::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

// The result points into behaviours_, so the caller must hold mutex_ for as long as it uses it.
const SimulatedSdkState::UnitBehaviour* SimulatedSdkState::BehaviourOf(
    const std::string& adUnitId) const {
    auto it = behaviours_.find(adUnitId);
    return it == behaviours_.end() ? nullptr : &it->second;
}

double SimulatedSdkState::Roll(const std::string& adUnitId, std::uint64_t index) const {
    // The seed and unit are mixed first and the index added after, so each unit has its own
    // repeatable sequence.
    std::uint64_t bits = Mix(Mix(options_.seed ^ HashText(adUnitId)) + index);
    // Dropping 11 bits leaves 53, as many as a double represents exactly, so rounding cannot lift
    // the result to 1.
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

SimulatedSdkState::LoadOutcome SimulatedSdkState::Decide(AdKind kind,
                                                         const std::string& adUnitId,
                                                         const AdRequest& request) {
    std::lock_guard lock(mutex_);
    // Logged before the outcome is known, so failed requests appear too, each with the
    // configuration in force at that moment.
    requests_.push_back({kind, adUnitId, request, configuration_});
    // The first load of a unit gets index 0. Loads that fail by override also use up an index,
    // which shifts later rolls.
    const std::uint64_t index = loadCounts_[adUnitId]++;
    const UnitBehaviour* behaviour = BehaviourOf(adUnitId);

    LoadOutcome outcome;
    outcome.delay = behaviour && behaviour->loadDelay ? *behaviour->loadDelay : options_.loadDelay;
    if (adUnitId.empty()) {
        outcome.error = AdError(AdErrorCode::InvalidRequest, "the ad unit id is empty");
    } else if (behaviour && behaviour->loadError) {
        outcome.error = behaviour->loadError;
    } else {
        double fillRate = behaviour && behaviour->fillRate ? *behaviour->fillRate
                                                           : options_.fillRate;
        // At a rate of 0.5, rolls from 0.5 upward are misses. A rate of 1 never misses, as rolls
        // stay below 1.
        if (Roll(adUnitId, index) >= fillRate) {
            outcome.error =
                AdError(AdErrorCode::NoFill, "no ad available for unit '" + adUnitId + "'");
        }
    }
    return outcome;
}

std::vector<AdRequestRecord> SimulatedSdkState::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

AdLoadId SimulatedSdkState::RegisterLoad(std::shared_ptr<CallbackGate> gate) {
    std::lock_guard lock(mutex_);
    // Ids start at 1 and are not reused. The entry stays until FinishLoad or CancelLoad removes
    // it.
    AdLoadId id = ++lastLoadId_;
    loads_.emplace(id, std::move(gate));
    return id;
}

void SimulatedSdkState::FinishLoad(AdLoadId id) {
    std::lock_guard lock(mutex_);
    loads_.erase(id);
}

void SimulatedSdkState::CancelLoad(AdLoadId id) {
    std::shared_ptr<CallbackGate> gate;
    {
        std::lock_guard lock(mutex_);
        auto it = loads_.find(id);
        // An unknown, finished or already cancelled id is ignored, so cancelling twice does no
        // harm.
        if (it == loads_.end()) return;
        // Moved out before the erase, so the gate outlives its map entry and can be closed after
        // unlocking.
        gate = std::move(it->second);
        loads_.erase(it);
    }
    // Outside the lock: the callback it may wait for is free to call into the SDK.
    gate->Close();
}

void SimulatedSdkState::Present(const std::shared_ptr<Presentable>& ad, RewardCallback reward) {
    std::optional<AdError> failure;
    {
        std::lock_guard lock(mutex_);
        const UnitBehaviour* behaviour = BehaviourOf(ad->AdUnitId());
        // A forced error is checked first, so such an ad fails the same way whether or not the
        // screen is taken.
        if (behaviour && behaviour->showError) {
            failure = behaviour->showError;
        } else if (card_) {
            failure = AdError(AdErrorCode::AnotherAdShowing,
                              "an ad of unit '" + card_->card.adUnitId + "' is showing");
        } else {
            SimulatedAdsSdk::TestCard card;
            card.id = ++lastCardId_;
            card.kind = ad->Kind();
            card.adUnitId = ad->AdUnitId();
            card.label = std::string(SimulatedAdsSdk::kTestCardLabel);
            card.closeHint = std::string(SimulatedAdsSdk::kTestCardCloseHint);
            card.offersReward = ad->Kind() != AdKind::Interstitial;
            // Owns the ad until the card is closed or dropped, and starts the clock for
            // rewardAfter.
            card_ = ShownCard{std::move(card), ad, std::move(reward), Clock::now()};
        }
    }
    if (failure) PostFailed(ad, *failure);
}

void SimulatedSdkState::PostFailed(const std::shared_ptr<Presentable>& ad, const AdError& error) {
    worker_.Post(Clock::duration::zero(), [ad, error] { ad->DeliverFailed(error); });
}

void SimulatedSdkState::DropCard(const Presentable* ad) {
    std::optional<ShownCard> dropped;  // released outside the lock
    std::lock_guard lock(mutex_);
    // Compared by identity: destroying an ad that is not on screen leaves the current card alone.
    if (card_ && card_->ad.get() == ad) {
        dropped = std::move(card_);
        // Needed because a moved-from optional still holds a value, and card_ would go on counting
        // as showing.
        card_.reset();
    }
}

std::optional<SimulatedAdsSdk::TestCard> SimulatedSdkState::CurrentCard() const {
    std::lock_guard lock(mutex_);
    if (!card_) return std::nullopt;
    return card_->card;
}

bool SimulatedSdkState::CloseCard() {
    std::optional<ShownCard> closing;
    {
        std::lock_guard lock(mutex_);
        if (!card_) return false;
        closing = std::move(card_);
        card_.reset();
    }
    // Without a reward callback nothing can be earned. With rewardAfter at 3 s, closing at exactly
    // 3 s earns the reward.
    const bool earned = closing->reward && Clock::now() - closing->shownAt >= options_.rewardAfter;
    // An unearned reward becomes an empty callback, which DeliverClosed skips before raising the
    // closed event.
    RewardCallback reward = earned ? std::move(closing->reward) : RewardCallback{};
    auto ad = std::move(closing->ad);
    worker_.Post(Clock::duration::zero(),
                 [ad = std::move(ad), reward = std::move(reward), value = options_.reward] {
                     ad->DeliverClosed(reward, value);
                 });
    return true;
}

void SimulatedSdkState::AddBanner(std::weak_ptr<SimulatedBannerView> banner) {
    std::lock_guard lock(mutex_);
    // Views that no longer exist are cleared on each addition, so the list does not keep growing
    // with dead entries.
    std::erase_if(banners_, [](const auto& weak) { return weak.expired(); });
    banners_.push_back(std::move(banner));
}

std::vector<SimulatedAdsSdk::BannerState> SimulatedSdkState::Banners() const {
    std::vector<std::weak_ptr<SimulatedBannerView>> banners;
    {
        std::lock_guard lock(mutex_);
        banners = banners_;
    }
    // Each view is asked under its own lock only, never under ours.
    std::vector<SimulatedAdsSdk::BannerState> states;
    // Views already freed fail to lock, and destroyed ones that are still held return an empty
    // snapshot; both are left out.
    for (const auto& weak : banners) {
        if (auto banner = weak.lock()) {
            if (auto state = banner->Snapshot()) states.push_back(std::move(*state));
        }
    }
    return states;
}

}  // namespace game::ads::sdk
