/*
 * Runs the calls bound in content first and the listeners added by code second, each from a copy
 * of its list. A handler may therefore add or remove entries mid-raise without upsetting the loop.
 */
#include "engine/core/BoundEvent.h"

#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

const FieldType* FieldTraits<BoundEvent>::Get() {
    static const FieldType type = [] {
        FieldType t;
        t.kind = FieldKind::Event;
        t.name = "event";
        t.copy = &detail::CopyValue<BoundEvent>;
        return t;
    }();
    return &type;
}

int BoundEvent::AddListener(std::function<void()> listener) {
    return AddListener([l = std::move(listener)](const OpArg&) { l(); });
}

int BoundEvent::AddListener(std::function<void(const OpArg&)> listener) {
    // Tokens count up and are not reused after a removal, so a stale token cannot remove a later
    // listener.
    int token = nextToken_++;
    listeners_.push_back({token, std::move(listener)});
    return token;
}

void BoundEvent::RemoveListener(int token) {
    std::erase_if(listeners_, [token](const Listener& l) { return l.token == token; });
}

void BoundEvent::Invoke(const OpArg& value) {
    // Copies: a call may edit this event (a handler that removes its own listener).
    std::vector<Call> bound = calls;
    for (const Call& call : bound) {
        // Resolved just before its own call, so a target that an earlier call destroyed is
        // skipped.
        Component* target = call.target.get();
        if (!target || !call.operation) continue;
        try {
            call.operation->call(*target, call.passesValue ? value : call.argument);
        } catch (const std::exception& e) {
            Log::Error("Exception in " + target->DebugName() + " " + call.operation->name + ": " +
                       e.what());
        }
    }
    // Copied only now, so a listener added by a bound call above still hears this raise.
    std::vector<Listener> listeners = listeners_;
    for (const Listener& l : listeners) {
        try {
            l.call(value);
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in event listener: ") + e.what());
        }
    }
}

}  // namespace engine
