#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace game {

class MainThreadDispatcher;

// Hands jobs from any thread to the main-thread dispatcher while that dispatcher lives. The
// SDK's threads may not touch engine handles (the object registry is main-thread only), so
// the ad layer keeps one of these instead of the dispatcher itself. The link is cut when the
// dispatcher's object is destroyed; jobs handed over after that are dropped.
class MainThreadLink {
public:
    explicit MainThreadLink(MainThreadDispatcher* dispatcher) : dispatcher_(dispatcher) {}
    MainThreadLink(const MainThreadLink&) = delete;
    MainThreadLink& operator=(const MainThreadLink&) = delete;

    // Main thread: the dispatcher's link, made on first use (a keeper component on the
    // dispatcher's object cuts it when that object goes).
    static std::shared_ptr<MainThreadLink> Of(MainThreadDispatcher& dispatcher);

    // Any thread. False when the dispatcher is gone and the job was dropped.
    bool AddJob(std::function<void()> job);
    bool IsConnected() const;
    void Cut();

private:
    mutable std::mutex mutex_;
    MainThreadDispatcher* dispatcher_;
};

}  // namespace game
