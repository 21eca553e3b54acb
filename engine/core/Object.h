#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

// Identity of a live engine object: a slot in the registry plus the slot's generation.
// A destroyed object's slot gets a new generation, so stale ids never resolve.
struct ObjectId {
    std::uint32_t index = 0;  // 0 is the null id
    std::uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr explicit operator bool() const { return index != 0; }
};

class Object;

namespace object_detail {
// One slot of the object registry. Every handle dereference looks one up, so the lookup is
// inline; the registry (Object.cpp) keeps the two names below current.
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
inline const Slot* slots = nullptr;
inline std::uint32_t slotCount = 0;
}  // namespace object_detail

// Base of scene objects and components. Registers itself so that weak handles can tell
// whether it still exists. Main thread only.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }

    // The live object behind an id, or null once it has been destroyed.
    static Object* Resolve(ObjectId id) {
        if (id.index >= object_detail::slotCount) return nullptr;  // slot 0 holds no object
        const object_detail::Slot& slot = object_detail::slots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    // How many objects are alive (tests check that nothing leaks).
    static std::size_t LiveCount();

private:
    ObjectId id_;
    std::string name_;
};

struct RefBase {
    ObjectId id;
};

// A weak handle: tests false once its object has been destroyed. Dereferencing a handle to
// a destroyed object is a checked error, never undefined behaviour.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: reads like a pointer
    Ref(T* object) {  // NOLINT: reads like a pointer
        id = object ? static_cast<const Object*>(object)->id() : ObjectId{};
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT

    T* get() const {
        Object* object = Object::Resolve(id);
        if constexpr (std::is_same_v<T, Object>) return object;
        else return static_cast<T*>(object);
    }
    T* operator->() const;
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return id == other.id; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    // A handle to the same object seen as a more derived type, or null if it is not one.
    template <class U>
    static Ref Cast(const Ref<U>& other) {
        return Ref(dynamic_cast<T*>(other.get()));
    }
};

[[noreturn]] void ThrowDestroyedAccess(const char* what);

template <class T>
T* Ref<T>::operator->() const {
    T* object = get();
    if (!object) ThrowDestroyedAccess("access through a handle to a destroyed or missing object");
    return object;
}

}  // namespace engine
