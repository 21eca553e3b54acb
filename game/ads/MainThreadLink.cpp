/*
 * Passes jobs to the main-thread dispatcher through a pointer that is read and cleared under one
 * lock. Of stores the link in a keeper component on the dispatcher's object, so later calls get
 * the same link back.
 */
#include "game/ads/MainThreadLink.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "game/ads/MainThreadLinkKeeper.h"
#include "game/app/MainThreadDispatcher.h"

namespace game {

std::shared_ptr<MainThreadLink> MainThreadLink::Of(MainThreadDispatcher& dispatcher) {
    engine::GameObject* object = dispatcher.gameObject();
    auto* keeper = object->GetComponent<MainThreadLinkKeeper>();
    if (!keeper) keeper = object->AddComponent<MainThreadLinkKeeper>();
    if (!keeper->link()) keeper->SetLink(std::make_shared<MainThreadLink>(&dispatcher));
    return keeper->link();
}

bool MainThreadLink::AddJob(std::function<void()> job) {
    // Under the lock, so that the dispatcher cannot be freed while the job goes in.
    std::lock_guard lock(mutex_);
    if (!dispatcher_) return false;
    dispatcher_->AddJob(std::move(job));
    return true;
}

bool MainThreadLink::IsConnected() const {
    std::lock_guard lock(mutex_);
    return dispatcher_ != nullptr;
}

// Waits for an AddJob in progress; once this returns, no job reaches the dispatcher through this
// link.
void MainThreadLink::Cut() {
    std::lock_guard lock(mutex_);
    dispatcher_ = nullptr;
}

}  // namespace game
