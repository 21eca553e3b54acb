// The automatic play-through: from start-up through every level of the default content pack
// and back to the menu, by taps that the UI hit-tests, and the same way every time.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <regex>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/AutoPlayer.h"
#include "cli/GameHost.h"
#include "cli/HeadlessRunner.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/RecordingLauncher.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdvertisingManager.h"
#include "game/ads/sdk/SimulatedAdsSdk.h"
#include "game/app/AccountData.h"
#include "game/app/PreferenceKeys.h"
#include "game/level/Level.h"
#include "game/level/MoveScript.h"
#include "game/menu/ParentalGate.h"

namespace {

struct Played {
    cli::HeadlessRunner::Summary summary;
    std::string transcript;
    bool finished = false;
    std::vector<int> completed;  // CompleteLevel1..8 as stored
    bool cardShowing = false;    // an advertisement still on the screen at the end
};

cli::Options Headless(const std::string& content = SF_SOURCE_DIR "/content") {
    cli::Options o;
    o.headless = true;
    o.autoplay = true;
    o.contentDir = content;
    o.language = "en";  // else the machine's locale picks it, and the final state with it
    return o;
}

// The final state of the whole play-through, the same in every process, build and compiler.
// A change of behaviour changes it: update it in the same commit and say why in the message.
constexpr std::uint64_t kPlayThroughStateHash = 0x5f1cb2e546fda014;

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The host gives a headless run its own clock for the rate prompt, so runs compare.
class AutoplayTest : public ::testing::Test {
protected:
    // Boots a host and lets the player play until it is done, `stop` says so or the time
    // limit. `before` runs after the boot, before the first frame; the player starts once
    // `ready` says so (within 20 s of real time).
    Played Play(cli::Options options, const std::function<bool(cli::GameHost&)>& stop = {},
                const std::function<bool(cli::GameHost&)>& ready = {},
                const std::function<void(cli::GameHost&)>& before = {}) {
        Played played;
        cli::GameHost host(options);
        std::string error;
        EXPECT_TRUE(host.Boot(nullptr, error)) << error;
        if (!error.empty()) return played;
        if (before) before(host);
        std::ostringstream transcript;
        cli::HeadlessRunner runner(host, transcript);
        cli::AutoPlayer::Settings settings;
        settings.propTour = options.propTour;
        settings.tapPoints = options.tapPoints;
        cli::AutoPlayer player(host, transcript, settings);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        bool started = !ready;
        played.summary = runner.Run(cli::AutoPlayer::kTimeLimitSeconds, [&] {
            if (!started) {
                // The game idles in the menu meanwhile, as it would for a child who waits.
                started = ready(host);
                if (!started) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    return std::chrono::steady_clock::now() > deadline;
                }
            }
            return player.Step() || (stop && stop(host));
        });
        played.transcript = transcript.str();
        played.finished = player.finished();
        for (int level = 1; level <= 8; ++level)
            played.completed.push_back(
                engine::PlayerPrefs::GetInt(game::PrefKeys::CompleteLevel(level), 0));
        played.cardShowing = host.ads().CurrentCard().has_value();
        return played;
    }
};

