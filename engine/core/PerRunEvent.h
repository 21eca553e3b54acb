#pragma once

#include <functional>
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/RunContext.h"

namespace engine {

// A multicast event whose subscriber list belongs to the current run (see RunContext): a
// static event declared with it reads exactly like a MulticastEvent at its call sites, and a
// fresh run starts with no subscribers.
class PerRunEvent {
public:
    PerRunEvent() = default;

    template <auto Member, class C>
    void Subscribe(C* object) {
        event_->template Subscribe<Member>(object);
    }
    template <auto Member, class C>
    void Unsubscribe(C* object) {
        event_->template Unsubscribe<Member>(object);
    }
    void Subscribe(const void* key, std::function<void()> callback) {
        event_->Subscribe(key, std::move(callback));
    }
    void Unsubscribe(const void* key) { event_->Unsubscribe(key); }
    void Raise() const { event_->Raise(); }
    bool HasSubscribers() const { return event_->HasSubscribers(); }
    std::size_t SubscriberCount() const { return event_->SubscriberCount(); }
    void Clear() { event_->Clear(); }

    MulticastEvent& event() const { return event_.value(); }

private:
    PerRun<MulticastEvent> event_;
};

}  // namespace engine
