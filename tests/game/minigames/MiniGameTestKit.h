#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/ContentService.h"
#include "engine/data/Diagnostics.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/app/GamePreferences.h"
#include "game/app/PreferenceKeys.h"
#include "game/level/Level.h"
#include "game/minigames/MiniGameTypes.h"
#include "tests/game/FixtureWorld.h"
#include "tests/support/UiTestSupport.h"

namespace minigame_test {

inline const char* const kFixtureDir = SF_SOURCE_DIR "/tests/game/minigames/fixtures";

// A fresh run with one of the fixture scenes loaded and its first frame done: a bare level
// (its number as the scene gives it) whose mini game is the inactive object "game" or "pond".
class GameWorld : public game_test::FixtureWorld {
public:
    explicit GameWorld(const std::string& scene, double frameLength = 1.0 / 60.0)
        : FixtureWorld(kFixtureDir, frameLength, game::RegisterMiniGameTypes) {
        engine::Diagnostics diagnostics;
        auto result = pack->ServiceFor(tw.world()).LoadScene("scenes/" + scene + ".json",
                                                             diagnostics);
        EXPECT_TRUE(result.complete) << "the fixture scene has problems";
        tw.Frame();
        level = tw->FindObjectOfType<game::Level>();
        if (!level) throw std::runtime_error("the fixture level did not load");
    }

    bool CompletionStored() {
        return engine::PlayerPrefs::GetInt(game::PrefKeys::CompleteLevel(level->LevelNumber), 0) ==
               1;
    }
    // When the game's source started each clip, in game time.
    std::vector<std::pair<double, std::string>> Plays() {
        std::vector<std::pair<double, std::string>> plays;
        for (const auto& e : audio().EventsOf(engine::AudioEvent::Kind::Play))
            plays.emplace_back(e.time, e.clip);
        return plays;
    }
    game::Level* level = nullptr;
};

}  // namespace minigame_test
