/*
 * Sends pointer events through a whole test world and checks which click handlers hear them. Most
 * tests build the same scene of two overlapping buttons, whose listeners append their names to one
 * shared list, so the list shows who was clicked and in what order. A table of scene changes
 * covers which button a single tap reaches; the later tests cover the press itself, meaning where
 * it starts and ends, what happens to the button meanwhile, and clicks made from code. A press and
 * its release are handled in separate frames, so a click needs two frames to arrive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TapReceiver.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiTestSupport.h"

using namespace engine;
using namespace testing_support;

namespace {

// Two overlapping 400 x 400 buttons on a screen canvas: A (the first sibling) centred at
// (860, 540) and B centred at (1060, 540). They overlap for 860 <= x < 1060.
struct TwoButtons {
    TestWorld tw;
    GameObject* canvas = nullptr;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    std::vector<std::string> clicks;

    TwoButtons() {
        canvas = CreateUiObject(tw, "Canvas");
        canvas->AddComponent<Canvas>();
        // Offsets count from the canvas centre (960, 540), so A spans x 660 to 1060 and B spans x
        // 860 to 1260, both with y from 340 to 740. The points in the cases below rely on these
        // edges.
        a = MakeButton("A", {-100, 0});
        b = MakeButton("B", {100, 0});
    }
    GameObject* MakeButton(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
        GameObject* o = CreateUiObject(tw, name, parent ? parent : canvas);
        RectOf(o)->sizeDelta = {400, 400};
        RectOf(o)->SetAnchoredPosition(at);
        o->AddComponent<Image>();
        // The listener keeps a pointer to this scene, so a scene must stay where it was
        // constructed; a copy's buttons would still report to the first one.
        o->AddComponent<Button>()->onClick.AddListener([this, name] { clicks.push_back(name); });
        return o;
    }
    // Clicks seen by a tap at the point, joined ("" for none).
    std::string TapAt(Vec2 p) {
        // Starting empty ties the result to this tap alone. Should both buttons hear it, the two
        // names would come back together and match no expected value.
        clicks.clear();
        Tap(tw, p);
        std::string all;
        for (const auto& c : clicks) all += c;
        return all;
    }
};

constexpr Vec2 kOverlap{960, 540};
constexpr Vec2 kOnlyA{700, 540};

// setup changes a freshly built scene before the tap at point; clicked is what TapAt must then
// return.
struct ClickCase {
    const char* name;
    std::function<void(TwoButtons&)> setup;
    Vec2 point;
    const char* clicked;
};

TEST(Click, WhichButtonATapClicks) {
    // The points for the turned B are picked to tell its square from its bounding box. (870, 350)
    // is 190 left and 190 below B's centre, about 269 along the diagonal, while the turned side is
    // only 200 away, so A gets the tap. (1060, 810) is 270 above the centre, within the turned
    // corner's reach of about 283 but beyond the old top edge at 740.
    const std::vector<ClickCase> cases = {
        {"the later sibling is in front", [](TwoButtons&) {}, kOverlap, "B"},
        {"a point only A covers", [](TwoButtons&) {}, kOnlyA, "A"},
        {"outside both", [](TwoButtons&) {}, {200, 200}, ""},
        {"B not a raycast target lets the tap through",
         [](TwoButtons& s) { s.b->GetComponent<Image>()->raycastTarget = false; }, kOverlap, "A"},
        {"B's image disabled", [](TwoButtons& s) { s.b->GetComponent<Image>()->SetEnabled(false); },
         kOverlap, "A"},
        {"B inactive", [](TwoButtons& s) { s.b->SetActive(false); }, kOverlap, "A"},
        {"B under an inactive parent",
         [](TwoButtons& s) {
             GameObject* box = CreateUiObject(s.tw, "Box", s.canvas);
             s.b->SetParent(box, false);
             // Only the box is switched off; B's own active flag is untouched, so the hit test has
             // to respect the parents' state.
             box->SetActive(false);
         },
         kOverlap, "A"},
        {"B's button destroyed: its image still catches the tap",
         [](TwoButtons& s) {
             Destroy(s.b->GetComponent<Button>());
             s.tw.Frame();
         },
         kOverlap, ""},
        {"B's button disabled",
         [](TwoButtons& s) { s.b->GetComponent<Button>()->SetEnabled(false); }, kOverlap, ""},
        {"B not interactable",
         [](TwoButtons& s) { s.b->GetComponent<Button>()->interactable = false; }, kOverlap, ""},
        {"B's group lets taps through",
         [](TwoButtons& s) { s.b->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, kOverlap,
         "A"},
        {"B's group not interactable: the tap is caught and ignored",
         [](TwoButtons& s) { s.b->AddComponent<CanvasGroup>()->interactable = false; }, kOverlap,
         ""},
        {"a group above B, not interactable",
         [](TwoButtons& s) {
             GameObject* box = CreateUiObject(s.tw, "Box", s.canvas);
             box->AddComponent<CanvasGroup>()->interactable = false;
             // The flag sits on the parent, yet B's image still catches the tap. A must not
             // receive it just because B refuses it.
             s.b->SetParent(box, false);
         },
         kOverlap, ""},
        {"B invisible (group alpha 0) still catches taps",
         [](TwoButtons& s) { s.b->AddComponent<CanvasGroup>()->alpha = 0; }, kOverlap, "B"},
        {"B's image fully transparent still catches taps",
         [](TwoButtons& s) { s.b->GetComponent<Image>()->color.a = 0; }, kOverlap, "B"},
        {"A's own canvas overriding sorting comes in front",
         [](TwoButtons& s) {
             auto* c = s.a->AddComponent<Canvas>();
             // Order 1 now beats the root canvas's 0, although A is the earlier sibling. The next
             // case leaves this flag off, and the same order has no effect.
             c->overrideSorting = true;
             c->sortingOrder = 1;
         },
         kOverlap, "A"},
        {"a nested canvas's order counts only when it overrides sorting",
         [](TwoButtons& s) { s.a->AddComponent<Canvas>()->sortingOrder = 1; }, kOverlap, "B"},
        {"a tap receiver's canvas draws with the canvas above",
         [](TwoButtons& s) { s.a->AddComponent<TapReceiver>(); }, kOverlap, "B"},
        {"a root canvas of lower order is behind, whatever the hierarchy",
         [](TwoButtons& s) {
             GameObject* back = CreateUiObject(s.tw, "Back");  // a later root
             back->AddComponent<Canvas>()->sortingOrder = -1;
             s.b->SetParent(back, false);
         },
         kOverlap, "A"},
        {"B turned 45 degrees leaves its old corner to A",
         [](TwoButtons& s) { RectOf(s.b)->localEulerAngles.z = 45; },
         {870, 350},
         "A"},
        {"B turned 45 degrees reaches above its old top edge",
         [](TwoButtons& s) { RectOf(s.b)->localEulerAngles.z = 45; },
         {1060, 810},
         "B"},
        {"B at half scale leaves most of the overlap to A",
         [](TwoButtons& s) {
             // B shrinks to 200 wide and covers x 960 to 1160, so 900 is left to A, which reaches
             // 1060.
             RectOf(s.b)->localScale = {0.5f, 0.5f, 1};
         },
         {900, 540},
         "A"},
        {"a scaled parent scales B's area",
         [](TwoButtons& s) {
             GameObject* box = CreateUiObject(s.tw, "Box", s.canvas);
             // B ends up centred at x 1160 and 800 wide, reaching 1560. The tap at 1390 would miss
             // it at its plain size, which ended at 1260.
             RectOf(box)->localScale = {2, 2, 1};
             s.b->SetParent(box, false);  // B now centred at 960 + 2 * 100, 400 wide x 2
         },
         {1390, 540},
         "B"},
        {"B facing away is skipped", [](TwoButtons& s) { RectOf(s.b)->localEulerAngles.y = 180; },
         kOverlap, "A"},
        {"B facing away under a tap receiver that keeps reversed graphics",
         [](TwoButtons& s) {
             RectOf(s.b)->localEulerAngles.y = 180;
             // B shows its back to the viewer as in the case before; this flag on its receiver is
             // the only difference that lets it be hit.
             s.b->AddComponent<TapReceiver>()->ignoreReversedGraphics = false;
         },
         kOverlap, "B"},
        {"a mirrored scale does not face away",
         [](TwoButtons& s) {
             // Mirroring flips the rect's handedness just as a half turn does, so facing cannot be
             // judged from the flipped x axis alone.
             RectOf(s.b)->localScale = {-1, 1, 1};
         },
         kOverlap, "B"},
        {"a label over B passes its tap to B",
         [](TwoButtons& s) {
             GameObject* label = CreateUiObject(s.tw, "Label", s.b);
             label->AddComponent<Text>()->text = "Play";
         },
         kOverlap, "B"},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene per case keeps one case's changes from reaching the next.
        TwoButtons scene;
        c.setup(scene);
        EXPECT_EQ(scene.TapAt(c.point), c.clicked);
    }
}

TEST(Click, NeedsTheReleaseOverTheSameButton) {
    TwoButtons s;
    // Right of A's edge at 1060 and left of B's at 1260.
    constexpr Vec2 kOnlyB{1220, 540};
    PointerDown(s.tw, kOnlyA);
    s.tw.Frame();
    PointerUp(s.tw, kOnlyB);
    s.tw.Frame();
    EXPECT_TRUE(s.clicks.empty()) << "pressed on A, released on B";

    PointerDown(s.tw, kOnlyA);
    s.tw.Frame();
    PointerUp(s.tw, {100, 100});
    s.tw.Frame();
    EXPECT_TRUE(s.clicks.empty()) << "pressed on A, released on nothing";

    PointerDown(s.tw, {100, 100});
    s.tw.Frame();
    PointerUp(s.tw, kOnlyA);
    s.tw.Frame();
    EXPECT_TRUE(s.clicks.empty()) << "pressed on nothing, released on A";

    PointerDown(s.tw, kOnlyA);
    s.tw.Frame();
    PointerMove(s.tw, kOnlyB);
    s.tw.Frame();
    // The release point differs from the press point but is still over A alone. What counts is the
    // button under the release, not how far the pointer went in between.
    PointerMove(s.tw, {720, 560});
    PointerUp(s.tw, {720, 560});
    s.tw.Frame();
    // The list is never cleared in this test, so exactly one entry also confirms that the three
    // gestures above added nothing late.
    EXPECT_EQ(s.clicks, std::vector<std::string>{"A"}) << "wandered off and came back";
}

TEST(Click, ButtonIsPressedWhileHeld) {
    TwoButtons s;
    auto* button = s.a->GetComponent<Button>();
    PointerDown(s.tw, kOnlyA);
    PointerUp(s.tw, kOnlyA);  // both arrive before one frame
    s.tw.Frame();
    // The queued release waits for the next frame, so even the quickest tap shows the button
    // pressed for one frame. The click comes with the release, in the second.
    EXPECT_TRUE(button->isPressed());
    EXPECT_TRUE(s.clicks.empty());
    s.tw.Frame();
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(s.clicks, std::vector<std::string>{"A"});
}

TEST(Click, APressedButtonShowsItsTintUntilReleasedOrHidden) {
    for (bool hideMidPress : {false, true}) {
        SCOPED_TRACE(hideMidPress ? "hidden while held" : "released");
        TwoButtons s;
        auto* image = s.a->GetComponent<Image>();
        image->color = {0.4f, 0.6f, 1.0f, 0.8f};
        const Color before = image->color;
        // The tint multiplies channel by channel: 0.4, 0.6 and 1.0 are halved to 0.2, 0.3 and 0.5,
        // and the alpha of 0.8 times 1 is unchanged.
        s.a->GetComponent<Button>()->pressedTint = {0.5f, 0.5f, 0.5f, 1.0f};
        PointerDown(s.tw, kOnlyA);
        s.tw.Frame();
        EXPECT_EQ(image->color, Color(0.2f, 0.3f, 0.5f, 0.8f));
        EXPECT_EQ(s.b->GetComponent<Image>()->color, Color::White()) << "only the pressed one";
        // The button is hidden while its tint is showing, so the original colour has to come back
        // without a release over it.
        if (hideMidPress) s.a->SetActive(false);
        PointerUp(s.tw, kOnlyA);
        s.tw.Frame();
        EXPECT_EQ(image->color, before);
        // Showing the object again must not bring the tint of the old press back.
        if (hideMidPress) s.a->SetActive(true);
        EXPECT_EQ(image->color, before);
    }
}

TEST(Click, ButtonGoneOrChangedDuringThePressDoesNotClick) {
    const std::vector<std::pair<const char*, std::function<void(TwoButtons&)>>> changes = {
        {"destroyed", [](TwoButtons& s) { Destroy(s.a->GetComponent<Button>()); }},
        {"object destroyed", [](TwoButtons& s) { Destroy(s.a); }},
        {"deactivated", [](TwoButtons& s) { s.a->SetActive(false); }},
        {"disabled", [](TwoButtons& s) { s.a->GetComponent<Button>()->SetEnabled(false); }},
        {"made non-interactable",
         [](TwoButtons& s) { s.a->GetComponent<Button>()->interactable = false; }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        TwoButtons s;
        PointerDown(s.tw, kOnlyA);
        s.tw.Frame();
        // The change falls after the frame that took the press and before the release is fed, so
        // the button was validly pressed and must be checked again at release.
        change(s);
        PointerUp(s.tw, kOnlyA);
        s.tw.Frame();
        EXPECT_TRUE(s.clicks.empty());
    }
}

TEST(Click, PressFromCodeFollowsTheSameRules) {
    TwoButtons s;
    auto* button = s.a->GetComponent<Button>();
    // Press runs the listeners at once, with no frame needed. Of the three calls only this one
    // counts: the second meets the button's own flag, and the third, with that flag restored,
    // meets the group's.
    button->Press();
    button->interactable = false;
    button->Press();
    button->interactable = true;
    s.a->AddComponent<CanvasGroup>()->interactable = false;
    button->Press();
    EXPECT_EQ(s.clicks, std::vector<std::string>{"A"});
}

// A component that takes clicks without being a button, as a tap-receiving prop does.
class ClickCounter : public Component, public PointerClickHandler {
public:
    int clicks = 0;
    void OnPointerClick(const PointerEvent&) override { ++clicks; }
};

// Fails on each click, to show that one handler's exception neither stops the others nor goes
// unreported.
class Thrower : public Component, public PointerClickHandler {
public:
    void OnPointerClick(const PointerEvent&) override { throw std::runtime_error("boom"); }
};

TEST(Click, AnyClickHandlerHearsTaps) {
    TestWorld tw;
    GameObject* prop = CreateUiObject(tw, "Prop");
    prop->AddComponent<Image>();
    // Added ahead of the counter, so in component order the exception comes before the handler
    // whose count is checked.
    prop->AddComponent<Thrower>();
    auto* counter = prop->AddComponent<ClickCounter>();
    EXPECT_TRUE(TapObject(tw, prop));
    EXPECT_EQ(counter->clicks, 1) << "every handler of the object hears it, even after a throw";
    EXPECT_TRUE(tw.log().Contains("Exception in Thrower on 'Prop' OnPointerClick: boom"));

    counter->SetEnabled(false);
    TapObject(tw, prop);
    EXPECT_EQ(counter->clicks, 1);
}

TEST(Click, TapObjectFindsAnUncoveredPointOrFails) {
    TwoButtons s;
    // A now spans x 710 to 1010 and B begins at 860. A's centre lies right on B's edge, so the
    // free point has to be found further left.
    RectOf(s.a)->sizeDelta = {300, 300};  // A now lies half under B
    EXPECT_TRUE(TapObject(s.tw, s.a));
    EXPECT_EQ(s.clicks, std::vector<std::string>{"A"});

    // A, 300 wide, shares B's centre and B is 400 wide and in front, so no point of A is free.
    RectOf(s.a)->SetAnchoredPosition({100, 0});  // wholly under B
    ASSERT_FALSE(TapPointOf(s.tw, s.a).has_value());
    // The two frames are the press and the release of the successful tap; searching for a point
    // runs none.
    EXPECT_EQ(s.tw->time().frameCount, 2);
}

}  // namespace
