#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "game/ads/sdk/Delivery.h"
#include "game/ads/sdk/SdkCore.h"

namespace game::ads::sdk {

class Simulator;

// The ads SDK the desktop and headless builds run with. It answers through its delivery after
// a configurable delay, fills loads at a configurable rate (the outcome of the n-th load of a
// unit depends only on the seed, the unit and n), and records every request. A shown
// interstitial or rewarded ad becomes a full-screen test card that the front end draws and
// closes on a tap (CurrentCard, CloseCard).
//
// Threads: every callback and event arrives through the delivery, one at a time, never inside
// the call that caused it: on a worker thread of its own by default, or on the thread that
// drives a QueuedDelivery. Destruction stops the delivery (dropping whatever has not been
// delivered yet); it must not happen inside one of the SDK's own callbacks.
class SimulatedAdsSdk final : public CoreAdsSdk {
public:
    using Milliseconds = std::chrono::milliseconds;
    using BannerState = sdk::BannerState;

    struct Options {
        std::uint64_t seed = 1;
        Milliseconds initializationDelay{100};
        Milliseconds loadDelay{250};
        // Share of loads that bring an ad, in [0, 1].
        double fillRate = 1.0;
        // How long a rewarded card has to stay open before closing it earns the reward.
        Milliseconds rewardAfter{0};
        Reward reward{"reward", 1};
    };

    // Overrides of the options for one ad unit.
    struct UnitBehaviour {
        std::optional<double> fillRate{};
        std::optional<Milliseconds> loadDelay{};
        // Every load of the unit fails with this error.
        std::optional<AdError> loadError{};
        // Every show of the unit's ads fails with this error.
        std::optional<AdError> showError{};
    };

    // What the screen shows while a full-screen ad is up.
    struct TestCard {
        std::uint64_t id = 0;
        AdKind kind = AdKind::Interstitial;
        std::string adUnitId;
        std::string label;
        std::string closeHint;
        bool offersReward = false;

        bool operator==(const TestCard&) const = default;
    };

    static constexpr std::string_view kTestCardLabel = "Advertisement \u2014 test card";
    static constexpr std::string_view kTestCardCloseHint = "Tap to close";

    // Throws std::invalid_argument for a fill rate outside [0, 1] or a negative delay. Without
    // a delivery the SDK answers on a ThreadDelivery of its own.
    SimulatedAdsSdk();
    explicit SimulatedAdsSdk(Options options, std::shared_ptr<Delivery> delivery = nullptr);
    ~SimulatedAdsSdk() override;

    // Replaces the unit's overrides; validated as the options are.
    void SetUnitBehaviour(const std::string& adUnitId, const UnitBehaviour& behaviour);

    bool IsInitialized() const;
    // The thread the answers arrive on when the delivery has one of its own.
    std::thread::id WorkerThreadId() const;

    std::optional<TestCard> CurrentCard() const;
    // Whether CurrentCard() has a card, without copying it.
    bool CardShowing() const;
    // Takes the card off the screen; the ad's reward (if earned) and its closed event follow
    // through the delivery. Returns false when no card is showing.
    bool CloseCard();

    // The banner views that exist and have not been destroyed, in creation order.
    std::vector<BannerState> Banners() const;

    void Initialize(InitializationCallback onComplete) override;

private:
    explicit SimulatedAdsSdk(std::shared_ptr<Simulator> simulator);

    const std::shared_ptr<Simulator> simulator_;
};

}  // namespace game::ads::sdk
