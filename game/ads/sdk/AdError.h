#pragma once

#include <string>
#include <string_view>

namespace game::ads::sdk {

// Why a load failed or a full-screen ad could not be shown.
enum class AdErrorCode {
    Internal,
    InvalidRequest,
    Network,
    NoFill,
    AlreadyShown,
    NotReady,
    AnotherAdShowing,
};

std::string_view ToString(AdErrorCode code);

// An error reported by the ads SDK: a code for code to act on and a message for people.
class AdError {
public:
    AdError(AdErrorCode code, std::string message);

    AdErrorCode Code() const { return code_; }
    const std::string& Message() const { return message_; }

    // "NoFill: no ad available for unit 'x'": the text that goes into the log.
    std::string ToString() const;

    bool operator==(const AdError&) const = default;

private:
    AdErrorCode code_;
    std::string message_;
};

}  // namespace game::ads::sdk
