#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace game::ads::sdk {

// The simulated SDK's own thread: runs posted tasks once their delay has passed, in order
// of due time (ties in posting order). Stop() drops what has not run yet and joins.
class SdkWorker {
public:
    using Clock = std::chrono::steady_clock;

    SdkWorker();
    ~SdkWorker();
    SdkWorker(const SdkWorker&) = delete;
    SdkWorker& operator=(const SdkWorker&) = delete;

    // Ignored once stopped. An exception that escapes the task is logged, not rethrown.
    void Post(Clock::duration delay, std::function<void()> task);

    // Idempotent. Must not be called on the worker thread (that would join itself).
    void Stop();

    std::thread::id ThreadId() const { return thread_.get_id(); }
    bool IsCurrentThread() const { return std::this_thread::get_id() == threadId_; }

private:
    struct Task {
        Clock::time_point due;
        std::uint64_t sequence;
        std::function<void()> run;
    };
    struct Later {
        bool operator()(const Task& a, const Task& b) const {
            return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
        }
    };

    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::priority_queue<Task, std::vector<Task>, Later> tasks_;
    std::uint64_t nextSequence_ = 0;
    bool stopping_ = false;
    std::thread::id threadId_;
    std::thread thread_;
};

}  // namespace game::ads::sdk
