#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/ContentService.h"
#include "engine/data/Diagnostics.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/app/GamePreferences.h"
#include "game/app/SceneType.h"
#include "game/level/Level.h"
#include "tests/game/FixtureWorld.h"
#include "tests/support/UiTestSupport.h"

namespace level_test {

inline const char* const kFixtureDir = SF_SOURCE_DIR "/tests/game/level/fixtures";

// A fresh run with the fixture level's content, English spoken, and a scene catalogue of the
// full build: "AppStartup", "Menu", then "Level1" to "Level8", each of them the fixture level
// with its LevelNumber set to the level's number. Levels left out of `levels` are not in the
// build (LoadScene of them fails, as for a scene that does not exist). `prepare` runs on the
// freshly loaded level before its first frame, to vary the editor data.
class LevelWorld : public game_test::FixtureWorld {
public:
    explicit LevelWorld(double frameLength = 1.0 / 60.0) : FixtureWorld(kFixtureDir, frameLength) {}

    // Builds the catalogue and loads level `number`; returns its controller after the first
    // frame (Awake and Start done).
    game::Level& Open(int number, std::set<int> levels = {1, 2, 3, 4, 5, 6, 7, 8}) {
        std::vector<engine::SceneEntry> catalog;
        catalog.push_back({"AppStartup", [](engine::World&) { return true; }});
        catalog.push_back({game::Utils::kMenuSceneName, [](engine::World&) { return true; }});
        for (int n = 1; n <= 8; ++n) {
            // A missing level keeps its build index but under a name nobody loads.
            std::string name = levels.count(n) ? game::Utils::LevelSceneName(n) : "(absent)";
            catalog.push_back({name, [this, n](engine::World& world) {
                                   engine::Diagnostics diagnostics;
                                   auto result = pack->ServiceFor(world).LoadScene(
                                       "scenes/Level1.json", diagnostics);
                                   if (auto* level = world.FindObjectOfType<game::Level>()) {
                                       level->LevelNumber = n;
                                       if (prepare) prepare(*level);
                                   }
                                   return result.complete;
                               }});
        }
        tw->SetCatalog(std::move(catalog));
        tw->LoadScene(number + 1);
        tw.Frame();
        game::Level* level = tw->FindObjectOfType<game::Level>();
        if (!level) throw std::runtime_error("the fixture level did not load");
        return *level;
    }

    // When each one-shot of a clip started, in seconds of game time.
    std::vector<double> OneShotTimes(const std::string& clip) {
        std::vector<double> times;
        for (const auto& e : audio().EventsOf(engine::AudioEvent::Kind::OneShot, clip))
            times.push_back(e.time);
        return times;
    }

    // A tap on the object at that path, through hit testing; false (and a failure) when no tap
    // can reach it.
    bool Tap(const std::string& path) {
        engine::GameObject* object = Find(path);
        if (!object) {
            ADD_FAILURE() << "no object '" << path << "' in the scene";
            return false;
        }
        return testing_support::TapObject(tw, object);
    }
    // The guide's half-way prompts and its applause, as it logs them.
    int WayPrompts() { return CountLogStarting("Way Pomsy dclip длина клипа "); }
    int Applause() { return CountLogStarting("Way Pomsy dclipapplause "); }
    int CountLogStarting(const std::string& prefix) {
        int count = 0;
        for (const auto& text : tw.log().Texts()) count += text.rfind(prefix, 0) == 0;
        return count;
    }

    std::function<void(game::Level&)> prepare;
};

// The local position of a panel icon.
inline engine::Vec2 IconAt(const game::AnimalObject& item) {
    return item.CreatedObject->transform()->localPosition.xy();
}

inline std::string SpriteOf(const engine::GameObject* object) {
    auto* image = object ? object->GetComponent<engine::Image>() : nullptr;
    return image && image->sprite ? image->sprite->name : "";
}

}  // namespace level_test
