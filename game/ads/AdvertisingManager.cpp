/*
 * Starts the enabled ad networks, builds each network's units once it reports ready, and picks a
 * unit when the game asks for a placement. Init calls StartNetworks; a network's ready callback
 * queues a job through the main-thread link, and that job runs InitAdvertisingSource, which fills
 * the per-placement lists that Show, IsAvailable and SetPosition read. Until that job has run, the
 * network's units are missing from the lists, and a Show that finds nothing else just invokes its
 * callback. The tables have no lock of their own, which is why the job must run on the main
 * thread.
 */
#include "game/ads/AdvertisingManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "game/ads/AdvertisingErrors.h"
#include "game/ads/AdvertisingFactory.h"
#include "game/ads/MainThreadLink.h"
#include "game/app/AccountData.h"
#include "game/app/MainThreadDispatcher.h"

namespace game {

// The lasting owner of the manager: network callbacks and queued jobs hold only weak pointers to
// it.
engine::PerRun<std::shared_ptr<AdvertisingManager>> AdvertisingManager::instance;

namespace {

// Runs one settings entry's step; an error names the entry it came from.
template <class F>
auto ForEntry(const char* list, std::size_t index, F&& step) {
    // Rethrows with the same exception type, so a caller can still tell the two apart; other
    // exceptions pass through unchanged. For the list "_advertisingItems" and index 2 the text
    // begins "AdvertisingSettings._advertisingItems[2]: ".
    try {
        return step();
    } catch (const std::out_of_range& e) {
        throw std::out_of_range("AdvertisingSettings." + std::string(list) + "[" +
                                std::to_string(index) + "]: " + e.what());
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument("AdvertisingSettings." + std::string(list) + "[" +
                                    std::to_string(index) + "]: " + e.what());
    }
}

}  // namespace

AdvertisingManager::AdvertisingManager(engine::Asset<AdvertisingSettings> settings,
                                       engine::Ref<MainThreadDispatcher> mainThread,
                                       std::shared_ptr<MainThreadLink> mainThreadLink)
    : _settings(std::move(settings)),
      _mainThread(std::move(mainThread)),
      _mainThreadLink(std::move(mainThreadLink)) {}

AdvertisingManager::~AdvertisingManager() = default;

void AdvertisingManager::Init(engine::Asset<AdvertisingSettings> settings,
                              engine::Ref<MainThreadDispatcher> mainThread) {
    // Comes before the argument checks, so a repeated call does not throw even when it is given no
    // settings.
    if (instance.value()) return;
    if (!settings) throw std::invalid_argument("AdvertisingManager.Init: no AdvertisingSettings");
    MainThreadDispatcher* dispatcher = mainThread.get();
    if (!dispatcher) {
        throw std::invalid_argument(
            "AdvertisingManager.Init: the MainThreadDispatcher does "
            "not exist");
    }
    // The constructor is private, so std::make_shared cannot be used. A shared_ptr must own the
    // object before StartNetworks runs, because weak_from_this would give an empty pointer there
    // otherwise.
    std::shared_ptr<AdvertisingManager> manager(new AdvertisingManager(
        std::move(settings), std::move(mainThread), MainThreadLink::Of(*dispatcher)));
    manager->StartNetworks();  // on an error the networks started so far go with `manager`
    // A network may report ready before this assignment; its job reaches the manager through the
    // weak pointer and does not need instance.
    instance = std::move(manager);
}

void AdvertisingManager::StartNetworks() {
    const auto& networks = _settings->AdvertisingNetworks();
    for (std::size_t i = 0; i < networks.size(); ++i) {
        const AdvertisingNetworkSettings& entry = networks[i];
        if (!entry.IsEnable()) continue;
        const AdvertisingSourceType sourceType = entry.AdvertisingSourceType();
        // Tested before the factory is called, so the second network is never started. Disabled
        // entries were skipped above and do not count: a disabled Admob entry followed by an
        // enabled one passes.
        if (_networks.count(sourceType)) {
            throw std::invalid_argument(
                "AdvertisingSettings._advertisingNetworks[" + std::to_string(i) +
                "]: a second enabled network of source type " + AdvertisingEnumText(sourceType) +
                " (one network per source type)");
        }
        // The SDK may report readiness on a thread of its own: the tables are filled on the
        // main thread, through the dispatcher, and only while this manager still exists.
        auto callback = [weak = weak_from_this(), link = _mainThreadLink, sourceType] {
            // The weak pointer is locked inside the job, not here: a lock taken on an SDK thread
            // could become the last reference and run the manager's destructor on that thread.
            const bool handedOver = link->AddJob([weak, sourceType] {
                auto manager = weak.lock();
                if (!manager) return;
                try {
                    manager->InitAdvertisingSource(sourceType);
                } catch (const std::exception& e) {
                    // The exception ends here instead of escaping into the dispatcher. Units filed
                    // before the failing entry stay in _items and can be shown.
                    engine::Log::Error("AdvertisingManager: " + std::string(e.what()) +
                                       "; the ad units after it were not created");
                }
            });
            if (!handedOver) {
                engine::Log::Warning(
                    "AdvertisingManager: the main-thread dispatcher is gone; "
                    "the ad units of " +
                    AdvertisingEnumText(sourceType) + " were not created");
            }
        };
        // The factory runs before emplace, so if it throws, no entry is left for this source type.
        _networks.emplace(sourceType, ForEntry("_advertisingNetworks", i, [&] {
                              return AdvertisingFactory::InitAdvertisingNetwork(entry, callback);
                          }));
    }
}

void AdvertisingManager::InitAdvertisingSource(AdvertisingSourceType sourceType) {
    const auto& items = _settings->AdvertisingItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const AdvertisingItemSettings& entry = items[i];
        if (entry.AdvertisingSourceType() != sourceType || !entry.IsEnable()) continue;
        auto item = ForEntry("_advertisingItems", i, [&] {
            return AdvertisingFactory::CreateAdvertisingItem(entry, _mainThread);
        });
        // The factory can return null without throwing; such an entry is passed over and the loop
        // goes on.
        if (!item) continue;
        // The new unit is put in front of the old ones before sorting. Entries A, B and C with
        // priorities 1, 0 and 1, in that order in the settings, end up as B, C, A.
        ItemList list{std::move(item)};
        if (auto it = _items.find(entry.Placement()); it != _items.end()) {
            list.insert(list.end(), it->second.begin(), it->second.end());
        }
        // By priority alone; equal priorities keep the order above (the newest unit first).
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
            return a->Priority() < b->Priority();
        });
        _items[entry.Placement()] = std::move(list);
    }
}

