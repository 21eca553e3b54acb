#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "game/ads/sdk/CallbackGate.h"
#include "game/ads/sdk/ControlledAdsSdk.h"
#include "game/ads/sdk/IBannerView.h"

namespace game::ads::sdk {

class ControlledSdkState;

// A banner view of the test double: records its calls; its loads wait for the test.
class ControlledBannerView final : public IBannerView,
                                   public std::enable_shared_from_this<ControlledBannerView> {
public:
    ControlledBannerView(std::weak_ptr<ControlledSdkState> state, std::string adUnitId,
                         AdSize size, AdPosition position);

    const std::string& AdUnitId() const override { return adUnitId_; }
    AdSize Size() const override { return size_; }
    AdPosition Position() const override;

    void Load(const AdRequest& request) override;
    void Show() override;
    void Hide() override;
    void SetPosition(AdPosition position) override;
    void Destroy() override;

    ControlledAdsSdk::BannerState State() const;
    // Raises Loaded (no error) or FailedToLoad on the calling thread, unless destroyed.
    void Deliver(const std::optional<AdError>& error);

private:
    void Record(const std::string& operation, const std::string& detail = {}) const;

    const std::weak_ptr<ControlledSdkState> state_;
    const std::string adUnitId_;
    const AdSize size_;
    mutable std::mutex mutex_;
    AdPosition position_;
    bool visible_ = true;
    bool destroyed_ = false;
    int loads_ = 0;
    CallbackGate gate_;
};

}  // namespace game::ads::sdk
