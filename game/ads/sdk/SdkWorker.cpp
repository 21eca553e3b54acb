/*
 * Runs posted callbacks one at a time on a single thread, each no earlier than its delay allows.
 * Post queues a task and wakes the thread, Run waits for the top task to fall due, and Stop
 * discards what is queued and joins.
 */
#include "game/ads/sdk/SdkWorker.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace game::ads::sdk {

SdkWorker::SdkWorker() {
    // threadId_ is written before the thread exists so that IsCurrentThread() never races
    // with the thread's start.
    std::unique_lock lock(mutex_);
    thread_ = std::thread([this] { Run(); });
    // Run begins by locking mutex_, so no task can execute before this assignment is done.
    threadId_ = thread_.get_id();
}

SdkWorker::~SdkWorker() { Stop(); }

void SdkWorker::Post(Clock::duration delay, std::function<void()> task) {
    if (delay < Clock::duration::zero()) delay = Clock::duration::zero();
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        tasks_.push({Clock::now() + delay, nextSequence_++, std::move(task)});
    }
    wake_.notify_one();
}

void SdkWorker::Stop() {
    // A thread cannot join itself, so a stop from within a task ends the process.
    if (IsCurrentThread()) {
        engine::Log::Error("Ads SDK: stopped from inside one of its own callbacks");
        std::terminate();
    }
    std::priority_queue<Task, std::vector<Task>, Later> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // The dropped callbacks are destroyed here, outside the lock, not on the worker.
        std::swap(dropped, tasks_);
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void SdkWorker::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (tasks_.empty()) {
            wake_.wait(lock);
            continue;
        }
        // Copied because waiting releases the lock, and a Post may then reorder the queue. Each
        // wake-up re-reads the top.
        const Clock::time_point due = tasks_.top().due;
        if (Clock::now() < due) {
            wake_.wait_until(lock, due);
            continue;
        }
        Task task = std::move(const_cast<Task&>(tasks_.top()));
        tasks_.pop();
        lock.unlock();
        try {
            task.run();
        } catch (const std::exception& error) {
            engine::Log::Error(std::string("Ads SDK: a callback raised an exception: ") +
                               error.what());
        } catch (...) {
            engine::Log::Error("Ads SDK: a callback raised an unknown exception");
        }
        // Destroys the callback's captures while unlocked, so their destructors may call Post.
        task.run = nullptr;
        lock.lock();
    }
}

}  // namespace game::ads::sdk
