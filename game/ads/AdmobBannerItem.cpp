/*
 * Keeps one banner view of the ads SDK and loads ads into it. The constructor creates the view,
 * subscribes to its load events, hides it and starts the first load; OnLoad later loads into the
 * same view. The two events set the flag that IsAvailable reads. They reach the unit through a
 * callback gate, which the destructor closes before it destroys the view.
 */
#include "game/ads/AdmobBannerItem.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/ads/AdmobAdRequest.h"
#include "game/ads/AdsSdkProvider.h"
#include "game/ads/AdvertisingErrors.h"

namespace game {

using namespace ads::sdk;

AdmobBannerItem::AdmobBannerItem(std::string id, engine::Ref<MainThreadDispatcher> mainThread,
                                 int priority)
    : AdvertisingItem(std::move(mainThread), priority), _guard(std::make_shared<ads::sdk::CallbackGate>()) {
    _banner = AdsSdkProvider::Sdk()->CreateBannerView(id, AdSize::Banner(), AdPosition::Top);
    // Each handler holds its own reference to the gate, so an event that arrives late can still
    // ask the gate; the raw `this` is used only inside Run.
    _banner->FailedToLoad().Subscribe([guard = _guard, this](const AdError& error) {
        guard->Run([&] { OnAdFailedToLoad(error); });
    });
    _banner->Loaded().Subscribe([guard = _guard, this] { guard->Run([this] { OnAdLoaded(); }); });
    // Hidden before the first load goes out, so that no ad is ever seen before OnShow.
    _banner->Hide();
    _banner->Load(GetRequest());
}

AdmobBannerItem::~AdmobBannerItem() {
    // Closed before the view is destroyed, so that an event raised during Destroy does not reach
    // the unit.
    _guard->Close();
    _banner->Destroy();
}

AdRequest AdmobBannerItem::GetRequest() {
    return AdmobAdRequest::Build();
}

void AdmobBannerItem::OnLoad() {
    _banner->Load(GetRequest());
}

void AdmobBannerItem::OnShow() {
    _banner->Show();
}

void AdmobBannerItem::Hide() {
    _banner->Hide();
}

void AdmobBannerItem::SetPosition(AdvertisingPosition advertisingPosition) {
    switch (advertisingPosition) {
        case AdvertisingPosition::None:
            return;
        case AdvertisingPosition::Top:
            return _banner->SetPosition(AdPosition::Top);
        case AdvertisingPosition::Bottom:
            return _banner->SetPosition(AdPosition::Bottom);
        case AdvertisingPosition::TopLeft:
            return _banner->SetPosition(AdPosition::TopLeft);
        case AdvertisingPosition::TopRight:
            return _banner->SetPosition(AdPosition::TopRight);
        case AdvertisingPosition::BottomLeft:
            return _banner->SetPosition(AdPosition::BottomLeft);
        case AdvertisingPosition::BottomRight:
            return _banner->SetPosition(AdPosition::BottomRight);
        case AdvertisingPosition::Center:
            return _banner->SetPosition(AdPosition::Center);
    }
    // The switch has no default, so a value without a case ends up here.
    throw AdvertisingOutOfRange("AdmobBannerItem.SetPosition", "advertisingPosition",
                                advertisingPosition);
}

void AdmobBannerItem::OnAdLoaded() {
    _isAvailable = true;
}

void AdmobBannerItem::OnAdFailedToLoad(const AdError& error) {
    engine::Log::Info("AdmobBannerItem " + error.ToString());
    // Clears the flag even when an earlier load had set it; showing or hiding the view leaves it
    // alone.
    _isAvailable = false;
}

}  // namespace game
