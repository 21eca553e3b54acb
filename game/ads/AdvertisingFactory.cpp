/*
 * Picks the concrete network or ad unit for a settings entry. CreateAdvertisingItem switches on
 * the source type and passes the entry to that network's own function, which looks at the ad type.
 * The Admob units start their first load in their constructors, so a unit returned from here has
 * already asked for an ad. Values without a case end in the throw after the switch.
 */
#include "game/ads/AdvertisingFactory.h"

#include <utility>

#include "game/ads/AdmobAdvertisingNetwork.h"
#include "game/ads/AdmobBannerItem.h"
#include "game/ads/AdmobInterstitialItem.h"
#include "game/ads/AdmobRewardedInterstitialItem.h"
#include "game/ads/AdmobRewardedItem.h"
#include "game/ads/AdvertisingErrors.h"

namespace game {

std::unique_ptr<AdvertisingNetwork> AdvertisingFactory::InitAdvertisingNetwork(
    const AdvertisingNetworkSettings& setting, AdvertisingNetwork::Callback callback) {
    switch (setting.AdvertisingSourceType()) {
        case AdvertisingSourceType::Admob:
            return std::make_unique<AdmobAdvertisingNetwork>(setting.TestDeviceIds(),
                                                             std::move(callback));
        case AdvertisingSourceType::SecondNetwork:
            // Leaves the switch for the throw below. SecondNetwork is thus an error as a network,
            // while an item entry of that source is accepted when its type is None.
            break;  // no network of ours
    }
    // The callback is dropped here without having been called.
    throw AdvertisingOutOfRange("AdvertisingFactory.InitAdvertisingNetwork",
                                "AdvertisingSourceType", setting.AdvertisingSourceType());
}

std::shared_ptr<AdvertisingItem> AdvertisingFactory::CreateAdvertisingItem(
    const AdvertisingItemSettings& setting, engine::Ref<MainThreadDispatcher> mainThread) {
    switch (setting.AdvertisingSourceType()) {
        case AdvertisingSourceType::Admob:
            return GetAdmobItem(setting, std::move(mainThread));
        case AdvertisingSourceType::SecondNetwork:
            return GetSecondNetworkItem(setting, std::move(mainThread));
    }
    throw AdvertisingOutOfRange("AdvertisingFactory.CreateAdvertisingItem", "AdvertisingSourceType",
                                setting.AdvertisingSourceType());
}

std::shared_ptr<AdvertisingItem> AdvertisingFactory::GetAdmobItem(
    const AdvertisingItemSettings& setting, engine::Ref<MainThreadDispatcher> mainThread) {
    const std::string& id = setting.GetId();
    const int priority = setting.Priority();
    switch (setting.AdvertisementType()) {
        case AdvertisementType::None:
            // Returns before a unit is built, so a dispatcher that does not exist goes unnoticed;
            // for the other types the unit's base constructor throws std::invalid_argument. The
            // caller has to expect the null.
            return nullptr;
        case AdvertisementType::Rewarded:
            return std::make_shared<AdmobRewardedItem>(id, std::move(mainThread), priority);
        case AdvertisementType::Interstitial:
            return std::make_shared<AdmobInterstitialItem>(id, std::move(mainThread), priority);
        case AdvertisementType::RewardedInterstitial:
            return std::make_shared<AdmobRewardedInterstitialItem>(id, std::move(mainThread),
                                                                   priority);
        case AdvertisementType::Banner:
            return std::make_shared<AdmobBannerItem>(id, std::move(mainThread), priority);
    }
    // The five named types return above, so only a number outside the enumeration gets here. For 7
    // the message ends in "Parameter name: AdvertisementType, value 7".
    throw AdvertisingOutOfRange("AdvertisingFactory.GetAdmobItem", "AdvertisementType",
                                setting.AdvertisementType());
}

std::shared_ptr<AdvertisingItem> AdvertisingFactory::GetSecondNetworkItem(
    const AdvertisingItemSettings& setting, engine::Ref<MainThreadDispatcher>) {
    if (setting.AdvertisementType() == AdvertisementType::None) return nullptr;
    // A banner entry gives a message ending in "value Banner (4)", since its number has a name.
    throw AdvertisingOutOfRange("AdvertisingFactory.GetSecondNetworkItem", "AdvertisementType",
                                setting.AdvertisementType());
}

}  // namespace game
