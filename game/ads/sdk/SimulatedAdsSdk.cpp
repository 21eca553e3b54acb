/*
 * Simulates an ads SDK: it decides how each load and show ends, keeps the one full-screen test
 * card that may be up, and sends its answers through a Delivery. SimulatedAdsSdk forwards to a
 * Simulator that it shares with its CoreAdsSdk base. A load gets its result at once and a posted
 * task finishes it by id; a show either puts up the card or posts a failure, and closing the card
 * posts the final events. One mutex guards the overrides, counters, initialisation and card, and
 * is released before posted tasks call out.
 */
#include "game/ads/sdk/SimulatedAdsSdk.h"

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "game/ads/sdk/SdkBannerView.h"

namespace game::ads::sdk {

namespace {

using Duration = Delivery::Duration;

std::uint64_t Mix(std::uint64_t x) {
    // splitmix64's finaliser: every input bit reaches every output bit.
    x += 0x9e3779b97f4a7c15ULL;
    // Multiplication carries only upward, so each xor-shift folds high bits back into the low ones
    // first. Unsigned overflow wraps modulo 2^64 and is part of the mixing.
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

std::uint64_t HashText(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;  // FNV-1a
    // Reading bytes as unsigned char gives a non-ASCII id the same hash whether plain char is
    // signed or not.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

void Validate(const std::string& where, std::optional<double> fillRate,
              std::optional<SimulatedAdsSdk::Milliseconds> delay) {
    // The negated range test also rejects NaN, for which both comparisons are false. The bounds 0
    // and 1 pass, and so does an absent value.
    if (fillRate && !(*fillRate >= 0.0 && *fillRate <= 1.0)) {
        throw std::invalid_argument(where + ": fillRate " + std::to_string(*fillRate) +
                                    " is outside [0, 1]");
    }
    if (delay && delay->count() < 0) {
        throw std::invalid_argument(where + ": delay " + std::to_string(delay->count()) +
                                    " ms is negative");
    }
}

}  // namespace

// The simulator's side of the core: how loads end, the card on the screen, initialisation.
class Simulator final : public SdkCore {
public:
    using Options = SimulatedAdsSdk::Options;
    using UnitBehaviour = SimulatedAdsSdk::UnitBehaviour;

    Simulator(Options options, std::shared_ptr<Delivery> delivery)
        : SdkCore("SimulatedAdsSdk"),
          options_(std::move(options)),
          delivery_(std::move(delivery)) {}

    Delivery& delivery() { return *delivery_; }

    void SetUnitBehaviour(const std::string& adUnitId, const UnitBehaviour& behaviour) {
        std::lock_guard lock(mutex_);
        // Replaces the whole entry, so a field left empty falls back to the options again. Loads
        // already posted keep the result they were given.
        behaviours_[adUnitId] = behaviour;
    }

    void Initialize(InitializationCallback onComplete) {
        Duration remaining;
        {
            std::lock_guard lock(mutex_);
            const Duration now = delivery_->Now();
            // The first call fixes the completion time and later calls wait only for the rest.
            // With a 100 ms delay, a call at 0 ms posts with 100 ms, one at 40 ms with 60 ms, and
            // one at 130 ms with -30 ms, a moment already past.
            if (!initializationStarted_) {
                initializationStarted_ = true;
                initializedAt_ = now + options_.initializationDelay;
            }
            remaining = initializedAt_ - now;
        }
        delivery_->Post(remaining, [this, onComplete = std::move(onComplete)] {
            {
                // Set, and the lock released, before the callback runs: the callback then sees
                // IsInitialized() return true and can call in without blocking on this
                // non-recursive mutex.
                std::lock_guard lock(mutex_);
                initialized_ = true;
            }
            InitializationStatus status;
            status.adapters["simulated"] = {true, "Simulated ad source ready"};
            if (onComplete) onComplete(status);
        });
    }

    bool IsInitialized() const {
        std::lock_guard lock(mutex_);
        return initialized_;
    }

    void LoadStarted(const PendingLoad& load) override {
        std::optional<AdError> error;
        Duration delay;
        {
            std::lock_guard lock(mutex_);
            const std::string& unit = load.record.adUnitId;
            // Counts from 0 and moves on for every load, even one that fails by override: after
            // two forced errors, the next roll of the unit uses index 2.
            const std::uint64_t index = loadCounts_[unit]++;
            const UnitBehaviour* behaviour = BehaviourOf(unit);
            delay = behaviour && behaviour->loadDelay ? *behaviour->loadDelay : options_.loadDelay;
            // The order matters: an empty id fails even if overrides are stored for it, and a
            // forced error wins over any fill rate.
            if (unit.empty()) {
                error = AdError(AdErrorCode::InvalidRequest, "the ad unit id is empty");
            } else if (behaviour && behaviour->loadError) {
                error = behaviour->loadError;
            } else {
                const double fillRate =
                    behaviour && behaviour->fillRate ? *behaviour->fillRate : options_.fillRate;
                // Roll stays below 1, so a rate of 1 fills every load, while a rate of 0 fills
                // none because a roll is at least 0. At 0.25, a roll of exactly 0.25 is a miss.
                if (Roll(unit, index) >= fillRate) {
                    error = AdError(AdErrorCode::NoFill, "no ad available for unit '" + unit + "'");
                }
            }
        }
        // The delivery stops before the simulator goes, so its tasks may keep `this`.
        delivery_->Post(delay, [this, id = load.id, error] { Finish(id, error); });
    }

    void ShowRequested(const std::shared_ptr<SdkFullScreenAdBase>& ad, bool first) override {
        // Read before the mutex is taken, so this call into the ad does not run under the
        // simulator's lock.
        const AdState shown = ad->State();
        std::optional<AdError> failure;
        {
            std::lock_guard lock(mutex_);
            const UnitBehaviour* behaviour = BehaviourOf(shown.adUnitId);
            // A repeated show is reported as such even when a showError is set or another card is
            // up.
            if (!first) {
                failure = AdError(AdErrorCode::AlreadyShown, "this ad of unit '" + shown.adUnitId +
                                                                 "' has been shown already");
            } else if (behaviour && behaviour->showError) {
                failure = behaviour->showError;
            } else if (card_) {
                failure = AdError(AdErrorCode::AnotherAdShowing,
                                  "an ad of unit '" + card_->card.adUnitId + "' is showing");
            } else {
                SimulatedAdsSdk::TestCard card;
                card.id = ++lastCardId_;
                card.kind = shown.kind;
                card.adUnitId = shown.adUnitId;
                card.label = std::string(SimulatedAdsSdk::kTestCardLabel);
                card.closeHint = std::string(SimulatedAdsSdk::kTestCardCloseHint);
                card.offersReward = shown.kind != AdKind::Interstitial;
                // The card shares ownership of the ad, which keeps it alive while on screen even
                // if the game lets go of it.
                card_ = ShownCard{std::move(card), ad, delivery_->Now()};
                cardShowing_.store(true, std::memory_order_release);
            }
        }
        if (failure) {
            // Zero delay still goes through the delivery. The task owns the ad and a copy of the
            // error, since the locals are gone when it runs.
            delivery_->Post(Duration::zero(), [ad, error = *failure] { ad->DeliverFailed(error); });
        }
    }

    void AdDestroyed(const SdkFullScreenAdBase& ad) override {
        // Locals are destroyed in reverse order: the mutex is unlocked first, and only then may
        // the last reference to the ad go and run its destructor.
        std::optional<ShownCard> dropped;  // released outside the lock
        std::lock_guard lock(mutex_);
        // Only the ad on screen takes the card with it. The exchange leaves card_ empty, whereas a
        // moved-from optional would still hold a value.
        if (card_ && card_->ad.get() == &ad) dropped = std::exchange(card_, std::nullopt);
        cardShowing_.store(card_.has_value(), std::memory_order_release);
    }

    std::optional<SimulatedAdsSdk::TestCard> CurrentCard() const {
        std::lock_guard lock(mutex_);
        if (!card_) return std::nullopt;
        return card_->card;
    }

    // The answer can be out of date as soon as it is returned, so a caller must still handle an
    // empty CurrentCard().
    bool CardShowing() const { return cardShowing_.load(std::memory_order_acquire); }

    bool CloseCard() {
        std::optional<ShownCard> closing;
        {
            std::lock_guard lock(mutex_);
            if (!card_) return false;
            // Taking the card out under the lock means that of two simultaneous closes one gets it
            // and the other returns false.
            closing = std::exchange(card_, std::nullopt);
            cardShowing_.store(false, std::memory_order_release);
        }
        // Measured when the card is closed, not when the event is delivered. With rewardAfter at
        // 5000 ms, closing after 5000 ms earns the reward and after 4999 ms does not.
        const bool earned = delivery_->Now() - closing->shownAt >= options_.rewardAfter;
        delivery_->Post(Duration::zero(),
                        [ad = std::move(closing->ad), earned, value = options_.reward] {
                            // Both events share one task, which fixes their order: the reward
                            // comes before the closed event.
                            if (earned) ad->DeliverReward(value);
                            ad->DeliverClosed();
                        });
        return true;
    }

private:
    struct ShownCard {
        SimulatedAdsSdk::TestCard card;
        std::shared_ptr<SdkFullScreenAdBase> ad;
        // A reading of delivery_->Now(), to be compared only with that same clock.
        Duration shownAt;
    };

    // Call with mutex_ held and drop the pointer before releasing it, as it points into
    // behaviours_. Null means the unit has no overrides.
    const UnitBehaviour* BehaviourOf(const std::string& adUnitId) const {
        auto it = behaviours_.find(adUnitId);
        return it == behaviours_.end() ? nullptr : &it->second;
    }

    // A number in [0, 1) fixed by the seed, the unit and the index of its load.
    double Roll(const std::string& adUnitId, std::uint64_t index) const {
        // The index is added between two mixes, so neighbouring loads of a unit get unrelated
        // bits.
        std::uint64_t bits = Mix(Mix(options_.seed ^ HashText(adUnitId)) + index);
        // Keeps the top 53 bits, which a double holds exactly. The largest, 2^53 - 1, scales to 1
        // - 2^-53, still below 1.
        return static_cast<double>(bits >> 11) * 0x1.0p-53;
    }

    const Options options_;
    const std::shared_ptr<Delivery> delivery_;
    mutable std::mutex mutex_;
    std::map<std::string, UnitBehaviour> behaviours_;
    std::map<std::string, std::uint64_t> loadCounts_;
    bool initializationStarted_ = false;
    bool initialized_ = false;
    // Meaningful only once initializationStarted_ is true.
    Duration initializedAt_{};
    std::optional<ShownCard> card_;
    // card_.has_value(), written under the lock: a look that needs no copy of the card.
    std::atomic<bool> cardShowing_{false};
    std::uint64_t lastCardId_ = 0;
};

namespace {

std::shared_ptr<Simulator> MakeSimulator(SimulatedAdsSdk::Options options,
                                         std::shared_ptr<Delivery> delivery) {
    // Checked before a default delivery is created, so bad options throw without starting a
    // thread.
    Validate("SimulatedAdsSdk options", options.fillRate, options.loadDelay);
    Validate("SimulatedAdsSdk options (initializationDelay)", std::nullopt,
             options.initializationDelay);
    Validate("SimulatedAdsSdk options (rewardAfter)", std::nullopt, options.rewardAfter);
    if (!delivery) delivery = std::make_shared<ThreadDelivery>();
    return std::make_shared<Simulator>(std::move(options), std::move(delivery));
}

}  // namespace

SimulatedAdsSdk::SimulatedAdsSdk() : SimulatedAdsSdk(Options{}) {}

SimulatedAdsSdk::SimulatedAdsSdk(Options options, std::shared_ptr<Delivery> delivery)
    : SimulatedAdsSdk(MakeSimulator(std::move(options), std::move(delivery))) {}

// Bases are initialised before members, so CoreAdsSdk copies the pointer before simulator_ moves
// from it.
SimulatedAdsSdk::SimulatedAdsSdk(std::shared_ptr<Simulator> simulator)
    : CoreAdsSdk(simulator), simulator_(std::move(simulator)) {}

SimulatedAdsSdk::~SimulatedAdsSdk() {
    // Here, while we still own the simulator: its tasks must never outlive it, and a worker
    // thread must never be the one that lets it go.
    simulator_->delivery().Stop();
}

void SimulatedAdsSdk::SetUnitBehaviour(const std::string& adUnitId,
                                       const UnitBehaviour& behaviour) {
    Validate("SimulatedAdsSdk::SetUnitBehaviour('" + adUnitId + "')", behaviour.fillRate,
             behaviour.loadDelay);
    simulator_->SetUnitBehaviour(adUnitId, behaviour);
}

bool SimulatedAdsSdk::IsInitialized() const {
    return simulator_->IsInitialized();
}

std::thread::id SimulatedAdsSdk::WorkerThreadId() const {
    auto* thread = dynamic_cast<ThreadDelivery*>(&simulator_->delivery());
    // A delivery of another type makes the cast null; the default id returned then matches no
    // running thread.
    return thread ? thread->ThreadId() : std::thread::id();
}

std::optional<SimulatedAdsSdk::TestCard> SimulatedAdsSdk::CurrentCard() const {
    return simulator_->CurrentCard();
}

bool SimulatedAdsSdk::CardShowing() const {
    return simulator_->CardShowing();
}

bool SimulatedAdsSdk::CloseCard() {
    return simulator_->CloseCard();
}

std::vector<SimulatedAdsSdk::BannerState> SimulatedAdsSdk::Banners() const {
    std::vector<BannerState> states;
    // Each view is asked under its own lock only, never under the core's.
    for (const auto& banner : simulator_->Banners()) {
        BannerState state = banner->State();
        if (!state.destroyed) states.push_back(std::move(state));
    }
    return states;
}

void SimulatedAdsSdk::Initialize(InitializationCallback onComplete) {
    simulator_->Initialize(std::move(onComplete));
}

}  // namespace game::ads::sdk
