#pragma once

#include <functional>
#include <string>

namespace game::ads::sdk {

// What a rewarded format grants once the user has watched it.
struct Reward {
    std::string type;
    int amount = 0;

    bool operator==(const Reward&) const = default;
};

using RewardCallback = std::function<void(const Reward&)>;

}  // namespace game::ads::sdk
