/*
 * Takes one interstitial through a whole round with the simulator in place of a real SDK: load,
 * show, close, and the load of the next ad. The manager is set up on the simulator, and the test
 * then alternates between acting on the test thread and running frames until the simulator's
 * reports have taken effect. The fixture's helper bounds each of these waits.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "game/ads/AdvertisingManager.h"
#include "game/ads/sdk/SimulatedAdsSdk.h"
#include "tests/game/ads/AdsTestFixture.h"

namespace ads_test {
namespace {

using game::AdvertisingManager;
using game::ads::sdk::SimulatedAdsSdk;

class SimulatedSdkRoundTest : public AdsTest {
protected:
    // Runs frames until the condition holds; false after a generous deadline.
    bool FramesUntil(const std::function<bool()>& condition) {
        // A steady clock keeps the deadline independent of changes to the system time.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // The condition is tested before the deadline, so one that already holds runs no frame,
        // and one met by the last frame still counts.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            tw.Frame();
            // The pause gives the simulator's worker thread time to report between frames.
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
};

// The desktop set-up: every SDK report comes on the simulator's worker thread.
TEST_F(SimulatedSdkRoundTest, AnEndOfLevelInterstitialGoesRoundWithTheSimulator) {
    SimulatedAdsSdk::Options options;
    options.initializationDelay = 0ms;
    options.loadDelay = 0ms;
    auto simulated = std::make_shared<SimulatedAdsSdk>(options);
    // The simulator has to be in place before Init, so that the unit's requests go to it.
    game::AdsSdkProvider::Use(simulated);
    game::AccountData::IsShowBanner(true);

    AdvertisingManager::Init(
        MakeSettings({AdmobNetwork()}, {Unit(AdvertisementType::Interstitial,
                                             PlacementType::BaseInterstitial, 0, "end")}),
        dispatcher);
    ASSERT_TRUE(FramesUntil(
        [] { return AdvertisingManager::IsAvailableStatic(PlacementType::BaseInterstitial); }));

    int done = 0;
    AdvertisingManager::ShowStatic(PlacementType::BaseInterstitial, [&] { ++done; });
    // No frame is run in between: the card is already up when ShowStatic returns.
    auto card = simulated->CurrentCard();
    ASSERT_TRUE(card.has_value());
    EXPECT_EQ(card->adUnitId, "end");
    EXPECT_EQ(card->label, SimulatedAdsSdk::kTestCardLabel);
    // The ad on screen is used up, so the placement has nothing to offer until another one is
    // loaded.
    EXPECT_FALSE(AdvertisingManager::IsAvailableStatic(PlacementType::BaseInterstitial));

    ASSERT_TRUE(simulated->CloseCard());
    ASSERT_TRUE(FramesUntil([&] { return done == 1; }));
    ASSERT_TRUE(FramesUntil([] {
        return AdvertisingManager::IsAvailableStatic(PlacementType::BaseInterstitial);
    })) << "the next ad is loaded after the show";
    // One request filled the placement at the start and one refilled it after the show.
    EXPECT_EQ(simulated->Requests().size(), 2u);
    // Checked again after the further frames, which would expose a second call of the callback.
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace ads_test
