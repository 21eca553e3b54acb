// Screenshots of what a child and a parent see, taken off screen and checked on the layout of
// the very frame each picture shows: no control over an item or another control, none outside
// the safe area, no text out of its box. The pictures stay in the build folder's screenshots/
// for a person to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/AutoPlayer.h"
#include "cli/GameHost.h"
#include "cli/HeadlessRunner.h"
#include "cli/InputScript.h"
#include "cli/Screenshot.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/PreferenceKeys.h"
#include "game/level/Level.h"
#include "game/menu/ParentalGate.h"
#include "game/menu/RateWindow.h"

namespace {

using Size = std::pair<int, int>;
constexpr Size kWide{1920, 1080};   // 16:9, the reference canvas itself
constexpr Size kFourThree{1440, 1080};
constexpr Size kCinema{2520, 1080};  // 21:9
const char* const kLanguages[] = {"en", "ru", "es", "it", "ch", "gr"};

std::string SizeName(Size size) {
    return std::to_string(size.first) + "x" + std::to_string(size.second);
}

// One headless run of the game, driven to a screen and photographed there.
class GameRun {
public:
    explicit GameRun(const std::string& scene, const std::string& language = "en",
                 Size size = kWide) {
        cli::Options o;
        o.headless = true;
        o.contentDir = SF_SOURCE_DIR "/content";
        o.scene = scene;
        o.language = language;
        o.screenSize = size;
        host_ = std::make_unique<cli::GameHost>(o);
        runner_ = std::make_unique<cli::HeadlessRunner>(*host_, log_);
        std::string error;
        booted_ = host_->Boot(nullptr, error);
        EXPECT_TRUE(booted_) << error;
    }

    bool booted() const { return booted_; }
    cli::GameHost& host() { return *host_; }
    double now() { return host_->world().time().exactTime; }
    std::string transcript() const { return log_.str(); }

    // Runs frames until `done` says so or `seconds` more of game time have passed; false
    // when it ran out of time.
    bool RunUntil(double seconds, const std::function<bool()>& done) {
        bool reached = false;
        runner_->Run(now() + seconds, [&] { return reached = done(); });
        return reached;
    }
    void RunFor(double seconds) { runner_->Run(now() + seconds); }

    // Plays the level as a child would until its end shows the arrow.
    bool PlayToLevelEnd(double limit = 300) {
        cli::AutoPlayer player(*host_, log_);
        return RunUntil(limit, [&] {
            if (ArrowShows()) return true;
            player.Step();
            return false;
        });
    }

    // The picture, in the build folder's screenshots/, and the faults of its layout.
    std::vector<std::string> Shoot(const std::string& name) {
        const std::filesystem::path dir = SF_SHOTS_DIR;
        std::filesystem::create_directories(dir);
        std::vector<std::string> problems;
        std::string error;
        const std::string file = (dir / (name + ".png")).string();
        EXPECT_TRUE(cli::TakeCheckedScreenshot(*host_, file, name, problems, error)) << error;
        return problems;
    }

    engine::GameObject* Find(const std::string& path) {
        engine::GameObject* found = nullptr;
        host_->world().ForEachObject([&](engine::GameObject& o) {
            if (!found && o.Path() == path) found = &o;
        });
        return found;
    }

    static bool ArrowShows() {
        auto* level = engine::FindObjectOfType<game::Level>();
        return level && level->NextArrow && level->NextArrow->activeInHierarchy();
    }

private:
    std::ostringstream log_;
    std::unique_ptr<cli::GameHost> host_;
    std::unique_ptr<cli::HeadlessRunner> runner_;
    bool booted_ = false;
};

std::string Lines(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& p : problems) text += "\n  " + p;
    return text;
}

// The end-of-level objects have a moment to spread out from where they appear.
constexpr double kEndSettleSeconds = 2.5;

// Changes the screen just before it is photographed (to show what the check catches).
using Spoil = std::function<void(GameRun&)>;

std::vector<std::string> ShootLevelEnd(int level, Size size, const std::string& name,
                                       const Spoil& spoil = {}) {
    GameRun run("Level" + std::to_string(level), "en", size);
    if (!run.booted()) return {"no run"};
    if (!run.PlayToLevelEnd()) return {name + ": the arrow never showed" + run.transcript()};
    run.RunFor(kEndSettleSeconds);
    if (spoil) spoil(run);
    return run.Shoot(name);
}