TEST_F(AutoplayTest, EveryLevelFromStartUpBackToTheMenuTheSameWayTwice) {
    const Played a = Play(Headless());
    SCOPED_TRACE(a.transcript);
    ASSERT_TRUE(a.finished);
    EXPECT_EQ(a.summary.errors, 0);
    EXPECT_EQ(a.summary.warnings, 0);
    EXPECT_EQ(a.completed, std::vector<int>(8, 1));

    std::vector<std::string> scenes = {"AppStartup", "Menu"};
    for (int level = 1; level <= 8; ++level) {
        scenes.push_back("Level" + std::to_string(level));
        scenes.push_back("Menu");
    }
    EXPECT_EQ(a.summary.scenesVisited, scenes) << "each level from the menu, and back";
    EXPECT_EQ(a.summary.finalScene, "Menu");

    // Every item of the manifest was tapped in its own level, once, and every end-of-level
    // object was caught.
    std::ifstream file(SF_SOURCE_DIR "/content/items.json");
    const auto manifest = nlohmann::json::parse(file);
    int finalObjects = 0;
    for (const auto& level : manifest["levels"]) {
        const std::string scene = level["scene"];
        finalObjects += static_cast<int>(level["finalObjects"].size());
        for (const auto& group : level["groups"])
            for (const auto& item : group["items"]) {
                const std::string id = item["id"];
                EXPECT_EQ(Count(a.transcript, "] tap " + id + " in " + scene + "\n"), 1)
                    << id << " in " << scene;
            }
    }
    EXPECT_EQ(Count(a.transcript, "] Поймал\n"), finalObjects);
    // A third of each level's items at least hide inside or behind something: each of those
    // was opened by a tap, and then found.
    for (const auto& level : manifest["levels"]) {
        const std::string scene = level["scene"];
        std::size_t items = 0;
        for (const auto& group : level["groups"]) items += group["items"].size();
        int opened = 0;
        for (const auto& group : level["groups"])
            for (const auto& item : group["items"]) {
                const std::string id = item["id"];
                const std::string tail = " for " + id + " in " + scene + "\n";
                const auto open = a.transcript.find(tail);
                if (open == std::string::npos) continue;
                ++opened;
                EXPECT_NE(a.transcript.find("] tap " + id + " in " + scene + "\n", open),
                          std::string::npos) << id << " found after it was opened";
            }
        EXPECT_GE(3 * opened, static_cast<int>(items)) << scene;
    }
    // More than three levels in a run: the rate prompt, answered "later".
    EXPECT_EQ(Count(a.transcript, "] tap \"later\" on the rate prompt in Level4\n"), 1);

    const Played b = Play(Headless());
    EXPECT_EQ(a.summary.stateHash, b.summary.stateHash);
    EXPECT_EQ(a.summary.stateHash, kPlayThroughStateHash)
        << std::hex << "the play-through ends in another state: 0x" << a.summary.stateHash;
    EXPECT_EQ(a.transcript, b.transcript);
}

// The tour taps every prop of each level once before the finding starts (and those that
// come with a later group when it comes), and the game still ends the same way every time.
TEST_F(AutoplayTest, APropTourTapsEveryPropOnceAndRepeats) {
    cli::Options options = Headless();
    options.propTour = true;
    const Played a = Play(options);
    SCOPED_TRACE(a.transcript);
    ASSERT_TRUE(a.finished);
    EXPECT_EQ(a.summary.errors, 0);
    EXPECT_EQ(a.completed, std::vector<int>(8, 1));
    for (int level = 1; level <= 8; ++level) {
        const std::string scene = "Level" + std::to_string(level);
        std::istringstream lines(a.transcript);
        std::vector<std::string> toured;
        for (std::string line; std::getline(lines, line);) {
            const auto at = line.find("] tour: tap ");
            if (at != std::string::npos && line.size() > scene.size() &&
                line.compare(line.size() - scene.size() - 4, std::string::npos, " in " + scene) ==
                    0)
                toured.push_back(line.substr(at));
        }
        // A drum, a lantern, a switch, a shaking thing and a pinwheel at least.
        EXPECT_GE(toured.size(), 5u) << scene;
        std::vector<std::string> once = toured;
        std::sort(once.begin(), once.end());
        EXPECT_EQ(std::unique(once.begin(), once.end()), once.end()) << scene << ": a prop twice";
        EXPECT_EQ(Count(a.transcript, "] tour: tap Drum in " + scene + "\n"), 1) << scene;
    }
    EXPECT_EQ(Count(a.transcript, "] tour: tap Mantis in Level2\n"), 1);
    EXPECT_EQ(Count(a.transcript, "] tour: tap Spider in Level2\n"), 1);
    EXPECT_EQ(Count(a.transcript, "] tour: tap Dragonfly1 in Level1\n"), 1);

    const Played b = Play(options);
    EXPECT_EQ(a.summary.stateHash, b.summary.stateHash);
    EXPECT_EQ(a.transcript, b.transcript);
}

TEST_F(AutoplayTest, TheInterstitialAtTheEndOfALevelIsClosed) {
    auto levelOneDone = [](cli::GameHost& host) {
        return engine::PlayerPrefs::GetInt(game::PrefKeys::CompleteLevel(1), 0) == 1 &&
               host.world().activeScene().name() == "Menu";
    };
    auto interstitialLoaded = [](cli::GameHost&) {
        return game::AdvertisingManager::IsAvailableStatic(game::PlacementType::BaseInterstitial);
    };
    auto adsOn = [](cli::GameHost&) {
        engine::PlayerPrefs::SetInt(game::PrefKeys::AgreePolice, 1);
        game::AccountData::IsShowBanner(true);
    };
    const Played played = Play(Headless(), levelOneDone, interstitialLoaded, adsOn);
    SCOPED_TRACE(played.transcript);
    ASSERT_EQ(played.completed[0], 1) << "the interstitial never loaded, or level 1 never ended";
    EXPECT_EQ(Count(played.transcript, "] close the advertisement\n"), 1);
    EXPECT_FALSE(played.cardShowing);
    EXPECT_EQ(played.summary.finalScene, "Menu");
    EXPECT_EQ(played.summary.errors, 0);
}

