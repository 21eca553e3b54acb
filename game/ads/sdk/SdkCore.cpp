/*
 * Tracks ad loads from request to result and guards the callbacks of the banners and full-screen
 * ads they feed. StartLoad files a pending entry and hands it to the LoadStarted hook; Finish
 * later claims that entry and runs its finisher through the load's gate, unless Cancel, a newer
 * load of the same owner or DropPendingOf got there first. Views and ads have a mutex and a gate
 * of their own, so destroying one silences it whatever its loads do. Gates are run and closed, and
 * hooks called, with no mutex held, because callbacks may call back into the same objects.
 */
#include "game/ads/sdk/SdkCore.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "game/ads/sdk/SdkBannerView.h"

namespace game::ads::sdk {

namespace {

// Prints the underlying number because a position that failed IsValid has no name to show; a value
// of 99 gives "<where>: 99 is not a banner position".
std::string PositionError(const std::string& where, AdPosition position) {
    return where + ": " + std::to_string(static_cast<int>(position)) + " is not a banner position";
}

}  // namespace

// ---- the core ----

SdkCore::SdkCore(std::string name) : name_(std::move(name)) {}

SdkCore::~SdkCore() = default;

// Does nothing by default, like AdCreated and AdDestroyed below, so a derived core overrides just
// the notifications it needs; LoadStarted and ShowRequested are pure and must be supplied.
void SdkCore::Note(const std::string&) {}

void SdkCore::AdCreated(const std::shared_ptr<SdkFullScreenAdBase>&) {}

void SdkCore::AdDestroyed(const SdkFullScreenAdBase&) {}

void SdkCore::SetConfiguration(const RequestConfiguration& configuration) {
    std::lock_guard lock(mutex_);
    configuration_ = configuration;
}

RequestConfiguration SdkCore::Configuration() const {
    std::lock_guard lock(mutex_);
    return configuration_;
}

std::vector<AdRequestRecord> SdkCore::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::shared_ptr<IBannerView> SdkCore::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                       AdPosition position) {
    const std::string where = name_ + "::CreateBannerView('" + adUnitId + "')";
    if (size.width <= 0 || size.height <= 0) {
        throw std::invalid_argument(where + ": size " + std::to_string(size.width) + "x" +
                                    std::to_string(size.height) + " is empty");
    }
    if (!IsValid(position)) throw std::out_of_range(PositionError(where, position));
    Note("CreateBannerView " + adUnitId + " " + std::to_string(size.width) + "x" +
         std::to_string(size.height) + " " + std::string(ToString(position)));
    // weak_from_this() yields a usable pointer only when a shared_ptr owns the core; otherwise the
    // view would find no core and its loads would go nowhere.
    auto banner = std::make_shared<SdkBannerView>(weak_from_this(), adUnitId, size, position);
    std::lock_guard lock(mutex_);
    banners_.push_back(banner);
    return banner;
}

std::vector<std::shared_ptr<SdkBannerView>> SdkCore::Banners() const {
    std::lock_guard lock(mutex_);
    return banners_;
}

std::shared_ptr<SdkBannerView> SdkCore::BannerOf(const IBannerView& banner) const {
    std::lock_guard lock(mutex_);
    // Matches by address, not by ad unit, since several views may share one unit id.
    for (const auto& own : banners_) {
        if (own.get() == &banner) return own;
    }
    throw std::invalid_argument(name_ + ": the banner view of unit '" + banner.AdUnitId() +
                                "' was not created by this SDK");
}

