// The parental gate: what a child's tapping does to it (nothing), what an adult's does (the
// guarded operation, once), and what it shows and says.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/app/GamePreferences.h"
#include "game/menu/ParentalGate.h"
#include "tests/game/menu/MenuLinksFixture.h"
#include "tests/support/AudioTestSupport.h"

namespace menu_test {
namespace {

using engine::GameObject;
using engine::Vec2;
using game::GameLanguage;
using game::ParentalGate;

// Taps that are not on the pad, in the tap tables.
constexpr int kClose = -1;   // the close button
// Both markers are negative so they cannot be mistaken for a pad number, which runs from 0 to 9
// and is used as an index into the pad's points.
constexpr int kAround = -2;  // the window's backdrop, between the buttons

// Puts a guarded button on the canvas and a gate that opens when it is tapped. Passing adds the
// gate's name to passed, so tests can tell both how often a gate passed and which one it was.
class ParentalGateTest : public MenuLinksTest {
protected:
    ParentalGateTest() {
        // A fixed seed makes the drawn tasks repeat from run to run. Tests still read sequence()
        // instead of relying on particular numbers.
        engine::Random::InitState(20240318);
        guarded = MakeButton("MoreGames", {0, 0});
        window = MakeWindow();
        gate = MakeGate("Gate", window);
        // The listener reads the gate member at the time of the tap, so the gate must be set by
        // then. The frame that follows lets the new objects start before the test body runs.
        guarded->GetComponent<engine::Button>()->onClick.AddListener([this] { gate->Open(); });
        tw.Frame();
    }

    // A full-screen window over everything, as content has it: a backdrop that catches stray
    // taps, the instruction, a slot per number of the task, a pad of ten numbers in a row and a
    // close button.
    GameObject* MakeWindow() {
        // Fills text, slots, pad and closeButton, which MakeGate then reads, so it has to run
        // first. A second call would make those members describe the newer window only.
        GameObject* w = testing_support::CreateUiObject(tw, "GateWindow", canvas);
        testing_support::RectOf(w)->sizeDelta = {1920, 1080};
        w->AddComponent<engine::Image>();
        text = testing_support::CreateUiObject(tw, "Instruction", w)->AddComponent<engine::Text>();
        slots.clear();
        for (int i = 0; i < ParentalGate::kSequenceLength; ++i) {
            GameObject* slot = testing_support::CreateUiObject(tw, "Slot" + std::to_string(i), w);
            slots.push_back(slot->AddComponent<engine::Text>());
        }
        pad.clear();
        for (int i = 0; i < ParentalGate::kNumberCount; ++i) {
            // Centres run from -810 for number 0 to -810 + 180 * 9 = 810 for number 9. With
            // buttons 120 wide this leaves gaps of 60, so a tap on one centre cannot reach its
            // neighbour. The index in pad is the number itself.
            GameObject* b = MakeButton("Number" + std::to_string(i),
                                       {-810.0f + 180.0f * static_cast<float>(i), -200}, w);
            // The label is left blank here; filling in the digit is the gate's work and is checked
            // by its own test.
            testing_support::CreateUiObject(tw, "Label", b)->AddComponent<engine::Text>();
            pad.push_back(b);
        }
        closeButton = MakeButton("Close", {850, 450}, w);
        return w;
    }

    // The gate is built under an inactive holder, so it stays inactive in the hierarchy while its
    // fields are filled. Leaving the holder makes it active with everything set, as it would be
    // when loaded from content.
    ParentalGate* MakeGate(const std::string& name, GameObject* gateWindow) {
        GameObject* holder = tw->CreateObject(name + "Holder");
        holder->SetActive(false);
        GameObject* object = tw->CreateObject(name, holder);
        auto* g = object->AddComponent<ParentalGate>();
        g->window = gateWindow;
        g->instruction = text;
        // Each gate made here gets the same pad, close button, text and slots, which is what lets
        // two gates share one window.
        for (GameObject* b : pad) g->numberButtons.push_back(b->GetComponent<engine::Button>());
        g->closeButton = closeButton->GetComponent<engine::Button>();
        for (engine::Text* slot : slots) g->slots.push_back(slot);
        // The Russian clip goes in the plain voice field. Each clip is named after its language so
        // that the audio events show which one was played.
        g->voice = engine::AudioClip::Silent("gate_ru", 2.0);
        g->voiceEn = engine::AudioClip::Silent("gate_en", 2.0);
        g->voiceEs = engine::AudioClip::Silent("gate_es", 2.0);
        g->voiceIt = engine::AudioClip::Silent("gate_it", 2.0);
        g->voiceZh = engine::AudioClip::Silent("gate_zh", 2.0);
        g->voiceDe = engine::AudioClip::Silent("gate_de", 2.0);
        // The name is captured by value because the listener runs long after this call has
        // returned.
        g->onPassed.AddListener([this, name] { passed.push_back(name); });
        object->SetParent(nullptr);
        holder->SetActive(true);
        return g;
    }

