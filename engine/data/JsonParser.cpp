#include "engine/data/JsonParser.h"

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Content files are read far more often than they are broken: a reader that builds the
// document in one pass over the text, several times quicker than the general parser. It
// gives up on anything it does not take as given (every error, a number it cannot place
// exactly, nesting past the limit); the general parser then reads the text and words the
// message, so both agree on every document and every error.
class QuickReader {
public:
    explicit QuickReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {
        const char* point = std::localeconv()->decimal_point;
        decimalPoint_ = point && *point ? *point : '.';
    }

    std::optional<Json> Document() {
        if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;  // a BOM
        Json document;
        if (!Value(document, 0)) return std::nullopt;
        SkipSpace();
        if (p_ != end_) return std::nullopt;
        return document;
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    static bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

    // Content files are indented: about half of their bytes are spaces, eight at a time here.
    void SkipSpace() {
        constexpr std::uint64_t kEightSpaces = 0x2020202020202020u;
        while (p_ != end_ && IsSpace(*p_)) {
            ++p_;
            std::uint64_t word;
            while (end_ - p_ >= 8 && (std::memcpy(&word, p_, 8), word == kEightSpaces)) p_ += 8;
        }
    }

    bool Value(Json& out, int depth) {
        SkipSpace();
        if (p_ == end_) return false;
        switch (*p_) {
            case '{':
                return Object(out, depth + 1);
            case '[':
                return Array(out, depth + 1);
            case '"':
                out = Json::string_t();
                return String(*out.get_ptr<Json::string_t*>());
            case 't':
                return Literal("true", 4) && (out = true, true);
            case 'f':
                return Literal("false", 5) && (out = false, true);
            case 'n':
                return Literal("null", 4) && (out = nullptr, true);
            default:
                return Number(out);
        }
    }

    bool Literal(const char* word, std::size_t size) {
        if (static_cast<std::size_t>(end_ - p_) < size || std::memcmp(p_, word, size) != 0)
            return false;
        p_ += size;
        return true;
    }

    bool Object(Json& out, int depth) {
        if (depth > JsonParser::kMaxDepth) return false;
        ++p_;
        // Members gather in a list kept for this depth, then move into the object at its
        // final size: growing the object itself would copy every key it holds.
        while (members_.size() < static_cast<std::size_t>(depth))
            members_.push_back(std::make_unique<std::vector<std::pair<std::string, Json>>>());
        auto& members = *members_[depth - 1];
        members.clear();
        SkipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            out = Json::object();
            return true;
        }
        for (;;) {
            SkipSpace();
            if (p_ == end_ || *p_ != '"') return false;
            std::string key;
            if (!String(key)) return false;
            SkipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            // A key given twice keeps its first place and its last value, as the general
            // parser has it.
            Json* slot = nullptr;
            for (auto& member : members) {
                if (member.first == key) {
                    slot = &member.second;
                    *slot = Json();
                    break;
                }
            }
            if (!slot) slot = &members.emplace_back(std::move(key), nullptr).second;
            if (!Value(*slot, depth)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != '}') return false;
            ++p_;
            out = Json::object();
            auto& object = *out.get_ptr<Json::object_t*>();
            object.reserve(members.size());
            for (auto& [name, value] : members)
                object.emplace_back(std::move(name), std::move(value));
            members.clear();
            return true;
        }
    }

