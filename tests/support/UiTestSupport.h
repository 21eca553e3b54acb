#pragma once

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

// Interface objects and taps through the real input path: pointer events go into the world's
// Input in screen pixels (through the current Screen mapping), the frames run, and the UI
// system hit-tests and dispatches them as it does for a person.

// An object with a RectTransform, under a parent or as a root.
engine::GameObject* CreateUiObject(TestWorld& tw, const std::string& name,
                                   engine::GameObject* parent = nullptr);
engine::RectTransform* RectOf(engine::GameObject* object);
// A tappable button (an Image and a Button) of that size, centred at the point of its parent.
engine::GameObject* CreateButton(TestWorld& tw, const std::string& name, engine::Vec2 at,
                                 engine::GameObject* parent, engine::Vec2 size = {120, 120});

// Queue one pointer event at a canvas point; the next frame takes it.
void PointerDown(TestWorld& tw, engine::Vec2 canvasPoint);
void PointerMove(TestWorld& tw, engine::Vec2 canvasPoint);
void PointerUp(TestWorld& tw, engine::Vec2 canvasPoint);

// A frame with the pointer going down at the point, then a frame with it coming up there.
void Tap(TestWorld& tw, engine::Vec2 canvasPoint);

// A canvas point where a tap lands on the object (or, failing that, on something under it):
// its centre if possible, else another point of its rect; nothing when it is covered, hidden
// or off the canvas.
std::optional<engine::Vec2> TapPointOf(TestWorld& tw, engine::GameObject* object);

// Taps the object at TapPointOf. When no tap can reach it, fails the test (saying what a tap on
// its centre would hit instead), taps nothing and returns false.
bool TapObject(TestWorld& tw, engine::GameObject* object);

// A frame with the Back key (Escape) pressed; its release follows in the next frame.
void PressBack(TestWorld& tw);

}  // namespace testing_support
