#include "game/ads/MainThreadLinkKeeper.h"

namespace game {

MainThreadLinkKeeper::~MainThreadLinkKeeper() {
    // Also here: a keeper that never woke up gets no OnDestroy.
    if (link_) link_->Cut();
}

void MainThreadLinkKeeper::OnDestroy() {
    if (link_) link_->Cut();
}

void MainThreadLinkKeeper::Describe(engine::TypeBuilder<MainThreadLinkKeeper>& t) {
    t.Name("MainThreadLinkKeeper");
}

}  // namespace game