// Another front end (the browser test) replays the taps from the window pixels the tap lines
// name: at a phone's size, with bars beside the canvas, those clicks alone finish level 1.
TEST_F(AutoplayTest, TapPointsReplayedAsWindowClicksFinishALevel) {
    const int width = 844, height = 390;
    cli::Options options = Headless();
    options.tapPoints = true;
    options.screenSize = std::pair{width, height};
    auto levelOneDone = [](cli::GameHost&) {
        return engine::PlayerPrefs::GetInt(game::PrefKeys::CompleteLevel(1), 0) == 1;
    };
    const Played played = Play(options, levelOneDone);
    ASSERT_EQ(played.completed[0], 1) << played.transcript;

    struct Click {
        double time;
        int x, y;
    };
    std::vector<Click> clicks;
    const std::regex tapLine(R"(\[([0-9.]+)s\] .* @ ([0-9]+),([0-9]+))");
    std::istringstream lines(played.transcript);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, tapLine)) continue;
        clicks.push_back({std::stod(m[1]), std::stoi(m[2]), std::stoi(m[3])});
        EXPECT_TRUE(clicks.back().x < width && clicks.back().y < height) << line;
    }
    ASSERT_GE(clicks.size(), 3u) << played.transcript;  // the notice, level 1, its finds

    options.autoplay = options.tapPoints = false;
    cli::GameHost host(options);
    std::string error;
    ASSERT_TRUE(host.Boot(nullptr, error)) << error;
    std::ostringstream transcript;
    cli::HeadlessRunner runner(host, transcript);
    // Each click follows the one before after the same pause as in the run that printed it,
    // and a little more: the stamps are rounded, and a find's popup keeps the picture from
    // taps until it has gone.
    std::size_t next = 0;
    double previousFed = 0, previousStamp = 0;
    runner.Run(clicks.back().time + 10, [&] {
        engine::World& world = host.world();
        const double now = world.time().exactTime;
        if (next < clicks.size() &&
            now >= previousFed + (clicks[next].time - previousStamp) + 0.1) {
            // Where a window's click at pixel (x, y) from the top lands: its centre, y up.
            const engine::Vec2 at{static_cast<float>(clicks[next].x) + 0.5f,
                                  static_cast<float>(height - clicks[next].y) - 0.5f};
            engine::Input::For(world).FeedPointerDown(at);
            engine::Input::For(world).FeedPointerUp(at);
            previousFed = now;
            previousStamp = clicks[next].time;
            ++next;
        }
        return levelOneDone(host);
    });
    EXPECT_EQ(next, clicks.size());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(game::PrefKeys::CompleteLevel(1), 0), 1)
        << played.transcript << transcript.str();
}

// The level the level code is tested with: an item behind reeds found by its ChangeCanvasOrder,
// one that keeps its button once found, and a second group that comes at night.
TEST_F(AutoplayTest, PlaysTheFixtureLevelToTheEnd) {
    cli::Options options = Headless(SF_SOURCE_DIR "/tests/game/level/fixtures");
    options.scene = "Level1";
    auto backInMenu = [](cli::GameHost& host) {
        return host.world().activeScene().name() == "Menu";
    };
    const Played played = Play(options, backInMenu);
    SCOPED_TRACE(played.transcript);
    EXPECT_EQ(played.completed[0], 1);
    EXPECT_EQ(played.summary.finalScene, "Menu");
    for (const char* item : {"Cow", "Hen", "Duck", "Cat", "Owl", "Bat"})
        EXPECT_EQ(Count(played.transcript, std::string("] tap ") + item + " in Level1\n"), 1)
            << item;
    EXPECT_EQ(Count(played.transcript, "] Поймал\n"), 2);
    EXPECT_FALSE(played.finished) << "the fixture's menu has no level buttons to finish on";
}

