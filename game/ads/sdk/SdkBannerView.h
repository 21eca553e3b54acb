#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "game/ads/sdk/CallbackGate.h"
#include "game/ads/sdk/IBannerView.h"

namespace game::ads::sdk {

class SdkCore;
struct BannerState;

// A banner view of the simulated SDK or its test double. Its loads end the way its core
// decides; only the latest one answers.
class SdkBannerView final : public IBannerView, public std::enable_shared_from_this<SdkBannerView> {
public:
    SdkBannerView(std::weak_ptr<SdkCore> core, std::string adUnitId, AdSize size,
                  AdPosition position);

    const std::string& AdUnitId() const override { return adUnitId_; }
    AdSize Size() const override { return size_; }
    AdPosition Position() const override;

    void Load(const AdRequest& request) override;
    void Show() override;
    void Hide() override;
    void SetPosition(AdPosition position) override;
    void Destroy() override;

    BannerState State() const;

private:
    // Raises Loaded (no error) or FailedToLoad, unless destroyed.
    void Deliver(const std::optional<AdError>& error);
    void Note(const std::string& operation, const std::string& detail = {}) const;

    const std::weak_ptr<SdkCore> core_;
    const std::string adUnitId_;
    const AdSize size_;
    mutable std::mutex mutex_;
    AdPosition position_;
    bool visible_ = true;
    bool hasAd_ = false;
    bool destroyed_ = false;
    int loads_ = 0;
    CallbackGate gate_;
};

}  // namespace game::ads::sdk
