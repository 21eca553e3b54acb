#pragma once

#include <string>

#include "game/ads/sdk/AdError.h"
#include "game/ads/sdk/AdKind.h"
#include "game/ads/sdk/SdkEvent.h"

namespace game::ads::sdk {

// What the full-screen formats share. A loaded ad is shown at most once. Every operation may
// be called from any thread; the events arrive on the thread the SDK documents (see
// IMobileAdsSdk.h).
class IFullScreenAd {
public:
    virtual ~IFullScreenAd() = default;

    virtual AdKind Kind() const = 0;
    virtual const std::string& AdUnitId() const = 0;
    // Loaded, not shown yet and not destroyed.
    virtual bool CanShow() const = 0;
    // Releases the ad (and takes it off the screen if it is showing). No event or reward
    // starts after this returns, and one running on another thread has finished.
    virtual void Destroy() = 0;

    // The user dismissed the ad.
    SdkEvent<>& FullScreenContentClosed() { return closed_; }
    // Show() could not present the ad.
    SdkEvent<const AdError&>& FullScreenContentFailed() { return failed_; }

protected:
    IFullScreenAd() = default;
    IFullScreenAd(const IFullScreenAd&) = delete;
    IFullScreenAd& operator=(const IFullScreenAd&) = delete;

    SdkEvent<> closed_;
    SdkEvent<const AdError&> failed_;
};

}  // namespace game::ads::sdk
