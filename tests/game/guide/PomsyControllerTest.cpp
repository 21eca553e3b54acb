// The menu's greeter: when it greets, in which language, and what a language change does.
// Its start-up routine runs with the first frame, at 0.125 s: the greeting's "Start" comes
// 3.5 s later, the clip one second after that.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/guide/PomsyController.h"
#include "tests/game/guide/GuideTestKit.h"

namespace guide_test {
namespace {

using game::PomsyController;

// "Start" and "Idle" lead from anywhere to states of those names.
Asset<engine::AnimatorController> GreeterController() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "Greeter";
    c->AddParameter("Start", engine::AnimatorParameterType::Trigger);
    c->AddParameter("Idle", engine::AnimatorParameterType::Trigger);
    engine::AnimatorLayer& layer = c->AddLayer("Base");
    layer.AddState("Waiting");
    layer.AddState("Start");
    layer.AddState("Idle");
    // Each trigger has the name of the state it leads to, so one string serves for both.
    for (const char* trigger : {"Start", "Idle"}) {
        engine::AnimatorTransition t;
        t.to = trigger;
        t.conditions = {{engine::ConditionMode::If, trigger, 0}};
        // Hung on the layer and not on a state, so a later menu can reach "Idle" without passing
        // through "Start".
        layer.anyStateTransitions.push_back(t);
    }
    return c;
}

// Takes the canvas, clock and audio helpers from the guide's fixture; the three guide figures are
// made as well but stay inactive.
class PomsyControllerTest : public GuideFixture {
public:
    // The greeter does nothing until the next frame, so a test can still set the language or
    // firstWindow before that.
    PomsyController* MakeGreeter() {
        GameObject* object = testing_support::CreateUiObject(tw, "Greeter", canvas);
        object->AddComponent<engine::Animator>()->controller = GreeterController();
        auto* g = object->AddComponent<PomsyController>();
        g->animator = object->GetComponent<engine::Animator>();
        g->hello = Voice("hi_ru", 2);
        g->helloEng = Voice("hi_en", 2);
        // The one length that differs from the others' 2 s, so that a wait taken from the wrong
        // clip shows in the times.
        g->helloSpanish = Voice("hi_es", 1.5);
        g->helloItalian = Voice("hi_it", 2);
        // The letter after "hello" is a Cyrillic one; the name typed with a Latin C is a different
        // identifier.
        g->helloСhina = Voice("hi_zh", 2);
        g->helloGermany = Voice("hi_de", 2);
        return g;
    }

    // The animator's state changes, "state@time", while frames run for `seconds`.
    std::vector<std::string> Watch(PomsyController* g, double seconds) {
        // The state at the time of the call is the baseline and is not reported, so a second call
        // carries on where the first one stopped.
        std::vector<std::string> seen;
        std::string last = g->animator->CurrentStateName();
        const double end = now() + seconds;
        // The small margin keeps rounding in the sum from adding one frame too many.
        while (now() < end - 1e-9) {
            tw.Frame();
            std::string state = g->animator->CurrentStateName();
            // Five characters hold a time below 10 s to the millisecond, enough for 1/8 s frames:
            // 3.625000 becomes 3.625.
            if (state != last) seen.push_back(state + "@" + std::to_string(now()).substr(0, 5));
            last = state;
        }
        return seen;
    }

    std::vector<std::string> Greetings() {
        // Lists everything spoken since the world was made, not just since the last Watch.
        std::vector<std::string> out;
        for (const auto& e : device().EventsOf(engine::AudioEvent::Kind::OneShot))
            out.push_back(e.clip + "@" + std::to_string(e.time).substr(0, 5) + " -> " + e.group);
        return out;
    }
};

TEST_F(PomsyControllerTest, FirstMenuGreetsAfterThreeAndAHalfSecondsThenIdles) {
    SetLanguage(GameLanguage::English);
    auto* g = MakeGreeter();
    // The clip begins at 4.625 s and lasts 2 s, which gives "Idle" at 6.625 s.
    EXPECT_EQ(Watch(g, 8), (std::vector<std::string>{"Start@3.625", "Idle@6.625"}));
    EXPECT_EQ(Greetings(), (std::vector<std::string>{"hi_en@4.625 -> Mixer/English"}));
    // The flag is static and outlives this greeter, and it is what keeps the next menu's greeter
    // silent.
    EXPECT_FALSE(PomsyController::firstWindow);
}

TEST_F(PomsyControllerTest, ALaterMenuIdlesAtOnceAndSaysNothing) {
    SetLanguage(GameLanguage::English);
    PomsyController::firstWindow = false;
    auto* g = MakeGreeter();
    EXPECT_EQ(Watch(g, 6), (std::vector<std::string>{"Idle@0.125"}));
    EXPECT_TRUE(Greetings().empty());
}

TEST_F(PomsyControllerTest, ALanguageChangeDuringTheGreetingCutsItAndGreetsAnew) {
    SetLanguage(GameLanguage::English);
    auto* g = MakeGreeter();
    Watch(g, 5);  // the English greeting began at 4.625
    game::GamePreferences::CurrentLanguage(GameLanguage::Spanish);
    EXPECT_EQ(device().EventsOf(engine::AudioEvent::Kind::Stop, "hi_en").size(), 1u);
    // The new clip starts 1 s after the change, at 6 s, and lasts 1.5 s. An "Idle" at 6.625 would
    // mean that the English routine was still running. "Start" is not listed because the animator
    // was already in it when this Watch began.
    EXPECT_EQ(Watch(g, 4), (std::vector<std::string>{"Idle@7.500"}));
    EXPECT_EQ(Greetings(), (std::vector<std::string>{"hi_en@4.625 -> Mixer/English",
                                                     "hi_es@6.000 -> Mixer/Spanish"}));
}

TEST_F(PomsyControllerTest, ALanguageChangeInTheFirstSecondsGreetsNowAndAgainLater) {
    SetLanguage(GameLanguage::English);
    auto* g = MakeGreeter();
    Watch(g, 1);
    game::GamePreferences::CurrentLanguage(GameLanguage::Italian);
    Watch(g, 7);
    // The change at 1 s greets one second later and leaves the start-up routine waiting. That one
    // still speaks at 4.625 s, in the language set by then.
    EXPECT_EQ(Greetings(), (std::vector<std::string>{"hi_it@2.000 -> Mixer/Italian",
                                                     "hi_it@4.625 -> Mixer/Italian"}));
}

TEST_F(PomsyControllerTest, WithNoLanguageItIdlesAfterASecondAndSaysNothing) {
    SetLanguage(GameLanguage::None);
    auto* g = MakeGreeter();
    // Without a clip there is no length to wait for, so "Idle" follows the one second that comes
    // before speech.
    EXPECT_EQ(Watch(g, 6), (std::vector<std::string>{"Start@3.625", "Idle@4.625"}));
    EXPECT_TRUE(Greetings().empty());
}

}  // namespace
}  // namespace guide_test