    // Opens the gate the way a person does: a tap on the guarded button.
    void OpenByTap() {
        ASSERT_TRUE(testing_support::TapObject(tw, guarded));
        ASSERT_TRUE(gate->isOpen());
        ASSERT_TRUE(window->activeSelf());
    }
    // Where the pad's buttons and the close button are while the window shows.
    std::vector<Vec2> PadPoints() {
        std::vector<Vec2> points;
        for (GameObject* b : pad) points.push_back(*testing_support::TapPointOf(tw, b));
        return points;
    }

    // What the slots show, "" for an empty one.
    std::vector<std::string> SlotTexts() const {
        std::vector<std::string> shown;
        for (const engine::Text* slot : slots) shown.push_back(slot->text);
        return shown;
    }

    engine::NullAudioDevice& Audio() { return testing_support::NullAudio(tw); }

    GameObject* guarded = nullptr;
    GameObject* window = nullptr;
    GameObject* closeButton = nullptr;
    engine::Text* text = nullptr;
    std::vector<engine::Text*> slots;
    std::vector<GameObject*> pad;
    ParentalGate* gate = nullptr;
    // Names of the gates that passed, in the order they did.
    std::vector<std::string> passed;
};

TEST_F(ParentalGateTest, TheAdultTaskPassesOnceAndCloses) {
    EXPECT_FALSE(window->activeSelf()) << "hidden until the guarded button is tapped";
    OpenByTap();
    // The sequence is copied and the points are taken before tapping, because the last right tap
    // closes the window.
    const std::vector<int> numbers = gate->sequence();
    const std::vector<Vec2> points = PadPoints();
    // For a task of 7, 2, 9 the taps go to points[7], points[2] and points[9], and passed must
    // still be empty before each of them.
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_TRUE(passed.empty()) << "not before the last number";
        testing_support::Tap(tw, points[static_cast<std::size_t>(numbers[i])]);
    }
    EXPECT_EQ(passed, std::vector<std::string>{"Gate"});
    EXPECT_FALSE(gate->isOpen());
    EXPECT_FALSE(window->activeSelf());

