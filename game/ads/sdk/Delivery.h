#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <string>
#include <thread>
#include <vector>

namespace game::ads::sdk {

// How the SDK's answers (and an ad unit's retries) reach the code that waits for them: tasks
// posted with a delay run later, never inside the call that posted them, in order of due time
// (ties in posting order). Every operation may be called from any thread.
class Delivery {
public:
    using Duration = std::chrono::steady_clock::duration;
    using Task = std::function<void()>;

    virtual ~Delivery() = default;

    // Ignored once stopped. An exception that escapes the task is logged, not rethrown.
    virtual void Post(Duration delay, Task task) = 0;
    // The delivery's own clock: the time since it started.
    virtual Duration Now() const = 0;
    // Drops what has not run yet and refuses new tasks. Idempotent.
    virtual void Stop() = 0;

protected:
    Delivery() = default;
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;
};

// A timed queue both deliveries share: due times on the delivery's clock, posting order
// for ties. Not thread-safe; the owner guards it.
class TaskQueue {
public:
    using Duration = Delivery::Duration;

    struct Entry {
        Duration due;
        std::uint64_t sequence;
        Delivery::Task task;
    };

    void Push(Duration due, Delivery::Task task);
    bool Empty() const { return entries_.empty(); }
    std::size_t Size() const { return entries_.size(); }
    Duration NextDue() const { return entries_.top().due; }
    Entry Pop();
    // The dropped tasks are returned so that the owner releases them outside its lock.
    std::vector<Delivery::Task> Clear();

private:
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
        }
    };

    std::priority_queue<Entry, std::vector<Entry>, Later> entries_;
    std::uint64_t nextSequence_ = 0;
};

// Runs the tasks on a thread of its own once their delay has passed in real time: the window
// front end and the threaded tests. Stop() must not be called on that thread (it would join
// itself).
class ThreadDelivery final : public Delivery {
public:
    // `name` starts the log line of a task that throws.
    explicit ThreadDelivery(std::string name = "Ads SDK");
    ~ThreadDelivery() override;

    void Post(Duration delay, Task task) override;
    Duration Now() const override;
    void Stop() override;

    std::thread::id ThreadId() const { return threadId_; }

private:
    using Clock = std::chrono::steady_clock;

    void Run();

    const std::string name_;
    const Clock::time_point start_;
    std::mutex mutex_;
    std::condition_variable wake_;
    TaskQueue tasks_;
    bool stopping_ = false;
    std::thread::id threadId_;
    std::thread thread_;
};

// Runs nothing by itself: whoever drives it moves its clock on and the tasks that have come
// due run on the driving thread. A headless run drives it with its frames, so the ads answer
// on the run's clock and the run repeats on any machine; a test drives it step by step.
class QueuedDelivery final : public Delivery {
public:
    explicit QueuedDelivery(std::string name = "Ads SDK");

    void Post(Duration delay, Task task) override;
    Duration Now() const override;
    void Stop() override;

    // Moves the clock to `time` (never back), running every task due by then in order;
    // one a task posts runs too if it comes due by then. Returns how many ran.
    std::size_t AdvanceTo(Duration time);
    std::size_t AdvanceBy(Duration delay) { return AdvanceTo(Now() + delay); }
    // Runs the earliest task whatever its delay, moving the clock to its due time if that
    // lies ahead; false when none waits.
    bool RunNext();

    std::size_t Pending() const;
    // The delay of every task posted so far, in order.
    std::vector<Duration> PostedDelays() const;
    // For tasks posted on other threads: waits until `count` have been posted in all.
    bool WaitForPosted(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    // Takes the earliest task if it is due by `limit` (any when `limit` is empty); when none
    // is due by `limit`, moves the clock on to it.
    bool TakeDue(const Duration* limit, Task& task);

    const std::string name_;
    mutable std::mutex mutex_;
    mutable std::condition_variable posted_;
    TaskQueue tasks_;
    Duration now_{};
    bool stopped_ = false;
    std::vector<Duration> delays_;
};

}  // namespace game::ads::sdk
