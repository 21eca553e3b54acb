#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "engine/core/Object.h"
#include "game/ads/AdvertisingPosition.h"

namespace game {

class MainThreadDispatcher;
class MainThreadLink;

// One ad unit. Each kind loads its ads by itself; the manager asks it whether one is ready,
// shows it, hides it and moves it.
//
// Threads: the manager calls the public operations on the main thread. A concrete unit
// handles the SDK's callbacks where they arrive; Showed() is safe from any thread and hands
// the caller's callback to the main thread.
class AdvertisingItem {
public:
    using Callback = std::function<void()>;

    virtual ~AdvertisingItem();
    AdvertisingItem(const AdvertisingItem&) = delete;
    AdvertisingItem& operator=(const AdvertisingItem&) = delete;

    int Priority() const { return _priority; }
    void Priority(int priority) { _priority = priority; }

    // An ad is loaded and can be shown now.
    virtual bool IsAvailable() = 0;
    // Starts loading the next ad.
    virtual void OnLoad() = 0;
    // Shows the loaded ad.
    virtual void OnShow() = 0;
    // Meaningful for a banner only.
    virtual void Hide() = 0;
    virtual void SetPosition(AdvertisingPosition advertisingPosition) = 0;

    // The callback runs on the main thread once the ad is done (for the kinds that report it).
    void Show(Callback callback);

protected:
    // Main thread. Throws std::invalid_argument when the dispatcher does not exist.
    AdvertisingItem(engine::Ref<MainThreadDispatcher> mainThread, int priority);

    // Called by a concrete unit when its ad is done: starts the next load first, then hands
    // the callback of the show to the main thread (an empty one is dropped).
    void Showed();

private:
    std::shared_ptr<MainThreadLink> _mainThread;
    int _priority;
    std::mutex _showedMutex;
    Callback _showed;
};

}  // namespace game
