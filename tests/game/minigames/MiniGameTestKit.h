#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/World.h"
#include "engine/data/ContentPack.h"
#include "engine/data/ContentService.h"
#include "engine/data/Diagnostics.h"
#include "engine/data/EngineTypes.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/app/AppTypes.h"
#include "game/app/GamePreferences.h"
#include "game/app/PreferenceKeys.h"
#include "game/guide/GuideTypes.h"
#include "game/level/FinderTypes.h"
#include "game/level/Level.h"
#include "game/level/LevelTypes.h"
#include "game/menu/MenuLinkTypes.h"
#include "game/minigames/MiniGameTypes.h"
#include "tests/support/FreshRun.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiTestSupport.h"

namespace minigame_test {

inline const char* const kFixtureDir = SF_SOURCE_DIR "/tests/game/minigames/fixtures";

// A fresh run with one of the fixture scenes loaded and its first frame done: a bare level
// (its number as the scene gives it) whose mini game is the inactive object "game" or "pond".
class GameWorld {
public:
    explicit GameWorld(const std::string& scene, double frameLength = 1.0 / 60.0)
        : tw(frameLength) {
        engine::RegisterEngineTypes();
        game::RegisterAppTypes();
        game::RegisterGuideTypes();
        game::RegisterFinderTypes();
        game::RegisterLevelTypes();
        game::RegisterMenuLinkTypes();
        game::RegisterMiniGameTypes();
        pack = engine::ContentPack::Open(kFixtureDir);
        pack->Install(tw.world());
        game::GamePreferences::CurrentLanguage(game::GameLanguage::English);
        engine::AudioSystem::For(tw.world());
        engine::Diagnostics diagnostics;
        auto result = pack->ServiceFor(tw.world()).LoadScene("scenes/" + scene + ".json",
                                                             diagnostics);
        EXPECT_TRUE(result.complete) << "the fixture scene has problems";
        tw.Frame();
        level = tw->FindObjectOfType<game::Level>();
        if (!level) throw std::runtime_error("the fixture level did not load");
    }

    engine::GameObject* Find(const std::string& path) {
        auto& scene = tw->activeScene();
        for (std::size_t i = 0; i < scene.rootCount(); ++i)
            if (auto* found = scene.root(i)->Find(path)) return found;
        return nullptr;
    }
    template <class T>
    T& Get(const std::string& path) {
        engine::GameObject* object = Find(path);
        T* t = object ? object->GetComponent<T>() : nullptr;
        if (!t) throw std::runtime_error("no " + path + " with that component");
        return *t;
    }

    bool CompletionStored() {
        return engine::PlayerPrefs::GetInt(game::PrefKeys::CompleteLevel(level->LevelNumber), 0) ==
               1;
    }
    double now() { return tw->time().exactTime; }
    engine::NullAudioDevice& audio() { return *engine::AudioSystem::For(tw.world()).nullDevice(); }
    // When the game's source started each clip, in game time.
    std::vector<std::pair<double, std::string>> Plays() {
        std::vector<std::pair<double, std::string>> plays;
        for (const auto& e : audio().EventsOf(engine::AudioEvent::Kind::Play))
            plays.emplace_back(e.time, e.clip);
        return plays;
    }
    std::vector<std::string> Errors() {
        std::vector<std::string> errors;
        for (const auto& entry : tw.log().Entries())
            if (entry.level != engine::LogLevel::Info) errors.push_back(entry.text);
        return errors;
    }
    // Runs frames until the condition holds (true) or the seconds are up (false).
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double end = now() + seconds;
        while (!done()) {
            if (now() >= end) return false;
            tw.Frame();
        }
        return true;
    }

    testing_support::FreshRun run;
    testing_support::TestWorld tw;
    std::shared_ptr<engine::ContentPack> pack;
    game::Level* level = nullptr;
};

}  // namespace minigame_test
