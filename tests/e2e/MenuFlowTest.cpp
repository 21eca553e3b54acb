// The menu end to end, from a fresh store: splash, notice, a language picked on the panel, a
// level played in it, and the menu coming back; then a second run on the same store.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/AutoPlayer.h"
#include "cli/GameHost.h"
#include "cli/HeadlessRunner.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/RecordingLauncher.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/app/GamePreferences.h"
#include "game/guide/PomsyController.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizedText.h"
#include "game/menu/CheckComplete.h"
#include "game/menu/LanguageButton.h"
#include "game/menu/LanguagePanelController.h"
#include "game/menu/Menu.h"
#include "game/menu/PanelScript.h"
#include "game/menu/ParentalGate.h"
#include "game/menu/PrivacyPolicyPanel.h"
#include "game/menu/RateWindow.h"
#include "game/menu/StartSceneButton.h"

namespace {

using engine::AudioEvent;
using engine::GameObject;
using game::GameLanguage;

// Gives each test an empty folder for its preferences. The process id in the name keeps test
// processes running side by side apart, and the folder is wiped before as well as after, so
// leftovers of a run that was cut short cannot pass for a saved game.
class MenuFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("seekfind-menu-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Sessions built from these options within one test share a single preferences file, which is
    // what lets a second session stand for a second start of the game.
    cli::Options Options() const {
        cli::Options o;
        o.headless = true;
        o.contentDir = SF_SOURCE_DIR "/content";
        o.prefsPath = (dir / "prefs.sqlite3").string();
        return o;
    }

    std::filesystem::path dir;
};

// One start of the game: boots a host on the given options, steps it through the runner and offers
// lookups and taps on its world. Its lifetime is the lifetime of the run, so a restart is made by
// ending one Session and building another on the same preferences.
struct Session {
    explicit Session(cli::Options options) : host(std::move(options)), runner(host, transcript) {
        std::string error;
        // A fatal assertion cannot be used in a constructor, so a failed boot is only recorded
        // here; tests check `booted` before they touch the world.
        booted = host.Boot(nullptr, error);
        EXPECT_TRUE(booted) << error;
    }

    engine::World& world() { return host.world(); }
    double now() { return world().time().exactTime; }
    void RunFor(double seconds) { runner.Run(now() + seconds); }
    // The runner takes an absolute time, hence now plus the limit. `done` is asked once more after
    // the run, so a timeout gives false, and a condition with side effects must bear that extra
    // call.
    bool RunUntil(const std::function<bool()>& done, double limit) {
        runner.Run(now() + limit, done);
        return done();
    }
    std::string Scene() { return world().activeScene().name(); }
    game::Menu* menu() { return world().FindObjectOfType<game::Menu>(); }

    // A tap on the middle of the object, through the input a finger uses; it must land there.
    void Tap(GameObject* object) {
        // A failed assertion returns from Tap alone, not from the test that called it; the caller
        // goes on unless it wraps the call or checks the effect.
        ASSERT_NE(object, nullptr);
        // Corners 0 and 2 lie on a diagonal, so their mean is the centre: (100, 100) and (300,
        // 200) give (200, 150).
        auto corners = engine::RectTransform::Of(object)->GetWorldCorners();
        const engine::Vec2 centre = (corners[0] + corners[2]) * 0.5f;
        engine::UiSystem& ui = engine::UiSystem::Of(world());
        // The hit test and the screen size are read outside a frame, so the UI is brought up to
        // date first.
        ui.Refresh();
        const auto* hit = ui.HitTest(centre);
        ASSERT_NE(hit, nullptr) << object->Path();
        bool within = false;
        // Climbs from the graphic that was hit to its ancestors, so a label or icon inside a
        // button counts as the button, while a panel lying over it does not.
        for (const GameObject* o = hit->graphic->gameObject(); o; o = o->parent())
            within = within || o == object;
        ASSERT_TRUE(within) << object->Path() << " is covered by "
                            << hit->graphic->gameObject()->Path();
        // The hit test works in the UI's coordinates but the input is fed screen pixels, so the
        // point is converted with the current screen size.
        const engine::Vec2 pixel =
            engine::Screen::ToScreen(centre, ui.screenWidth(), ui.screenHeight());
        engine::Input& input = engine::Input::For(world());
        input.FeedPointerDown(pixel);
        input.FeedPointerUp(pixel);
        // Down and up are only queued above; this tenth of a second lets the game handle them, so
        // checks after a Tap already see its effect.
        RunFor(0.1);
    }

