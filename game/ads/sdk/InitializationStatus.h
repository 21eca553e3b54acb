#pragma once

#include <map>
#include <string>

namespace game::ads::sdk {

// What initialisation reports: the state of each ad source the SDK knows.
struct InitializationStatus {
    struct AdapterStatus {
        bool ready = false;
        std::string description;

        bool operator==(const AdapterStatus&) const = default;
    };

    std::map<std::string, AdapterStatus> adapters;

    bool operator==(const InitializationStatus&) const = default;
};

}  // namespace game::ads::sdk