// Levels 3 and 6 end on their mini game's screen.
TEST(ScreenshotTest, EachLevelsEndKeepsItsControlsOffTheItems) {
    for (int level : {1, 2, 3, 4, 5, 6, 7, 8}) {
        const std::string name = "level" + std::to_string(level) + "_end";
        EXPECT_EQ(Lines(ShootLevelEnd(level, kWide, name)), "") << name;
    }
}

// The privacy notice's policy link asks for the parental gate: its tab, then the link.
std::vector<std::string> ShootGate(const std::string& language, Size size,
                                   const std::string& name, const Spoil& spoil = {}) {
    GameRun run("", language, size);
    if (!run.booted()) return {"no run"};
    std::string error;
    auto script = cli::InputScript::Parse("4.4 tap 1180 870\n5.0 tap 960 360\n", "gate", error);
    if (!script) return {error};
    auto* gate = static_cast<game::ParentalGate*>(nullptr);
    const bool open = run.RunUntil(10, [&] {
        script->FeedDue(run.host().world());
        gate = engine::FindObjectOfType<game::ParentalGate>();
        return gate && gate->window && gate->window->activeInHierarchy();
    });
    if (!open) return {name + ": the gate did not open" + run.transcript()};
    run.RunFor(1);  // its opening animation
    if (spoil) spoil(run);
    return run.Shoot(name);
}

TEST(ScreenshotTest, TheParentalGateFitsInEveryLanguage) {
    for (const char* language : kLanguages) {
        const std::string name = std::string("gate_") + language;
        EXPECT_EQ(Lines(ShootGate(language, kWide, name)), "") << name;
    }
}

// The prompt asks after more than three levels in a run: the store says three are done. Its
// "rate" answer asks for its own parental gate, photographed too.
std::vector<std::string> ShootRatePrompt(const std::string& language, const std::string& name) {
    GameRun run("Level1", language);
    if (!run.booted()) return {"no run"};
    engine::PlayerPrefs::SetInt(game::PrefKeys::CompletedLevelsInSession, 3);
    if (!run.PlayToLevelEnd()) return {name + ": the level did not end" + run.transcript()};
    const bool shown = run.RunUntil(10, [] {
        auto* rate = game::RateWindow::Instance.get();
        return rate && rate->window && rate->window->activeInHierarchy();
    });
    if (!shown) return {name + ": no rate prompt" + run.transcript()};
    run.RunFor(1);
    std::vector<std::string> problems = run.Shoot(name);

    std::string error;
    auto script = cli::InputScript::Parse(std::to_string(run.now() + 0.1) + " tap 740 320\n",
                                          "rate", error);  // the "rate" answer
    if (!script) return {error};
    const bool gate = run.RunUntil(3, [&] {
        script->FeedDue(run.host().world());
        engine::GameObject* window = run.Find("RateWindow/GateWindow");
        return window && window->activeInHierarchy();
    });
    if (!gate) return {name + ": the rate answer did not ask for the gate" + run.transcript()};
    run.RunFor(1);
    for (std::string& p : run.Shoot(name + "_gate")) problems.push_back(std::move(p));
    return problems;
}

TEST(ScreenshotTest, TheRatePromptFitsInEveryLanguage) {
    for (const char* language : kLanguages) {
        const std::string name = std::string("rate_") + language;
        EXPECT_EQ(Lines(ShootRatePrompt(language, name)), "") << name;
    }
}

TEST(ScreenshotTest, FourThreeAndTwentyOneNineScreensKeepEveryControlInTheSafeArea) {
    for (Size size : {kFourThree, kCinema}) {
        const std::string suffix = "_" + SizeName(size);
        EXPECT_EQ(Lines(ShootLevelEnd(2, size, "level2_end" + suffix)), "") << SizeName(size);
        EXPECT_EQ(Lines(ShootGate("ru", size, "gate_ru" + suffix)), "") << SizeName(size);
    }
}

// The menu with the privacy notice a first launch shows, and the menu itself once the notice
// is agreed to and the language panel that comes out at start-up has gone back (while it is
// out it hides the second row's level names: not yet mended).
std::vector<std::string> ShootMenu(const std::string& language, Size size, bool agreed,
                                   const std::string& name) {
    GameRun run("", language, size);
    if (!run.booted()) return {"no run"};
    std::string error;
    auto script = cli::InputScript::Parse(agreed ? "4.4 tap 960 220\n" : "", "menu", error);
    if (!script) return {error};
    const bool up = run.RunUntil(10, [&] {
        script->FeedDue(run.host().world());
        engine::GameObject* notice = run.Find("PrivacyPolicy");
        const bool showing = notice && notice->activeInHierarchy();
        return run.now() >= 4.3 && showing != agreed;
    });
    if (!up) return {name + ": the menu did not come to that" + run.transcript()};
    if (agreed)
        run.RunFor(10 - run.now());
    else
        run.RunFor(0.5);  // the notice's entrance
    return run.Shoot(name);
}