AdLoadId SdkCore::StartLoad(AdKind kind, const std::string& adUnitId, const AdRequest& request,
                            const void* owner, Finisher finish) {
    PendingLoad load;
    std::vector<Pending> superseded;  // closed and released outside the lock
    {
        std::lock_guard lock(mutex_);
        // Ids start at 1, as the counter is raised first. The record copies the configuration in
        // force now, so a later SetConfiguration does not alter requests already filed.
        load = {++lastLoadId_, {kind, adUnitId, request, configuration_}};
        requests_.push_back(load.record);
        if (owner) {
            // Moves the owner's older loads to the back and keeps the rest in filing order. If
            // load 4 of a banner is pending when load 5 arrives, 4 is taken out and Finish(4) then
            // returns nullopt. A load already finishing stays, as when a Loaded handler loads the
            // same banner again; Finish removes it. Full-screen loads pass a null owner and never
            // supersede each other.
            auto split = std::stable_partition(
                pending_.begin(), pending_.end(),
                [owner](const Pending& p) { return p.owner != owner || p.finishing; });
            std::move(split, pending_.end(), std::back_inserter(superseded));
            pending_.erase(split, pending_.end());
        }
        pending_.push_back({load, owner, std::move(finish), std::make_shared<CallbackGate>()});
        // Under the lock, so that a waiter may destroy the core as soon as it wakes.
        pendingChanged_.notify_all();
    }
    for (auto& pending : superseded) pending.gate->Close();
    // Called without the lock because the hook may call Finish at once, which locks mutex_. In
    // that case the load's callback runs before the caller has received the id.
    LoadStarted(load);
    return load.id;
}

std::optional<std::shared_ptr<IFullScreenAd>> SdkCore::Finish(
    AdLoadId id, const std::optional<AdError>& result) {
    Finisher finish;
    std::shared_ptr<CallbackGate> gate;
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(pending_.begin(), pending_.end(),
                               [id](const Pending& p) { return p.load.id == id && !p.finishing; });
        // The finishing flag set below makes the claim exclusive: of two threads finishing the
        // same id, the second finds no match and gets nullopt.
        if (it == pending_.end()) return std::nullopt;
        it->finishing = true;
        finish = std::move(it->finish);
        gate = it->gate;
    }
    // Removes the entry on scope exit, even if the callback throws. Until then it stays in
    // pending_ so that Cancel can still find its gate and wait for the running callback.
    struct Remove {
        SdkCore* core;
        AdLoadId id;
        ~Remove() {
            std::lock_guard lock(core->mutex_);
            std::erase_if(core->pending_, [this](const Pending& p) { return p.load.id == id; });
        }
    } remove{this, id};
    std::shared_ptr<IFullScreenAd> ad;
    // If Cancel closed the gate after the claim, the finisher is not run and the result is an
    // optional holding a null pointer. A failed load or a banner load gives the same, so a null ad
    // does not mean the id was unknown.
    gate->Run([&] { ad = finish(result); });
    return ad;
}

void SdkCore::Cancel(AdLoadId id) {
    std::shared_ptr<CallbackGate> gate;
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(pending_.begin(), pending_.end(),
                               [id](const Pending& p) { return p.load.id == id; });
        if (it == pending_.end()) return;
        gate = it->gate;
        // A load being finished is removed by Finish itself once its callback returns.
        if (!it->finishing) pending_.erase(it);
    }
    // Outside the lock: the callback it may wait for is free to call into the SDK.
    gate->Close();
}

// Unlike the superseding step in StartLoad, this also takes loads being finished. That is harmless
// to Finish, which has moved the finisher out and holds its own reference to the gate; its cleanup
// then finds nothing to erase.
void SdkCore::DropPendingOf(const void* owner) {
    std::vector<Pending> dropped;
    {
        std::lock_guard lock(mutex_);
        auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                           [owner](const Pending& p) { return p.owner != owner; });
        std::move(split, pending_.end(), std::back_inserter(dropped));
        pending_.erase(split, pending_.end());
    }
    for (auto& pending : dropped) pending.gate->Close();
}

std::vector<PendingLoad> SdkCore::PendingLoads() const {
    std::lock_guard lock(mutex_);
    std::vector<PendingLoad> loads;
    for (const auto& pending : pending_) {
        if (!pending.finishing) loads.push_back(pending.load);
    }
    return loads;
}

// Returns false on timeout. Loads being finished do not count, and a count of 0 succeeds at once.
// Only StartLoad signals the condition, which suffices because nothing else raises the number
// pending.
bool SdkCore::WaitForPendingLoads(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return pendingChanged_.wait_for(lock, timeout, [&] {
        return static_cast<std::size_t>(
                   std::count_if(pending_.begin(), pending_.end(),
                                 [](const Pending& p) { return !p.finishing; })) >= count;
    });
}