    // The next time asks again, with a new task.
    OpenByTap();
    // Still one entry, so opening the gate again does not count as passing it.
    EXPECT_EQ(passed.size(), 1u);
}

TEST_F(ParentalGateTest, ChildLikeTappingNeverPasses) {
    using Taps = std::function<std::vector<int>(const std::vector<int>& s)>;
    // The taps are a function of the task, since the numbers are not known until the gate has
    // opened.
    struct Case {
        const char* name;
        Taps taps;
    };
    auto all = [](bool forward) {
        std::vector<int> t;
        for (int i = 0; i < 10; ++i) t.push_back(forward ? i : 9 - i);
        return t;
    };
    // With a task of 7, 2, 9, doubling gives 7, 7, ... and fails at the second 7, and backwards
    // starts with 9 and fails at once. Two right and a neighbour is 7, 2, 0, 9, since (9 + 1) % 10
    // = 0. A wrong start is 2, 7, 2, 9, since (7 + 5) % 10 = 2, and the right numbers after it
    // fall on a resting pad.
    const std::vector<Case> cases = {
        {"drumming on the first number", [](auto& s) { return std::vector<int>(8, s[0]); }},
        {"drumming on a corner button", [](auto&) { return std::vector<int>(8, 0); }},
        {"every button left to right", [&](auto&) { return all(true); }},
        {"every button right to left", [&](auto&) { return all(false); }},
        {"each right number twice",
         [](auto& s) { return std::vector<int>{s[0], s[0], s[1], s[1], s[2], s[2]}; }},
        {"the right numbers backwards",
         [](auto& s) {
             return std::vector<int>{s[2], s[1], s[0]};
         }},
        {"two right, then the neighbour of the third",
         [](auto& s) {
             return std::vector<int>{s[0], s[1], (s[2] + 1) % 10, s[2]};
         }},
        {"a wrong one first, then the right ones",
         [](auto& s) {
             return std::vector<int>{(s[0] + 5) % 10, s[0], s[1], s[2]};
         }},
        {"taps around the pad", [](auto&) { return std::vector<int>(6, kAround); }},
        {"the close button, then the right numbers",
         [](auto& s) {
             // Once the window is closed its pad must no longer listen. The guarded button covers
             // only 60 units either side of the centre, so taps at the pad's old places do not
             // reach it and open the gate again.
             return std::vector<int>{kClose, s[0], s[1], s[2]};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        passed.clear();
        OpenByTap();
        // Points are read after each opening, while the window is up, and before a case can close
        // it.
        const std::vector<Vec2> points = PadPoints();
        const Vec2 closePoint = *testing_support::TapPointOf(tw, closeButton);
        // x = 960 is the canvas centre, in the gap between number 4 at -90 and number 5 at 90.
        const Vec2 around{960, 760};  // on the backdrop, above the pad
        for (int tap : c.taps(gate->sequence())) {
            testing_support::Tap(tw, tap == kClose    ? closePoint
                                     : tap == kAround ? around
                                                      : points[static_cast<std::size_t>(tap)]);
        }
        EXPECT_TRUE(passed.empty());
        EXPECT_TRUE(Opened().empty());
        // Most cases leave the gate open, and the next one needs it closed so that the guarded
        // button can be tapped again. The close button case has closed it already.
        if (gate->isOpen()) gate->Close();
    }
}

// Follows one slip through to a pass: the wrong tap, the rest, the new task, and a clean start at
// the next opening.
TEST_F(ParentalGateTest, AWrongTapSaysSoAndSetsANewTaskOnceThePadHasRested) {
    game::GamePreferences::CurrentLanguage(GameLanguage::English);
    OpenByTap();
    const std::vector<Vec2> points = PadPoints();
    const std::vector<int> first = gate->sequence();
    // Adding 5 modulo 10 always gives a different number, for example 7 gives 2, so this tap is
    // wrong whatever the task.
    testing_support::Tap(tw, points[static_cast<std::size_t>((first[0] + 5) % 10)]);
    ASSERT_TRUE(gate->isOpen()) << "a slip does not throw the parent out";
    EXPECT_TRUE(window->activeSelf());
    // The new task is drawn at the wrong tap and not when the rest ends, so the text can already
    // ask for it while the pad is resting.
    const std::vector<int> second = gate->sequence();
    EXPECT_EQ(text->text, ParentalGate::RetryText(GameLanguage::English, second));
    // rfind with position 0 can only match at the start, so a result of 0 means the text begins
    // with these words.
    EXPECT_EQ(text->text.rfind("That was not right.", 0), 0u) << text->text;

    // While it rests, even the right numbers do nothing.
    EXPECT_TRUE(gate->isResting());
    for (int n : second) testing_support::Tap(tw, points[static_cast<std::size_t>(n)]);
    EXPECT_TRUE(passed.empty());
    EXPECT_EQ(gate->sequence(), second) << "taps while resting change nothing";

    // The rest is measured in real time, so it is the real clock that is moved. Exactly the full
    // pause is enough to end it.
    tw.AdvanceRealTime(ParentalGate::kWrongPauseSeconds);
    EXPECT_FALSE(gate->isResting());
    for (int n : second) testing_support::Tap(tw, points[static_cast<std::size_t>(n)]);
    EXPECT_EQ(passed, std::vector<std::string>{"Gate"});
    EXPECT_FALSE(gate->isOpen());

    // The next opening starts with the grown-ups line again and listens at once.
    OpenByTap();
    // The rest and the retry wording belong to a single opening and must not carry over to the
    // next.
    EXPECT_FALSE(gate->isResting());
    EXPECT_EQ(text->text, ParentalGate::InstructionText(GameLanguage::English, gate->sequence()));
}

TEST_F(ParentalGateTest, TheSlotsShowTheRightNumbersTappedAndEmptyOnEachNewTask) {
    using Shown = std::vector<std::string>;
    // The three entries match the number of slots, one for each number of the task.
    const Shown empty(3, "");
    auto digit = [](int n) { return std::to_string(n); };
    OpenByTap();
    const std::vector<Vec2> points = PadPoints();
    EXPECT_EQ(SlotTexts(), empty);
    const std::vector<int> first = gate->sequence();
    // For a task of 7, 2, 9 the slots read "7", "", "" after this tap and "7", "2", "" after the
    // next.
    testing_support::Tap(tw, points[static_cast<std::size_t>(first[0])]);
    EXPECT_EQ(SlotTexts(), (Shown{digit(first[0]), "", ""}));
    testing_support::Tap(tw, points[static_cast<std::size_t>(first[1])]);
    EXPECT_EQ(SlotTexts(), (Shown{digit(first[0]), digit(first[1]), ""}));

    // A wrong third number: a new task, and the slots start over.
    testing_support::Tap(tw, points[static_cast<std::size_t>((first[2] + 5) % 10)]);
    ASSERT_TRUE(gate->isResting());
    EXPECT_EQ(SlotTexts(), empty);
    const std::vector<int> second = gate->sequence();
    testing_support::Tap(tw, points[static_cast<std::size_t>(second[0])]);
    EXPECT_EQ(SlotTexts(), empty) << "a resting pad fills nothing";
    tw.AdvanceRealTime(ParentalGate::kWrongPauseSeconds);
    // The same number that was ignored a moment ago is taken once the rest is over, so the ignored
    // tap has not used up the first place.
    testing_support::Tap(tw, points[static_cast<std::size_t>(second[0])]);
    EXPECT_EQ(SlotTexts(), (Shown{digit(second[0]), "", ""}));

    // Closing half way leaves nothing for the next opening; so does passing.
    ASSERT_TRUE(testing_support::TapObject(tw, closeButton));
    EXPECT_EQ(SlotTexts(), empty);
    OpenByTap();
    EXPECT_EQ(SlotTexts(), empty);
    for (int n : gate->sequence()) testing_support::Tap(tw, points[static_cast<std::size_t>(n)]);
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_EQ(SlotTexts(), empty);
}

TEST_F(ParentalGateTest, MashingThePadPassesOnlyByTheRightNumbersAndRarely) {
    // A child presses random numbers a quarter of a second apart for about an hour and a half,
    // and opens the gate again whenever it lets the child through.
    std::mt19937 child(7);
    // The presses come from their own generator with its own seed, not from engine::Random, so
    // drawing them does not disturb the numbers the gate draws.
    std::uniform_int_distribution<int> anyNumber(0, 9);
    // 20000 taps at 0.25 s make 5000 s, about 83 minutes.
    const int taps = 20000;
    int passes = 0;
    // The numbers pressed on a listening pad since the current task was set.
    std::vector<int> sinceRest;
    gate->Open();
    for (int i = 0; i < taps; ++i) {
        tw.AdvanceRealTime(0.25);
        const bool listening = !gate->isResting();
        // Copied before the press, because a wrong press replaces the task. The listening state is
        // read before it too, as a wrong press also starts the rest.
        const std::vector<int> task = gate->sequence();
        const int number = anyNumber(child);
        // Pressing the button directly skips pointer and hit testing, which keeps 20000 presses
        // quick.
        pad[static_cast<std::size_t>(number)]->GetComponent<engine::Button>()->Press();
        if (!listening) {
            EXPECT_EQ(gate->sequence(), task) << "a resting pad ignores taps";
            continue;
        }
        sinceRest.push_back(number);
        if (passed.size() > static_cast<std::size_t>(passes)) {
            ++passes;
            // A wrong press clears the list, so at a pass it must hold exactly the task's three
            // numbers in order, with nothing before or between them.
            EXPECT_EQ(sinceRest, task) << "passed without the task's numbers";
            sinceRest.clear();
            // Passing closes the gate, so it is opened again to keep the presses landing on a live
            // task.
            gate->Open();
        } else if (gate->isResting()) {
            sinceRest.clear();  // wrong: a new task
        }
        ASSERT_TRUE(gate->isOpen());
    }
    // About one chance in a thousand per try, and a try takes a second and a quarter at least.
    EXPECT_LE(passes, 12) << "of " << taps << " taps";
}

// Draws 500 tasks by opening and closing the gate. Within each task it checks the range,
// neighbours and repeats, and over all of them it checks the spread.
TEST_F(ParentalGateTest, EachTaskHasNewNumbersThatAreNotNeighbours) {
    // One set per place in the task, so a number that never turned up in, say, the last place
    // would be noticed.
    std::array<std::set<int>, ParentalGate::kSequenceLength> seen;
    std::set<std::vector<int>> tasks;
    for (int i = 0; i < 500; ++i) {
        gate->Open();
        const std::vector<int>& s = gate->sequence();
        ASSERT_EQ(s.size(), static_cast<std::size_t>(ParentalGate::kSequenceLength));
        for (std::size_t k = 0; k < s.size(); ++k) {
            ASSERT_GE(s[k], 0);
            ASSERT_LE(s[k], 9);
            seen[k].insert(s[k]);
            if (k > 0) {
                // After 7, both 6 and 8 are refused, since their distance is 1. The pad is a
                // single row, so 0 and 9 are its two ends and may follow each other.
                ASSERT_GT(std::abs(s[k] - s[k - 1]), 1) << "side by side on the pad";
            }
            // The neighbour check sees only consecutive places: 7, 2, 7 would get through it, and
            // is caught here.
            for (std::size_t j = 0; j < k; ++j) ASSERT_NE(s[k], s[j]) << "repeated";
        }
        // s is a reference into the gate, so the task is stored before the gate is closed.
        tasks.insert(s);
        gate->Close();
    }
    for (const auto& numbers : seen) EXPECT_EQ(numbers.size(), 10u) << "every number is asked";
    // Well below 500, because random draws may repeat; it still fails if the gate keeps cycling
    // through a few tasks.
    EXPECT_GT(tasks.size(), 200u);
}

TEST_F(ParentalGateTest, ThePadShowsDigitsAndTheTaskSpellsThemOutInEveryLanguage) {
    // The window has not been opened yet, so the labels must get their digits at start-up.
    for (std::size_t i = 0; i < pad.size(); ++i)
        EXPECT_EQ(pad[i]->GetComponentInChildren<engine::Text>(true)->text, std::to_string(i));

    struct Case {
        GameLanguage language;
        std::string grownUps;
        std::string task;  // for 7, 2, 9, kept on one line
        std::string clip;
        std::string wrong;  // what a wrong tap brings
    };
    const std::vector<Case> cases = {
        {GameLanguage::English, "This is for grown-ups.", "seven,\u00A0two,\u00A0nine", "gate_en",
         "That was not right."},
        {GameLanguage::Russian, "Это для взрослых.", "семь,\u00A0два,\u00A0девять", "gate_ru",
         "Не та цифра."},
        {GameLanguage::Spanish, "Esto es para los mayores.", "siete,\u00A0dos,\u00A0nueve",
         "gate_es", "No era ese."},
        {GameLanguage::Italian, "Questo è per i grandi.", "sette,\u00A0due,\u00A0nove", "gate_it",
         "Non era quello."},
        {GameLanguage::Chinese, "这是给大人的。", "柒、贰、玖", "gate_zh", "不对哦。"},
        {GameLanguage::German, "Das ist für Erwachsene.", "sieben,\u00A0zwei,\u00A0neun", "gate_de",
         "Das war nicht richtig."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(game::LanguageExtension::GetCode(c.language));
        // The fixed task 7, 2, 9 lets the spelled-out words be compared with known text. The live
        // gate has a random task, so further down its text is compared with what InstructionText
        // gives for that task.
        const std::string sample = ParentalGate::InstructionText(c.language, {7, 2, 9});
        EXPECT_NE(sample.find(c.grownUps), std::string::npos) << sample;
        EXPECT_NE(sample.find(c.task), std::string::npos) << sample;
        const std::string retry = ParentalGate::RetryText(c.language, {7, 2, 9});
        EXPECT_EQ(retry.rfind(c.wrong, 0), 0u) << retry;
        EXPECT_NE(retry.find(c.task), std::string::npos) << retry;

        // The language is set before opening, as the text and the voice are expected to follow it
        // from then on. Clearing the events leaves only the sounds of this opening to count.
        game::GamePreferences::CurrentLanguage(c.language);
        Audio().ClearEvents();
        OpenByTap();
        EXPECT_EQ(text->text, ParentalGate::InstructionText(c.language, gate->sequence()));
        // Scanning byte by byte works for the Russian and Chinese texts too, because the bytes of
        // a multi-byte UTF-8 character are never in the range of the ASCII digits.
        EXPECT_TRUE(std::none_of(text->text.begin(), text->text.end(),
                                 [](char ch) { return ch >= '0' && ch <= '9'; }))
            << "digits in the text could be matched to the pad by shape: " << text->text;
        const auto plays = Audio().EventsOf(engine::AudioEvent::Kind::Play);
        // ASSERT stops the test here when there is no play event, so plays[0] below has an element
        // to read.
        ASSERT_EQ(plays.size(), 1u) << ::testing::PrintToString(Audio().Lines());
        EXPECT_EQ(plays[0].clip, c.clip);

        ASSERT_TRUE(testing_support::TapObject(tw, closeButton));
        EXPECT_FALSE(window->activeSelf());
        // Looked up by the same clip name, so it is this language's voice that has to be stopped.
        EXPECT_EQ(Audio().EventsOf(engine::AudioEvent::Kind::Stop, c.clip).size(), 1u)
            << "closing silences it";
    }
    EXPECT_TRUE(passed.empty());
}

TEST_F(ParentalGateTest, GatesSharingAWindowAnswerOnlyForTheOpenOne) {
    // Both gates now use the same ten buttons, so each tap could reach either of them. Only the
    // open one may count it, otherwise "Gate" would appear in passed as well.
    ParentalGate* other = MakeGate("OtherGate", window);
    tw.Frame();
    other->Open();
    const std::vector<int> numbers = other->sequence();
    const std::vector<Vec2> points = PadPoints();
    for (int n : numbers) testing_support::Tap(tw, points[static_cast<std::size_t>(n)]);
    EXPECT_EQ(passed, std::vector<std::string>{"OtherGate"});
    EXPECT_FALSE(gate->isOpen());
}

TEST_F(ParentalGateTest, AGateMissingPartsRefusesToOpenAndSaysWhy) {
    GameObject* object = tw->CreateObject("Broken");
    object->SetActive(false);
    auto* broken = object->AddComponent<ParentalGate>();
    broken->window = window;
    broken->instruction = text;
    // Nine buttons instead of ten and two slots instead of three: both counts are wrong, and one
    // message has to name both. A gate with no slots at all would be accepted.
    for (std::size_t i = 0; i < 9; ++i)
        broken->numberButtons.push_back(pad[i]->GetComponent<engine::Button>());
    broken->slots = {slots[0], slots[1]};
    broken->onPassed.AddListener([this] { passed.push_back("Broken"); });
    // The fields are checked on activation, so the message is in the log before anyone tries to
    // open the gate.
    object->SetActive(true);
    EXPECT_TRUE(tw.log().Contains(
        "fields not set: numberButtons (10 buttons, 9 given), slots (none or 3, 2 given)"))
        << ::testing::PrintToString(tw.log().Texts());

    broken->Open();
    EXPECT_FALSE(broken->isOpen());
    EXPECT_FALSE(window->activeSelf());
    EXPECT_TRUE(tw.log().Contains("the gate is not set up and cannot open"));
    // The numbers are sent straight to the gate because its window stays hidden and cannot be
    // tapped.
    for (int n = 0; n < 10; ++n) broken->PressNumber(n);
    EXPECT_TRUE(passed.empty());
}

TEST_F(ParentalGateTest, AnInactiveGateDoesNotOpen) {
    // Opening is refused with a message of its own, different from the one for a gate with missing
    // parts, so the log tells the two causes apart.
    gate->gameObject()->SetActive(false);
    gate->Open();
    EXPECT_FALSE(gate->isOpen());
    EXPECT_FALSE(window->activeSelf());
    EXPECT_TRUE(tw.log().Contains("the gate is not active and cannot open"));
}

TEST_F(ParentalGateTest, DeactivatingAnOpenGateClosesIt) {
    OpenByTap();
    // The shared window is a separate object from the gate, so it does not disappear with it; the
    // gate has to hide it when it is switched off.
    gate->gameObject()->SetActive(false);
    EXPECT_FALSE(gate->isOpen());
    EXPECT_FALSE(window->activeSelf());
    // Switching the gate on again must not resume the old task, so pressing each of the ten
    // numbers leads to nothing.
    gate->gameObject()->SetActive(true);
    for (int n = 0; n < 10; ++n) gate->PressNumber(n);
    EXPECT_TRUE(passed.empty());
}

}  // namespace
}  // namespace menu_test
