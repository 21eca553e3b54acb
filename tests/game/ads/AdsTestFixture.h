#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/ads/AdsSdkProvider.h"
#include "game/ads/AdvertisingManager.h"
#include "game/ads/AdvertisingSettings.h"
#include "game/ads/sdk/Delivery.h"
#include "game/app/AccountData.h"
#include "game/app/GamePreferences.h"
#include "game/app/MainThreadDispatcher.h"
#include "tests/support/ControlledAdsSdk.h"
#include "tests/support/FreshRun.h"
#include "tests/support/TestWorld.h"

namespace ads_test {

using game::AdvertisementType;
using game::AdvertisingItemSettings;
using game::AdvertisingNetworkSettings;
using game::AdvertisingSettings;
using game::AdvertisingSourceType;
using game::PlacementType;
using game::ads::sdk::AdError;
using game::ads::sdk::AdErrorCode;
using game::ads::sdk::ControlledAdsSdk;
using game::ads::sdk::QueuedDelivery;
using namespace std::chrono_literals;

// Runs f on a thread of its own, standing in for the SDK's thread, and waits for it.
template <class F>
void OnSdkThread(F&& f) {
    std::thread thread(std::forward<F>(f));
    thread.join();
}

inline AdvertisingNetworkSettings AdmobNetwork(bool enable = true,
                                               std::vector<std::string> testDevices = {}) {
    return AdvertisingNetworkSettings(AdvertisingSourceType::Admob, enable, std::move(testDevices));
}

inline AdvertisingItemSettings Unit(AdvertisementType type, PlacementType placement, int priority,
                                    std::string id, bool enable = true,
                                    AdvertisingSourceType source = AdvertisingSourceType::Admob) {
    return AdvertisingItemSettings(source, enable, placement, type, priority, std::move(id));
}

inline engine::Asset<AdvertisingSettings> MakeSettings(
    std::vector<AdvertisingNetworkSettings> networks, std::vector<AdvertisingItemSettings> items) {
    return std::make_shared<const AdvertisingSettings>(std::move(networks), std::move(items));
}

inline AdError NoFill() {
    return AdError(AdErrorCode::NoFill, "no ad for this unit");
}

// A fresh run with the SDK test double, a retry queue the test drives, and a world with
// the main-thread dispatcher. Every manager, network and unit is gone before the world goes.
class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::AdsSdkProvider::Use(sdk);
        game::AdsSdkProvider::UseRetries(retries);
        auto* d =
            tw->CreateObject("MainThreadDispatcher")->AddComponent<game::MainThreadDispatcher>();
        d->Init();
        dispatcher = d;
    }

    void TearDown() override {
        game::AdvertisingManager::ResetForNewRun();
        game::AdsSdkProvider::Reset();
    }

    // Init, then the network's ready report from the SDK's thread, then the frame that
    // carries it to the main thread.
    game::AdvertisingManager& StartManager(engine::Asset<AdvertisingSettings> settings) {
        game::AdvertisingManager::Init(std::move(settings), dispatcher);
        if (sdk->PendingInitializations() > 0) OnSdkThread([&] { sdk->CompleteInitialization(); });
        tw.Frame();
        return *game::AdvertisingManager::Instance();
    }

    // Completes the unit's oldest pending load from the SDK's thread.
    std::shared_ptr<game::ads::sdk::IFullScreenAd> CompleteLoadOf(const std::string& unit) {
        std::shared_ptr<game::ads::sdk::IFullScreenAd> ad;
        OnSdkThread([&] { ad = sdk->CompleteLoad(sdk->NextPendingLoad(unit)); });
        return ad;
    }

    void FailLoadOf(const std::string& unit, const AdError& error = NoFill()) {
        OnSdkThread([&] { sdk->FailLoad(sdk->NextPendingLoad(unit), error); });
    }

    std::size_t PendingLoadsOf(const std::string& unit) const {
        std::size_t count = 0;
        for (const auto& load : sdk->PendingLoads()) count += load.record.adUnitId == unit;
        return count;
    }

    int CallCount(const std::string& text) const {
        int count = 0;
        for (const auto& call : sdk->CallTexts()) count += call == text;
        return count;
    }

    testing_support::FreshRun run;
    testing_support::TestWorld tw;
    std::shared_ptr<ControlledAdsSdk> sdk = std::make_shared<ControlledAdsSdk>();
    std::shared_ptr<QueuedDelivery> retries = std::make_shared<QueuedDelivery>();
    engine::Ref<game::MainThreadDispatcher> dispatcher;
};

}  // namespace ads_test