// Does not look at AccountData::IsShowBanner, so Show may still show nothing when this returns
// true.
bool AdvertisingManager::IsAvailable(PlacementType type) const {
    const ItemList* list = Items(type);
    if (!list) return false;
    return std::any_of(list->begin(), list->end(),
                       [](const auto& item) { return item->IsAvailable(); });
}

// The callback is either moved into the chosen unit or invoked at the end, and the early return
// keeps it from being used twice. The old record is erased before the search, so when the
// placement has units but none is available, a later Hide does nothing. With advertising off the
// record is left alone.
void AdvertisingManager::Show(PlacementType type, Callback callback) {
    if (AccountData::IsShowBanner()) {
        if (auto it = _items.find(type); it != _items.end()) {
            _showingItems.erase(type);  // what was recorded is not hidden
            for (const auto& item : it->second) {
                if (!item->IsAvailable()) continue;
                // Recorded before the call, so code that runs inside the unit's Show already finds
                // it through Hide or ShowingItem.
                _showingItems[type] = item;
                item->Show(std::move(callback));
                return;
            }
        }
    }
    if (callback) callback();
}

void AdvertisingManager::Hide(PlacementType type) {
    auto it = _showingItems.find(type);
    if (it == _showingItems.end()) return;
    // Taken out of the map before the call: the local pointer keeps the unit alive, and a nested
    // Hide for the same placement finds nothing to do.
    auto item = std::move(it->second);
    _showingItems.erase(it);
    item->Hide();
}

// The position is not stored, so a unit that becomes available later does not receive it from this
// call.
void AdvertisingManager::SetPosition(PlacementType type, AdvertisingPosition advertisingPosition) {
    const ItemList* list = Items(type);
    if (!list) return;
    for (const auto& item : *list) {
        if (item->IsAvailable()) item->SetPosition(advertisingPosition);
    }
}

bool AdvertisingManager::IsAvailableStatic(PlacementType type) {
    return instance.value() && instance.value()->IsAvailable(type);
}

void AdvertisingManager::ShowStatic(PlacementType type, Callback callback) {
    if (auto& manager = instance.value()) manager->Show(type, std::move(callback));
}

void AdvertisingManager::HideStatic(PlacementType type) {
    if (auto& manager = instance.value()) manager->Hide(type);
}

void AdvertisingManager::SetPositionStatic(PlacementType type,
                                           AdvertisingPosition advertisingPosition) {
    if (auto& manager = instance.value()) manager->SetPosition(type, advertisingPosition);
}

// The pointer leads to the map's own list. Placements are never erased, so it holds while the
// manager lives, but filing another unit replaces the contents and invalidates iterators into
// them.
const AdvertisingManager::ItemList* AdvertisingManager::Items(PlacementType type) const {
    auto it = _items.find(type);
    return it == _items.end() ? nullptr : &it->second;
}

std::shared_ptr<AdvertisingItem> AdvertisingManager::ShowingItem(PlacementType type) const {
    auto it = _showingItems.find(type);
    return it == _showingItems.end() ? nullptr : it->second;
}

// Jobs still queued at this point find their weak pointer expired and return without touching any
// table.
void AdvertisingManager::ResetForNewRun() {
    engine::RunContext::Current().Drop(instance);
}

}  // namespace game
