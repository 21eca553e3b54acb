/*
 * Runs the cycle of loading, holding and retrying that the full-screen units build on. A load's
 * result goes to the handler the derived unit passed in, which asks LoadSucceeded and then stores
 * the ad with Hold; a failure posts another Load after the backoff delay. One mutex covers the
 * held ad, its generation, its handlers, the backoff and the load id. Loading, cancelling and
 * destroying happen outside that mutex.
 */
#include "game/ads/AdmobFullScreenItem.h"

#include <chrono>

#include "game/ads/AdmobAdRequest.h"
#include "game/ads/AdsSdkProvider.h"
#include "game/ads/sdk/IInterstitialAd.h"
#include "game/ads/sdk/IRewardedAd.h"
#include "game/ads/sdk/IRewardedInterstitialAd.h"

namespace game {

using namespace ads::sdk;

namespace {

// The SDK's load operation of each format.
AdLoadId LoadOf(IMobileAdsSdk& sdk, const std::string& id, AdLoadCallback<IInterstitialAd> done) {
    return sdk.LoadInterstitial(id, AdmobAdRequest::Build(), std::move(done));
}
AdLoadId LoadOf(IMobileAdsSdk& sdk, const std::string& id, AdLoadCallback<IRewardedAd> done) {
    return sdk.LoadRewarded(id, AdmobAdRequest::Build(), std::move(done));
}
AdLoadId LoadOf(IMobileAdsSdk& sdk, const std::string& id,
                AdLoadCallback<IRewardedInterstitialAd> done) {
    return sdk.LoadRewardedInterstitial(id, AdmobAdRequest::Build(), std::move(done));
}

}  // namespace

template <class Ad>
AdmobFullScreenItem<Ad>::AdmobFullScreenItem(std::string id,
                                             engine::Ref<MainThreadDispatcher> mainThread,
                                             int priority, LoadHandler onLoad)
    : AdvertisingItem(std::move(mainThread), priority),
      _adUnitId(std::move(id)),
      _sdk(AdsSdkProvider::Sdk()),
      _guard(std::make_shared<CallbackGate>()),
      _onLoad(std::move(onLoad)),
      _retries(AdsSdkProvider::Retries()) {}

template <class Ad>
AdmobFullScreenItem<Ad>::~AdmobFullScreenItem() {
    Shutdown();
}

template <class Ad>
void AdmobFullScreenItem<Ad>::Shutdown() {
    // Closed before the ad is taken out, so that a late result cannot store a new one afterwards.
    // The base destructor calls Shutdown again after the final unit did; it then finds a null ad
    // and id 0, and has nothing to cancel or destroy.
    _guard->Close();
    std::shared_ptr<Ad> held;
    AdLoadId loadId;
    {
        std::lock_guard lock(_mutex);
        held = std::move(_held);
        loadId = std::exchange(_loadId, 0);
    }
    if (loadId) _sdk->CancelLoad(loadId);
    if (held) held->Destroy();
}

template <class Ad>
void AdmobFullScreenItem<Ad>::Load() {
    // Called without the lock: the result may arrive inside this call, and LoadSucceeded locks the
    // same non-recursive mutex. The ad type of the callback picks the LoadOf overload.
    const AdLoadId id = LoadOf(*_sdk, _adUnitId, AdLoadCallback<Ad>(Guarded(_onLoad)));
    std::lock_guard lock(_mutex);
    _loadId = id;  // may have finished already; cancelling a finished load does nothing
}

template <class Ad>
bool AdmobFullScreenItem<Ad>::LoadSucceeded(const std::shared_ptr<Ad>& ad,
                                            const std::optional<AdError>& error) {
    std::chrono::milliseconds delay;
    {
        std::lock_guard lock(_mutex);
        // An ad that comes with an error counts as a failure, and so does a result with neither.
        if (ad && !error) {
            _backoff.Reset();
            return true;
        }
        delay = _backoff.Next();
    }
    // Through the guard: the attempt does not reach a unit that is gone.
    _retries->Post(delay, [guard = _guard, this] { guard->Run([this] { Load(); }); });
    return false;
}

template <class Ad>
std::uint64_t AdmobFullScreenItem<Ad>::Hold(std::shared_ptr<Ad> ad, bool destroyPrevious) {
    std::shared_ptr<Ad> previous;
    std::vector<std::function<void()>> handlers;  // of the previous ad, which goes with them
    std::uint64_t generation;
    {
        std::lock_guard lock(_mutex);
        // Generation, flag, handlers and ad change under one lock, so EndShow sees either the old
        // ad or the new one. When the generation goes from 1 to 2, a late event of the first ad
        // still carries 1 and is refused.
        generation = ++_generation;
        _showEnded = false;
        handlers.swap(_unsubscribe);
        previous = std::exchange(_held, std::move(ad));
    }
    if (previous && destroyPrevious) previous->Destroy();  // outside the lock: it waits for events
    return generation;
}

template <class Ad>
std::shared_ptr<Ad> AdmobFullScreenItem<Ad>::Held() const {
    std::lock_guard lock(_mutex);
    return _held;
}

template <class Ad>
std::shared_ptr<Ad> AdmobFullScreenItem<Ad>::Release() {
    std::lock_guard lock(_mutex);
    // The generation stays as it is; EndShow still returns false while nothing is held.
    return std::exchange(_held, nullptr);
}

template <class Ad>
bool AdmobFullScreenItem<Ad>::IsAvailable() {
    // The local pointer keeps the ad alive during CanShow even if Hold replaces it meanwhile.
    auto ad = Held();
    return ad && ad->CanShow();
}

template <class Ad>
bool AdmobFullScreenItem<Ad>::EndShow(std::uint64_t generation) {
    std::lock_guard lock(_mutex);
    if (generation != _generation || _showEnded || !_held) return false;
    _showEnded = true;
    for (const auto& unsubscribe : _unsubscribe) unsubscribe();
    _unsubscribe.clear();
    return true;
}

// The member bodies are in this source file, so each format has to be instantiated here for its
// unit to link. A new format needs a line here and a LoadOf overload.
template class AdmobFullScreenItem<IInterstitialAd>;
template class AdmobFullScreenItem<IRewardedAd>;
template class AdmobFullScreenItem<IRewardedInterstitialAd>;

}  // namespace game
