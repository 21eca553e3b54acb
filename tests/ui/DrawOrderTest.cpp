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
    overlayCanvas->overrideSorting = true;
    overlayCanvas->sortingOrder = 2;
    image("Footer", front);
    image("Hidden", front)->SetActive(false);
    image("Off", front)->GetComponent<Image>()->SetEnabled(false);
    GameObject* back = CreateUiObject(tw, "Back");
    back->AddComponent<Canvas>()->sortingOrder = -1;
    image("Backdrop", back);
    image("Loose", nullptr);  // under no canvas: order 0, after the earlier roots

    EXPECT_EQ(DrawOrder(tw), (std::vector<std::string>{"Backdrop", "Panel", "Icon1", "Icon2",
                                                       "Footer", "Loose", "Overlay"}));
    panel->child(0)->SetSiblingIndex(1);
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
            if (i == 1)
                image->SetEnabled(false);
            else
                drawn.push_back(image);
        }
        std::vector<const Graphic*> listed;
        for (const auto& e : UiSystem::Of(tw.world()).Refresh()) listed.push_back(e.graphic);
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
    struct Change {
        const char* what;
        std::function<void(Objects&)> apply;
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
             auto images = o["Stack"]->GetComponents<Image>();
             images[1]->raycastTarget = false;
             images[4]->raycastTarget = false;
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        TestWorld tw;
        Objects o;
        auto make = [&](const std::string& name, GameObject* parent, bool image = true) {
            GameObject* object = CreateUiObject(tw, name, parent);
            RectOf(object)->sizeDelta = {200, 120};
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
        std::vector<UiSystem::Element> expected;
        for (const auto& e : ui.Refresh())
            if (e.hittable) expected.push_back(e);
        ASSERT_FALSE(expected.empty());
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
        ASSERT_EQ(hits.size(), expected.size());
        for (std::size_t i = 0; i < hits.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(hits[i].graphic, expected[i].graphic);
            EXPECT_TRUE(hits[i].hittable);
            EXPECT_EQ(hits[i].sortingOrder, expected[i].sortingOrder);
            EXPECT_EQ(hits[i].bounds, expected[i].bounds);
            EXPECT_EQ(hits[i].rect, expected[i].rect);
            const Vec2 p = hits[i].bounds.center();
            EXPECT_EQ(hits[i].toLocal.Apply(p), expected[i].toLocal.Apply(p));
        }
    }
}
