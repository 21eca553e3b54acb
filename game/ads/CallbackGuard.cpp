/*
 * Keeps one entry per running callback, holding its thread's id, so that Close can turn new calls
 * away and wait until the other threads have left.
 */
#include "game/ads/CallbackGuard.h"

#include <algorithm>

namespace game {

bool CallbackGuard::Enter() {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    running_.push_back(std::this_thread::get_id());
    return true;
}

void CallbackGuard::Leave() {
    {
        std::lock_guard lock(mutex_);
        auto it = std::find(running_.begin(), running_.end(), std::this_thread::get_id());
        if (it != running_.end()) running_.erase(it);
    }
    idle_.notify_all();
}

void CallbackGuard::Close() {
    std::unique_lock lock(mutex_);
    closed_ = true;
    const auto self = std::this_thread::get_id();
    // Entries of the closing thread are ignored: they cannot leave before Close returns, so
    // waiting for them would never end.
    idle_.wait(lock, [&] {
        return std::all_of(running_.begin(), running_.end(),
                           [self](std::thread::id id) { return id == self; });
    });
}

}  // namespace game
