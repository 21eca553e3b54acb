#pragma once

#include <mutex>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// A multicast callback without arguments. Subscribers are identified by (object, member), so
// the same pair unsubscribes what it subscribed. The subscriber list is an immutable snapshot
// replaced by compare-and-swap: subscribing is safe from any thread, and raising iterates the
// snapshot it started with. (The swap is guarded by a small mutex rather than
// std::atomic<std::shared_ptr>, whose lock-bit implementation the thread sanitizer cannot
// see.) A subscriber that is an engine object and has been destroyed is skipped rather than
// called.
class MulticastEvent {
public:
    MulticastEvent() : list_(std::make_shared<const List>()) {}
    MulticastEvent(const MulticastEvent&) = delete;
    MulticastEvent& operator=(const MulticastEvent&) = delete;

    template <auto Member, class C>
    void Subscribe(C* object) {
        Add(MakeSubscriber<Member>(object));
    }
    template <auto Member, class C>
    void Unsubscribe(C* object) {
        Remove(KeyOf(object), MemberKey<Member>());
    }

    // A free callback under an explicit key, for code that is not a member function.
    void Subscribe(const void* key, std::function<void()> callback);
    void Unsubscribe(const void* key);

    // Calls every subscriber of the current snapshot. An error raised by one subscriber is
    // logged and the others are still called.
    void Raise() const;
    bool HasSubscribers() const { return !Load()->empty(); }
    std::size_t SubscriberCount() const { return Load()->size(); }
    void Clear();

private:
    struct Subscriber {
        const void* key = nullptr;     // the object
        const void* member = nullptr;  // which member function
        ObjectId object;               // set when the subscriber is an engine object
        std::function<void()> call;
    };
    using List = std::vector<Subscriber>;

    template <auto Member>
    static const void* MemberKey() {
        static const char tag = 0;
        return &tag;
    }
    template <class C>
    static const void* KeyOf(C* object) {
        return static_cast<const void*>(object);
    }
    template <auto Member, class C>
    static Subscriber MakeSubscriber(C* object) {
        Subscriber s;
        s.key = KeyOf(object);
        s.member = MemberKey<Member>();
        if constexpr (std::is_base_of_v<Object, C>) s.object = object->id();
        s.call = [object] { (object->*Member)(); };
        return s;
    }

    void Add(Subscriber subscriber);
    void Remove(const void* key, const void* member);
    std::shared_ptr<const List> Load() const;
    // Replaces the list with `next` if it is still `expected`.
    bool CompareExchange(const std::shared_ptr<const List>& expected,
                         std::shared_ptr<const List> next);

    mutable std::mutex mutex_;
    std::shared_ptr<const List> list_;
};

}  // namespace engine
