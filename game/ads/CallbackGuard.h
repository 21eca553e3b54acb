#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace game {

// Lets an ad network or unit stop the SDK's callbacks from reaching it once it goes away.
// Every callback the owner hands out runs through Run(); the owner's destructor calls Close(),
// which refuses further calls and waits for those still running on other threads. Shared
// (std::shared_ptr) with the callbacks, so a late one finds the guard closed, not freed.
class CallbackGuard {
public:
    CallbackGuard() = default;
    CallbackGuard(const CallbackGuard&) = delete;
    CallbackGuard& operator=(const CallbackGuard&) = delete;

    // Runs the call unless closed; returns whether it ran.
    template <class F>
    bool Run(F&& call) {
        if (!Enter()) return false;
        struct Leave {
            CallbackGuard* guard;
            ~Leave() { guard->Leave(); }
        } leave{this};
        std::forward<F>(call)();
        return true;
    }

    // A call running on the closing thread itself is not waited for (it is the caller).
    void Close();

private:
    bool Enter();
    void Leave();

    std::mutex mutex_;
    std::condition_variable idle_;
    bool closed_ = false;
    std::vector<std::thread::id> running_;
};

}  // namespace game