    // The privacy notice of a first start, once the menu shows it; null if it never comes.
    GameObject* WaitForNotice() {
        if (!RunUntil([&] { return Scene() == "Menu"; }, 2)) return nullptr;
        GameObject* notice = menu()->agreePolice.get();
        return notice && RunUntil([&] { return notice->activeInHierarchy(); }, 6) ? notice
                                                                                  : nullptr;
    }
    // A parent agrees to the notice of a first start.
    void Agree() {
        GameObject* notice = WaitForNotice();
        ASSERT_NE(notice, nullptr) << transcript.str();
        Tap(notice->GetComponent<game::PrivacyPolicyPanel>()->agreeButton->gameObject());
    }

    // The greeter's greetings so far, as "group" per one-shot.
    std::vector<std::string> Greetings() {
        // Reads the device's whole event log, so the list grows over the session and keeps the
        // order of playing. Tests compare it in full, which also catches a greeting played twice.
        std::vector<std::string> groups;
        for (const AudioEvent& e : device().EventsOf(AudioEvent::Kind::OneShot))
            if (e.object.find("Pomsy") != std::string::npos) groups.push_back(e.group);
        return groups;
    }
    engine::NullAudioDevice& device() { return *engine::AudioSystem::For(world()).nullDevice(); }

    // Null when no button carries the language. Tap reports that as a failure, but FlagSprite uses
    // the result directly and needs a language that has a flag.
    GameObject* Flag(GameLanguage language) {
        for (auto* b : world().FindObjectsOfType<game::LanguageButton>(true))
            if (b->gameLanguage == language) return b->gameObject();
        return nullptr;
    }
    std::string FlagSprite(GameLanguage language) {
        const auto* image = Flag(language)->GetComponent<engine::Image>();
        return image->sprite ? image->sprite->name : "";
    }
    GameObject* LevelButton(int level) {
        // Levels start at build index 2, so level 1 is matched by 1 + 1.
        for (auto* b : world().FindObjectsOfType<game::StartSceneButton>())
            if (game::Utils::BuildIndex(b->_sceneType) == level + 1) return b->gameObject();
        return nullptr;
    }
    std::string LevelName(int level) {
        for (auto* text : world().FindObjectsOfType<game::LocalizedText>())
            if (text->key == "menu.level." + std::to_string(level))
                return text->gameObject()->GetComponent<engine::Text>()->text;
        return "";
    }