    bool Array(Json& out, int depth) {
        if (depth > JsonParser::kMaxDepth) return false;
        ++p_;
        // As for objects: items gather in this depth's list, then move at the final size
        // (most lists are two or three numbers, which growing would allocate twice).
        while (items_.size() < static_cast<std::size_t>(depth))
            items_.push_back(std::make_unique<std::vector<Json>>());
        auto& items = *items_[depth - 1];
        items.clear();
        SkipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            out = Json::array();
            return true;
        }
        for (;;) {
            if (!Value(items.emplace_back(), depth)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != ']') return false;
            ++p_;
            out = Json::array();
            auto& array = *out.get_ptr<Json::array_t*>();
            array.reserve(items.size());
            for (auto& item : items) array.push_back(std::move(item));
            items.clear();
            return true;
        }
    }

    // The length of the well-formed UTF-8 sequence at p_, or 0.
    std::size_t Utf8Length() const {
        const auto c0 = static_cast<unsigned char>(*p_);
        std::size_t n = 0;
        unsigned char low = 0x80, high = 0xbf;
        if (c0 >= 0xc2 && c0 <= 0xdf) {
            n = 2;
        } else if (c0 >= 0xe0 && c0 <= 0xef) {
            n = 3;
            if (c0 == 0xe0) low = 0xa0;
            if (c0 == 0xed) high = 0x9f;  // no surrogates
        } else if (c0 >= 0xf0 && c0 <= 0xf4) {
            n = 4;
            if (c0 == 0xf0) low = 0x90;
            if (c0 == 0xf4) high = 0x8f;
        } else {
            return 0;
        }
        if (static_cast<std::size_t>(end_ - p_) < n) return 0;
        const auto c1 = static_cast<unsigned char>(p_[1]);
        if (c1 < low || c1 > high) return 0;
        for (std::size_t i = 2; i < n; ++i)
            if ((static_cast<unsigned char>(p_[i]) & 0xc0) != 0x80) return 0;
        return n;
    }

    bool String(std::string& out) {
        ++p_;
        const char* run = p_;
        for (;;) {
            while (p_ != end_ && kPlain[static_cast<unsigned char>(*p_)]) ++p_;
            if (p_ == end_) return false;
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out.append(run, p_);
                ++p_;
                return true;
            }
            if (c == '\\') {
                out.append(run, p_);
                if (!Escape(out)) return false;
                run = p_;
            } else if (c < 0x20) {
                return false;
            } else {  // a multi-byte sequence
                const std::size_t n = Utf8Length();
                if (n == 0) return false;
                p_ += n;
            }
        }
    }

    bool Hex4(std::uint32_t& value) {
        if (end_ - p_ < 4) return false;
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *p_++;
            value <<= 4;
            if (IsDigit(c))
                value |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                value |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    bool Escape(std::string& out) {
        ++p_;  // the backslash
        if (p_ == end_) return false;
        const char c = *p_++;
        switch (c) {
            case '"':
            case '\\':
            case '/':
                out += c;
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u':
                break;
            default:
                return false;
        }
        std::uint32_t code = 0;
        if (!Hex4(code)) return false;
        if (code >= 0xdc00 && code <= 0xdfff) return false;  // a low surrogate alone
        if (code >= 0xd800 && code <= 0xdbff) {
            std::uint32_t low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            if (!Hex4(low) || low < 0xdc00 || low > 0xdfff) return false;
            code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xc0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3f));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xe0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (code & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (code & 0x3f));
        }
        return true;
    }

    // Integers are signed when negative and unsigned otherwise, and numbers with a fraction
    // or exponent are doubles, as the general parser gives them. One out of range is left to
    // it (it makes a large integer a double, and refuses an infinite double).
    bool Number(Json& out) {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || !IsDigit(*p_)) return false;
        if (*p_ == '0')
            ++p_;
        else
            while (p_ != end_ && IsDigit(*p_)) ++p_;
        bool real = false;
        if (p_ != end_ && *p_ == '.') {
            real = true;
            ++p_;
            if (p_ == end_ || !IsDigit(*p_)) return false;
            while (p_ != end_ && IsDigit(*p_)) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            real = true;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !IsDigit(*p_)) return false;
            while (p_ != end_ && IsDigit(*p_)) ++p_;
        }
        if (real) {
            // strtod, as the general parser reads doubles (with the locale's decimal point),
            // on a terminated copy; numbers in content are short.
            char text[64];
            const auto length = static_cast<std::size_t>(p_ - start);
            if (length >= sizeof text) return false;
            std::memcpy(text, start, length);
            text[length] = '\0';
            if (decimalPoint_ != '.')
                if (char* dot = std::strchr(text, '.')) *dot = decimalPoint_;
            char* end = nullptr;
            const double value = std::strtod(text, &end);
            if (end != text + length || !std::isfinite(value)) return false;
            out = value;
        } else if (negative) {
            std::int64_t value = 0;
            const auto [at, ec] = std::from_chars(start, p_, value);
            if (ec != std::errc() || at != p_) return false;
            out = value;
        } else {
            std::uint64_t value = 0;
            const auto [at, ec] = std::from_chars(start, p_, value);
            if (ec != std::errc() || at != p_) return false;
            out = value;
        }
        return true;
    }

    // Bytes that stand for themselves inside a string: printable ASCII but the quote and the
    // backslash.
    static constexpr auto kPlain = [] {
        std::array<bool, 256> plain{};
        for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = true;
        plain['"'] = plain['\\'] = false;
        return plain;
    }();

    const char* p_;
    const char* end_;
    char decimalPoint_ = '.';
    // By depth; each list stays where it is while deeper ones are added.
    std::vector<std::unique_ptr<std::vector<std::pair<std::string, Json>>>> members_;
    std::vector<std::unique_ptr<std::vector<Json>>> items_;
};