std::shared_ptr<SdkFullScreenAdBase> SdkCore::AdOf(const IFullScreenAd& ad) const {
    std::lock_guard lock(mutex_);
    for (const auto& weak : ads_) {
        auto own = weak.lock();
        // The base class is not itself an IFullScreenAd, so identity is checked through the
        // interface reference that Ad() returns.
        if (own && &own->Ad() == &ad) return own;
    }
    throw std::invalid_argument(name_ + ": the " + std::string(ToString(ad.Kind())) +
                                " ad of unit '" + ad.AdUnitId() + "' was not created by this SDK");
}

// ---- full-screen ads ----

SdkFullScreenAdBase::SdkFullScreenAdBase(std::weak_ptr<SdkCore> core, AdKind kind,
                                         std::string adUnitId)
    : core_(std::move(core)), kind_(kind), adUnitId_(std::move(adUnitId)) {}

void SdkFullScreenAdBase::Note(const std::string& operation) const {
    if (auto core = core_.lock()) {
        core->Note(std::string(ToString(kind_)) + "." + operation + " " + adUnitId_);
    }
}

// Stricter than the canShow value in State(): it also turns false once the core is gone, since
// Present would then have nobody to notify.
bool SdkFullScreenAdBase::CanShowNow() const {
    std::lock_guard lock(mutex_);
    return canShow_ && shows_ == 0 && !destroyed_ && !core_.expired();
}

AdState SdkFullScreenAdBase::State() const {
    std::lock_guard lock(mutex_);
    return {kind_,
            adUnitId_,
            shows_,
            destroyed_,
            canShow_ && shows_ == 0 && !destroyed_,
            static_cast<bool>(reward_)};
}

void SdkFullScreenAdBase::SetCanShow(bool canShow) {
    std::lock_guard lock(mutex_);
    canShow_ = canShow;
}

void SdkFullScreenAdBase::DestroyNow() {
    Note("Destroy");
    RewardCallback dropped;  // the caller's callback is released outside our lock
    {
        std::lock_guard lock(mutex_);
        // A repeated call is still noted but goes no further, so the core hears AdDestroyed once
        // per ad.
        if (destroyed_) return;
        destroyed_ = true;
        std::swap(dropped, reward_);
    }
    gate_.Close();
    if (auto core = core_.lock()) core->AdDestroyed(*this);
}

void SdkFullScreenAdBase::Present(RewardCallback reward) {
    Note("Show");
    bool first;
    {
        std::lock_guard lock(mutex_);
        if (destroyed_) return;
        // The first Show sees 0 and passes true; a second sees 1 and passes false, yet is still
        // counted and reported so the core decides what it means.
        first = shows_++ == 0;
        std::swap(reward_, reward);  // the previous callback goes with `reward`, unlocked
    }
    auto core = core_.lock();
    if (core) core->ShowRequested(Self(), first);
}

bool SdkFullScreenAdBase::DeliverClosed() {
    return gate_.Run([&] { RaiseClosed(); });
}

bool SdkFullScreenAdBase::DeliverFailed(const AdError& error) {
    return gate_.Run([&] { RaiseFailed(error); });
}

bool SdkFullScreenAdBase::DeliverReward(const Reward& reward) {
    RewardCallback callback;
    {
        std::lock_guard lock(mutex_);
        // Works on a copy so the callback runs unlocked and survives a Show or Destroy that swaps
        // reward_ out meanwhile.
        callback = reward_;
    }
    if (!callback) return false;
    return gate_.Run([&] { callback(reward); });
}

// ---- banner views ----

SdkBannerView::SdkBannerView(std::weak_ptr<SdkCore> core, std::string adUnitId, AdSize size,
                             AdPosition position)
    : core_(std::move(core)), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

void SdkBannerView::Note(const std::string& operation, const std::string& detail) const {
    if (auto core = core_.lock()) {
        std::string text = "Banner." + operation + " " + adUnitId_;
        if (!detail.empty()) text += " " + detail;
        core->Note(text);
    }
}

