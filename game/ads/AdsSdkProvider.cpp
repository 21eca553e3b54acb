/*
 * Hands out the ads SDK and the retry delivery, both kept in one record behind a mutex. A getter
 * makes the default when its slot is empty, the setters swap in another object, and Reset empties
 * both slots.
 */
#include "game/ads/AdsSdkProvider.h"

#include <mutex>
#include <utility>

#include "engine/core/RunContext.h"
#include "game/ads/sdk/SimulatedAdsSdk.h"

namespace game {

namespace {

struct Provided {
    std::mutex mutex;
    std::shared_ptr<ads::sdk::IMobileAdsSdk> sdk;
    std::shared_ptr<ads::sdk::Delivery> retries;
};

Provided& TheProvided() {
    static engine::PerRun<Provided> provided;
    return provided.value();
}

}  // namespace

std::shared_ptr<ads::sdk::IMobileAdsSdk> AdsSdkProvider::Sdk() {
    Provided& p = TheProvided();
    std::lock_guard lock(p.mutex);
    // Checked and filled under one lock, so two threads asking at the same time get the same SDK.
    if (!p.sdk) p.sdk = std::make_shared<ads::sdk::SimulatedAdsSdk>();
    return p.sdk;
}

void AdsSdkProvider::Use(std::shared_ptr<ads::sdk::IMobileAdsSdk> sdk) {
    std::shared_ptr<ads::sdk::IMobileAdsSdk> previous;  // released outside the lock
    Provided& p = TheProvided();
    std::lock_guard lock(p.mutex);
    previous = std::exchange(p.sdk, std::move(sdk));
}

std::shared_ptr<ads::sdk::Delivery> AdsSdkProvider::Retries() {
    Provided& p = TheProvided();
    std::lock_guard lock(p.mutex);
    if (!p.retries) p.retries = std::make_shared<ads::sdk::ThreadDelivery>("Ad retries");
    return p.retries;
}

void AdsSdkProvider::UseRetries(std::shared_ptr<ads::sdk::Delivery> retries) {
    // Declared ahead of the lock guard because locals are destroyed in reverse order: the mutex is
    // free again when the old delivery is let go.
    std::shared_ptr<ads::sdk::Delivery> previous;
    Provided& p = TheProvided();
    std::lock_guard lock(p.mutex);
    previous = std::exchange(p.retries, std::move(retries));
}

void AdsSdkProvider::Reset() {
    Use(nullptr);
    UseRetries(nullptr);
}

}  // namespace game