std::string Position(std::string_view text, std::size_t offset) {
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// The byte offset at which nesting first goes deeper than the limit, if it does. Strings are
// skipped so that brackets inside them do not count.
std::optional<std::size_t> TooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > JsonParser::kMaxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// The parser's message without its own prefix and position, with bytes that would garble a
// log line replaced.
std::string Reason(const char* what) {
    std::string text = what;
    if (text.rfind("[json.exception.", 0) == 0) {
        if (auto close = text.find("] "); close != std::string::npos) text.erase(0, close + 2);
    }
    if (text.rfind("parse error", 0) == 0) {
        if (auto colon = text.find(": "); colon != std::string::npos) text.erase(0, colon + 2);
    }
    for (char& c : text) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f) c = '?';
    }
    return text;
}

}  // namespace

std::optional<Json> JsonParser::QuickParse(std::string_view text) {
    return QuickReader(text).Document();
}

std::optional<Json> JsonParser::Parse(std::string_view text, std::string& error) {
    if (auto document = QuickParse(text)) return document;
    if (auto deep = TooDeep(text)) {
        error = "bad JSON at " + Position(text, *deep) + ": nested deeper than " +
                std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        error = "bad JSON at " + Position(text, offset) + ": " + Reason(e.what());
        return std::nullopt;
    } catch (const Json::exception& e) {
        // A number too large for a double: the parser names it but gives no position, so the
        // position is that of the first such token.
        std::string reason = Reason(e.what());
        auto open = reason.find('\''), close = reason.rfind('\'');
        std::size_t at = std::string_view::npos;
        if (open != std::string::npos && close > open + 1)
            at = text.find(std::string_view(reason).substr(open + 1, close - open - 1));
        error = at == std::string_view::npos ? "bad JSON: " + reason
                                             : "bad JSON at " + Position(text, at) + ": " + reason;
        return std::nullopt;
    }
}

std::string JsonParser::KindOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a bool";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        default:
            return "an unsupported value";
    }
}

namespace {

// Follows the nesting depth only; stops the parse once the wanted value has been seen.
class TopLevelFinder : public nlohmann::json_sax<Json> {
public:
    explicit TopLevelFinder(std::string_view key) : key_(key) {}
    std::optional<std::string> found;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t& value) override {
        if (wanted_) {
            found = value;
            return false;
        }
        return Value();
    }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(true); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }
    bool key(string_t& key) override {
        wanted_ = depth_ == 1 && key == key_;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    bool Value() { return !wanted_; }  // the key holds something other than a string
    bool Open(bool object) {
        if (wanted_ || (depth_ == 0 && !object)) return false;
        if (++depth_ > JsonParser::kMaxDepth) return false;
        return true;
    }
    bool Close() {
        --depth_;
        return depth_ > 0;
    }

    std::string_view key_;
    int depth_ = 0;
    bool wanted_ = false;
};

}  // namespace

std::optional<std::string> JsonParser::TopLevelString(std::string_view text, std::string_view key) {
    TopLevelFinder finder(key);
    Json::sax_parse(text.begin(), text.end(), &finder, nlohmann::detail::input_format_t::json,
                    false);
    return finder.found;
}

}  // namespace engine
