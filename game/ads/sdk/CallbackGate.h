#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace game::ads::sdk {

// Lets an SDK object promise "no callback after Destroy()": every delivery runs through
// Run(), and Close() refuses new deliveries and waits until those running on other threads
// have returned. A delivery on the closing thread itself (Destroy() called from inside one
// of the object's own callbacks) is not waited for, so that case cannot deadlock.
class CallbackGate {
public:
    CallbackGate() = default;
    CallbackGate(const CallbackGate&) = delete;
    CallbackGate& operator=(const CallbackGate&) = delete;

    // Runs the callback unless the gate is closed; returns whether it ran.
    template <class F>
    bool Run(F&& callback) {
        if (!Enter()) return false;
        Leaver leaver{this};
        std::forward<F>(callback)();
        return true;
    }

    void Close();
    bool IsClosed() const;

private:
    struct Leaver {
        CallbackGate* gate;
        ~Leaver() { gate->Leave(); }
    };

    bool Enter();
    void Leave();

    mutable std::mutex mutex_;
    std::condition_variable idle_;
    bool closed_ = false;
    std::vector<std::thread::id> running_;
};

}  // namespace game::ads::sdk
