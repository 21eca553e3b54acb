#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/PerRunRef.h"

namespace game {

// Runs callbacks handed over from any thread (the ads SDK's) on the main thread, once per
// frame. Lives in the start-up scene and persists for the whole run.
class MainThreadDispatcher : public engine::Component {
public:
    using Action = std::function<void()>;

    static engine::PerRunRef<MainThreadDispatcher> instance;

    // Becomes the single instance and persists; a second dispatcher destroys its own object.
    void Init();
    // Safe from any thread. The job runs on the main thread during a later frame, or during
    // this one if the queue is being drained when it arrives.
    void AddJob(Action newJob);

    // Drains the queue: a job that adds a job has it run in the same frame. A job that throws
    // ends this frame's draining (the engine logs it); the jobs behind it wait for the next.
    void Update() override;

    std::size_t PendingJobs() const;

    static void Describe(engine::TypeBuilder<MainThreadDispatcher>& t);

private:
    mutable std::mutex mutex_;
    std::deque<Action> _jobs;
    // _jobs.size(), written under the lock: most frames find nothing and need not take it.
    std::atomic<std::size_t> queued_{0};
};

}  // namespace game
