#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Object.h"
#include "engine/core/RunContext.h"
#include "game/ads/AdvertisingItem.h"
#include "game/ads/AdvertisingNetwork.h"
#include "game/ads/AdvertisingPosition.h"
#include "game/ads/AdvertisingSettings.h"
#include "game/ads/AdvertisingSourceType.h"
#include "game/ads/PlacementType.h"

namespace game {

class MainThreadDispatcher;
class MainThreadLink;

// The one object through which the game asks for an ad by placement. Created once at
// start-up; it starts every enabled network, and when a network is ready it creates that
// network's enabled units and files them by placement, in priority order. Ads are shown only
// while AccountData::IsShowBanner is on.
//
// Main thread only. A network's ready report may come on an SDK thread; it reaches the
// tables through the main-thread dispatcher.
class AdvertisingManager : public std::enable_shared_from_this<AdvertisingManager> {
public:
    using Callback = std::function<void()>;
    using ItemList = std::vector<std::shared_ptr<AdvertisingItem>>;

    ~AdvertisingManager();
    AdvertisingManager(const AdvertisingManager&) = delete;
    AdvertisingManager& operator=(const AdvertisingManager&) = delete;

    // Creates the single manager if there is none; a second call does nothing. A
    // configuration error (an enabled network with no implementation, two enabled networks of
    // one source type, no settings, no dispatcher) throws, naming the entry, and stores no
    // manager: a later Init tries again.
    static void Init(engine::Asset<AdvertisingSettings> settings,
                     engine::Ref<MainThreadDispatcher> mainThread);
    // Null until Init has succeeded.
    static AdvertisingManager* Instance() { return instance.value().get(); }

    // Whether any unit of the placement can show an ad now.
    bool IsAvailable(PlacementType type) const;
    // Shows the first available unit of the placement (the callback runs on the main thread
    // when that unit reports its ad done), or invokes the callback at once when nothing is
    // shown: advertising off, no units, none loaded.
    void Show(PlacementType type, Callback callback = {});
    // Hides what the last successful Show of the placement showed.
    void Hide(PlacementType type);
    // Moves every available unit of the placement.
    void SetPosition(PlacementType type, AdvertisingPosition advertisingPosition);

    // The same on the single manager; before Init they do nothing (the callback is not
    // invoked) and IsAvailableStatic is false.
    static bool IsAvailableStatic(PlacementType type);
    static void ShowStatic(PlacementType type, Callback callback = {});
    static void HideStatic(PlacementType type);
    static void SetPositionStatic(PlacementType type, AdvertisingPosition advertisingPosition);

    // What the manager holds, for diagnostics and tests.
    const AdvertisingSettings& Settings() const { return *_settings; }
    // The units of the placement in the order they are tried; null when it has none.
    const ItemList* Items(PlacementType type) const;
    std::shared_ptr<AdvertisingItem> ShowingItem(PlacementType type) const;
    bool HasNetwork(AdvertisingSourceType type) const { return _networks.count(type) > 0; }
    std::size_t NetworkCount() const { return _networks.size(); }

    // Drops the manager, its networks and units (a fresh application start, for tests).
    static void ResetForNewRun();

private:
    AdvertisingManager(engine::Asset<AdvertisingSettings> settings,
                       engine::Ref<MainThreadDispatcher> mainThread,
                       std::shared_ptr<MainThreadLink> mainThreadLink);

    void StartNetworks();
    // Main thread: creates the enabled units of a network that has become ready.
    void InitAdvertisingSource(AdvertisingSourceType sourceType);

    static engine::PerRun<std::shared_ptr<AdvertisingManager>> instance;

    const engine::Asset<AdvertisingSettings> _settings;
    const engine::Ref<MainThreadDispatcher> _mainThread;
    const std::shared_ptr<MainThreadLink> _mainThreadLink;
    std::map<PlacementType, ItemList> _items;
    std::map<AdvertisingSourceType, std::unique_ptr<AdvertisingNetwork>> _networks;
    std::map<PlacementType, std::shared_ptr<AdvertisingItem>> _showingItems;
};

}  // namespace game
