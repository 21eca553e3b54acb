/*
 * Builds the menu shell's world with a silent audio device, empty string tables and a catalog of
 * ten scenes whose loaders succeed without creating anything. Each scene load appends the active
 * scene's index to loads, which is how tests see where the menu went. Because the loaders build
 * nothing, a test that continues after a load calls NewCanvas and makes its own objects again.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/app/SceneType.h"
#include "game/guide/PomsyController.h"
#include "game/localization/Localization.h"
#include "game/menu/Menu.h"
#include "game/menu/MenuTypes.h"
#include "game/menu/SettingsManager.h"
#include "tests/support/AudioTestSupport.h"
#include "tests/support/FreshRun.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiTestSupport.h"

namespace menu_test {

// Only the name matters to the tests; the size of 8 by 8 just gives the sprite a non-empty area.
inline engine::Asset<engine::Sprite> NamedSprite(const std::string& name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    sprite->width = sprite->height = 8;
    return sprite;
}

// A missing image and an image without a sprite both read as "(none)", so a comparison fails with
// a readable text.
inline std::string SpriteName(const engine::GameObject* object) {
    const auto* image = object->GetComponent<engine::Image>();
    return image && image->sprite ? image->sprite->name : "(none)";
}

// A fresh run of the menu shell (its own run context: the per-run flags start afresh), a
// screen canvas, and a build of ten scenes whose loads are counted.
class MenuShellTest : public ::testing::Test {
protected:
    // The frame length sets how far each tw.Frame() moves time; derived fixtures pass their own.
    explicit MenuShellTest(double frame = 1.0 / 60.0) : tw(frame) {
        game::RegisterMenuTypes();
        game::Localization::UseTables({});
        std::vector<engine::SceneEntry> catalog;
        // Index 1 is "Menu" and the others are "Scene0", "Scene2" up to "Scene9", so an index in
        // loads maps straight to a catalog entry.
        for (int i = 0; i < 10; ++i)
            catalog.push_back({i == 1 ? "Menu" : "Scene" + std::to_string(i),
                               [](engine::World&) { return true; }});
        tw->SetCatalog(std::move(catalog));
        // The subscription is keyed by this, and the destructor removes it with the same key
        // before loads is destroyed.
        tw->sceneLoaded.Subscribe(this, [this] { loads.push_back(tw->activeSceneIndex()); });
        NewCanvas();
    }

    // A scene load takes the canvas with it: a test that loads and goes on makes a new one.
    void NewCanvas() {
        canvas = testing_support::CreateUiObject(tw, "Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    ~MenuShellTest() override {
        tw->sceneLoaded.Unsubscribe(this);
        game::Menu::SetClock(nullptr);
    }

    engine::GameObject* MakeButton(const std::string& name, engine::Vec2 at,
                                   engine::GameObject* parent = nullptr,
                                   engine::Vec2 size = {120, 120}) {
        return testing_support::CreateButton(tw, name, at, parent ? parent : canvas, size);
    }

    engine::NullAudioDevice& device() { return testing_support::NullAudio(tw); }
    double now() { return tw->time().exactTime; }

    // The run context is declared before the world, so it is created first and outlives it.
    testing_support::FreshRun run;
    testing_support::TestWorld tw;
    engine::GameObject* canvas = nullptr;
    std::vector<int> loads;
};

}  // namespace menu_test
