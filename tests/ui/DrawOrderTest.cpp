/*
 * Checks the lists the UI system builds by walking the object tree: the full draw list, back to
 * front, and the shorter list used for taps. The first tests fix the draw order by canvas order,
 * then hierarchy, then component order. The hit list tests treat the full list as the reference,
 * refreshing it first, keeping its hittable elements and comparing them with what RefreshHits
 * returns for the same scene. The last test looks at a side effect of such a walk, the syncing of
 * local and anchored positions, by running the same edits in separate worlds with different kinds
 * of walk.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TapReceiver.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiTestSupport.h"

using namespace engine;
using namespace testing_support;

namespace {

// Names the object behind each listed graphic, back to front. The list is refreshed on each call,
// so edits made just before it are seen.
std::vector<std::string> DrawOrder(TestWorld& tw) {
    std::vector<std::string> names;
    for (const auto& e : UiSystem::Of(tw.world()).Refresh())
        names.push_back(e.graphic->gameObject()->name());
    return names;
}

TEST(DrawOrder, SortingOrderThenHierarchy) {
    TestWorld tw;
    auto image = [&](const std::string& name, GameObject* parent) {
        GameObject* o = CreateUiObject(tw, name, parent);
        o->AddComponent<Image>();
        return o;
    };
    GameObject* front = CreateUiObject(tw, "Front");
    front->AddComponent<Canvas>();
    GameObject* panel = image("Panel", front);
    image("Icon1", panel);
    image("Icon2", panel);
    GameObject* overlay = image("Overlay", panel);
    auto* overlayCanvas = overlay->AddComponent<Canvas>();
    // With its own order of 2 the overlay leaves its place inside the panel and draws after
    // everything of order 0, even the graphics of later roots.
    overlayCanvas->overrideSorting = true;
    overlayCanvas->sortingOrder = 2;
    image("Footer", front);
    image("Hidden", front)->SetActive(false);
    image("Off", front)->GetComponent<Image>()->SetEnabled(false);
    GameObject* back = CreateUiObject(tw, "Back");
    // The lower order puts this root behind Front, although it was created later.
    back->AddComponent<Canvas>()->sortingOrder = -1;
    image("Backdrop", back);
    image("Loose", nullptr);  // under no canvas: order 0, after the earlier roots

    EXPECT_EQ(DrawOrder(tw), (std::vector<std::string>{"Backdrop", "Panel", "Icon1", "Icon2",
                                                       "Footer", "Loose", "Overlay"}));
    // Icon1 moves behind Icon2 in the child list and so draws after it; Overlay stays third.
    panel->child(0)->SetSiblingIndex(1);
    // The order of 2 is still set but no longer counts, so Overlay returns to its place in the
    // tree, after the icons and before Footer.
    overlayCanvas->overrideSorting = false;
    EXPECT_EQ(DrawOrder(tw), (std::vector<std::string>{"Backdrop", "Panel", "Icon2", "Icon1",
                                                       "Overlay", "Footer", "Loose"}));
}

// The graphics of one object draw in component order, however many it has; disabled ones
// are left out.
TEST(DrawOrder, SeveralGraphicsOfOneObjectInComponentOrder) {
    for (int count : {2, 4, 5, 7}) {
        SCOPED_TRACE(count);
        TestWorld tw;
        GameObject* canvas = CreateUiObject(tw, "Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* stack = CreateUiObject(tw, "Stack", canvas);
        std::vector<const Graphic*> drawn;
        for (int i = 0; i < count; ++i) {
            auto* image = stack->AddComponent<Image>();
            // Disabling the second image leaves a gap that the list must close without reordering
            // the rest. With a count of 2 only the first image remains.
            if (i == 1)
                image->SetEnabled(false);
            else
                drawn.push_back(image);
        }
        std::vector<const Graphic*> listed;
        for (const auto& e : UiSystem::Of(tw.world()).Refresh()) listed.push_back(e.graphic);
        // Graphics are compared by pointer, since they share one object and names could not tell
        // them apart.
        EXPECT_EQ(listed, drawn);
    }
}

TEST(TapReceiver, GivesItsObjectACanvasOfItsOwn) {
    TestWorld tw;
    GameObject* prop = CreateUiObject(tw, "Prop");
    prop->AddComponent<TapReceiver>();
    ASSERT_NE(prop->GetComponent<Canvas>(), nullptr);
    EXPECT_FALSE(prop->GetComponent<Canvas>()->overrideSorting) << "it draws with the canvas above";
    EXPECT_TRUE(prop->GetComponent<TapReceiver>()->ignoreReversedGraphics);

    // The canvas is already there when the receiver is added, so the receiver must use it and not
    // add a second.
    GameObject* sorted = CreateUiObject(tw, "Sorted");
    sorted->AddComponent<Canvas>();
    sorted->AddComponent<TapReceiver>();
    EXPECT_EQ(sorted->GetComponents<Canvas>().size(), 1u);
}

}  // namespace

// The hit list is the full list's hittable elements, in the same order and with the same
// maps, whatever makes an element unhittable or moves it in the order.
TEST(HitList, IsTheHittablePartOfTheFullList) {
    using Objects = std::map<std::string, GameObject*>;
    // One edit to a freshly built scene. The two optional names check the full list itself, so
    // that the reference is known to hold or lack certain objects before the hit list is measured
    // against it; null skips that check.
    struct Change {
        const char* what;
        std::function<void(Objects&)> apply;
        const char* nothingHitUnder = nullptr;  // an object nothing at or below can be hit
        const char* stillHit = nullptr;         // an object that can still be hit
    };
    const std::vector<Change> changes = {
        {"as built", [](Objects&) {}},
        {"a graphic no raycast target",
         [](Objects& o) { o["Icon"]->GetComponent<Image>()->raycastTarget = false; }},
        {"a group lets taps through", [](Objects& o) {
             o["Panel"]->GetComponent<CanvasGroup>()->blocksRaycasts = false;
         }},
        {"and its inner group ignores it", [](Objects& o) {
             o["Panel"]->GetComponent<CanvasGroup>()->blocksRaycasts = false;
             // Panel's own graphic stays unhittable, while Inner and Icon below it start from a
             // fresh group and can be hit again.
             o["Inner"]->GetComponent<CanvasGroup>()->ignoreParentGroups = true;
         }},
        {"an overlay sorts in front", [](Objects& o) {
             auto* canvas = o["Overlay"]->GetComponent<Canvas>();
             canvas->overrideSorting = true;
             canvas->sortingOrder = 3;
         }},
        {"the back canvas sorts behind",
         [](Objects& o) { o["Back"]->GetComponent<Canvas>()->sortingOrder = -2; }},
        {"a card turned away", [](Objects& o) { RectOf(o["Card"])->localEulerAngles = {0, 180, 0}; }},
        {"turned away, its receiver takes it", [](Objects& o) {
             RectOf(o["Card"])->localEulerAngles = {0, 180, 0};
             o["Card"]->GetComponent<TapReceiver>()->ignoreReversedGraphics = false;
         }},
        {"a rect of no size", [](Objects& o) { RectOf(o["Icon"])->sizeDelta = {0, 40}; }},
        {"an object switched off", [](Objects& o) { o["Inner"]->SetActive(false); }},
        {"a graphic disabled",
         [](Objects& o) { o["Stack"]->GetComponents<Image>()[0]->SetEnabled(false); }},
        {"several graphics, some no target", [](Objects& o) {
             // Stack holds five images, one from make and four added after it, so these are the
             // second and the last.
             auto images = o["Stack"]->GetComponents<Image>();
             images[1]->raycastTarget = false;
             images[4]->raycastTarget = false;
         }},
        {"a panel scaled to nothing", [](Objects& o) { RectOf(o["Panel"])->localScale = {0, 0, 1}; },
         "Panel", "Card"},
        {"scaled to nothing above an inner canvas and a group ignoring it",
         [](Objects& o) {
             RectOf(o["Panel"])->localScale = {0, 0, 1};
             // Ignoring parent groups frees Inner from Panel's group flags but not from its zero
             // scale, so nothing below Panel may come back. Card is Panel's sibling and keeps its
             // size.
             o["Inner"]->GetComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         "Panel", "Card"},
        // A screen canvas ignores the transforms above it.
        {"a plain root scaled to nothing above a screen canvas",
         [](Objects& o) {
             GameObject* hidden = o["Back"]->world().CreateObject("Hidden");
             hidden->transform()->localScale = {0, 0, 1};
             // Hidden carries no canvas, so Back's canvas is still the topmost of its branch and
             // stays a screen canvas.
             o["Back"]->transform()->SetParent(hidden->transform(), false);
         },
         nullptr, "Backdrop"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        TestWorld tw;
        Objects o;
        auto make = [&](const std::string& name, GameObject* parent, bool image = true) {
            GameObject* object = CreateUiObject(tw, name, parent);
            RectOf(object)->sizeDelta = {200, 120};
            // The offset grows by 30 with each object made: Panel, the second, sits at 30, and
            // Inner, the third, at 60 within Panel. The rects therefore overlap without
            // coinciding, and the order decides who is hit at many points.
            RectOf(object)->SetAnchoredPosition({static_cast<float>(o.size()) * 30, 0});
            if (image) object->AddComponent<Image>();
            o[name] = object;
            return object;
        };
        make("Front", nullptr, false)->AddComponent<Canvas>();
        make("Panel", o["Front"])->AddComponent<CanvasGroup>();
        make("Inner", o["Panel"])->AddComponent<CanvasGroup>();
        make("Icon", o["Inner"]);
        make("Empty", o["Inner"], false);  // a leaf with nothing drawn
        make("Overlay", o["Panel"])->AddComponent<Canvas>();
        make("Card", o["Front"])->AddComponent<TapReceiver>();
        GameObject* stack = make("Stack", o["Front"]);
        for (int i = 0; i < 4; ++i) stack->AddComponent<Image>();
        make("Back", nullptr, false)->AddComponent<Canvas>();
        make("Backdrop", o["Back"]);
        change.apply(o);

        UiSystem& ui = UiSystem::Of(tw.world());
        // Holds copies, so the comparison does not depend on what RefreshHits does to the list
        // that Refresh returned.
        std::vector<UiSystem::Element> expected;
        for (const auto& e : ui.Refresh())
            if (e.hittable) expected.push_back(e);
        // Two empty lists would agree and prove nothing.
        ASSERT_FALSE(expected.empty());
        // Climbs from each hittable graphic through its parents, so the named object counts as hit
        // when it or anything below it is.
        auto hit = [&](const char* name) {
            for (const auto& e : expected)
                for (GameObject* at = e.graphic->gameObject(); at; at = at->parent())
                    if (at == o[name]) return true;
            return false;
        };
        if (change.nothingHitUnder) {
            EXPECT_FALSE(hit(change.nothingHitUnder));
        }
        if (change.stillHit) {
            EXPECT_TRUE(hit(change.stillHit));
        }
        // The centres of unhittable elements are tried too, since a tap there must reach whatever
        // lies behind. The answers have to be gathered before RefreshHits, because they must come
        // from the full list; null stands for a tap that hits nothing.
        std::vector<Vec2> points;
        std::vector<const Graphic*> tapped;  // what a tap at each point hits, by the full list
        for (const auto& e : ui.elements()) {
            points.push_back(e.bounds.center());
            const auto* hit = ui.HitTest(points.back());
            tapped.push_back(hit ? hit->graphic : nullptr);
        }
        const auto& hits = ui.RefreshHits();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto* hit = ui.HitTest(points[i]);
            EXPECT_EQ(hit ? hit->graphic : nullptr, tapped[i]) << "at point " << i;
        }
        // The loop below indexes both lists with one counter, so a difference in size has to end
        // the test here.
        ASSERT_EQ(hits.size(), expected.size());
        for (std::size_t i = 0; i < hits.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(hits[i].graphic, expected[i].graphic);
            EXPECT_TRUE(hits[i].hittable);
            EXPECT_EQ(hits[i].sortingOrder, expected[i].sortingOrder);
            EXPECT_EQ(hits[i].bounds, expected[i].bounds);
            EXPECT_EQ(hits[i].rect, expected[i].rect);
            // The two maps are compared by where they send one point, the centre of the element's
            // bounds.
            const Vec2 p = hits[i].bounds.center();
            EXPECT_EQ(hits[i].toLocal.Apply(p), expected[i].toLocal.Apply(p));
        }
    }
}

// A walk brings every rect transform's two positions in step, also where nothing can be
// listed: when that happens decides which of them counts as written since. Each kind of walk
// must leave the positions that reading each rect transform's anchored position, from the
// top down, leaves.
TEST(HitList, BringsPositionsInStepLikeTheFullWalk) {
    // hide makes the popup unlistable or unhittable before the first walk, which is when a hit
    // walk could be tempted to skip everything below it.
    struct Hidden {
        const char* what;
        std::function<void(GameObject& popup)> hide;
    };
    const std::vector<Hidden> ways = {
        {"shown", [](GameObject&) {}},
        {"scaled to nothing", [](GameObject& p) { RectOf(&p)->localScale = {0, 0, 1}; }},
        {"taps let through",
         [](GameObject& p) { p.AddComponent<CanvasGroup>()->blocksRaycasts = false; }},
    };
    for (const Hidden& way : ways) {
        SCOPED_TRACE(way.what);
        // The values double as indices into left, which gathers one set of results per kind of
        // walk.
        enum Walk { kFull, kHits, kReads };
        std::vector<float> left[3];
        for (int kind : {kFull, kHits, kReads}) {
            // A walk alters the very state being compared, so each kind gets an identical world of
            // its own.
            TestWorld tw;
            GameObject* canvas = CreateUiObject(tw, "Canvas");
            canvas->AddComponent<Canvas>();
            GameObject* popup = CreateUiObject(tw, "Popup", canvas);
            GameObject* box = CreateUiObject(tw, "Box", popup);
            // Not a UI object: it interrupts the chain of rects between box and leaf, and a walk
            // has to pass through it to reach the leaf.
            GameObject* plain = tw->CreateObject("Plain", box);
            GameObject* leaf = CreateUiObject(tw, "Leaf", plain);
            GameObject* spacer = CreateUiObject(tw, "Spacer", box);  // nothing drawn
            GameObject* button = CreateButton(tw, "Button", {0, 0}, box);
            const std::vector<GameObject*> placed{box, leaf, spacer, button};
            for (GameObject* o : placed) {
                // The anchors lie apart, so the point each position is measured from shifts when
                // the parent's rect changes size.
                RectOf(o)->anchorMin = {0.2f, 0.3f};
                RectOf(o)->anchorMax = {0.6f, 0.9f};
                RectOf(o)->SetAnchoredPosition({4, 6});
            }
            way.hide(*popup);
            UiSystem& ui = UiSystem::Of(tw.world());
            auto walk = [&] {
                if (kind == kFull) ui.Refresh();
                if (kind == kHits) ui.RefreshHits();
                // Reading is enough to sync an object, so the values are dropped. Parents come
                // before children, as in a walk from the top.
                if (kind == kReads)
                    for (GameObject* o : {canvas, popup, box, leaf, spacer, button})
                        (void)RectOf(o)->anchoredPosition();
            };
            walk();
            // Local positions written, and a walk takes them as written; then the rects they
            // anchor in change, and what was taken as written stays where it is.
            for (GameObject* o : placed) o->transform()->localPosition.x += 25;
            // This walk has to settle the written positions while the rects still have their old
            // size. If it passed over a hidden popup, the writes would still be open when the
            // sizes change below, and the final positions could differ.
            walk();
            RectOf(popup)->sizeDelta = {640, 300};
            for (GameObject* o : placed) RectOf(o)->sizeDelta.y += 10;
            walk();
            for (GameObject* o : placed) {
                const Vec2 anchored = RectOf(o)->anchoredPosition();
                const Vec3 local = o->transform()->localPosition;
                // Four objects with four numbers each make 16 values per kind, added in the same
                // order so that the vectors can be compared directly.
                left[kind].insert(left[kind].end(), {anchored.x, anchored.y, local.x, local.y});
            }
        }
        // The match is exact, with no tolerance, so the walks must reach the same floats and not
        // merely close ones.
        EXPECT_EQ(left[kFull], left[kReads]);
        EXPECT_EQ(left[kHits], left[kReads]);
    }
}
