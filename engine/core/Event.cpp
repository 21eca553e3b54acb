#include "engine/core/Event.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

void MulticastEvent::Add(Subscriber subscriber) {
    auto current = list_.load();
    for (;;) {
        auto next = std::make_shared<List>(*current);
        next->push_back(subscriber);
        if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next))))
            return;
    }
}

void MulticastEvent::Remove(const void* key, const void* member) {
    auto current = list_.load();
    for (;;) {
        auto next = std::make_shared<List>(*current);
        // Remove the last matching entry, so a pair subscribed twice needs two removals.
        for (auto it = next->rbegin(); it != next->rend(); ++it) {
            if (it->key == key && it->member == member) {
                next->erase(std::next(it).base());
                break;
            }
        }
        if (next->size() == current->size()) return;  // nothing to remove
        if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next))))
            return;
    }
}

void MulticastEvent::Subscribe(const void* key, std::function<void()> callback) {
    Subscriber s;
    s.key = key;
    s.member = nullptr;
    s.call = std::move(callback);
    Add(std::move(s));
}

void MulticastEvent::Unsubscribe(const void* key) { Remove(key, nullptr); }

void MulticastEvent::Clear() { list_.store(std::make_shared<const List>()); }

void MulticastEvent::Raise() const {
    auto snapshot = list_.load();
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
