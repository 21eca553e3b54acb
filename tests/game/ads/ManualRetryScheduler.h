#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include "game/ads/RetryScheduler.h"

namespace ads_test {

using namespace std::chrono_literals;

// A retry scheduler the test drives: it keeps each task with the delay that was asked for and
// runs one only when the test says so, on the test's thread.
class ManualRetryScheduler final : public game::RetryScheduler {
public:
    void Schedule(std::chrono::milliseconds delay, Task task) override {
        {
            std::lock_guard lock(mutex_);
            delays_.push_back(delay);
            pending_.push_back(std::move(task));
        }
        changed_.notify_all();
    }

    // Every delay asked for so far, in order.
    std::vector<std::chrono::milliseconds> Delays() const {
        std::lock_guard lock(mutex_);
        return delays_;
    }

    std::size_t Pending() const {
        std::lock_guard lock(mutex_);
        return pending_.size();
    }

    // For failures reported on another thread: waits until `count` tasks have been scheduled
    // in all.
    bool WaitForScheduled(std::size_t count, std::chrono::milliseconds timeout = 5s) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return delays_.size() >= count; });
    }

    // Runs the oldest waiting task on the calling thread; false when none waits.
    bool RunNext() {
        Task task;
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty()) return false;
            task = std::move(pending_.front());
            pending_.pop_front();
        }
        task();
        return true;
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::chrono::milliseconds> delays_;
    std::deque<Task> pending_;
};

}  // namespace ads_test
