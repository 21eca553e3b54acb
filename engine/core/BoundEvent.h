#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace engine {

// An event that content binds to operations by name (a button's click, a slider's value
// change, a level's handler) and that code can add listeners to. Copying it (when a template
// is cloned) copies the bound calls, remapped by the cloner, but not the listeners that code
// added at run time.
class BoundEvent {
public:
    struct Call {
        Ref<Component> target;
        const Operation* operation = nullptr;
        OpArg argument;           // the fixed argument given in content, if any
        bool passesValue = false;  // pass the value of the raise instead (a slider's value)
    };

    BoundEvent() = default;
    BoundEvent(const BoundEvent& other) : calls(other.calls) {}
    BoundEvent& operator=(const BoundEvent& other) {
        calls = other.calls;
        return *this;
    }

    std::vector<Call> calls;

    int AddListener(std::function<void()> listener);
    int AddListener(std::function<void(const OpArg&)> listener);
    void RemoveListener(int token);
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t ListenerCount() const { return listeners_.size(); }

    // Calls the bound operations in order, then the listeners. Calls whose target has been
    // destroyed are skipped; an error in one call is logged and the rest still run.
    void Invoke(const OpArg& value = {});

private:
    struct Listener {
        int token;
        std::function<void(const OpArg&)> call;
    };
    std::vector<Listener> listeners_;
    int nextToken_ = 1;
};

}  // namespace engine