    // Members are built in this order whatever the initializer list says: the runner is given the
    // host and the transcript, so both have to come before it.
    std::ostringstream transcript;
    cli::GameHost host;
    cli::HeadlessRunner runner;
    bool booted = false;
};

// Walks one store through two starts. The first session sets everything up and plays a level; the
// second changes nothing and must find the language, the agreement and the names as they were
// left.
TEST_F(MenuFlowTest, AFirstRunThroughTheMenuInSpanishAndASecondRunThatKeepsIt) {
    {
        Session s(Options());
        ASSERT_TRUE(s.booted);
        // Fixes the starting language, so the greeting, the flags and the level names checked
        // below do not depend on the language the boot settled on.
        game::GamePreferences::CurrentLanguage(GameLanguage::English);
        ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == "Menu"; }, 2));
        s.RunFor(1);
        ASSERT_TRUE(s.menu()->Zastavka_obj->activeSelf());

        // The notice comes when the splash has gone; a parent agrees.
        GameObject* notice = s.menu()->agreePolice.get();
        ASSERT_TRUE(s.RunUntil([&] { return notice->activeInHierarchy(); }, 5));
        EXPECT_FALSE(s.menu()->Zastavka_obj->activeSelf());
        EXPECT_FALSE(game::GamePreferences::IsAgreePolice());
        s.Tap(notice->GetComponent<game::PrivacyPolicyPanel>()->agreeButton->gameObject());
        EXPECT_TRUE(game::GamePreferences::IsAgreePolice());
        EXPECT_FALSE(notice->activeInHierarchy());
        ASSERT_TRUE(s.RunUntil([&] { return !s.Greetings().empty(); }, 2));
        EXPECT_EQ(s.Greetings(), (std::vector<std::string>{"Mixer/English"}));

        // Spanish from the panel, which is out now.
        auto* panel = s.world().FindObjectOfType<game::LanguagePanelController>();
        ASSERT_TRUE(panel->isOpen);
        EXPECT_EQ(s.LevelName(1), "Farm");
        s.Tap(s.Flag(GameLanguage::Spanish));
        EXPECT_EQ(s.FlagSprite(GameLanguage::Spanish), "flag_es");
        EXPECT_EQ(s.FlagSprite(GameLanguage::English), "flag_en_off");
        EXPECT_FALSE(panel->isOpen);
        EXPECT_EQ(game::Localization::CurrentCode(), "es");
        EXPECT_EQ(s.LevelName(1), "Granja");
        s.RunFor(1.5);
        EXPECT_EQ(s.Greetings(), (std::vector<std::string>{"Mixer/English", "Mixer/Spanish"}));

        // Level 1, played in Spanish, and back.
        s.Tap(s.LevelButton(1));
        ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == "Level1"; }, 2));
        // Marks the end of the log so far; only events from this index on belong to the level,
        // which leaves out the English greeting played earlier in the menu.
        const std::size_t before = s.device().events().size();
        cli::AutoPlayer player(s.host, s.transcript);
        // The condition also does the playing: each time it is asked it takes one step, until the
        // scene is the menu again. The limit is 120 seconds of game time.
        ASSERT_TRUE(s.RunUntil(
            [&] {
                if (s.Scene() == "Menu") return true;
                player.Step();
                return false;
            },
            120))
            << s.transcript.str();
        int spanish = 0;
        const auto& events = s.device().events();
        for (std::size_t i = before; i < events.size(); ++i) {
            if (events[i].kind != AudioEvent::Kind::OneShot) continue;
            // Only sounds routed to a group under "Mixer/" are tied to a language; other
            // one-shots, such as effects, are passed over. The count afterwards makes sure the
            // loop did not pass for want of voices.
            if (events[i].group.rfind("Mixer/", 0) != 0) continue;
            EXPECT_EQ(events[i].group, "Mixer/Spanish") << events[i].ToString();
            spanish += events[i].group == "Mixer/Spanish" ? 1 : 0;
        }
        EXPECT_GT(spanish, 8);  // the names of the finds, the guide

        // The menu again: the mark, and neither splash nor greeting.
        const std::size_t greetings = s.Greetings().size();
        // Long enough for a splash, a notice or a greeting to show up if the menu treated this
        // return as a first start.
        s.RunFor(6);
        for (auto* mark : s.world().FindObjectsOfType<game::CheckComplete>()) {
            const auto* image = mark->gameObject()->GetComponent<engine::Image>();
            EXPECT_EQ(image->sprite, mark->LvlNumber == 1 ? mark->Complete : mark->UnComplete)
                << mark->LvlNumber;
        }
        EXPECT_FALSE(s.menu()->Zastavka_obj->activeSelf());
        EXPECT_FALSE(s.menu()->agreePolice->activeInHierarchy());
        EXPECT_EQ(s.Greetings().size(), greetings);
    }
    {
        // The braces end the first session before this one boots, so the two never hold the same
        // store at once and what is read here comes from the file.
        Session s(Options());
        ASSERT_TRUE(s.booted);
        EXPECT_EQ(game::GamePreferences::CurrentLanguage(), GameLanguage::Spanish);
        EXPECT_EQ(game::Localization::CurrentCode(), "es");
        ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == "Menu"; }, 2));
        s.RunFor(8);
        ASSERT_EQ(s.Scene(), "Menu") << s.transcript.str();
        GameObject* notice = s.menu()->agreePolice.get();
        // Both a notice that is gone and one that is merely hidden count as not shown.
        EXPECT_TRUE(!notice || !notice->activeInHierarchy());
        EXPECT_EQ(s.LevelName(1), "Granja");
        EXPECT_EQ(s.Greetings(), (std::vector<std::string>{"Mixer/Spanish"}));
    }
}

