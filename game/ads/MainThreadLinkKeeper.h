#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/ads/MainThreadLink.h"

namespace game {

// Sits next to the main-thread dispatcher and cuts its MainThreadLink when the object goes,
// before the dispatcher is freed.
class MainThreadLinkKeeper : public engine::Component {
public:
    ~MainThreadLinkKeeper() override;

    const std::shared_ptr<MainThreadLink>& link() const { return link_; }
    void SetLink(std::shared_ptr<MainThreadLink> link) { link_ = std::move(link); }

    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<MainThreadLinkKeeper>& t);

private:
    std::shared_ptr<MainThreadLink> link_;
};

}  // namespace game
