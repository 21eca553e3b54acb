/*
 * A mutex-guarded queue carries jobs from any thread to Update, which runs them in the order they
 * were added. An atomic copy of the queue's length lets an idle frame return without locking.
 */
#include "game/app/MainThreadDispatcher.h"

#include "engine/core/World.h"

namespace game {

engine::PerRunRef<MainThreadDispatcher> MainThreadDispatcher::instance;

void MainThreadDispatcher::Init() {
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void MainThreadDispatcher::AddJob(Action newJob) {
    std::lock_guard lock(mutex_);
    _jobs.push_back(std::move(newJob));
    queued_.store(_jobs.size(), std::memory_order_release);
}

void MainThreadDispatcher::Update() {
    for (;;) {
        if (queued_.load(std::memory_order_acquire) == 0) return;
        Action job;
        {
            // The lock covers only taking the job out. Running it under the lock would deadlock as
            // soon as the job called AddJob, because the mutex is not recursive.
            std::lock_guard lock(mutex_);
            if (_jobs.empty()) return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
            // Lowered before the job runs, so a job that throws is already off the queue and is
            // not run again.
            queued_.store(_jobs.size(), std::memory_order_release);
        }
        if (job) job();  // an error leaves this loop; the engine logs it
    }
}

std::size_t MainThreadDispatcher::PendingJobs() const {
    std::lock_guard lock(mutex_);
    return _jobs.size();
}

void MainThreadDispatcher::Describe(engine::TypeBuilder<MainThreadDispatcher>& t) {
    t.Name("MainThreadDispatcher");
    t.Operation("Init", &MainThreadDispatcher::Init);
}

}  // namespace game
