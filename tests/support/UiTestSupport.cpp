/*
 * Builds interface objects for tests and drives them with pointer and key events fed to the
 * world's Input. Points are given in canvas units and converted to screen pixels just before they
 * are fed. The feeding functions only queue; Tap and PressBack also run frames. TapObject adds a
 * search for a point where the object can really be hit, so a covered button fails the test
 * instead of being clicked through what hides it.
 */
#include "tests/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"

namespace testing_support {

using engine::GameObject;
using engine::Input;
using engine::Vec2;

namespace {

Input& InputOf(TestWorld& tw) {
    engine::UiSystem::Of(tw.world());  // taps need someone to dispatch them
    return Input::For(tw.world());
}

Vec2 ToScreen(TestWorld& tw, Vec2 canvasPoint) {
    const engine::UiSystem& ui = engine::UiSystem::Of(tw.world());
    return engine::Screen::ToScreen(canvasPoint, ui.screenWidth(), ui.screenHeight());
}

// Walks up from the hit object, so an object counts as being within itself.
bool Within(const GameObject* hit, const GameObject* object) {
    for (const GameObject* o = hit; o; o = o->parent())
        if (o == object) return true;
    return false;
}

}  // namespace

GameObject* CreateUiObject(TestWorld& tw, const std::string& name, GameObject* parent) {
    return tw->CreateObject(name, parent, &engine::TypeOf<engine::RectTransform>());
}

engine::RectTransform* RectOf(GameObject* object) {
    return engine::RectTransform::Of(object);
}

GameObject* CreateButton(TestWorld& tw, const std::string& name, Vec2 at, GameObject* parent,
                         Vec2 size) {
    GameObject* o = CreateUiObject(tw, name, parent);
    RectOf(o)->sizeDelta = size;
    RectOf(o)->SetAnchoredPosition(at);
    o->AddComponent<engine::Image>();
    o->AddComponent<engine::Button>();
    return o;
}

void PointerDown(TestWorld& tw, Vec2 p) {
    InputOf(tw).FeedPointerDown(ToScreen(tw, p));
}
void PointerMove(TestWorld& tw, Vec2 p) {
    InputOf(tw).FeedPointerMove(ToScreen(tw, p));
}
void PointerUp(TestWorld& tw, Vec2 p) {
    InputOf(tw).FeedPointerUp(ToScreen(tw, p));
}

void Tap(TestWorld& tw, Vec2 canvasPoint) {
    PointerDown(tw, canvasPoint);
    tw.Frame();
    PointerUp(tw, canvasPoint);
    // This second frame takes the release, so a click it causes has been dispatched when Tap
    // returns.
    tw.Frame();
}

std::optional<Vec2> TapPointOf(TestWorld& tw, GameObject* object) {
    engine::RectTransform* rt = RectOf(object);
    if (!rt) return std::nullopt;
    const auto corners = rt->GetWorldCorners();
    // Working from one corner along two edge vectors keeps the sample points inside the rect even
    // when it is rotated.
    const Vec2 origin = corners[0], across = corners[3] - corners[0], up = corners[1] - corners[0];
    engine::UiSystem& ui = engine::UiSystem::Of(tw.world());
    ui.Refresh();
    static constexpr float kSteps[] = {0.5f, 0.25f, 0.75f, 0.1f, 0.9f};
    // All 25 points are tried for a hit on the object itself before a hit on a descendant is
    // accepted, such as a label covering its button. The centre comes first: for a rect at (100,
    // 100) sized 200 by 100 the order starts (200, 150), (150, 150), (250, 150).
    for (bool exact : {true, false}) {
        for (float v : kSteps) {
            for (float u : kSteps) {
                const Vec2 p = origin + across * u + up * v;
                const auto* hit = ui.HitTest(p);
                GameObject* hitObject = hit ? hit->graphic->gameObject() : nullptr;
                if (exact ? hitObject == object : Within(hitObject, object)) return p;
            }
        }
    }
    return std::nullopt;
}

bool TapObject(TestWorld& tw, GameObject* object) {
    if (!object) {
        // ADD_FAILURE does not stop the test, so a caller that depends on the tap has to check the
        // result.
        ADD_FAILURE() << "TapObject: no object to tap";
        return false;
    }
    if (std::optional<Vec2> p = TapPointOf(tw, object)) {
        Tap(tw, *p);
        return true;
    }
    std::string instead = "nothing";
    if (engine::RectTransform* rt = RectOf(object)) {
        const auto c = rt->GetWorldCorners();
        // Corners 0 and 2 are opposite, so their midpoint is the centre.
        const Vec2 centre = (c[0] + c[2]) / 2;
        if (GameObject* hit = engine::UiSystem::Of(tw.world()).Raycast(centre))
            instead = "'" + hit->Path() + "'";
    } else {
        instead = "nothing (it has no RectTransform)";
    }
    ADD_FAILURE() << "TapObject: a tap cannot reach '" << object->Path()
                  << "'; on its centre it would hit " << instead;
    return false;
}

void PressBack(TestWorld& tw) {
    Input& input = InputOf(tw);
    // Unlike Tap, which gives press and release a frame each, this feeds both and then runs one
    // frame.
    input.FeedKeyDown(engine::KeyCode::Escape);
    input.FeedKeyUp(engine::KeyCode::Escape);
    tw.Frame();
}

}  // namespace testing_support