TEST_F(MenuFlowTest, ThePrivacyPolicyOpensOnlyThroughTheParentalGate) {
    Session s(Options());
    ASSERT_TRUE(s.booted);
    auto launcher = std::make_shared<engine::RecordingLauncher>();
    // Swaps in an opener that writes addresses down instead of starting a browser. The test keeps
    // its own pointer to the launcher to read them back.
    engine::Application::SetUrlOpener(std::make_shared<engine::UrlOpener>(launcher));
    GameObject* notice = s.WaitForNotice();
    ASSERT_NE(notice, nullptr);
    auto* panel = notice->GetComponent<game::PrivacyPolicyPanel>();
    s.Tap(panel->privacyButton->gameObject());
    ASSERT_TRUE(panel->privacyPolicy->activeInHierarchy());

    GameObject* link = nullptr;
    // The last button found under the policy is taken as the link.
    for (auto* button : panel->privacyPolicy->GetComponentsInChildren<engine::Button>())
        link = button->gameObject();
    ASSERT_NE(link, nullptr);
    game::ParentalGate* gate = nullptr;  // the notice's own gate
    // More than one gate can be in the scene, so the right one is told by its parent.
    for (auto* g : s.world().FindObjectsOfType<game::ParentalGate>())
        if (g->gameObject()->parent() == notice) gate = g;
    ASSERT_NE(gate, nullptr);

    // A child's tap on the link opens the gate, and a wrong number sets a new task: nothing
    // opens.
    s.Tap(link);
    ASSERT_TRUE(gate->isOpen());
    // Adding 5 modulo 10 gives a digit that is in range and never the expected one: 3 becomes 8,
    // and 7 becomes 2.
    s.Tap(gate->numberButtons[static_cast<std::size_t>((gate->sequence()[0] + 5) % 10)]
              ->gameObject());
    EXPECT_TRUE(gate->isResting());
    EXPECT_TRUE(launcher->opened().empty());

    // A parent reads the new numbers and taps them in order.
    s.RunUntil([&] { return !gate->isResting(); }, game::ParentalGate::kWrongPauseSeconds + 1);
    ASSERT_TRUE(gate->isOpen());
    // Read only after the pause, because the wrong answer replaced the task, and copied, so the
    // loop does not depend on what the gate does with its own list during the taps.
    const std::vector<int> numbers = gate->sequence();
    for (int n : numbers) s.Tap(gate->numberButtons[static_cast<std::size_t>(n)]->gameObject());
    EXPECT_EQ(launcher->opened(),
              (std::vector<std::string>{"https://example.com/seek-and-find/privacy-policy"}));
    EXPECT_TRUE(notice->activeInHierarchy()) << "the notice waits for the agreement";
}

