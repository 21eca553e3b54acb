// Transforms keep their world map, local map and rect between reads. Whatever way something
// moves, the next read must give, bit for bit, what a scene that never read anything before
// the same change gives.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiTestSupport.h"

using namespace engine;
using namespace testing_support;

namespace {

// Root (screen canvas) / Panel / Plain (a plain transform) / Holder / Leaf, and Other beside
// Panel; PlainRoot / PlainChild stand apart. Panel and Leaf stretch, so their rects follow the
// rects above them. Every rect transform's two positions are in step when it is built, so
// that reading it before a change brings nothing in step that the change would not.
struct Scene {
    TestWorld tw{0.02};
    GameObject* root = CreateUiObject(tw, "Root");
    GameObject* panel = CreateUiObject(tw, "Panel", root);
    GameObject* plain = tw->CreateObject("Plain", panel);
    GameObject* holder = CreateUiObject(tw, "Holder", plain);
    GameObject* leaf = CreateUiObject(tw, "Leaf", holder);
    GameObject* other = CreateUiObject(tw, "Other", root);
    GameObject* plainRoot = tw->CreateObject("PlainRoot");
    GameObject* plainChild = tw->CreateObject("PlainChild", plainRoot);

    Scene() {
        root->AddComponent<Canvas>();
        RectOf(panel)->anchorMin = {0.1f, 0.2f};
        RectOf(panel)->anchorMax = {0.9f, 0.7f};
        RectOf(panel)->SetAnchoredPosition({30, -20});
        plain->transform()->localPosition = Vec3(15, 25);
        RectOf(holder)->sizeDelta = {300, 200};
        RectOf(holder)->SetAnchoredPosition({-5, 0});
        RectOf(leaf)->anchorMin = {0.25f, 0};
        RectOf(leaf)->anchorMax = {0.75f, 1};
        RectOf(leaf)->sizeDelta = {-20, -10};
        RectOf(leaf)->SetAnchoredPosition({12, 7});
        RectOf(other)->SetAnchoredPosition({-300, 100});
        plainRoot->transform()->localPosition = Vec3(100, 50);
        plainChild->transform()->localPosition = Vec3(10, 0);
    }
    std::vector<GameObject*> all() const {
        return {root, panel, plain, holder, leaf, other, plainRoot, plainChild};
    }
};

std::vector<std::uint32_t> Bits(std::initializer_list<float> values) {
    std::vector<std::uint32_t> out;
    for (float f : values) out.push_back(std::bit_cast<std::uint32_t>(f));
    return out;
}

// Everything a transform serves from what it keeps. The world map must also be the one worked
// out afresh: a scene that read nothing before may keep the same wrong map.
std::vector<std::uint32_t> Reads(const GameObject* o) {
    const Transform* t = o->transform();
    const Affine2D w = t->LocalToWorld();
    const Affine2D afresh = t->WorkOutLocalToWorld();
    EXPECT_EQ(Bits({w.a, w.b, w.c, w.d, w.tx, w.ty}),
              Bits({afresh.a, afresh.b, afresh.c, afresh.d, afresh.tx, afresh.ty}))
        << o->name();
    const Affine2D l = t->LocalMatrix();
    const Vec3 p = t->position();
    std::vector<std::uint32_t> out =
        Bits({w.a, w.b, w.c, w.d, w.tx, w.ty, l.a, l.b, l.c, l.d, l.tx, l.ty, p.x, p.y, p.z});
    if (const RectTransform* rt = RectTransform::Of(o)) {
        const Rect r = rt->rect();
        const auto corners = rt->GetWorldCorners();
        const std::vector<std::uint32_t> more =
            Bits({r.x, r.y, r.width, r.height, corners[0].x, corners[0].y, corners[2].x,
                  corners[2].y, rt->parentRect().width});
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

TEST(KeptWorldMapTest, EveryWayOfMovingSomethingIsSeenByTheNextRead) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
    };
    const std::vector<Case> cases = {
        {"own position written", [](Scene& s) { s.leaf->transform()->localPosition.x += 5; }},
        {"own anchored position set", [](Scene& s) { RectOf(s.leaf)->SetAnchoredPosition({1, 2}); }},
        {"own turn", [](Scene& s) { s.leaf->transform()->localEulerAngles.z = 30; }},
        {"own turn about y", [](Scene& s) { s.leaf->transform()->localEulerAngles.y = 180; }},
        {"own scale", [](Scene& s) { s.leaf->transform()->localScale = Vec3(2, 0.5f, 1); }},
        {"own size", [](Scene& s) { RectOf(s.leaf)->sizeDelta.x = 40; }},
        {"own pivot", [](Scene& s) { RectOf(s.leaf)->pivot = {0, 1}; }},
        {"parent's position written", [](Scene& s) { s.holder->transform()->localPosition.y -= 9; }},
        {"plain ancestor moves", [](Scene& s) { s.plain->transform()->localPosition.x = -40; }},
        {"plain ancestor turns", [](Scene& s) { s.plain->transform()->localEulerAngles.z = 90; }},
        {"plain ancestor scales", [](Scene& s) { s.plain->transform()->localScale.y = 3; }},
        {"parent resizes", [](Scene& s) { RectOf(s.holder)->sizeDelta = {500, 90}; }},
        {"grandparent's anchors", [](Scene& s) { RectOf(s.panel)->anchorMax = {1, 1}; }},
        {"grandparent's pivot", [](Scene& s) { RectOf(s.panel)->pivot = {1, 0}; }},
        {"plain root moves", [](Scene& s) { s.plainRoot->transform()->localPosition.x = 7; }},
        {"plain root turns", [](Scene& s) { s.plainRoot->transform()->localEulerAngles.z = 45; }},
        {"reparented, world place kept",
         [](Scene& s) { s.holder->transform()->SetParent(s.other->transform(), true); }},
        {"reparented, local place kept",
         [](Scene& s) { s.holder->transform()->SetParent(s.other->transform(), false); }},
        {"reparented under a plain root",
         [](Scene& s) { s.holder->transform()->SetParent(s.plainChild->transform(), false); }},
        {"made a root", [](Scene& s) { s.holder->transform()->SetParent(nullptr, false); }},
        {"a canvas added below the screen canvas",
         [](Scene& s) { s.holder->AddComponent<Canvas>(); }},
        {"a canvas added to a root", [](Scene& s) { s.other->transform()->SetParent(nullptr, true);
                                                    s.other->AddComponent<Canvas>(); }},
        {"the screen canvas removed",
         [](Scene& s) {
             Destroy(s.root->GetComponent<Canvas>());
             s.tw.Frame();  // gone at the end of the frame
         }},
        {"a frame", [](Scene& s) { s.tw.Frame(); }},
        // Reads that bring positions in step without keeping anything.
        {"own position written, then the anchored position read",
         [](Scene& s) {
             s.leaf->transform()->localPosition.x += 5;
             (void)RectOf(s.leaf)->anchoredPosition();
         }},
        {"the parent resizes, then the child's anchored position is read",
         [](Scene& s) {
             RectOf(s.holder)->sizeDelta = {500, 90};
             (void)RectOf(s.leaf)->anchoredPosition();
         }},
        {"own position written, then a grandparent resizes",
         [](Scene& s) {
             s.leaf->transform()->localPosition.x += 5;
             (void)Reads(s.leaf);
             RectOf(s.panel)->sizeDelta = {40, 20};
         }},
        // What a sibling's read keeps after the hierarchy changed elsewhere must not stand
        // for an ancestor that moves after it.
        {"a component added elsewhere, a child read, then its parent moves",
         [](Scene& s) {
             s.plainChild->AddComponent<Canvas>();
             (void)Reads(s.leaf);
             s.holder->transform()->localPosition.y -= 9;
         }},
        {"a parent and its child move between two reads of a grandchild",
         [](Scene& s) {
             (void)Reads(s.leaf);
             RectOf(s.holder)->SetAnchoredPosition({60, 10});
             (void)Reads(s.holder);
             s.leaf->transform()->localPosition.y += 3;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<std::uint32_t>> kept, fresh;
        std::vector<std::string> names;
        {
            Scene s;
            for (GameObject* o : s.all()) (void)Reads(o);
            s.tw.Frame();  // and whatever a frame reads
            for (GameObject* o : s.all()) (void)Reads(o);
            c.change(s);
            for (GameObject* o : s.all()) {
                kept.push_back(Reads(o));
                names.push_back(o->name());
            }
        }
        {
            Scene s;  // reads nothing before the change
            c.change(s);
            for (GameObject* o : s.all()) fresh.push_back(Reads(o));
        }
        for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i], fresh[i]) << names[i];
    }
}

// Which object is a screen canvas is kept while no object gains or loses a parent or a
// component; each step here changes that and reads again.
TEST(KeptWorldMapTest, ScreenCanvasesFollowCanvasesAndParents) {
    TestWorld tw;
    GameObject* top = CreateUiObject(tw, "Top");
    GameObject* middle = CreateUiObject(tw, "Middle", top);
    GameObject* bottom = CreateUiObject(tw, "Bottom", middle);
    const std::vector<GameObject*> objects{top, middle, bottom};
    struct Step {
        const char* name;
        std::function<void()> change;
        std::vector<bool> screen;  // top, middle, bottom
    };
    const std::vector<Step> steps = {
        {"no canvas", [] {}, {false, false, false}},
        {"a canvas on the middle", [&] { middle->AddComponent<Canvas>(); }, {false, true, false}},
        {"and one on the top", [&] { top->AddComponent<Canvas>(); }, {true, false, false}},
        {"the top's removed",
         [&] {
             Destroy(top->GetComponent<Canvas>());
             tw.Frame();
         },
         {false, true, false}},
        {"the middle made a child of the bottom's new root",
         [&] {
             bottom->transform()->SetParent(nullptr);
             middle->transform()->SetParent(bottom->transform());
             bottom->AddComponent<Canvas>();
         },
         {false, false, true}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const RectTransform* rt = RectOf(objects[i]);
            EXPECT_EQ(rt->isScreenCanvas(), step.screen[i]) << objects[i]->name();
            // A screen canvas fills the reference canvas; the others keep their 100 x 100.
            EXPECT_EQ(rt->rect().width, step.screen[i] ? RectTransform::kCanvasWidth : 100.0f)
                << objects[i]->name();
        }
    }
}

}  // namespace
