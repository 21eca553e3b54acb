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
