/*
 * Holds one simulated banner's placement, visibility and load progress. Load posts its answer to
 * the worker, which returns through Deliver, where IsCurrent discards superseded ones. Instances
 * must be owned by a shared_ptr, because Load calls shared_from_this.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "game/ads/sdk/CallbackGate.h"
#include "game/ads/sdk/IBannerView.h"
#include "game/ads/sdk/SimulatedAdsSdk.h"

namespace game::ads::sdk {

class SimulatedSdkState;

// A banner view of the simulated SDK; its events arrive on the SDK's worker thread.
class SimulatedBannerView final : public IBannerView,
                                  public std::enable_shared_from_this<SimulatedBannerView> {
public:
    SimulatedBannerView(std::weak_ptr<SimulatedSdkState> state, std::string adUnitId,
                        AdSize size, AdPosition position);

    // Needs no lock: the id and size are const after construction.
    const std::string& AdUnitId() const override { return adUnitId_; }
    AdSize Size() const override { return size_; }
    AdPosition Position() const override;

    void Load(const AdRequest& request) override;
    void Show() override;
    void Hide() override;
    void SetPosition(AdPosition position) override;
    void Destroy() override;

    // Empty once destroyed.
    std::optional<SimulatedAdsSdk::BannerState> Snapshot() const;

private:
    void Deliver(std::uint64_t generation, const std::optional<AdError>& error);
    bool IsCurrent(std::uint64_t generation) const;

    // Weak, so a view the game still holds does not keep the SDK's state alive.
    const std::weak_ptr<SimulatedSdkState> state_;
    const std::string adUnitId_;
    const AdSize size_;
    mutable std::mutex mutex_;
    AdPosition position_;
    bool visible_ = true;
    bool hasAd_ = false;
    bool destroyed_ = false;
    // 0 until the first Load, which makes it 1.
    std::uint64_t generation_ = 0;
    CallbackGate gate_;
};

}  // namespace game::ads::sdk
