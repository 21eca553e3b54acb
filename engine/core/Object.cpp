/*
 * Keeps the table that turns object ids into pointers. The constructor takes a freed slot, or
 * appends one, and stores the object there; the destructor empties the slot and raises its
 * generation, so ids handed out earlier stop matching.
 */
#include "engine/core/Object.h"

#include <stdexcept>
#include <vector>

namespace engine {

namespace {

using object_detail::Slot;

struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: the null id
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
    // The inline lookup reads the slots through these.
    void Publish() const {
        object_detail::slots = slots.data();
        object_detail::slotCount = static_cast<std::uint32_t>(slots.size());
    }
    Registry() { Publish(); }
    ~Registry() {
        object_detail::slots = nullptr;
        object_detail::slotCount = 0;
    }
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

Object::Object() {
    Registry& r = TheRegistry();
    std::uint32_t index;
    if (!r.free.empty()) {
        index = r.free.back();
        r.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(r.slots.size());
        r.slots.push_back(Slot{});
        // Appending may move the array, so the published pointer and count must be refreshed
        // before the next lookup. Reusing a slot changes neither.
        r.Publish();
    }
    r.slots[index].object = this;
    id_ = ObjectId{index, r.slots[index].generation};
    ++r.live;
}

Object::~Object() {
    Registry& r = TheRegistry();
    Slot& slot = r.slots[id_.index];
    slot.object = nullptr;
    // If slot 5 was at generation 1, the old id {5, 1} fails to resolve from here on, even after
    // slot 5 is reused.
    ++slot.generation;
    r.free.push_back(id_.index);
    --r.live;
}

std::size_t Object::LiveCount() { return TheRegistry().live; }

void ThrowDestroyedAccess(const char* what) { throw std::logic_error(what); }

}  // namespace engine
