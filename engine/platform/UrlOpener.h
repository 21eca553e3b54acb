#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/UrlLauncher.h"

namespace engine {

// Opens web links in the system browser. The links come from settings and content, and the
// game is played by children, so only plain http and https URLs are let through: a host is
// required, user information is not allowed, and nothing that a shell, an option parser or a
// terminal could take for something else (whitespace, control characters, quotes, backslashes,
// a leading '-') gets past. A refused URL is logged once, with the reason, and not opened.
class UrlOpener {
public:
    static constexpr std::size_t kMaxLength = 2048;

    // Opens through `launcher`; a null launcher means the system's opener.
    explicit UrlOpener(std::shared_ptr<UrlLauncher> launcher = nullptr);

    // True when the URL was handed to the launcher and it started. The scheme is passed on
    // in lower case; the rest of the URL as given.
    bool Open(std::string_view url);

    // Why `url` would be refused, or empty when it would be opened.
    static std::string RefusalReason(std::string_view url);
    // The URL as it can be printed in a log line: escapes anything unprintable, shortens it.
    static std::string Printable(std::string_view url);

private:
    std::shared_ptr<UrlLauncher> launcher_;
};

}  // namespace engine
