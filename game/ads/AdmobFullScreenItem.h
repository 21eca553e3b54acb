#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/ads/AdvertisingItem.h"
#include "game/ads/RetryBackoff.h"
#include "game/ads/sdk/CallbackGate.h"
#include "game/ads/sdk/Delivery.h"
#include "game/ads/sdk/IMobileAdsSdk.h"

namespace game {

// What the interstitial, rewarded and rewarded-interstitial units share: the load of the
// format's ad and the retry after a failure (on the run's retry delivery once the backoff
// delay has passed, never on the stack of the failure, which may be inside the load call
// itself; a load that succeeds resets the delay), the ad they hold, and the guard that keeps the
// SDK's callbacks from reaching a unit that is gone (see Shutdown). Each held ad gets a
// generation, so that a handler of an ad that was replaced does nothing.
//
// Threads: the SDK's callbacks arrive on its thread and are handled there; the held ad is
// published under a lock.
template <class Ad>
class AdmobFullScreenItem : public AdvertisingItem {
public:
    using LoadHandler = std::function<void(std::shared_ptr<Ad>, std::optional<ads::sdk::AdError>)>;

    ~AdmobFullScreenItem() override;

    // An ad is held and the SDK says it can be shown.
    bool IsAvailable() override;
    void OnLoad() override { Load(); }
    void Hide() override {}
    void SetPosition(AdvertisingPosition) override {}

    const std::string& AdUnitId() const { return _adUnitId; }

protected:
    // `onLoad` is the unit's handler of a load's result; the unit starts its first load.
    AdmobFullScreenItem(std::string id, engine::Ref<MainThreadDispatcher> mainThread, int priority,
                        LoadHandler onLoad);

    // Closes the guard, cancels the load under way and destroys the held ad. The final unit
    // calls it first thing in its destructor, so that no callback runs while it goes.
    void Shutdown();

    // Loads an ad of the format for the unit; the result goes to the unit's handler.
    void Load();
    // True when the load brought an ad. After a failure the next attempt is scheduled.
    bool LoadSucceeded(const std::shared_ptr<Ad>& ad,
                       const std::optional<ads::sdk::AdError>& error);
    // Holds the new ad and returns its generation; the ad held before is destroyed, or only
    // let go when `destroyPrevious` is false.
    std::uint64_t Hold(std::shared_ptr<Ad> ad, bool destroyPrevious);
    std::shared_ptr<Ad> Held() const;
    // Lets go of the held ad and returns it.
    std::shared_ptr<Ad> Release();

    // Subscribes a handler to an event of the ad held as `generation`; it runs through the
    // guard. EndShow takes it off again.
    template <class Event, class F>
    void SubscribeHeld(std::uint64_t generation, Event& event, F handler);
    // True the first time the show of the ad held as `generation` ends (its handlers are
    // taken off then); false for a replaced ad or a show already ended.
    bool EndShow(std::uint64_t generation);

    // A callback of the SDK that runs through the guard.
    template <class F>
    auto Guarded(F handler) {
        return [guard = _guard, handler = std::move(handler)](auto&&... args) {
            guard->Run([&] { handler(std::forward<decltype(args)>(args)...); });
        };
    }

private:
    const std::string _adUnitId;
    const std::shared_ptr<ads::sdk::IMobileAdsSdk> _sdk;
    const std::shared_ptr<ads::sdk::CallbackGate> _guard;
    const LoadHandler _onLoad;
    const std::shared_ptr<ads::sdk::Delivery> _retries;

    mutable std::mutex _mutex;
    RetryBackoff _backoff;
    std::shared_ptr<Ad> _held;
    std::uint64_t _generation = 0;
    bool _showEnded = false;
    std::vector<std::function<void()>> _unsubscribe;
    ads::sdk::AdLoadId _loadId = 0;
};

template <class Ad>
template <class Event, class F>
void AdmobFullScreenItem<Ad>::SubscribeHeld(std::uint64_t generation, Event& event, F handler) {
    const auto token = event.Subscribe(Guarded(std::move(handler)));
    std::lock_guard lock(_mutex);
    if (generation != _generation) return;  // replaced meanwhile: destroyed with its handlers
    _unsubscribe.push_back([&event, token] { event.Unsubscribe(token); });
}

}  // namespace game
