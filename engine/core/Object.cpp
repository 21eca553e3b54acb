#include "engine/core/Object.h"

#include <stdexcept>
#include <vector>

namespace engine {

namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: the null id
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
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
    }
    r.slots[index].object = this;
    id_ = ObjectId{index, r.slots[index].generation};
    ++r.live;
}

Object::~Object() {
    Registry& r = TheRegistry();
    Slot& slot = r.slots[id_.index];
    slot.object = nullptr;
    ++slot.generation;
    r.free.push_back(id_.index);
    --r.live;
}

Object* Object::Resolve(ObjectId id) {
    if (!id.index) return nullptr;
    const Registry& r = TheRegistry();
    if (id.index >= r.slots.size()) return nullptr;
    const Slot& slot = r.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t Object::LiveCount() { return TheRegistry().live; }

void ThrowDestroyedAccess(const char* what) { throw std::logic_error(what); }

}  // namespace engine
