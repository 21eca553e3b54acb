/*
 * Keeps subscribers in a list that is never edited in place, so Raise can walk its snapshot with
 * no lock held. Add and Remove build a changed copy and swap it in, starting over if another
 * thread got there first. A callback may thus subscribe or unsubscribe freely, and the change
 * shows from the next raise.
 */
#include "engine/core/Event.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<const MulticastEvent::List> MulticastEvent::Load() const {
    std::lock_guard lock(mutex_);
    return list_;
}

bool MulticastEvent::CompareExchange(const std::shared_ptr<const List>& expected,
                                     std::shared_ptr<const List> next) {
    std::lock_guard lock(mutex_);
    // Comparing pointers is enough: the caller still holds the expected list, so no new list can
    // have its address.
    if (list_ != expected) return false;
    list_ = std::move(next);
    return true;
}

void MulticastEvent::Add(Subscriber subscriber) {
    for (;;) {
        auto current = Load();
        // Made at its final size: a copy pushed onto would be moved once more to grow.
        auto next = std::make_shared<List>();
        next->reserve(current->size() + 1);
        next->insert(next->end(), current->begin(), current->end());
        // Copied, not moved, because a lost swap goes round again and needs it intact.
        next->push_back(subscriber);
        if (CompareExchange(current, std::move(next))) return;
    }
}

void MulticastEvent::Remove(const void* key, const void* member) {
    for (;;) {
        auto current = Load();
        auto next = std::make_shared<List>(*current);
        // Remove the last matching entry, so a pair subscribed twice needs two removals.
        for (auto it = next->rbegin(); it != next->rend(); ++it) {
            if (it->key == key && it->member == member) {
                // A reverse iterator's base() lies one past its element: for a match at index 1,
                // it.base() is index 2 and the stepped one is index 1.
                next->erase(std::next(it).base());
                break;
            }
        }
        if (next->size() == current->size()) return;  // nothing to remove
        if (CompareExchange(current, std::move(next))) return;
    }
}

void MulticastEvent::Subscribe(const void* key, std::function<void()> callback) {
    Subscriber s;
    s.key = key;
    // Null never equals a member's tag address, so unsubscribing by key leaves member
    // subscriptions alone.
    s.member = nullptr;
    s.call = std::move(callback);
    Add(std::move(s));
}

void MulticastEvent::Unsubscribe(const void* key) { Remove(key, nullptr); }

void MulticastEvent::Clear() {
    // An Add under way during this fails its exchange and retries on the empty list.
    auto empty = std::make_shared<const List>();
    std::lock_guard lock(mutex_);
    list_ = std::move(empty);
}

void MulticastEvent::Raise() const {
    auto snapshot = Load();
    for (const Subscriber& s : *snapshot) {
        if (s.object && !Object::Resolve(s.object)) continue;
        try {
            s.call();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in event handler: ") + e.what());
        } catch (...) {
            Log::Error("Exception in event handler: unknown error");
        }
    }
}

}  // namespace engine
