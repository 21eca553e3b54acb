#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "game/ads/AdsSdkProvider.h"
#include "game/ads/AdvertisingManager.h"
#include "game/ads/AdvertisingSettings.h"
#include "game/app/AccountData.h"
#include "game/app/MainThreadDispatcher.h"
#include "tests/support/ControlledAdsSdk.h"
#include "tests/support/TestWorld.h"

namespace level_test {

// The ad layer of a level, on the SDK's test double: a started manager with advertising on,
// one loaded interstitial and one loaded banner, so that what the level asks of it shows in
// the double's call list ("Interstitial.Show level-interstitial", "Banner.Hide level-banner").
// Make it after the world and let it go before.
class AdsProbe {
public:
    static constexpr const char* kInterstitial = "level-interstitial";
    static constexpr const char* kBanner = "level-banner";

    explicit AdsProbe(testing_support::TestWorld& tw) {
        game::AdsSdkProvider::Use(sdk);
        game::AdsSdkProvider::UseRetries(std::make_shared<game::ads::sdk::QueuedDelivery>());
        auto* dispatcher =
            tw->CreateObject("MainThreadDispatcher")->AddComponent<game::MainThreadDispatcher>();
        dispatcher->Init();
        game::AccountData::IsShowBanner(true);

        using game::AdvertisementType;
        using game::PlacementType;
        game::AdvertisingSettings settings(
            {game::AdvertisingNetworkSettings(game::AdvertisingSourceType::Admob, true, {})},
            {game::AdvertisingItemSettings(game::AdvertisingSourceType::Admob, true,
                                           PlacementType::BaseInterstitial,
                                           AdvertisementType::Interstitial, 0, kInterstitial),
             game::AdvertisingItemSettings(game::AdvertisingSourceType::Admob, true,
                                           PlacementType::Banner, AdvertisementType::Banner, 0,
                                           kBanner)});
        game::AdvertisingManager::Init(
            std::make_shared<const game::AdvertisingSettings>(std::move(settings)), dispatcher);
        OnSdkThread([&] { sdk->CompleteInitialization(); });
        tw.Frame();
        OnSdkThread([&] { sdk->CompleteLoad(sdk->NextPendingLoad(kInterstitial)); });
        OnSdkThread([&] { sdk->CompleteLoad(sdk->NextPendingLoad(kBanner)); });
        tw.Frame();
    }
    ~AdsProbe() {
        game::AdvertisingManager::ResetForNewRun();
        game::AdsSdkProvider::Reset();
    }
    AdsProbe(const AdsProbe&) = delete;
    AdsProbe& operator=(const AdsProbe&) = delete;

    // Puts the banner up, so that a later hide can be seen.
    void ShowBanner() {
        game::AdvertisingManager::ShowStatic(game::PlacementType::Banner);
        ASSERT_EQ(Count(std::string("Banner.Show ") + kBanner), 1);
    }
    int Count(const std::string& call) const {
        int count = 0;
        for (const auto& text : sdk->CallTexts()) count += text == call;
        return count;
    }
    int InterstitialShows() const {
        return Count(std::string("Interstitial.Show ") + kInterstitial);
    }
    // Hides after the banner was put up (the unit also hides it once when it is made).
    int BannerHides() const { return Count(std::string("Banner.Hide ") + kBanner) - 1; }

    std::shared_ptr<game::ads::sdk::ControlledAdsSdk> sdk =
        std::make_shared<game::ads::sdk::ControlledAdsSdk>();

private:
    template <class F>
    static void OnSdkThread(F&& f) {
        std::thread thread(std::forward<F>(f));
        thread.join();
    }
};

}  // namespace level_test
