/*
 * Passes a component's requests on to the world of its object: enabling to Reconcile, routines and
 * delayed calls to the scheduler. Operations are found by name in the type description, and an
 * unknown name is logged, not thrown. Stopping, cancelling and querying do nothing without an
 * object, while Invoke and CallOperation need a component that GameObject::Attach has set up.
 */
#include "engine/core/Component.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored even with no object yet, so a component disabled before it is attached stays
    // disabled.
    enabled_ = enabled;
    if (gameObject_) gameObject_->world().Reconcile(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

std::string Component::DebugName() const {
    std::string text = type_ ? type_->name : std::string("Component");
    if (gameObject_) text += " on '" + gameObject_->Path() + "'";
    return text;
}

Coroutine Component::StartCoroutine(Routine routine) {
    // Tests the object and not enabled_, so a disabled component on an active object can still
    // start a routine.
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because " + DebugName() + " is inactive");
        return {};
    }
    return gameObject_->world().scheduler().Start(this, std::move(routine));
}

void Component::StopCoroutine(Coroutine routine) {
    if (gameObject_) gameObject_->world().scheduler().Stop(routine);
}

void Component::StopAllCoroutines() {
    if (gameObject_) gameObject_->world().scheduler().StopAll(this);
}

void Component::Invoke(std::string_view operation, float seconds) {
    // Checked now, so a misspelt name is reported at the request and not when the delay runs out.
    if (!type_->FindOperation(operation)) {
        Log::Error("Invoke: '" + std::string(operation) + "' is not an operation of " +
                   DebugName());
        return;
    }
    gameObject_->world().scheduler().Invoke(this, std::string(operation), seconds);
}

void Component::CancelInvoke(std::string_view operation) {
    if (gameObject_) gameObject_->world().scheduler().CancelInvoke(this, operation);
}

void Component::CancelInvoke() {
    if (gameObject_) gameObject_->world().scheduler().CancelInvoke(this);
}

bool Component::IsInvoking(std::string_view operation) const {
    return gameObject_ && gameObject_->world().scheduler().IsInvoking(this, operation);
}

namespace detail {
// Call it only inside a catch block: the bare throw raises the current exception again to sort it
// by type, and with none in flight it would end the program.
void ReportMomentException(const Component& c, const char* moment) {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Exception in " + c.DebugName() + " " + moment + ": " + e.what());
    } catch (...) {
        Log::Error("Exception in " + c.DebugName() + " " + moment + ": unknown error");
    }
}
}  // namespace detail

bool Component::CallOperation(std::string_view operation, const OpArg& argument) {
    const Operation* op = type_->FindOperation(operation);
    if (!op) {
        Log::Error("'" + std::string(operation) + "' is not an operation of " + DebugName());
        return false;
    }
    try {
        op->call(*this, argument);
    } catch (const std::exception& e) {
        Log::Error("Exception in " + DebugName() + " " + std::string(operation) + ": " + e.what());
    } catch (...) {
        Log::Error("Exception in " + DebugName() + " " + std::string(operation) + ": unknown");
    }
    // True means the operation was found and called, even if it threw.
    return true;
}

}  // namespace engine
