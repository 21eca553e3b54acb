#include "game/ads/sdk/Delivery.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"

namespace game::ads::sdk {

namespace {

void RunLogged(const std::string& name, Delivery::Task& task) {
    try {
        if (task) task();
    } catch (const std::exception& error) {
        engine::Log::Error(name + ": a callback raised an exception: " + error.what());
    } catch (...) {
        engine::Log::Error(name + ": a callback raised an unknown exception");
    }
    task = nullptr;  // released before the owner takes its lock again
}

}  // namespace

void TaskQueue::Push(Duration due, Delivery::Task task) {
    entries_.push({due, nextSequence_++, std::move(task)});
}

TaskQueue::Entry TaskQueue::Pop() {
    // Moved out before the pop; the due time, which orders the queue, is left alone.
    Entry entry = std::move(const_cast<Entry&>(entries_.top()));
    entries_.pop();
    return entry;
}

std::vector<Delivery::Task> TaskQueue::Clear() {
    std::vector<Delivery::Task> dropped;
    while (!entries_.empty()) dropped.push_back(Pop().task);
    return dropped;
}

// ---- ThreadDelivery ----

ThreadDelivery::ThreadDelivery(std::string name) : name_(std::move(name)), start_(Clock::now()) {
    // threadId_ is written before the thread runs, so that ThreadId() never races its start.
    std::unique_lock lock(mutex_);
    thread_ = std::thread([this] { Run(); });
    threadId_ = thread_.get_id();
}

ThreadDelivery::~ThreadDelivery() {
    Stop();
}

void ThreadDelivery::Post(Duration delay, Task task) {
    if (delay < Duration::zero()) delay = Duration::zero();
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        tasks_.Push(Now() + delay, std::move(task));
    }
    wake_.notify_one();
}

ThreadDelivery::Duration ThreadDelivery::Now() const {
    return Clock::now() - start_;
}

void ThreadDelivery::Stop() {
    if (!thread_.joinable()) return;  // stopped before
    if (std::this_thread::get_id() == threadId_) {
        engine::Log::Error(name_ + ": stopped from inside one of its own callbacks");
        std::terminate();
    }
    std::vector<Task> dropped;  // destroyed here, outside the lock, not on the thread
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped = tasks_.Clear();
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void ThreadDelivery::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (tasks_.Empty()) {
            wake_.wait(lock);
            continue;
        }
        const Duration due = tasks_.NextDue();
        if (Now() < due) {
            wake_.wait_until(lock, start_ + due);
            continue;
        }
        Task task = tasks_.Pop().task;
        lock.unlock();
        RunLogged(name_, task);
        lock.lock();
    }
}

// ---- QueuedDelivery ----

QueuedDelivery::QueuedDelivery(std::string name) : name_(std::move(name)) {}

void QueuedDelivery::Post(Duration delay, Task task) {
    if (delay < Duration::zero()) delay = Duration::zero();
    {
        std::lock_guard lock(mutex_);
        if (stopped_) return;
        delays_.push_back(delay);
        tasks_.Push(now_ + delay, std::move(task));
        // Under the lock, so that a waiter may destroy the queue as soon as it wakes.
        posted_.notify_all();
    }
}

QueuedDelivery::Duration QueuedDelivery::Now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void QueuedDelivery::Stop() {
    std::vector<Task> dropped;
    std::lock_guard lock(mutex_);
    stopped_ = true;
    dropped = tasks_.Clear();
}

bool QueuedDelivery::TakeDue(const Duration* limit, Task& task) {
    std::lock_guard lock(mutex_);
    if (tasks_.Empty() || (limit && tasks_.NextDue() > *limit)) {
        // Nothing else is due by the limit: the clock reaches it under the same lock (a
        // headless run advances every frame, mostly with nothing due).
        if (limit && *limit > now_) now_ = *limit;
        return false;
    }
    TaskQueue::Entry entry = tasks_.Pop();
    if (entry.due > now_) now_ = entry.due;
    task = std::move(entry.task);
    return true;
}

std::size_t QueuedDelivery::AdvanceTo(Duration time) {
    {
        // The usual frame: nothing comes due, and one look under the lock moves the clock.
        std::lock_guard lock(mutex_);
        if (tasks_.Empty() || tasks_.NextDue() > time) {
            if (time > now_) now_ = time;
            return 0;
        }
    }
    std::size_t ran = 0;
    Task task;
    while (TakeDue(&time, task)) {
        RunLogged(name_, task);
        ++ran;
    }
    return ran;
}

bool QueuedDelivery::RunNext() {
    Task task;
    if (!TakeDue(nullptr, task)) return false;
    RunLogged(name_, task);
    return true;
}

std::size_t QueuedDelivery::Pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.Size();
}

std::vector<QueuedDelivery::Duration> QueuedDelivery::PostedDelays() const {
    std::lock_guard lock(mutex_);
    return delays_;
}

bool QueuedDelivery::WaitForPosted(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return posted_.wait_for(lock, timeout, [&] { return delays_.size() >= count; });
}

}  // namespace game::ads::sdk