AdPosition SdkBannerView::Position() const {
    std::lock_guard lock(mutex_);
    return position_;
}

void SdkBannerView::Load(const AdRequest& request) {
    Note("Load");
    {
        std::lock_guard lock(mutex_);
        if (destroyed_) return;
        ++loads_;
    }
    auto core = core_.lock();
    if (!core) return;
    // The raw pointer only identifies the owner for superseding and dropping. The captured
    // shared_ptr is what keeps the view alive until its load ends, and the finisher returns null
    // because a banner load creates no full-screen ad.
    core->StartLoad(AdKind::Banner, adUnitId_, request, this,
                    [self = shared_from_this()](const std::optional<AdError>& error) {
                        self->Deliver(error);
                        return std::shared_ptr<IFullScreenAd>();
                    });
}

void SdkBannerView::Deliver(const std::optional<AdError>& error) {
    gate_.Run([&] {
        // A failure leaves hasAd_ alone, so an ad from an earlier load still counts as loaded. On
        // success the flag is set before the event, letting a handler that reads State() see it.
        if (error) {
            failedToLoad_.Raise(*error);
            return;
        }
        {
            std::lock_guard lock(mutex_);
            hasAd_ = true;
        }
        loaded_.Raise();
    });
}

void SdkBannerView::Show() {
    Note("Show");
    std::lock_guard lock(mutex_);
    if (!destroyed_) visible_ = true;
}

void SdkBannerView::Hide() {
    Note("Hide");
    std::lock_guard lock(mutex_);
    visible_ = false;
}

void SdkBannerView::SetPosition(AdPosition position) {
    if (!IsValid(position))
        throw std::out_of_range(PositionError("IBannerView::SetPosition", position));
    Note("SetPosition", std::string(ToString(position)));
    std::lock_guard lock(mutex_);
    position_ = position;
}

void SdkBannerView::Destroy() {
    Note("Destroy");
    {
        std::lock_guard lock(mutex_);
        // The flag goes first so that later Load calls return early; then the gate stops events,
        // and last the core drops this view's loads along with the references they hold to it.
        destroyed_ = true;
        visible_ = false;
    }
    gate_.Close();
    if (auto core = core_.lock()) core->DropPendingOf(this);
}

BannerState SdkBannerView::State() const {
    std::lock_guard lock(mutex_);
    return {adUnitId_, size_, position_, visible_, destroyed_, hasAd_, loads_};
}

}  // namespace game::ads::sdk

namespace game::ads::sdk {

void CoreAdsSdk::SetRequestConfiguration(const RequestConfiguration& configuration) {
    core_->Note("SetRequestConfiguration");
    core_->SetConfiguration(configuration);
}

RequestConfiguration CoreAdsSdk::GetRequestConfiguration() const {
    return core_->Configuration();
}

std::shared_ptr<IBannerView> CoreAdsSdk::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                          AdPosition position) {
    return core_->CreateBannerView(adUnitId, size, position);
}

AdLoadId CoreAdsSdk::LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                      AdLoadCallback<IInterstitialAd> onLoaded) {
    // The callback's type selects the ad interface that LoadFullScreen instantiates, so the kind
    // passed here must name the same format.
    return core_->LoadFullScreen(AdKind::Interstitial, adUnitId, request, std::move(onLoaded));
}

AdLoadId CoreAdsSdk::LoadRewarded(const std::string& adUnitId, const AdRequest& request,
                                  AdLoadCallback<IRewardedAd> onLoaded) {
    return core_->LoadFullScreen(AdKind::Rewarded, adUnitId, request, std::move(onLoaded));
}

AdLoadId CoreAdsSdk::LoadRewardedInterstitial(const std::string& adUnitId, const AdRequest& request,
                                              AdLoadCallback<IRewardedInterstitialAd> onLoaded) {
    return core_->LoadFullScreen(AdKind::RewardedInterstitial, adUnitId, request,
                                 std::move(onLoaded));
}

void CoreAdsSdk::CancelLoad(AdLoadId id) {
    core_->Note("CancelLoad " + std::to_string(id));
    core_->Cancel(id);
}

}  // namespace game::ads::sdk
