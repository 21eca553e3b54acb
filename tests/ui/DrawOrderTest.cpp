#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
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
