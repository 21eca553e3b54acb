#include "game/ads/sdk/CallbackGate.h"

#include <algorithm>

namespace game::ads::sdk {

bool CallbackGate::Enter() {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    running_.push_back(std::this_thread::get_id());
    return true;
}

void CallbackGate::Leave() {
    // Notify under the lock: once Close() sees the gate idle its owner may be destroyed at
    // once, so this thread must be done with the condition variable by then.
    std::lock_guard lock(mutex_);
    auto it = std::find(running_.begin(), running_.end(), std::this_thread::get_id());
    if (it != running_.end()) running_.erase(it);
    idle_.notify_all();
}

void CallbackGate::Close() {
    std::unique_lock lock(mutex_);
    closed_ = true;
    const auto self = std::this_thread::get_id();
    idle_.wait(lock, [&] {
        return std::all_of(running_.begin(), running_.end(),
                           [self](std::thread::id id) { return id == self; });
    });
}

bool CallbackGate::IsClosed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

}  // namespace game::ads::sdk
