/*
 * Builds the world that link and gate tests run in. The constructor registers the menu link types,
 * sends opened URLs to a recording launcher, fixes the locale, makes a canvas and installs the
 * string tables, so a test body can add buttons with MakeButton, tap them and compare Opened()
 * with what it expects. ShippedTables and ShippedLinks load the real content files, so a broken
 * content file fails the test that loads it. The opener, locale, tables and clock are set through
 * static calls, not on the world.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/AssetCache.h"
#include "engine/data/Diagnostics.h"
#include "engine/platform/Application.h"
#include "engine/platform/RecordingLauncher.h"
#include "engine/platform/SystemLocale.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/localization/Localization.h"
#include "game/localization/StringTable.h"
#include "game/menu/LinkSettings.h"
#include "game/menu/MenuLinkTypes.h"
#include "game/menu/RateWindow.h"
#include "tests/support/FreshRun.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiTestSupport.h"

namespace menu_test {

// SF_SOURCE_DIR has to be defined by the build as the root of the source tree.
inline std::filesystem::path ContentRoot() {
    return std::filesystem::path(SF_SOURCE_DIR) / "content";
}

// A fresh run with links opened into a recorder (never a real browser), a fixed culture,
// the clock back to the real one afterwards, and a screen canvas to put buttons on.
class MenuLinksTest : public ::testing::Test {
protected:
    // The launcher's member initializer has already run when this body starts, so the opener gets
    // a live recorder.
    MenuLinksTest() {
        game::RegisterMenuLinkTypes();
        engine::Application::SetUrlOpener(std::make_shared<engine::UrlOpener>(launcher));
        engine::Application::SetLocale(engine::SystemLocale::Parse("en_US.UTF-8"));
        canvas = testing_support::CreateUiObject(tw, "Canvas");
        canvas->AddComponent<engine::Canvas>();
        game::Localization::UseTables(ShippedTables());
    }
    ~MenuLinksTest() override {
        // A clock set by a test may capture that test's locals, so it is dropped before they could
        // be read again.
        game::RateWindow::SetClock(nullptr);
    }

    // The string tables as the game ships them.
    static std::vector<engine::Asset<game::StringTable>> ShippedTables() {
        engine::AssetCache cache(ContentRoot());
        engine::Diagnostics diagnostics(engine::Diagnostics::Mode::Collect);
        std::vector<engine::Asset<game::StringTable>> tables;
        // A failed load is reported and its empty handle is still pushed, so one run names each
        // bad table. EXPECT is used because ASSERT cannot appear in a function that returns a
        // value.
        for (const char* code : {"en", "ru", "es", "it", "ch", "gr"}) {
            std::string error;
            auto table = cache.Load<game::StringTable>(std::string("strings/") + code + ".json",
                                                       diagnostics, error);
            EXPECT_TRUE(table) << error;
            tables.push_back(table);
        }
        EXPECT_TRUE(diagnostics.problems().empty())
            << ::testing::PrintToString(diagnostics.problems());
        return tables;
    }

    // The links as the game ships them.
    static engine::Asset<game::LinkSettings> ShippedLinks() {
        engine::AssetCache cache(ContentRoot());
        engine::Diagnostics diagnostics(engine::Diagnostics::Mode::Collect);
        std::string error;
        auto links = cache.Load<game::LinkSettings>("settings/Links.json", diagnostics, error);
        EXPECT_TRUE(links) << error;
        EXPECT_TRUE(diagnostics.problems().empty())
            << ::testing::PrintToString(diagnostics.problems());
        return links;
    }

    // A tappable button of the given size at a canvas position (relative to the centre).
    engine::GameObject* MakeButton(const std::string& name, engine::Vec2 at,
                                   engine::GameObject* parent = nullptr,
                                   engine::Vec2 size = {120, 120}) {
        // A default argument cannot name a member, so null stands for the fixture's canvas.
        return testing_support::CreateButton(tw, name, at, parent ? parent : canvas, size);
    }

    std::vector<std::string> Opened() const { return launcher->opened(); }

    // Members are built in this order and destroyed in reverse: run exists before the world and
    // outlasts it.
    testing_support::FreshRun run;
    testing_support::TestWorld tw;
    std::shared_ptr<engine::RecordingLauncher> launcher =
        std::make_shared<engine::RecordingLauncher>();
    engine::GameObject* canvas = nullptr;
};

}  // namespace menu_test
