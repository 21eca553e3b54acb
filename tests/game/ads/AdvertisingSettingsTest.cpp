/*
 * Reads advertising settings from JSON through the asset cache and checks the parsed fields and
 * the problems reported along the way. The shipped default asset is also passed to the manager, to
 * see which units and requests it produces. A faulty entry is collected as a problem while the
 * asset still loads, so the tests check the returned settings and the diagnostics side by side.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/data/AssetCache.h"
#include "engine/data/Diagnostics.h"
#include "engine/platform/Application.h"
#include "game/ads/AdvertisingManager.h"
#include "game/ads/AdvertisingSettings.h"
#include "tests/game/ads/AdsTestFixture.h"

namespace ads_test {
namespace {

using engine::Diagnostics;

// Keeps the base set-up because the default-asset test starts a real manager on the SDK double.
class AdvertisingSettingsTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // Registered before any test body runs, since Load asks the asset cache for this type.
        AdvertisingSettings::RegisterAssetType();
    }

    // Each call builds its own cache, so nothing loaded earlier is reused, and the returned asset
    // stays valid after that cache is gone. The error text is cleared each time, whereas
    // diagnostics would add up over several calls.
    engine::Asset<AdvertisingSettings> Load(const std::filesystem::path& root,
                                            const std::string& path) {
        engine::AssetCache cache(root);
        error.clear();
        return cache.Load<AdvertisingSettings>(path, diagnostics, error);
    }

    // Collect mode keeps the problems in a list that the tests can count and compare.
    Diagnostics diagnostics{Diagnostics::Mode::Collect};
    std::string error;
};

TEST_F(AdvertisingSettingsTest, TheDefaultAssetStartsAdmobWithOnlyTheEndOfLevelInterstitial) {
    auto settings =
        Load(std::filesystem::path(SF_SOURCE_DIR) / "content", "settings/AdvertisingSettings.json");
    ASSERT_TRUE(settings) << error;
    EXPECT_TRUE(diagnostics.problems().empty()) << ::testing::PrintToString(diagnostics.problems());

    // Gathers the enabled networks only, so the asset may list disabled ones without failing the
    // comparison.
    std::vector<AdvertisingSourceType> enabledNetworks;
    for (const auto& network : settings->AdvertisingNetworks())
        if (network.IsEnable()) enabledNetworks.push_back(network.AdvertisingSourceType());
    EXPECT_EQ(enabledNetworks, std::vector<AdvertisingSourceType>{AdvertisingSourceType::Admob});

    // Built through the manager, as start-up builds it.
    auto& manager = StartManager(settings);
    ASSERT_NE(manager.Items(PlacementType::BaseInterstitial), nullptr);
    EXPECT_EQ(manager.Items(PlacementType::BaseInterstitial)->size(), 1u);
    for (PlacementType type :
         {PlacementType::Shop, PlacementType::OfferAfterDie, PlacementType::Banner}) {
        EXPECT_EQ(manager.Items(type), nullptr) << static_cast<int>(type);
    }
    // One request in total means that just one unit was created: units request an ad when they are
    // constructed. The ASSERT protects the indexing that follows.
    ASSERT_EQ(sdk->Requests().size(), 1u);
    EXPECT_EQ(sdk->Requests()[0].kind, game::ads::sdk::AdKind::Interstitial);
    // rfind with start position 0 can match only at the beginning, so a result of 0 means the
    // identifier starts with "test-"; otherwise it is npos.
    EXPECT_EQ(sdk->Requests()[0].adUnitId.rfind("test-", 0), 0u) << "test units only";
}

TEST_F(AdvertisingSettingsTest, EntriesReadByNameOrNumberAndProblemsNameTheField) {
    const auto root = std::filesystem::path(::testing::TempDir()) / "ads_settings_test";
    std::filesystem::create_directories(root);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load reads it.
    std::ofstream(root / "ads.json") << R"({
      "_advertisingNetworks": [
        {"_advertisingSourceType": "Admob", "_isEnable": true, "_testDeviceIds": ["t1"],
         "_androidId": "app-a", "_iosId": "app-i"}
      ],
      "_advertisingItems": [
        {"_advertisingSourceType": 0, "_isEnable": true, "_placement": "BaseInterstitial",
         "_advertisementType": 2, "_priority": 3, "_androidId": "unit-a", "_iosId": "unit-i"},
        {"_isEnable": true, "_placement": "Nowhere", "_advertisementType": 4}
      ]
    })";
    auto settings = Load(root, "ads.json");
    ASSERT_TRUE(settings) << error;
    ASSERT_EQ(settings->AdvertisingNetworks().size(), 1u);
    const auto& network = settings->AdvertisingNetworks()[0];
    EXPECT_TRUE(network.IsEnable());
    EXPECT_EQ(network.TestDeviceIds(), std::vector<std::string>{"t1"});
    // The entry with the unknown placement is kept, so the list still has two units and later
    // entries would keep their index.
    ASSERT_EQ(settings->AdvertisingItems().size(), 2u);
    const auto& unit = settings->AdvertisingItems()[0];
    EXPECT_EQ(unit.Placement(), PlacementType::BaseInterstitial);
    // Written as the number 2 in the file, whereas the placement above was written by name; both
    // forms must give the enumerator.
    EXPECT_EQ(unit.AdvertisementType(), AdvertisementType::Interstitial);
    EXPECT_EQ(unit.Priority(), 3);

    // Exactly one problem: the second unit also leaves out its source, priority and identifiers,
    // and those omissions are not reported. The ASSERT guards the access to element 0.
    ASSERT_EQ(diagnostics.problems().size(), 1u);
    const std::string& problem = diagnostics.problems()[0];
    EXPECT_NE(problem.find("ads.json"), std::string::npos) << problem;
    EXPECT_NE(problem.find("_advertisingItems[1]._placement"), std::string::npos) << problem;
    EXPECT_NE(problem.find("Nowhere"), std::string::npos) << problem;

    // The identifier follows the platform.
    EXPECT_EQ(unit.GetId(), "unit-a");
    EXPECT_EQ(network.GetId(), "app-a");
    // The same loaded objects give the other identifier after the switch, so GetId looks at the
    // platform on each call and both identifiers are kept from loading.
    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    EXPECT_EQ(unit.GetId(), "unit-i");
    EXPECT_EQ(network.GetId(), "app-i");
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace ads_test

namespace ads_test {
namespace {

// What Init would refuse is reported when the asset loads, so `seekfind validate` names it.
TEST_F(AdvertisingSettingsTest, EntriesTheManagerWouldRefuseAreReportedAtLoad) {
    const auto root = std::filesystem::path(::testing::TempDir()) / "ads_settings_refused";
    std::filesystem::create_directories(root);
    // Networks 1 and 2 and unit 0 are the entries to be reported. Network 3 and unit 2 are
    // disabled, and unit 1 has the type None, so the same source type passes there.
    std::ofstream(root / "ads.json") << R"({
      "_advertisingNetworks": [
        {"_advertisingSourceType": "Admob", "_isEnable": true},
        {"_advertisingSourceType": "Admob", "_isEnable": true},
        {"_advertisingSourceType": "SecondNetwork", "_isEnable": true},
        {"_advertisingSourceType": "SecondNetwork", "_isEnable": false}
      ],
      "_advertisingItems": [
        {"_advertisingSourceType": "SecondNetwork", "_isEnable": true,
         "_advertisementType": "Interstitial"},
        {"_advertisingSourceType": "SecondNetwork", "_isEnable": true, "_advertisementType": "None"},
        {"_advertisingSourceType": "SecondNetwork", "_isEnable": false, "_advertisementType": 2}
      ]
    })";
    auto settings = Load(root, "ads.json");
    ASSERT_TRUE(settings) << error;  // reported, still loaded: Init decides at run time
    // Comparing the whole list also proves that the other four entries cause no problem, and it
    // fixes the order: networks first, then units, each by index.
    EXPECT_EQ(diagnostics.problems(),
              (std::vector<std::string>{
                  "ads.json: AdvertisingSettings._advertisingNetworks[1]: a second enabled "
                  "network of source type Admob (0)",
                  "ads.json: AdvertisingSettings._advertisingNetworks[2]: an enabled network of "
                  "source type SecondNetwork (1): only Admob networks can be started",
                  "ads.json: AdvertisingSettings._advertisingItems[0]: an enabled SecondNetwork "
                  "unit must have the type None, not Interstitial (2)"}));
}

}  // namespace
}  // namespace ads_test