TEST(ScreenshotTest, TheMenuAndItsPrivacyNoticeFit) {
    for (const char* language : kLanguages) {
        const std::string name = std::string("privacy_") + language;
        EXPECT_EQ(Lines(ShootMenu(language, kWide, false, name)), "") << name;
    }
    for (Size size : {kWide, kFourThree, kCinema}) {
        const std::string name = "menu_ru_" + SizeName(size);
        EXPECT_EQ(Lines(ShootMenu("ru", size, true, name)), "") << name;
    }
}

// The check on screens spoilt on purpose: each fault is named with the screen, the element
// and where.
TEST(ScreenshotTest, TheCheckNamesTheScreenTheElementAndTheFault) {
    auto moveTo = [](GameRun& run, const std::string& path, engine::Vec3 where) {
        engine::GameObject* o = run.Find(path);
        ASSERT_NE(o, nullptr) << path;
        o->transform()->SetPosition(where);
    };
    auto positionOf = [](GameRun& run, const std::string& path) {
        engine::GameObject* o = run.Find(path);
        return o ? o->transform()->position() : engine::Vec3{};
    };
    const std::string item = "Canvas/Level/Scenery/Garden/carrot";
    const std::string gate = "PrivacyPolicy/GateWindow/Panel/";
    struct Case {
        const char* name;
        bool gate;  // the gate's screen, or level 2's end
        Spoil spoil;
        std::string expected;  // the start of a problem
        std::string then;      // what it says after that
        Size size = kWide;
    };
    const Case cases[] = {
        {"spoilt_item_under_arrow", false,
         [&](GameRun& run) { moveTo(run, item, positionOf(run, "Canvas/Level/NextArrow")); },
         "spoilt_item_under_arrow: Canvas/Level/NextArrow covers item " + item + " by ", " at ("},
        {"spoilt_home_past_the_edge", false,
         [&](GameRun& run) {
             engine::Vec3 p = positionOf(run, "Canvas/Level/HomeButton");
             moveTo(run, "Canvas/Level/HomeButton", {0, p.y, p.z});
         },
         "spoilt_home_past_the_edge: Canvas/Level/HomeButton leaves the safe area: ",
         " past the left"},
        {"spoilt_no_backdrop_1440x1080", false,
         [&](GameRun& run) {
             engine::GameObject* garden = run.Find("Canvas/Level/Scenery/Garden");
             ASSERT_NE(garden, nullptr);
             garden->GetComponent<engine::Image>()->SetEnabled(false);
         },
         "spoilt_no_backdrop_1440x1080: bars beside the safe area: ", "1440 x 1080 screen",
         kFourThree},
        {"spoilt_gate_long_word", true,
         [&](GameRun& run) {
             engine::GameObject* o = run.Find(gate + "Instruction");
             ASSERT_NE(o, nullptr);
             o->GetComponent<engine::Text>()->text =
                 "Donaudampfschifffahrtsgesellschaftskapitänsmützenabzeichen";
         },
         "spoilt_gate_long_word: text " + gate + "Instruction 'Donaudampfschifffahrts",
         "' runs out of its box ("},
        {"spoilt_gate_close_on_text", true,
         [&](GameRun& run) { moveTo(run, gate + "Close", positionOf(run, gate + "Instruction")); },
         "spoilt_gate_close_on_text: " + gate + "Close covers text " + gate + "Instruction '",
         " by "},
    };
    for (const Case& c : cases) {
        const auto problems = c.gate ? ShootGate("en", c.size, c.name, c.spoil)
                                     : ShootLevelEnd(2, c.size, c.name, c.spoil);
        ASSERT_FALSE(problems.empty()) << c.name << " passed the check";
        bool found = false;
        for (const std::string& p : problems)
            found = found || (p.rfind(c.expected, 0) == 0 &&
                              p.find(c.then, c.expected.size()) != std::string::npos);
        EXPECT_TRUE(found) << c.name << ": expected a problem starting '" << c.expected
                           << "' and then '" << c.then << "', got" << Lines(problems);
    }
}

}  // namespace
