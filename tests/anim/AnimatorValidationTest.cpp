/*
 * Checks that controllers and clips report mistakes in their content as exact, ordered lines of
 * text, and that an Animator keeps working around such mistakes. Most tests build a controller or
 * clip in memory with deliberate errors and compare all of Validate's output, so a missing, extra
 * or reordered line fails. One test then runs an Animator on a broken controller to see the same
 * text reach the log. The last two cover the names that content uses: animated properties, and the
 * Animator's fields and operations.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "tests/anim/AnimTestKit.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace anim_test;
using testing_support::TestWorld;
using PT = AnimatorParameterType;
using Lines = std::vector<std::string>;

namespace {

TEST(AnimatorValidationTest, SoundControllerHasNoProblems) {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Popup";
    c->AddParameter("Start", PT::Trigger).AddParameter("Level", PT::Int);
    auto& base = c->AddLayer("Base");
    base.defaultState = "Open";
    // Each condition suits its parameter's type (If on a trigger, Equals and Less on an int) and
    // both target states exist, so Validate has nothing to list.
    base.AddState("Open", Clip("OpenClip", 1, true))
        .transitions.push_back(To("Close", {If("Start"), {ConditionMode::Equals, "Level", 2}}));
    base.AddState("Close", Clip("CloseClip", 0.5f));
    base.anyStateTransitions.push_back(To("Open", {{ConditionMode::Less, "Level", 0}}));
    EXPECT_EQ(c->Validate(), Lines{});
}

// The expected list follows the controller's structure: parameters first, then layer by layer the
// default state, the states in the order they were added with their transitions, the any-state
// transitions and the weight. Each object below carries its own mistakes, so a changed check shows
// up as a changed line.
TEST(AnimatorValidationTest, ControllerProblemsNameWhereTheyAre) {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Frog";
    // The second use of a name is the one reported, hence parameter 1. Conditions on 'croak' still
    // count as valid, since a parameter of that name exists.
    c->AddParameter("croak", PT::Bool)
        .AddParameter("croak", PT::Trigger)
        .AddParameter("Size", PT::Float);
    auto& base = c->AddLayer("Base");
    base.defaultState = "Sleep";
    base.AddState("Idle").transitions.push_back(To("Jump", {If("croak")}));
    // The third argument is the speed. The duplicate name is reported at this second Idle and not
    // at the first, just before its speed.
    auto& idle2 = base.AddState("Idle", {}, -1);
    // Equals compares ints, so it is refused for the float Size even though the parameter exists.
    idle2.transitions.push_back(To("Idle", {{ConditionMode::Equals, "Size", 1}}));
    idle2.transitions.push_back(To("Idle", {If("Tongue")}));
    AnimatorTransition slow = AfterExit("Idle", -1);
    // NaN compares false with everything, so a plain test for a value below 0 would let it
    // through; the expected line shows it is caught.
    slow.duration = std::numeric_limits<float>::quiet_NaN();
    idle2.transitions.push_back(slow);
    // This one transition breaks two rules: it has an exit time, and it has no conditions. The
    // transition after exit within a state is not reported for lacking conditions.
    base.anyStateTransitions.push_back(AfterExit("Idle", 1));
    // The layer has no states and names no default state; only its weight of 2 is reported.
    c->AddLayer("Top", 2);

    EXPECT_EQ(
        c->Validate(),
        (Lines{
            "controller 'Frog', parameter 1: the name 'croak' is used twice",
            "controller 'Frog', layer 0 ('Base'): the default state 'Sleep' is not in the layer",
            "controller 'Frog', layer 0 ('Base'), state 'Idle', transition 0 (to 'Jump'): "
            "no state 'Jump' in the layer",
            "controller 'Frog', layer 0 ('Base'), state 'Idle': the state name is used "
            "twice in the layer",
            "controller 'Frog', layer 0 ('Base'), state 'Idle': the speed -1 is not a "
            "number from 0 up",
            "controller 'Frog', layer 0 ('Base'), state 'Idle', transition 0 (to 'Idle'), "
            "condition 0 (Equals 'Size'): needs an int, and 'Size' is a float",
            "controller 'Frog', layer 0 ('Base'), state 'Idle', transition 1 (to 'Idle'), "
            "condition 0 (If 'Tongue'): no parameter 'Tongue'",
            "controller 'Frog', layer 0 ('Base'), state 'Idle', transition 2 (to 'Idle'): "
            "the exit time -1 is not a number from 0 up",
            "controller 'Frog', layer 0 ('Base'), state 'Idle', transition 2 (to 'Idle'): "
            "the duration nan is not a number of seconds from 0 up",
            "controller 'Frog', layer 0 ('Base'), any-state transition 0 (to 'Idle'): an "
            "any-state transition cannot wait for an exit time",
            "controller 'Frog', layer 0 ('Base'), any-state transition 0 (to 'Idle'): an "
            "any-state transition without conditions would be taken in every frame",
            "controller 'Frog', layer 1 ('Top'): the default weight 2 is not from 0 to 1",
        }));
}

TEST(AnimatorValidationTest, ClipProblemsAreListedUnderTheirController) {
    auto clip = Clip("Close", 0.5f);
    // Events keep the order they were added in, not time order: the one at 0.75 s stays event 0
    // and the one at 0.1 s is event 1.
    clip->AddEvent(0.75f, "DestroyPopUp").AddEvent(0.1f, "");
    clip->AddCurve("/Icon", AnimatedProperty::ScaleX, AnimationCurve::Constant(0, 1, 1));
    // A curve with the component type Image is not counted as a double of curve 0, while the next
    // curve, which has no type either, is.
    clip->AddCurve("/Icon", AnimatedProperty::ScaleX, AnimationCurve::Constant(0, 1, 2), "Image");
    clip->AddCurve("/Icon", AnimatedProperty::ScaleX, AnimationCurve::Constant(0, 1, 3));
    EXPECT_EQ(clip->Validate(),
              (Lines{
                  "clip 'Close', curve 0 ('/Icon', localScale.x): the path must be relative, "
                  "without a leading or trailing '/'",
                  "clip 'Close', curve 1 ('/Icon', localScale.x): the path must be relative, "
                  "without a leading or trailing '/'",
                  "clip 'Close', curve 1 ('/Icon', localScale.x): a component type is only "
                  "meaningful for alpha",
                  "clip 'Close', curve 2 ('/Icon', localScale.x): the path must be relative, "
                  "without a leading or trailing '/'",
                  "clip 'Close', curve 2 ('/Icon', localScale.x): animates the same property as "
                  "curve 0",
                  "clip 'Close', event 0 ('DestroyPopUp' at 0.75 s): lies after the clip's end "
                  "at 0.5 s and would never be raised",
                  "clip 'Close', event 1 ('' at 0.1 s): names no operation",
              }));

    // A looping clip of length 0 has no span to repeat, so it gets a message of its own, unlike
    // the negative length below.
    auto looping = Clip("Spin", 0, true);
    EXPECT_EQ(looping->Validate(), Lines{"clip 'Spin': a looping clip needs a length above 0"});
    EXPECT_EQ(Clip("Bad", -1)->Validate(),
              Lines{"clip 'Bad': length -1 is not a number of seconds from 0 up"});

    auto c = std::make_shared<AnimatorController>();
    c->name = "Popup";
    // The controller passes on its clips' problems with its own name in front, so the line says
    // which controller uses the clip.
    c->AddLayer("Base").AddState("Spin", looping);
    EXPECT_EQ(c->Validate(),
              Lines{"controller 'Popup', clip 'Spin': a looping clip needs a length above 0"});
}

TEST(AnimatorValidationTest, AnimatorLogsItsControllersProblemsAndSkipsBrokenTransitions) {
    TestWorld tw{0.25};
    auto c = std::make_shared<AnimatorController>();
    c->name = "Guide";
    c->AddParameter("Hide", PT::Trigger);
    auto& base = c->AddLayer("Base");
    base.AddState("Show").transitions.push_back(To("Gone", {If("Hide")}));
    // Both transitions leave Show on the same trigger, and the broken one comes first. If it used
    // up Hide or ended the search, Hidden would not be reached.
    base.states[0].transitions.push_back(To("Hidden", {If("Hide")}));
    base.AddState("Hidden");
    auto* a = tw->CreateObject("Figure")->AddComponent<Animator>();
    a->controller = c;
    a->SetTrigger("Hide");
    // One frame is enough to log the problem, enter Show and move on to Hidden, because the
    // trigger was set beforehand.
    tw.Frame();
    EXPECT_EQ(tw.log().Texts(),
              Lines{"Animator on 'Figure': controller 'Guide', layer 0 ('Base'), state 'Show', "
                    "transition 0 (to 'Gone'): no state 'Gone' in the layer"});
    EXPECT_EQ(a->CurrentStateName(), "Hidden");
}

TEST(AnimatorValidationTest, PropertyNamesReadBack) {
    // Goes through the enum's whole name table, so a newly listed property is covered without a
    // change here. Name to value and value to name must agree.
    for (const auto& [name, value] : EnumNames<AnimatedProperty>::Values()) {
        const auto parsed = AnimationClip::ParseProperty(name);
        ASSERT_TRUE(parsed.has_value()) << name;
        EXPECT_EQ(static_cast<int>(*parsed), value);
        EXPECT_EQ(AnimationClip::PropertyName(*parsed), name);
    }
    EXPECT_EQ(AnimationClip::ParseProperty("localPosition.x"), AnimatedProperty::PositionX);
    // A vector without its axis is not a property: each curve animates a single number.
    EXPECT_EQ(AnimationClip::ParseProperty("localPosition"), std::nullopt);
}

TEST(AnimatorValidationTest, AnimatorDescribesItsContentFields) {
    const TypeInfo& type = TypeOf<Animator>();
    // Compares addresses: the registry has to hand out the very same description object, not an
    // equal copy.
    EXPECT_EQ(TypeRegistry::Find("Animator"), &type);
    // The field is asserted to exist before it is dereferenced, so a missing one ends the test
    // with a message and not a crash.
    ASSERT_NE(type.FindField("controller"), nullptr);
    EXPECT_EQ(type.FindField("controller")->type->assetType, typeid(AnimatorController));
    ASSERT_NE(type.FindField("speed"), nullptr);
    EXPECT_EQ(type.FindField("speed")->type->kind, FieldKind::Float);
    EXPECT_NE(type.FindOperation("SetTrigger"), nullptr);
}

}  // namespace
