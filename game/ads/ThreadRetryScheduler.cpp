/*
 * Runs delayed tasks on one thread that the object owns. Schedule puts a task in a queue ordered
 * by due time and wakes Run, which sleeps until the earliest entry is due and then runs it with
 * the mutex released.
 */
#include "game/ads/ThreadRetryScheduler.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace game {

// thread_ is declared last, so the mutex, the queue and the flag exist before Run can touch them.
ThreadRetryScheduler::ThreadRetryScheduler() : thread_([this] { Run(); }) {}

ThreadRetryScheduler::~ThreadRetryScheduler() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ThreadRetryScheduler::Schedule(std::chrono::milliseconds delay, Task task) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        tasks_.push({Clock::now() + delay, nextSequence_++, std::move(task)});
    }
    wake_.notify_all();
}

void ThreadRetryScheduler::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (tasks_.empty()) {
            wake_.wait(lock);
            continue;
        }
        // Copied, because waiting releases the lock and a push may then move the entries. Each
        // wake-up looks at the top again, so a new task that is due sooner goes first.
        const auto due = tasks_.top().due;
        if (Clock::now() < due) {
            wake_.wait_until(lock, due);
            continue;
        }
        // Moved out before the pop; the due time, which orders the queue, is left alone.
        Task task = std::move(const_cast<Entry&>(tasks_.top()).task);
        tasks_.pop();
        // A task may call Schedule, which takes this mutex, so holding it here would deadlock.
        lock.unlock();
        try {
            if (task) task();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("ThreadRetryScheduler: a retry failed: ") + e.what());
        } catch (...) {
            engine::Log::Error("ThreadRetryScheduler: a retry failed with an unknown error");
        }
        task = nullptr;  // released before the lock is taken again
        lock.lock();
    }
}

}  // namespace game
