#pragma once

#include <string>

#include "game/ads/sdk/AdError.h"
#include "game/ads/sdk/AdPosition.h"
#include "game/ads/sdk/AdRequest.h"
#include "game/ads/sdk/AdSize.h"
#include "game/ads/sdk/SdkEvent.h"

namespace game::ads::sdk {

// A banner view, created by IMobileAdsSdk::CreateBannerView. A new view is visible: hide it
// if it should stay out of sight until later. Every operation may be called from any
// thread; the events arrive on the thread the SDK documents (see IMobileAdsSdk.h).
class IBannerView {
public:
    virtual ~IBannerView() = default;

    virtual const std::string& AdUnitId() const = 0;
    virtual AdSize Size() const = 0;
    virtual AdPosition Position() const = 0;

    // Loads an ad into the view. A later Load supersedes one still in flight: only the
    // latest one raises Loaded or FailedToLoad. A failed load keeps what was shown before.
    virtual void Load(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Throws std::out_of_range for a value that is not one of the named positions.
    virtual void SetPosition(AdPosition position) = 0;
    // The view disappears; no event starts after this returns, and one running on another
    // thread has finished. Every later call is ignored.
    virtual void Destroy() = 0;

    SdkEvent<>& Loaded() { return loaded_; }
    SdkEvent<const AdError&>& FailedToLoad() { return failedToLoad_; }

protected:
    IBannerView() = default;
    IBannerView(const IBannerView&) = delete;
    IBannerView& operator=(const IBannerView&) = delete;

    SdkEvent<> loaded_;
    SdkEvent<const AdError&> failedToLoad_;
};

}  // namespace game::ads::sdk
