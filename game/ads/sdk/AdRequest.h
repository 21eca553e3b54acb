#pragma once

#include <map>
#include <optional>
#include <string>

namespace game::ads::sdk {

// One ad request: the extra key-value parameters sent along with a load. Immutable once
// built, so a recorded request is exactly what was sent.
class AdRequest {
public:
    class Builder {
    public:
        // A later value for the same key replaces the earlier one. An empty key is a
        // programming error and throws std::invalid_argument.
        Builder& AddExtra(const std::string& key, const std::string& value);
        AdRequest Build() const;

    private:
        std::map<std::string, std::string> extras_;
    };

    AdRequest() = default;

    const std::map<std::string, std::string>& Extras() const { return extras_; }
    std::optional<std::string> Extra(const std::string& key) const;

    bool operator==(const AdRequest&) const = default;

private:
    explicit AdRequest(std::map<std::string, std::string> extras);

    std::map<std::string, std::string> extras_;
};

}  // namespace game::ads::sdk
