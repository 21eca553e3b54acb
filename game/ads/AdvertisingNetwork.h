#pragma once

#include <functional>

namespace game {

// An ad network: started once at start-up; tells the manager when it is ready.
class AdvertisingNetwork {
public:
    using Callback = std::function<void()>;

    virtual ~AdvertisingNetwork() = default;
    AdvertisingNetwork(const AdvertisingNetwork&) = delete;
    AdvertisingNetwork& operator=(const AdvertisingNetwork&) = delete;

protected:
    explicit AdvertisingNetwork(Callback callback) : _callback(std::move(callback)) {}

    // A concrete network calls this when its SDK reports that initialisation is complete,
    // on whichever thread the SDK reports it.
    void SuccessInitialized() {
        if (_callback) _callback();
    }

private:
    const Callback _callback;
};

}  // namespace game
