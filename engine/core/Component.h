#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider2D;
class GameObject;
class Transform;
class World;

// A behaviour attached to a scene object. Override the moments you need, as public members;
// only the per-frame moments a type overrides cost anything per frame (the world reads that
// from the type's description).
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const TypeInfo& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // Destroy was called and takes effect at the end of the frame.
    bool isDestroying() const { return destroyRequested_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* AddComponent() const;

    // Routines (see Routine.h). Starting one on an inactive object logs an error and returns a
    // null handle.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine routine);
    void StopAllCoroutines();

    // Delayed calls of this component's operations by name.
    void Invoke(std::string_view operation, float seconds);
    void CancelInvoke(std::string_view operation);
    void CancelInvoke();
    bool IsInvoking(std::string_view operation) const;

    // Calls an operation of this component's type by name now; false (and a log line) when
    // the type has no such operation.
    bool CallOperation(std::string_view operation, const OpArg& argument = {});

    // ---- moments ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // "Level on 'Level/Panel'", for log lines.
    std::string DebugName() const;

private:
    friend class World;
    friend class GameObject;
    friend class Scheduler;

    GameObject* gameObject_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool delivered_ = false;  // OnEnable delivered and not yet followed by OnDisable
    bool started_ = false;
    bool startPending_ = false;
    bool destroyRequested_ = false;
    std::int32_t listSlot_[3] = {-1, -1, -1};
    std::uint32_t firstRoutine_ = 0;  // the scheduler's list of this component's routines
};

// dynamic_cast<T*>(component), remembered per component type. Lookups by type run for many
// components every frame, and a failed dynamic_cast walks the class tree comparing type
// names; a component's own type (exact, as created) always casts the same way.
template <class T>
T* ComponentCast(Component* component) {
    if constexpr (std::is_same_v<T, Component>) {
        return component;
    } else {
        constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN, kNotA = PTRDIFF_MAX;
        thread_local std::vector<std::ptrdiff_t> offsets;  // by TypeInfo::slot
        const std::uint32_t slot = component->type().slot;
        if (slot >= offsets.size()) offsets.resize(slot + 1, kUnknown);
        std::ptrdiff_t& offset = offsets[slot];
        auto* bytes = reinterpret_cast<char*>(component);
        if (offset == kUnknown) {
            T* cast = dynamic_cast<T*>(component);
            offset = cast ? reinterpret_cast<char*>(cast) - bytes : kNotA;
            return cast;
        }
        return offset == kNotA ? nullptr : reinterpret_cast<T*>(bytes + offset);
    }
}

namespace detail {
template <class T>
std::uint32_t MomentsOf() {
    std::uint32_t flags = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        flags |= kHasFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
        flags |= kHasUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        flags |= kHasLateUpdate;
    return flags;
}

// Logs the exception being handled as thrown by `c`'s `moment`.
void ReportMomentException(const Component& c, const char* moment);

enum MomentIndex { kFixedUpdateMoment = 0, kUpdateMoment = 1, kLateUpdateMoment = 2 };

// A qualified call names T's own override (or the one it inherits), so it is a direct call
// the compiler can inline; the per-type list only ever holds components made as exactly T.
template <class T, int Moment>
void RunMomentBatch(std::vector<Component*>& items, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = items[i];  // indexed each time: a component may disable another
        if (!c) continue;
        try {
            if constexpr (Moment == kFixedUpdateMoment) static_cast<T*>(c)->T::FixedUpdate();
            else if constexpr (Moment == kUpdateMoment) static_cast<T*>(c)->T::Update();
            else static_cast<T*>(c)->T::LateUpdate();
        } catch (...) {
            constexpr const char* kNames[] = {"FixedUpdate", "Update", "LateUpdate"};
            ReportMomentException(*c, kNames[Moment]);
        }
    }
}

template <class T>
void SetMomentBatches(TypeInfo& info) {
    // An abstract type has no components of its own; a pure override cannot be called.
    if constexpr (!std::is_abstract_v<T>) {
        if (info.moments & kHasFixedUpdate)
            info.runMoment[kFixedUpdateMoment] = &RunMomentBatch<T, kFixedUpdateMoment>;
        if (info.moments & kHasUpdate)
            info.runMoment[kUpdateMoment] = &RunMomentBatch<T, kUpdateMoment>;
        if (info.moments & kHasLateUpdate)
            info.runMoment[kLateUpdateMoment] = &RunMomentBatch<T, kLateUpdateMoment>;
    }
}
}  // namespace detail

}  // namespace engine

// GetComponent and AddComponent are defined with GameObject; every user of a component sees
// them through this include.
#include "engine/core/GameObject.h"