// The more-games button that the end of a level shows leads to the store only through its
// parental gate: a wrong number closes the gate, the right three open the page.
TEST_F(AutoplayTest, TheMoreGamesButtonOpensItsPageOnlyThroughTheGate) {
    cli::Options options = Headless();
    options.scene = "Level1";
    cli::GameHost host(options);
    std::string error;
    ASSERT_TRUE(host.Boot(nullptr, error)) << error;
    auto launcher = std::make_shared<engine::RecordingLauncher>();
    engine::Application::SetUrlOpener(std::make_shared<engine::UrlOpener>(launcher));
    std::ostringstream transcript;
    cli::HeadlessRunner runner(host, transcript);
    cli::AutoPlayer player(host, transcript);
    engine::World& world = host.world();
    auto more = [&world]() -> engine::GameObject* {
        auto* level = world.FindObjectOfType<game::Level>();
        return level ? level->MoreGames.get() : nullptr;
    };
    runner.Run(cli::AutoPlayer::kTimeLimitSeconds, [&] {
        player.Step();
        return more() && more()->activeInHierarchy();
    });
    ASSERT_TRUE(more() && more()->activeInHierarchy()) << transcript.str();
    auto frames = [&](double seconds) { runner.Run(world.time().exactTime + seconds); };
    auto tap = [&](engine::GameObject* object) {
        const auto corners = engine::RectTransform::Of(object)->GetWorldCorners();
        const engine::Vec2 centre = (corners[0] + corners[2]) / 2;
        ASSERT_EQ(engine::UiSystem::Of(world).Raycast(centre), object) << object->Path();
        engine::Input::For(world).FeedPointerDown(centre);  // the screen is the canvas here
        engine::Input::For(world).FeedPointerUp(centre);
        frames(0.05);
    };
    frames(1);  // the button has popped in

    auto* gate = dynamic_cast<game::ParentalGate*>(
        more()->GetComponent<engine::Button>()->onClick.calls.at(0).target.get());
    ASSERT_NE(gate, nullptr) << "the button opens a gate";
    tap(more());
    ASSERT_TRUE(gate->isOpen());
    ASSERT_TRUE(gate->window->activeInHierarchy());
    const int wrong = (gate->sequence()[0] + 5) % 10;
    tap(gate->numberButtons[static_cast<std::size_t>(wrong)]->gameObject());
    EXPECT_TRUE(gate->isOpen()) << "a wrong number sets a new task";
    EXPECT_TRUE(launcher->opened().empty());

    frames(game::ParentalGate::kWrongPauseSeconds);
    ASSERT_TRUE(gate->isOpen());
    const std::vector<int> task = gate->sequence();
    for (int number : task)
        tap(gate->numberButtons[static_cast<std::size_t>(number)]->gameObject());
    EXPECT_EQ(launcher->opened(),
              std::vector<std::string>{
                  "https://example.com/store/android/developer/seek-and-find-maker"});
    EXPECT_FALSE(gate->window->activeInHierarchy());
}

// While a child watches the end of a level, the wandering end-of-level pictures never cover
// the home button, in any level.
TEST_F(AutoplayTest, TheEndOfLevelObjectsKeepOffTheHomeButton) {
    for (int number = 1; number <= 8; ++number) {
        SCOPED_TRACE("Level" + std::to_string(number));
        cli::Options options = Headless();
        options.scene = "Level" + std::to_string(number);
        cli::GameHost host(options);
        std::string error;
        ASSERT_TRUE(host.Boot(nullptr, error)) << error;
        std::ostringstream transcript;
        cli::HeadlessRunner runner(host, transcript);
        cli::AutoPlayer player(host, transcript);
        engine::World& world = host.world();
        auto wandering = [&world] { return world.FindObjectsOfType<game::MoveScript>(); };
        runner.Run(cli::AutoPlayer::kTimeLimitSeconds, [&] {
            if (!wandering().empty()) return true;
            player.Step();
            return false;
        });
        ASSERT_FALSE(wandering().empty()) << transcript.str();
        auto* level = world.FindObjectOfType<game::Level>();
        engine::GameObject* home = nullptr;
        for (auto* button : level->gameObject()->GetComponentsInChildren<engine::Button>())
            if (button->gameObject()->name() == "HomeButton") home = button->gameObject();
        ASSERT_NE(home, nullptr);
        const auto h = engine::RectTransform::Of(home)->GetWorldCorners();
        // Nobody catches them: they wander for half a minute.
        int looks = 0;
        for (double t = 0; t < 30 && !HasFatalFailure(); t += 0.1) {
            runner.Run(world.time().exactTime + 0.1);
            for (auto* mover : wandering()) {
                ++looks;
                // The picture's bounds, however it has spun.
                engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
                for (const engine::Vec2& c :
                     engine::RectTransform::Of(mover->gameObject())->GetWorldCorners()) {
                    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
                    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
                }
                const bool covers =
                    lo.x < h[2].x && h[0].x < hi.x && lo.y < h[2].y && h[0].y < hi.y;
                ASSERT_FALSE(covers) << mover->gameObject()->Path() << " at "
                                     << world.time().exactTime << " s";
            }
        }
        EXPECT_GT(looks, 0);
    }
}

}  // namespace
