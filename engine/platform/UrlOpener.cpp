/*
 * Decides from a URL's text alone whether it may be opened, then passes it to the launcher. Open
 * asks RefusalReason, which tests length, characters, scheme and authority in that order and stops
 * at the first problem; an empty string means none was found. The order counts, since later steps
 * rely on earlier ones: the URL is known to be non-empty and printable ASCII before pieces of it
 * are cut out and quoted in a reason.
 */
#include "engine/platform/UrlOpener.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/SystemUrlLauncher.h"

namespace engine {

namespace {

constexpr std::size_t kPrintableLength = 200;

bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHex(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The characters a URL may carry unescaped, less the quote that the RFC allows.
bool IsUrlCharacter(char c) {
    if (IsAlpha(c) || IsDigit(c)) return true;
    // A string_view leaves out the literal's closing NUL, which looping over the literal itself
    // would let through as allowed.
    for (char allowed : std::string_view("-._~:/?#[]@!$&()*+,;=%")) {
        if (c == allowed) return true;
    }
    return false;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// Tests run from the specific to the general so that the reason names the actual cause; by the
// time a character is quoted in the message it is known to be printable ASCII.
std::string CharacterProblem(std::string_view url) {
    for (std::size_t i = 0; i < url.size(); ++i) {
        const char c = url[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return "it contains a control character";
        if (c == ' ') return "it contains whitespace";
        if (c == '"' || c == '\'' || c == '`') return "it contains a quote";
        if (c == '\\') return "it contains a backslash";
        if (byte >= 0x80) return "it contains a non-ASCII character (percent-encode it)";
        if (!IsUrlCharacter(c)) return std::string("it contains the character '") + c + "'";
        // Two hex digits must follow within the URL: for "%4" at the very end, i + 2 equals the
        // size, so it is refused before url[i + 2] is read.
        if (c == '%' && (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2]))) {
            return "it contains a malformed percent-escape";
        }
    }
    return {};
}

// Host names are dot-separated labels of letters, digits, '-' and '_' (a final dot is
// allowed); IPv6 literals come in brackets.
bool IsValidHost(std::string_view host) {
    // Reading front() needs a non-empty host, which AuthorityProblem makes sure of first.
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') return false;
        for (char c : host.substr(1, host.size() - 2)) {
            if (!IsHex(c) && c != ':' && c != '.') return false;
        }
        return true;
    }
    if (host.back() == '.') host.remove_suffix(1);
    std::size_t labelLength = 0;
    for (char c : host) {
        if (c == '.') {
            if (labelLength == 0) return false;
            labelLength = 0;
        } else if (IsAlpha(c) || IsDigit(c) || c == '-' || c == '_') {
            ++labelLength;
        } else {
            return false;
        }
    }
    // Zero here means that the last label is empty, as for "." or "a..", which lose only one dot
    // above.
    return labelLength > 0;
}

std::string AuthorityProblem(std::string_view authority) {
    if (authority.find('@') != std::string_view::npos) return "it contains user information";
    std::string_view host = authority;
    std::string_view port;
    const std::size_t close = authority.rfind(']');
    const std::size_t colon = authority.rfind(':');
    // A colon inside brackets belongs to the address: "[::1]" has no port, while "[::1]:8080"
    // splits at the colon after the bracket.
    if (colon != std::string_view::npos && (close == std::string_view::npos || colon > close)) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty()) return "it has no host";
    if (!IsValidHost(host)) return "the host '" + std::string(host) + "' is not a valid host name";
    if (!port.empty()) {
        // At most five digits keep stoi from overflowing or throwing, and a malformed port becomes
        // 0, which the range test refuses. A bare "host:" counts as having no port.
        bool valid = port.size() <= 5;
        for (char c : port) valid = valid && IsDigit(c);
        const int number = valid ? std::stoi(std::string(port)) : 0;
        if (number < 1 || number > 65535) {
            return "the port '" + std::string(port) + "' is not a number from 1 to 65535";
        }
    }
    return {};
}

}  // namespace

UrlOpener::UrlOpener(std::shared_ptr<UrlLauncher> launcher)
    : launcher_(launcher ? std::move(launcher) : std::make_shared<SystemUrlLauncher>()) {}

std::string UrlOpener::RefusalReason(std::string_view url) {
    if (url.empty()) return "it is empty";
    if (url.size() > kMaxLength) {
        return "it is longer than " + std::to_string(kMaxLength) + " characters";
    }
    // An opener would take it for an option.
    if (url.front() == '-') return "it starts with '-'";
    if (std::string problem = CharacterProblem(url); !problem.empty()) return problem;

    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return "it has no scheme (only http and https are opened)";
    const std::string scheme = Lower(url.substr(0, colon));
    // Whatever precedes the first colon counts as the scheme, so "localhost:8080" is refused for
    // the scheme 'localhost'.
    if (scheme != "http" && scheme != "https") {
        return "the scheme '" + std::string(url.substr(0, colon)) + "' is not http or https";
    }
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return "it has no host";
    rest.remove_prefix(2);
    // Cutting at the first '/', '?' or '#' keeps an '@' or ':' in the path from being taken for
    // part of the authority.
    return AuthorityProblem(rest.substr(0, rest.find_first_of("/?#")));
}

std::string UrlOpener::Printable(std::string_view url) {
    static const char* digits = "0123456789abcdef";
    std::string printable;
    // The limit counts bytes of the URL, not of the output, where one byte can become four
    // characters: a newline turns into \x0a.
    for (std::size_t i = 0; i < url.size() && i < kPrintableLength; ++i) {
        const auto byte = static_cast<unsigned char>(url[i]);
        if (byte == '"' || byte == '\\') {
            printable += '\\';
            printable += url[i];
        } else if (byte >= 0x20 && byte < 0x7f) {
            printable += url[i];
        } else {
            printable += "\\x";
            printable += digits[byte >> 4];
            printable += digits[byte & 15];
        }
    }
    if (url.size() > kPrintableLength) printable += "...";
    return printable;
}

bool UrlOpener::Open(std::string_view url) {
    if (std::string reason = RefusalReason(url); !reason.empty()) {
        Log::Warning("Refused to open URL \"" + Printable(url) + "\": " + reason);
        return false;
    }
    // The colon is certain to exist, since RefusalReason has already found a scheme before it.
    const std::size_t colon = url.find(':');
    const std::string normalised = Lower(url.substr(0, colon)) + std::string(url.substr(colon));
    std::string error;
    if (!launcher_->Launch(normalised, error)) {
        Log::Warning("Could not open URL \"" + Printable(url) + "\": " + error);
        return false;
    }
    return true;
}

}  // namespace engine
