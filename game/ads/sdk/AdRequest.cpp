/*
 * Collects extra parameters in a builder and copies them into a request that offers no way to
 * change them.
 */
#include "game/ads/sdk/AdRequest.h"

#include <stdexcept>
#include <utility>

namespace game::ads::sdk {

AdRequest::Builder& AdRequest::Builder::AddExtra(const std::string& key,
                                                  const std::string& value) {
    if (key.empty()) {
        throw std::invalid_argument("AdRequest::Builder::AddExtra: the key is empty (value '" +
                                    value + "')");
    }
    extras_[key] = value;
    return *this;
}

// Copies the extras, so the builder can be changed and used again without touching requests it has
// already built.
AdRequest AdRequest::Builder::Build() const { return AdRequest(extras_); }

AdRequest::AdRequest(std::map<std::string, std::string> extras) : extras_(std::move(extras)) {}

std::optional<std::string> AdRequest::Extra(const std::string& key) const {
    auto it = extras_.find(key);
    // Lets a caller tell a missing key from one stored with an empty value.
    if (it == extras_.end()) return std::nullopt;
    return it->second;
}

}  // namespace game::ads::sdk
