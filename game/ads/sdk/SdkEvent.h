#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace game::ads::sdk {

// An event of an SDK object: handlers subscribe on one thread while the SDK raises the
// event on another. Raising works on a snapshot and runs no handler under the lock, so a
// handler may subscribe or unsubscribe (itself or others) while it runs. A handler that
// is unsubscribed before its turn in a raise is skipped; one already running is not
// waited for (the owning object's Destroy() waits for that).
template <class... Args>
class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    SdkEvent() = default;
    SdkEvent(const SdkEvent&) = delete;
    SdkEvent& operator=(const SdkEvent&) = delete;

    // Returns the token that unsubscribes this handler; never 0.
    Token Subscribe(Handler handler) {
        std::lock_guard lock(mutex_);
        Token token = ++lastToken_;
        entries_.push_back({token, std::make_shared<const Handler>(std::move(handler))});
        return token;
    }

    // Returns whether the token was subscribed.
    bool Unsubscribe(Token token) {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [token](const Entry& e) { return e.token == token; });
        if (it == entries_.end()) return false;
        entries_.erase(it);
        return true;
    }

    void UnsubscribeAll() {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }

    std::size_t SubscriberCount() const {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }

    void Raise(Args... args) const {
        std::vector<Entry> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = entries_;
        }
        for (const Entry& entry : snapshot) {
            if (!IsSubscribed(entry.token)) continue;
            if (*entry.handler) (*entry.handler)(args...);
        }
    }

private:
    struct Entry {
        Token token;
        std::shared_ptr<const Handler> handler;
    };

    bool IsSubscribed(Token token) const {
        std::lock_guard lock(mutex_);
        return std::any_of(entries_.begin(), entries_.end(),
                           [token](const Entry& e) { return e.token == token; });
    }

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    Token lastToken_ = 0;
};

}  // namespace game::ads::sdk
