#pragma once

#include "engine/core/Math.h"

namespace engine {

// What a pointer handler hears about the pointer.
struct PointerEvent {
    Vec2 position;        // reference canvas (world) coordinates
    Vec2 screenPosition;  // window pixels
};

// Interfaces a component implements to hear the pointer. The UI system finds the handler of an
// event on the object that was hit or the nearest of its ancestors that has one (active and
// enabled), and calls every component of that object that implements the interface.

// The pointer went down over the object.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};

// The pointer that went down over the object came up, wherever it is now.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

// The pointer went down and came up over the same handler: a tap.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

// The pointer that went down over the object moved while held, wherever it is now.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEvent& event) = 0;
};

}  // namespace engine
