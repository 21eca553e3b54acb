#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

#include "game/ads/RetryScheduler.h"

namespace game {

// The retry scheduler of a run: one thread of its own that runs tasks once they are due, in
// order of due time (ties in the order they were scheduled). Destruction drops what has not
// run yet and joins the thread; it must not happen on that thread.
class ThreadRetryScheduler final : public RetryScheduler {
public:
    using Clock = std::chrono::steady_clock;

    ThreadRetryScheduler();
    ~ThreadRetryScheduler() override;

    void Schedule(std::chrono::milliseconds delay, Task task) override;

    std::thread::id ThreadId() const { return thread_.get_id(); }

private:
    struct Entry {
        Clock::time_point due;
        std::uint64_t sequence;
        Task task;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
        }
    };

    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::priority_queue<Entry, std::vector<Entry>, Later> tasks_;
    std::uint64_t nextSequence_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace game
