#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace ads_sdk_test {

using namespace std::chrono_literals;

// Collects what callbacks hand over from other threads, with the thread each ran on, so
// that a test waits on a condition variable instead of sleeping.
template <class T>
class Inbox {
public:
    void Push(T value) {
        // Notified under the lock: the waiting test may destroy the inbox as soon as it wakes.
        std::lock_guard lock(mutex_);
        values_.push_back(std::move(value));
        threads_.push_back(std::this_thread::get_id());
        changed_.notify_all();
    }

    // Waits until at least count values have arrived; false on timeout.
    bool WaitFor(std::size_t count, std::chrono::milliseconds timeout = 5s) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return values_.size() >= count; });
    }

    std::vector<T> Values() const {
        std::lock_guard lock(mutex_);
        return values_;
    }

    std::vector<std::thread::id> Threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }

    std::size_t Size() const {
        std::lock_guard lock(mutex_);
        return values_.size();
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<T> values_;
    std::vector<std::thread::id> threads_;
};

}  // namespace ads_sdk_test
