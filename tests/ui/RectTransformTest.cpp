/*
 * Checks how anchors, pivot, size and anchored position become a rect, a local position and world
 * corners, and how those answers hold when a parent, a canvas or code moves things. The fixture
 * hangs children under one panel of known size, so each expected number follows from the panel's
 * rect and its place in the world. Tests write fields first and then read, because the derived
 * values are looked at through the next read. A separate seeded walk compares world maps with
 * products of local maps, and two short tests cover the type description and an image on a plain
 * object.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiTestSupport.h"

using namespace engine;
using namespace testing_support;

namespace {

// The tolerance is absolute. Floats near 1000 lie about 0.00006 apart, so 0.001 leaves room for
// the rounding of a few matrix steps yet catches a wrong pixel. Results that must come out exactly
// are compared with EXPECT_EQ instead.
void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// A 400 x 200 panel centred on a screen canvas, so its rect spans (-200, -100) to (200, 100)
// and its centre is at (960, 540) in the world.
class RectTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared and each initialiser uses the ones above
    // it, so the world must stay first and the panel must follow the canvas.
    TestWorld tw;
    GameObject* canvas = CreateUiObject(tw, "Canvas");
    GameObject* panel = CreateUiObject(tw, "Panel", canvas);
    RectTransform* panelRect = RectOf(panel);

    void SetUp() override {
        canvas->AddComponent<Canvas>();
        // The panel's two anchors coincide, so sizeDelta is its whole size; with anchors apart it
        // would be added to the span between them.
        panelRect->sizeDelta = {400, 200};
    }
    // A new child starts as a 100 x 100 rect with its pivot in its middle, anchored at the panel's
    // centre; tests change only what they are about.
    RectTransform* Child(const char* name = "Child") {
        return RectOf(CreateUiObject(tw, name, panel));
    }
};

// Per axis, the size is the parent's size times (anchorMax - anchorMin), plus sizeDelta; the rect
// starts at minus pivot times size. The stretched case with a margin gives 400 * 1 - 20 = 380
// wide, starting at -0.5 * 380 = -190. The local position is the anchor point plus the anchored
// position: for the upper-right corner (200, 100) + (-10, -10) = (190, 90), and the world corner
// is then (960 + 190 - 100, 540 + 90 - 50) = (1050, 580).
TEST_F(RectTest, AnchorsPivotAndSizePlaceTheRect) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect rect;        // in its own space
        Vec2 local;       // localPosition in the panel
        Vec2 worldLower;  // world lower-left corner
    };
    const std::vector<Case> cases = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, 20},
         {100, 50},
         {-50, -25, 100, 50},
         {10, 20},
         {920, 535}},
        {"stretched with a margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -10},
         {-190, -95, 380, 190},
         {0, 0},
         {770, 445}},
        {"lower-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {5, 5},
         {50, 50},
         {0, 0, 50, 50},
         {-195, -95},
         {765, 445}},
        {"upper-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 50},
         {-100, -50, 100, 50},
         {190, 90},
         {1050, 580}},
        {"a strip across the middle, pivot at its foot",
         {0, 0.5f},
         {1, 0.5f},
         {0.5f, 0},
         {0, 0},
         {0, 30},
         {-200, 0, 400, 30},
         {0, 0},
         {760, 540}},
        {"stretched to the right half",
         {0.5f, 0},
         {1, 1},
         {0, 0.5f},
         {0, 0},
         {0, 0},
         {0, -100, 200, 200},
         {0, 0},
         {960, 440}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = Child();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->sizeDelta = c.sizeDelta;
        // Set after the anchors, pivot and size, since the offset is measured from the point they
        // define.
        rt->SetAnchoredPosition(c.anchored);
        EXPECT_EQ(rt->rect(), c.rect);
        ExpectNear(rt->localPosition.xy(), c.local, "local position");
        ExpectNear(rt->GetWorldCorners()[0], c.worldLower, "world lower-left corner");
        // Adding is enough here because the panel is neither turned nor scaled.
        ExpectNear(rt->position().xy(), Vec2(960, 540) + c.local, "world position of the pivot");
    }
}

TEST_F(RectTest, LocalAndAnchoredPositionFollowEachOther) {
    RectTransform* rt = Child();
    rt->anchorMin = rt->anchorMax = {1, 1};  // anchored at the panel's upper-right corner
    rt->SetAnchoredPosition({-30, -20});
    EXPECT_EQ(rt->localPosition, Vec3(170, 80, 0)) << "setting the anchored position";

    // A direct write to the field leaves the anchored position to be worked back on the next read:
    // the anchor point is (200, 100), so (-862 - 200, 7 - 100) = (-1062, -93).
    rt->localPosition = Vec3(-862, 7, 0);  // as the item panel places its icons
    EXPECT_EQ(rt->anchoredPosition(), Vec2(-1062, -93)) << "writing the local position";
    EXPECT_EQ(rt->localPosition, Vec3(-862, 7, 0)) << "a read does not move what code wrote";

    // Now the anchored position is what holds and the local position is what gives: the anchor
    // point becomes (300, 100), and 300 - 1062 = -762. The local field is compared only after
    // LocalMatrix has been asked for, as a parent's new size does not by itself rewrite it.
    panelRect->sizeDelta = {600, 200};  // the corner moves 100 to the right
    EXPECT_EQ(rt->anchoredPosition(), Vec2(-1062, -93));
    (void)rt->LocalMatrix();
    EXPECT_EQ(rt->localPosition, Vec3(-762, 7, 0)) << "the anchors hold when the parent grows";

    // The panel's centre is at (960, 540), so the local position is (40, 60); less the anchor
    // point (300, 100) that leaves (-260, -40).
    rt->SetPosition(Vec3(1000, 600, 0));
    ExpectNear(rt->position().xy(), {1000, 600}, "world position set");
    ExpectNear(rt->anchoredPosition(), {-260, -40}, "anchored after the world position");
}

TEST_F(RectTest, ScreenCanvasFillsTheReferenceCanvas) {
    RectTransform* rt = RectOf(canvas);
    rt->sizeDelta = {10, 10};  // a screen canvas is driven: its own fields do not count
    rt->SetAnchoredPosition({300, 300});
    rt->localScale = {3, 3, 1};
    EXPECT_EQ(rt->rect(), Rect(-960, -540, 1920, 1080));
    const auto corners = rt->GetWorldCorners();
    ExpectNear(corners[0], {0, 0}, "lower left");
    ExpectNear(corners[2], {1920, 1080}, "upper right");

    GameObject* holder = tw->CreateObject("Holder");  // a plain transform, moved
    holder->transform()->localPosition = Vec3(500, 500, 0);
    GameObject* other = CreateUiObject(tw, "Other", holder);
    other->AddComponent<Canvas>();
    ExpectNear(RectOf(other)->GetWorldCorners()[0], {0, 0}, "a screen canvas ignores its parents");

    // This canvas has another canvas above it, so it keeps its own size and anchors like an
    // ordinary rect.
    GameObject* nested = CreateUiObject(tw, "Nested", panel);
    nested->AddComponent<Canvas>();
    EXPECT_FALSE(RectOf(nested)->isScreenCanvas());
    EXPECT_EQ(RectOf(nested)->rect(), Rect(-50, -50, 100, 100)) << "a nested canvas is a rect";
}

TEST_F(RectTest, ObjectsOutsideACanvasAnchorInTheReferenceCanvas) {
    RectTransform* root = RectOf(CreateUiObject(tw, "Root"));
    root->anchorMin = {0, 0};
    root->anchorMax = {1, 1};
    root->sizeDelta = {0, 0};
    ExpectNear(root->GetWorldCorners()[2], {1920, 1080}, "a root object stretched over the canvas");

    GameObject* plain = tw->CreateObject("Plain");
    plain->transform()->localPosition = Vec3(100, 100, 0);
    RectTransform* under = RectOf(CreateUiObject(tw, "Under", plain));
    under->anchorMin = under->anchorMax = {0, 0};
    under->pivot = {0, 0};
    ExpectNear(under->GetWorldCorners()[0], {100 - 960, 100 - 540},
               "under a plain transform: a canvas-sized rect centred on it");
}

TEST_F(RectTest, RotationScaleAndMirroring) {
    RectTransform* rt = Child();
    rt->sizeDelta = {100, 50};
    // With the pivot in the lower-left corner the rect turns about (960, 540); the lower-right
    // corner (100, 0) becomes (0, 100) after a quarter turn.
    rt->pivot = {0, 0};
    rt->localEulerAngles.z = 90;
    auto corners = rt->GetWorldCorners();
    ExpectNear(corners[3], {960, 640}, "the lower-right corner turned a quarter up");

    rt->localEulerAngles = Vec3(0, 180, 0);  // seen from behind: mirrored
    corners = rt->GetWorldCorners();
    ExpectNear(corners[3], {860, 540}, "mirrored to the left");

    rt->localEulerAngles = Vec3();
    // Scale applies before the parent's turn: the upper-right corner (100, 50) becomes (200, 150),
    // then (-200, -150) under the panel, which is (760, 390) in the world.
    rt->localScale = {2, 3, 1};
    panelRect->localEulerAngles.z = 180;
    corners = rt->GetWorldCorners();
    ExpectNear(corners[2], {760, 390}, "scaled, under a parent turned half round");
}

TEST_F(RectTest, SetNativeSizeTakesTheSpritePixels) {
    RectTransform* rt = Child();
    rt->anchorMin = {0.2f, 0};
    rt->anchorMax = {1, 1};  // stretched: native size must undo it
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->SetNativeSize();
    EXPECT_EQ(rt->sizeDelta, Vec2(100, 100)) << "nothing without a sprite";

    auto sprite = std::make_shared<Sprite>();
    sprite->width = 64;
    sprite->height = 32;
    image->sprite = sprite;
    image->SetNativeSize();
    EXPECT_EQ(rt->anchorMax, rt->anchorMin);
    EXPECT_EQ(rt->rect().size(), Vec2(64, 32));

    rt->sizeDelta = {100, 100};
    // The drawn rect shrinks inside the transform's rect, which stays 100 x 100: the full width is
    // used, the height is halved, and the result is centred.
    image->preserveAspect = true;
    EXPECT_EQ(image->DrawRect(), Rect(-50, -25, 100, 50)) << "a 2:1 sprite in a square";
}

TEST_F(RectTest, ACloneTakesItsPlaceFromItsAnchors) {
    RectTransform* rt = Child("Template");
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->SetAnchoredPosition({40, -30});
    GameObject* elsewhere = CreateUiObject(tw, "Elsewhere", canvas);
    RectOf(elsewhere)->sizeDelta = {1000, 1000};

    // The clone keeps its anchors and offset, not the template's local position of (-160, 70).
    // Under the larger parent the upper-left anchor is (-500, 500), and adding (40, -30) gives
    // (-460, 470).
    GameObject* copy = tw->Instantiate(*rt->gameObject(), elsewhere);
    RectTransform* copyRect = RectOf(copy);
    ASSERT_NE(copyRect, nullptr);
    EXPECT_EQ(copyRect->anchoredPosition(), Vec2(40, -30));
    EXPECT_EQ(copyRect->localPosition, Vec3(-460, 470, 0));
}

// The world map of a rect transform is, bit for bit, the product of every local map up the
// chain (each parent's LocalMatrix finding its own rect), however rects, plain transforms and
// canvases nest: a random walk over their fields, with nested and screen canvases.
TEST(RectTransformChain, TheWorldMapIsTheProductOfTheLocalMapsUpTheChain) {
    TestWorld tw;
    // A fixed seed makes the walk the same on each run, so the step number in a failure can be
    // reached again.
    Random::InitState(5);
    GameObject* root = CreateUiObject(tw, "Root");
    GameObject* plain = tw->CreateObject("Plain", root);
    GameObject* panel = CreateUiObject(tw, "Panel", plain);
    GameObject* inner = CreateUiObject(tw, "Inner", panel);
    GameObject* leaf = CreateUiObject(tw, "Leaf", inner);
    GameObject* plainLeaf = tw->CreateObject("PlainLeaf", leaf);
    const std::vector<GameObject*> all{root, plain, panel, inner, leaf, plainLeaf};
    // Comparing bit patterns also tells 0 from -0 and lets a NaN equal itself, neither of which a
    // float comparison does.
    auto bits = [](const Affine2D& m) {
        std::vector<std::uint32_t> out;
        for (float f : {m.a, m.b, m.c, m.d, m.tx, m.ty}) out.push_back(std::bit_cast<std::uint32_t>(f));
        return out;
    };
    auto any = [](float from, float to) { return Random::RangeFloat(from, to); };
    for (int i = 0; i < 400; ++i) {
        // The six objects have indices 0 to 5, so this relies on the upper bound being left out.
        GameObject* o = all[static_cast<std::size_t>(Random::RangeInt(0, 6))];
        Transform* t = o->transform();
        RectTransform* rt = RectTransform::Of(o);
        switch (Random::RangeInt(0, 6)) {
            case 0: t->localPosition = Vec3(any(-500, 500), any(-500, 500)); break;
            // The tilt about x is multiplied by 0 or 1, so it is present only when i is a multiple
            // of 3; the other steps turn in the plane alone.
            case 1: t->localEulerAngles = Vec3(any(-60, 60) * (i % 3 == 0), 0, any(-180, 180)); break;
            case 2: t->localScale = Vec3(any(-2, 2), any(-2, 2), 1); break;
            case 3:
                if (rt) {
                    // The corners are drawn independently, so anchorMin may lie beyond anchorMax
                    // and sizes may turn negative; the two ways of working out the map must agree
                    // there too. A plain object has no rect, so its step changes nothing.
                    rt->anchorMin = {any(0, 1), any(0, 1)};
                    rt->anchorMax = {any(0, 1), any(0, 1)};
                    rt->sizeDelta = {any(-100, 300), any(-100, 300)};
                    rt->pivot = {any(0, 1), any(0, 1)};
                }
                break;
            case 4:
                if (auto* canvas = o->GetComponent<Canvas>()) {
                    Destroy(canvas);
                    tw.Frame();  // gone at the end of the frame
                } else {
                    o->AddComponent<Canvas>();
                }
                break;
            default: tw.Frame(); break;
        }
        SCOPED_TRACE(i);
        // Every object is compared after each step, not just the changed one, since a change shows
        // in everything below it.
        for (GameObject* object : all) {
            const Transform* at = object->transform();
            Affine2D product = at->LocalMatrix();
            // Parents multiply from the left, nearest first. Float products depend on grouping, so
            // walking down from the root instead could differ in the last bits.
            for (const Transform* p = at->parent(); p; p = p->parent())
                product = p->LocalMatrix() * product;
            ASSERT_EQ(bits(at->LocalToWorld()), bits(product)) << object->name();
        }
    }
}

TEST(RectTransformDescription, ContentGivesTheAnchoredPosition) {
    // The names listed here are the ones content can set. An anchored position already decides the
    // local position, so only one of the two may be offered.
    const TypeInfo& type = TypeOf<RectTransform>();
    EXPECT_NE(type.FindField("anchoredPosition"), nullptr);
    EXPECT_NE(type.FindField("sizeDelta"), nullptr);
    EXPECT_NE(type.FindField("localScale"), nullptr);
    EXPECT_EQ(type.FindField("localPosition"), nullptr) << "it would fight anchoredPosition";
}

TEST(GraphicWithoutRect, IsReported) {
    TestWorld tw;
    tw->CreateObject("Plain")->AddComponent<Image>();
    EXPECT_TRUE(tw.log().Contains("Image on 'Plain' needs a RectTransform"));
}

}  // namespace
