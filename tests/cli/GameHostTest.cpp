/*
 * Nests one run inside another to show that a headless host changes nothing outside itself. The
 * outer run is given its own SDK, clock, language and random seed; a host with different settings
 * is then booted, stepped and destroyed in an inner scope. The values are read once while the host
 * lives, to prove that it really did set them, and again after it is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cli/GameHost.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/DateTime.h"
#include "game/ads/AdsSdkProvider.h"
#include "game/ads/sdk/SimulatedAdsSdk.h"
#include "game/app/GamePreferences.h"
#include "game/menu/RateWindow.h"
#include "tests/support/FreshRun.h"

namespace {

// A host keeps all of its run's state in its own context: what it sets (platform, language,
// seed, the SDK, the rate prompt's clock) is gone with it, and whatever run was current
// before comes back untouched.
TEST(GameHostTest, TheHostsRunStateGoesWithTheHost) {
    testing_support::FreshRun outer;
    auto outerSdk = std::make_shared<game::ads::sdk::SimulatedAdsSdk>();
    game::AdsSdkProvider::Use(outerSdk);
    const engine::DateTime fixed(2020, 1, 2, 3, 4, 5);
    game::RateWindow::SetClock([fixed] { return fixed; });
    game::GamePreferences::CurrentLanguage(game::GameLanguage::Italian);
    engine::Random::InitState(5);
    std::uint32_t nextOuterBits;
    {
        // The probe draws in a run of its own, so the first number after seed 5 is learned without
        // advancing the outer generator.
        testing_support::FreshRun probe;
        engine::Random::InitState(5);
        nextOuterBits = engine::Random::NextBits();
    }
    {
        cli::Options options;
        options.headless = true;
        options.contentDir = SF_SOURCE_DIR "/content";
        options.platform = "ios";
        options.language = "ru";
        options.seed = 77;
        cli::GameHost host(options);
        std::string error;
        ASSERT_TRUE(host.Boot(nullptr, error)) << error;
        // Five frames let game code run under the host's context, not just its boot.
        for (int i = 0; i < 5; ++i) host.world().Frame(1.0 / 60);
        EXPECT_EQ(game::AdsSdkProvider::Sdk().get(), &host.ads());
        EXPECT_EQ(engine::Application::platform(), engine::RuntimePlatform::IPhonePlayer);
        EXPECT_EQ(game::GamePreferences::CurrentLanguage(), game::GameLanguage::Russian);
        EXPECT_EQ(game::RateWindow::Now().year(), 2026) << "headless runs count from a fixed day";
    }
    EXPECT_EQ(game::AdsSdkProvider::Sdk(), outerSdk);
    EXPECT_EQ(engine::Application::platform(), engine::RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(game::GamePreferences::CurrentLanguage(), game::GameLanguage::Italian);
    EXPECT_EQ(game::RateWindow::Now().year(), 2020);
    // The outer generator was seeded with 5 and has not been drawn from since, so its next draw
    // must equal the probe's. A host that seeded or drew from it would shift the sequence.
    EXPECT_EQ(engine::Random::NextBits(), nextOuterBits);
}

}  // namespace