// The volume knobs are round, and wherever a parent drags one it covers no word of a caption.
TEST_F(MenuFlowTest, TheVolumeKnobsNeverCoverTheCaptions) {
    Session s(Options());
    ASSERT_TRUE(s.booted);
    // A fatal failure inside Agree would only leave Agree; the wrapper ends the test here too,
    // before it taps a menu still covered by the notice.
    ASSERT_NO_FATAL_FAILURE(s.Agree());
    s.Tap(s.world().FindObjectOfType<game::PanelScript>()->gameObject());
    s.RunFor(1.5);
    std::vector<engine::RectTransform*> captions;
    for (auto* text : s.world().FindObjectsOfType<game::LocalizedText>(true))
        if (text->key == "settings.music" || text->key == "settings.sounds")
            captions.push_back(engine::RectTransform::Of(text->gameObject()));
    const auto sliders = s.world().FindObjectsOfType<engine::Slider>(true);
    ASSERT_EQ(captions.size(), 2u);
    ASSERT_EQ(sliders.size(), 2u);
    // Corner 0 holds the smaller x and y, corner 2 the larger. The comparisons are strict, so
    // boxes that only share an edge do not overlap: spans 0 to 10 and 10 to 20 fail 10 < 10.
    const auto overlap = [](const std::array<engine::Vec2, 4>& a,
                            const std::array<engine::Vec2, 4>& b) {
        return a[0].x < b[2].x && b[0].x < a[2].x && a[0].y < b[2].y && b[0].y < a[2].y;
    };
    for (engine::Slider* slider : sliders) {
        // Covers both ends of the track and two points between. The value is set without
        // notifying, so the knob moves but the volume settings are not touched.
        for (float value : {0.0f, 0.5f, 1.0f, 0.25f}) {
            slider->SetValueWithoutNotify(value);
            const auto knob = slider->handleRect->GetWorldCorners();
            EXPECT_FLOAT_EQ(knob[2].x - knob[0].x, knob[2].y - knob[0].y)
                << slider->gameObject()->Path() << ": the knob is drawn round";
            for (engine::RectTransform* caption : captions)
                EXPECT_FALSE(overlap(knob, caption->GetWorldCorners()))
                    << slider->gameObject()->Path() << " at " << value << " covers "
                    << caption->gameObject()->Path();
        }
    }
}

// Every button a parent taps clicks like the rest of the menu: the gate's keys and its close,
// and both answers of the rate prompt.
TEST_F(MenuFlowTest, TheGateKeysAndTheRateAnswersClick) {
    Session s(Options());
    ASSERT_TRUE(s.booted);
    auto launcher = std::make_shared<engine::RecordingLauncher>();
    engine::Application::SetUrlOpener(std::make_shared<engine::UrlOpener>(launcher));
    ASSERT_NO_FATAL_FAILURE(s.Agree());
    s.RunFor(1);
    // Counts over the whole log and accepts either way of playing the clip, so the number means
    // something only as a difference between two moments.
    const auto clicks = [&] {
        std::size_t n = 0;
        for (const AudioEvent& e : s.device().events())
            n += (e.kind == AudioEvent::Kind::Play || e.kind == AudioEvent::Kind::OneShot) &&
                 e.clip == "click";
        return n;
    };
    // The difference covers the tap and the 0.1 seconds Tap runs after it. Expecting exactly 1
    // catches a silent button as well as one that clicks twice.
    const auto tapClicks = [&](GameObject* button) {
        const std::size_t before = clicks();
        s.Tap(button);
        return clicks() - before;
    };

    auto* rate = game::RateWindow::Instance.get();
    ASSERT_NE(rate, nullptr);
    game::ParentalGate* gate = nullptr;  // the rate prompt's own gate
    for (auto* g : s.world().FindObjectsOfType<game::ParentalGate>())
        if (g->gameObject()->parent() == rate->gameObject()) gate = g;
    ASSERT_NE(gate, nullptr);
    const auto answer = [&](const char* name) {
        for (auto* b : rate->window->GetComponentsInChildren<engine::Button>())
            if (b->gameObject()->name() == name) return b->gameObject();
        // The cast gives both returns the same type; a bare nullptr would stop the compiler from
        // deducing one for the lambda.
        return static_cast<GameObject*>(nullptr);
    };

    rate->Show();
    // The window comes up only after its own delay, so the wait is derived from that value with a
    // second to spare.
    ASSERT_TRUE(s.RunUntil([&] { return rate->window->activeInHierarchy(); }, rate->showDelay + 1));
    EXPECT_EQ(tapClicks(answer("Later")), 1u) << "Later";
    EXPECT_FALSE(rate->window->activeInHierarchy());

    rate->Show();
    ASSERT_TRUE(s.RunUntil([&] { return rate->window->activeInHierarchy(); }, rate->showDelay + 1));
    EXPECT_EQ(tapClicks(answer("Rate")), 1u) << "Rate";
    ASSERT_TRUE(gate->isOpen());
    const int wrong = (gate->sequence()[0] + 5) % 10;
    EXPECT_EQ(tapClicks(gate->numberButtons[static_cast<std::size_t>(wrong)]->gameObject()), 1u)
        << "a wrong key";
    s.RunUntil([&] { return !gate->isResting(); }, game::ParentalGate::kWrongPauseSeconds + 1);
    // Taken from the new task set after the wrong key. Only this first digit is tapped, so the
    // gate is still open for its close button and no address may have been opened.
    const int right = gate->sequence()[0];
    EXPECT_EQ(tapClicks(gate->numberButtons[static_cast<std::size_t>(right)]->gameObject()), 1u)
        << "a right key";
    EXPECT_EQ(tapClicks(gate->closeButton->gameObject()), 1u) << "the gate's close";
    EXPECT_FALSE(gate->isOpen());
    EXPECT_TRUE(launcher->opened().empty());
}

