/*
 * Carries the callback of a show from the caller to the main thread. Show stores it and calls the
 * unit's OnShow; Showed starts the next load and queues the callback through the dispatcher's
 * link.
 */
#include "game/ads/AdvertisingItem.h"

#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "game/ads/MainThreadLink.h"
#include "game/app/MainThreadDispatcher.h"

namespace game {

namespace {

std::shared_ptr<MainThreadLink> LinkOf(const engine::Ref<MainThreadDispatcher>& mainThread) {
    MainThreadDispatcher* dispatcher = mainThread.get();
    if (!dispatcher) {
        throw std::invalid_argument(
            "AdvertisingItem: the MainThreadDispatcher it was given "
            "does not exist");
    }
    return MainThreadLink::Of(*dispatcher);
}

}  // namespace

AdvertisingItem::AdvertisingItem(engine::Ref<MainThreadDispatcher> mainThread, int priority)
    : _mainThread(LinkOf(mainThread)), _priority(priority) {}

AdvertisingItem::~AdvertisingItem() = default;

void AdvertisingItem::Show(Callback callback) {
    {
        std::lock_guard lock(_showedMutex);
        _showed = std::move(callback);
    }
    // Called after the callback is stored and the lock released: if the show ends inside this
    // call, Showed needs both.
    OnShow();
}

void AdvertisingItem::Showed() {
    OnLoad();
    Callback showed;
    {
        std::lock_guard lock(_showedMutex);
        // Copied, so the stored callback stays until the next Show replaces it.
        showed = _showed;
    }
    if (!showed) return;
    if (!_mainThread->AddJob(std::move(showed))) {
        engine::Log::Warning(
            "AdvertisingItem: the main-thread dispatcher is gone; the callback "
            "of a finished ad was dropped");
    }
}

}  // namespace game
