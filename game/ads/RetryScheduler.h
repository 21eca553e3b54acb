#pragma once

#include <chrono>
#include <functional>

namespace game {

// Runs an ad unit's next load attempt later, off the stack of the failure that asked for it:
// an SDK that reports failure inside the load call must not lead to a recursive retry.
class RetryScheduler {
public:
    using Task = std::function<void()>;

    virtual ~RetryScheduler() = default;

    // Any thread. The task runs once, after the delay, never inside this call.
    virtual void Schedule(std::chrono::milliseconds delay, Task task) = 0;

protected:
    RetryScheduler() = default;
    RetryScheduler(const RetryScheduler&) = delete;
    RetryScheduler& operator=(const RetryScheduler&) = delete;
};

}  // namespace game
