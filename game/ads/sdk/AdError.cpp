/*
 * Gives ad errors a readable form: the name of the code, then the message if there is one.
 */
#include "game/ads/sdk/AdError.h"

#include <utility>

namespace game::ads::sdk {

std::string_view ToString(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::Internal: return "Internal";
        case AdErrorCode::InvalidRequest: return "InvalidRequest";
        case AdErrorCode::Network: return "Network";
        case AdErrorCode::NoFill: return "NoFill";
        case AdErrorCode::AlreadyShown: return "AlreadyShown";
        case AdErrorCode::NotReady: return "NotReady";
        case AdErrorCode::AnotherAdShowing: return "AnotherAdShowing";
    }
    // Reached only by a value cast from outside the enum.
    return "Unknown";
}

AdError::AdError(AdErrorCode code, std::string message)
    : code_(code), message_(std::move(message)) {}

std::string AdError::ToString() const {
    // Qualified because the member ToString hides the free function of the same name.
    std::string text(sdk::ToString(code_));
    // Without a message the colon is left out as well, so the text is just "NoFill".
    if (!message_.empty()) {
        text += ": ";
        text += message_;
    }
    return text;
}

}  // namespace game::ads::sdk
