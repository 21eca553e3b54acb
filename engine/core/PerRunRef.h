#pragma once

#include "engine/core/Object.h"
#include "engine/core/RunContext.h"

namespace engine {

// A handle that belongs to the current run (see RunContext), for a single-instance service's
// `Instance`: it reads like a Ref<T> at its call sites and is empty in a fresh run.
template <class T>
class PerRunRef {
public:
    PerRunRef() = default;

    T* get() const { return ref_->get(); }
    T* operator->() const { return ref_.value().operator->(); }
    T& operator*() const { return *ref_.value(); }
    explicit operator bool() const { return static_cast<bool>(ref_.value()); }
    operator Ref<T>() const { return ref_.value(); }  // NOLINT: stands for the handle
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const Ref<T>& other) const { return ref_.value() == other; }

    PerRunRef& operator=(Ref<T> ref) {
        ref_ = std::move(ref);
        return *this;
    }
    PerRunRef& operator=(T* object) { return *this = Ref<T>(object); }
    PerRunRef& operator=(std::nullptr_t) { return *this = Ref<T>(); }

private:
    PerRun<Ref<T>> ref_;
};

}  // namespace engine