// The language panel, out, leaves every level's name in sight, on a wide, a 16:9 and a 4:3
// screen; and its flags still take a tap.
TEST_F(MenuFlowTest, TheOpenLanguagePanelLeavesTheLevelNamesInSight) {
    for (const auto& size : {std::pair{1920, 1080}, std::pair{1600, 1200}, std::pair{2520, 1080}}) {
        SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
        cli::Options options = Options();
        options.screenSize = size;
        // A store for each size makes every pass a first start. With a shared one, the agreement
        // from the first pass would keep the notice away and Agree would fail.
        options.prefsPath = (dir / (std::to_string(size.first) + ".sqlite3")).string();
        Session s(options);
        ASSERT_TRUE(s.booted);
        ASSERT_NO_FATAL_FAILURE(s.Agree());
        auto* panel = s.world().FindObjectOfType<game::LanguagePanelController>();
        // Waits until the slide is over as well, since corners measured halfway would not be those
        // of the open panel.
        ASSERT_TRUE(s.RunUntil(
            [&] { return panel->isOpen && panel->backImage->activeInHierarchy() &&
                         !panel->isActiveAnimation; },
            5));
        engine::UiSystem::Of(s.world()).Refresh();
        const auto box = engine::RectTransform::Of(panel->backImage.get())->GetWorldCorners();
        int names = 0;
        for (auto* text : s.world().FindObjectsOfType<game::LocalizedText>()) {
            if (text->key.rfind("menu.level.", 0) != 0) continue;
            ++names;
            const auto name = engine::RectTransform::Of(text->gameObject())->GetWorldCorners();
            const bool covered = box[0].x < name[2].x && name[0].x < box[2].x &&
                                 box[0].y < name[2].y && name[0].y < box[2].y;
            EXPECT_FALSE(covered) << text->key << " is under the language panel";
        }
        // Proves that the loop really met the names; with none found, no overlap could have been
        // reported.
        EXPECT_EQ(names, 8);
        s.Tap(s.Flag(GameLanguage::German));
        EXPECT_EQ(game::GamePreferences::CurrentLanguage(), GameLanguage::German);
    }
}

}  // namespace
