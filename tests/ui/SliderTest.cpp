/*
 * Checks a slider's value from three sides: set by code, dragged by the pointer, and written
 * straight into its field as loaded content is. The fixture builds the slider's parts, connects
 * them, and collects each raised value in one list, so tests can compare both what was raised and
 * what stayed quiet. The fill and handle have no value of their own; the slider shows its value by
 * moving their anchors inside their areas.
 */
#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiTestSupport.h"

using namespace engine;
using namespace testing_support;

namespace {

// A slider as the settings panel has it: a 400 x 40 background image centred on the canvas
// (x from 760 to 1160), a fill area inset by 10 on each side (770 to 1150) with the fill in it,
// and a handle area with the handle.
class SliderTest : public ::testing::Test {
protected:
    TestWorld tw;
    GameObject* canvas = CreateUiObject(tw, "Canvas");
    GameObject* object = CreateUiObject(tw, "Slider", canvas);
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    // Values in the order the slider raised them; a quiet change leaves no entry.
    std::vector<float> changes;

    void SetUp() override {
        canvas->AddComponent<Canvas>();
        RectOf(object)->sizeDelta = {400, 40};
        GameObject* background = CreateUiObject(tw, "Background", object);
        Stretch(RectOf(background), 0);
        background->AddComponent<Image>();
        GameObject* area = CreateUiObject(tw, "Fill Area", object);
        Stretch(RectOf(area), 10);
        fill = RectOf(CreateUiObject(tw, "Fill", area));
        Stretch(fill, 0);
        // The fill lies over the background, so it is taken out of pointer hits and a press there
        // reaches what is behind it.
        fill->gameObject()->AddComponent<Image>()->raycastTarget = false;
        GameObject* handleArea = CreateUiObject(tw, "Handle Slide Area", object);
        Stretch(RectOf(handleArea), 10);
        handle = RectOf(CreateUiObject(tw, "Handle", handleArea));
        handle->gameObject()->AddComponent<Image>();
        // Only the width is fixed here; the slider moves the anchors, and the handle's place
        // follows the value.
        handle->sizeDelta = {20, 0};

        slider = object->AddComponent<Slider>();
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->onValueChanged.AddListener(
            [this](const OpArg& value) { changes.push_back(std::get<float>(value)); });
    }
    // With the pivot in the middle and no offset, taking twice the inset off the size leaves the
    // same margin on each side: 400 - 20 = 380 wide for the fill area.
    static void Stretch(RectTransform* rt, float inset) {
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {-2 * inset, -2 * inset};
    }
    // The canvas point at a fraction of the fill area's width.
    static Vec2 Along(float fraction) { return {770 + 380 * fraction, 540}; }
};

TEST_F(SliderTest, ValueStaysInRangeAndWhole) {
    struct Case {
        float min, max;
        bool whole;
        float set, value, normalized;
    };
    // The normalized value is (value - min) / (max - min), so 3 in 2..6 gives 0.25. An empty range
    // would divide by zero and gives 0 instead.
    const std::vector<Case> cases = {
        {0, 1, false, 0.25f, 0.25f, 0.25f},
        {0, 1, false, -3, 0, 0},
        {0, 1, false, 7, 1, 1},
        {2, 6, false, 3, 3, 0.25f},
        {0, 10, true, 2.6f, 3, 0.3f},
        {0, 10, true, 2.5f, 2, 0.2f},  // halves go to the even neighbour
        {0, 10, true, 3.5f, 4, 0.4f},
        {5, 5, false, 9, 5, 0},  // an empty range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "range " << c.min << ".." << c.max << " set " << c.set);
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->wholeNumbers = c.whole;
        // The slider is shared by all cases, so each one starts from the bottom of its own range
        // rather than from the last case's value.
        slider->SetValueWithoutNotify(c.min);
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.value);
        EXPECT_FLOAT_EQ(slider->normalizedValue(), c.normalized);
    }
}

TEST_F(SliderTest, RaisesOnlyRealChanges) {
    // Only the first 0.5 and the clamped 2 are raised. The quiet 0.75 still becomes the current
    // value, so setting it again is no change, and neither is 1 after the clamp.
    slider->SetValue(0.5f);
    slider->SetValue(0.5f);
    slider->SetValueWithoutNotify(0.75f);
    slider->SetValue(0.75f);
    slider->SetValue(2);  // clamped to 1
    slider->SetValue(1);
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 1}));

    slider->maxValue = 0.5f;  // a narrower range clamps what is read
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    // The stored value was 1, but the comparison is with the value as read, 0.5, so nothing is
    // raised.
    slider->SetValue(0.5f);
    EXPECT_EQ(changes.size(), 2u) << "the value read did not change";
}

TEST_F(SliderTest, FillAndHandleShowTheValue) {
    slider->SetValue(0.25f);
    EXPECT_EQ(fill->anchorMax, Vec2(0.25f, 1));
    EXPECT_EQ(handle->anchorMin, Vec2(0.25f, 0));
    EXPECT_NEAR(fill->GetWorldCorners()[2].x, 770 + 95, 1e-3f) << "the fill ends at the value";

    // From the right, the fill keeps its far edge at 1 and its near edge moves to 1 - value. The
    // anchors are looked at only after a value has been set in the new direction.
    slider->direction = Slider::Direction::RightToLeft;
    slider->SetValue(0.5f);
    EXPECT_EQ(fill->anchorMin, Vec2(0.5f, 0));
    EXPECT_EQ(fill->anchorMax, Vec2(1, 1));
}

TEST_F(SliderTest, PointerPressesAndDragsTheValue) {
    tw.Frame();
    // Pointer input is handled during a frame, so each step feeds one event, runs a frame and only
    // then reads the value.
    PointerDown(tw, Along(0.25f));
    tw.Frame();
    EXPECT_FLOAT_EQ(slider->value(), 0.25f) << "the press sets the value";
    PointerMove(tw, Along(0.75f));
    tw.Frame();
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    // The point would be (1500 - 770) / 380, about 1.92 of the width, and is held to 1.
    PointerMove(tw, {1500, 900});  // off the slider: the drag goes on, clamped
    tw.Frame();
    EXPECT_FLOAT_EQ(slider->value(), 1);
    PointerUp(tw, {1500, 900});
    tw.Frame();
    PointerMove(tw, Along(0.1f));
    tw.Frame();
    EXPECT_FLOAT_EQ(slider->value(), 1) << "released: moves do nothing";
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f, 1}));

    slider->interactable = false;
    Tap(tw, Along(0.5f));
    EXPECT_FLOAT_EQ(slider->value(), 1) << "not interactable";
}

TEST_F(SliderTest, ContentValueOutsideTheRangeIsClampedQuietly) {
    GameObject* other = CreateUiObject(tw, "Other", canvas);
    // Inactive while the value is written, so the slider first wakes with the field already out of
    // range, in the order loading gives.
    other->SetActive(false);
    auto* s = other->AddComponent<Slider>();
    auto* field = TypeOf<Slider>().FindField("value");
    ASSERT_NE(field, nullptr);
    *static_cast<float*>(field->Address(s)) = 4;  // as the loader writes it
    int raised = 0;
    // Added before the object is activated, so an event raised while the value is brought into
    // range would be counted.
    s->onValueChanged.AddListener([&] { ++raised; });
    other->SetActive(true);
    EXPECT_FLOAT_EQ(s->value(), 1);
    EXPECT_EQ(raised, 0);
}

}  // namespace
