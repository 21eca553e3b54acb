#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/World.h"
#include "engine/data/ContentPack.h"
#include "engine/data/EngineTypes.h"
#include "game/app/AppTypes.h"
#include "game/app/GamePreferences.h"
#include "game/guide/GuideTypes.h"
#include "game/level/FinderTypes.h"
#include "game/level/LevelTypes.h"
#include "game/menu/MenuLinkTypes.h"
#include "tests/support/AudioTestSupport.h"
#include "tests/support/FreshRun.h"
#include "tests/support/TestWorld.h"

namespace game_test {

// A fresh run whose world reads a fixture content pack: the level's types registered (and
// any `moreTypes` after them, before the pack opens), English spoken, the null audio device
// listening. What a test does with the scene it loads is its own.
class FixtureWorld {
public:
    FixtureWorld(const std::string& contentDir, double frameLength, void (*moreTypes)() = nullptr)
        : tw(frameLength) {
        engine::RegisterEngineTypes();
        game::RegisterAppTypes();
        game::RegisterGuideTypes();
        game::RegisterFinderTypes();
        game::RegisterLevelTypes();
        game::RegisterMenuLinkTypes();
        if (moreTypes) moreTypes();
        pack = engine::ContentPack::Open(contentDir);
        pack->Install(tw.world());
        game::GamePreferences::CurrentLanguage(game::GameLanguage::English);
        engine::AudioSystem::For(tw.world());
    }

    // The object at that path below a root of the active scene, or the root of that name.
    engine::GameObject* Find(const std::string& path) {
        auto& scene = tw->activeScene();
        for (std::size_t i = 0; i < scene.rootCount(); ++i) {
            engine::GameObject* root = scene.root(i);
            if (root->name() == path) return root;
            if (auto* found = root->Find(path)) return found;
        }
        return nullptr;
    }
    template <class T>
    T& Get(const std::string& path) {
        engine::GameObject* object = Find(path);
        T* t = object ? object->GetComponent<T>() : nullptr;
        if (!t) throw std::runtime_error("no " + path + " with that component");
        return *t;
    }

    engine::NullAudioDevice& audio() { return testing_support::NullAudio(tw); }
    double now() { return tw->time().exactTime; }

    // Runs frames until the condition holds (true) or the seconds are up (false).
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double end = now() + seconds;
        while (!done()) {
            if (now() >= end) return false;
            tw.Frame();
        }
        return true;
    }

    // Every warning and error logged so far.
    std::vector<std::string> Errors() {
        std::vector<std::string> errors;
        for (const auto& entry : tw.log().Entries())
            if (entry.level != engine::LogLevel::Info) errors.push_back(entry.text);
        return errors;
    }

    testing_support::FreshRun run;
    testing_support::TestWorld tw;
    std::shared_ptr<engine::ContentPack> pack;
};

}  // namespace game_test
