/*
 * Turns traced events into single lines of text and sets which sink receives each channel. A
 * caller looks up a channel's sink, builds a line in TraceText from a verb and chained calls, and
 * hands it over with SendTo. Keys and values pass through AppendEscaped, which writes them bare
 * when Plain accepts them and otherwise quotes them, stepping through whole characters with
 * DecodeUtf8. The number and bool calls make their text first and then share Field, while Word
 * skips the escaping.
 */
#include "engine/core/Trace.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/Portability.h"

namespace engine {

namespace {

// Indexed by the enum's value, so the order must match TraceChannel.
constexpr const char* kChannelNames[kTraceChannelCount] = {"sound", "anim", "scene", "prefs"};

// The length of the UTF-8 sequence at `at` and its code point; 0 when the bytes there are not
// well-formed UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t& code) {
    // A plain char may be signed, and then a byte such as 0xc3 would be negative and pass for
    // ASCII below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xe0) == 0xc0) {
        length = 2, code = lead & 0x1f, min = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3, code = lead & 0x0f, min = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4, code = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text counts as malformed, which also keeps the loop
    // below inside the text.
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) return 0;
        // Each continuation byte adds six bits: 0xc3 0xa9 starts as 3 and becomes 3 * 64 + 41 =
        // 233, U+00E9.
        code = (code << 6) | (byte(at + i) & 0x3f);
    }
    // Here min is the smallest value that needs this length, so 0xc0 0x80, which decodes to 0, is
    // refused.
    if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return length;
}

// Characters that would break a line or hide in it: controls and the Unicode line separators.
bool Invisible(char32_t code) {
    return code < 0x20 || code == 0x7f || (code >= 0x80 && code < 0xa0) || code == 0x2028 ||
           code == 0x2029;
}

// Whether a value can stand without quotes. An empty one cannot, or nothing would show where it
// belongs.
bool Plain(std::string_view value) {
    if (value.empty()) return false;
    for (std::size_t i = 0; i < value.size();) {
        char32_t code = 0;
        const std::size_t length = DecodeUtf8(value, i, code);
        if (length == 0 || Invisible(code) || code == ' ' || code == '"' || code == '\\' ||
            code == '=')
            return false;
        i += length;
    }
    return true;
}

// Where to cut a long value so that no UTF-8 sequence is split.
std::size_t CutAt(std::string_view value, std::size_t limit) {
    // The limit must be below the value's size, as value[cut] is read. That byte is the first one
    // left out; while it is a continuation byte, its character began earlier and the cut moves
    // back.
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xc0) == 0x80) --cut;
    return cut;
}

}  // namespace

const char* TraceChannelName(TraceChannel channel) {
    return kChannelNames[static_cast<int>(channel)];
}

std::optional<TraceChannel> TraceChannelNamed(std::string_view name) {
    for (int i = 0; i < kTraceChannelCount; ++i)
        if (name == kChannelNames[i]) return static_cast<TraceChannel>(i);
    return std::nullopt;
}

// The release store pairs with the acquire load in To, so a thread that sees the sink also sees
// what was written to it before routing. Channels switch one by one, not as a set.
void Trace::Route(TraceChannels channels, TraceSink* sink) {
    for (int i = 0; i < kTraceChannelCount; ++i)
        if (channels & TraceBit(static_cast<TraceChannel>(i)))
            sinks_[i].store(sink, std::memory_order_release);
}

void TraceText::AppendEscaped(std::string& out, std::string_view value) {
    const bool cut = value.size() > kMaxValueBytes;
    const std::string_view shown = cut ? value.substr(0, CutAt(value, kMaxValueBytes)) : value;
    // A cut value is quoted even when plain, which keeps the note on missing bytes apart from the
    // value's own text.
    if (!cut && Plain(shown)) {
        out += shown;
        return;
    }
    out += '"';
    char hex[16];
    for (std::size_t i = 0; i < shown.size();) {
        char32_t code = 0;
        const std::size_t length = DecodeUtf8(shown, i, code);
        if (length == 0) {
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(shown[i]));
            out += hex;
            // Passes over one byte only, so decoding can pick up again at the next well-formed
            // character.
            ++i;
            continue;
        }
        switch (code) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (Invisible(code)) {
                    std::snprintf(hex, sizeof hex, code < 0x80 ? "\\x%02x" : "\\u%04x",
                                  static_cast<unsigned>(code));
                    out += hex;
                } else {
                    out += shown.substr(i, length);
                }
        }
        i += length;
    }
    out += '"';
    // Counts input bytes, not escaped ones: 100 ASCII bytes show 80 and leave 20. If a two-byte
    // character straddles the limit, 79 are shown and 21 counted.
    if (cut) out += "...(+" + std::to_string(value.size() - shown.size()) + " bytes)";
}

TraceText& TraceText::Value(std::string_view value) {
    text_ += ' ';
    AppendEscaped(text_, value);
    return *this;
}

TraceText& TraceText::Field(std::string_view key, std::string_view value) {
    text_ += ' ';
    AppendEscaped(text_, key);
    text_ += '=';
    AppendEscaped(text_, value);
    return *this;
}

TraceText& TraceText::Int(std::string_view key, std::int64_t value) {
    return Field(key, std::to_string(value));
}

TraceText& TraceText::Bool(std::string_view key, bool value) {
    return Field(key, value ? "true" : "false");
}

TraceText& TraceText::Float(std::string_view key, float value) {
    char text[32];
    const auto result = compat::ToChars(text, text + sizeof text, value);
    return Field(key, std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

TraceText& TraceText::Decimal(std::string_view key, double value, int decimals) {
    char text[48];
    const int n = std::snprintf(text, sizeof text, "%.*f", decimals, value);
    // Infinities, NaN and numbers too long for fixed notation.
    if (n <= 0 || n >= static_cast<int>(sizeof text)) return Float(key, static_cast<float>(value));
    std::string_view shown(text, static_cast<std::size_t>(n));
    // Only text with a point loses zeros, so 100 at no decimals stays 100. At two decimals, 0.70
    // becomes 0.7 and 1.00 becomes 1.
    if (shown.find('.') != std::string_view::npos) {
        while (shown.back() == '0') shown.remove_suffix(1);
        if (shown.back() == '.') shown.remove_suffix(1);
    }
    // A small negative such as -0.001 at two decimals prints as -0.00, which the trimming leaves
    // as -0.
    if (shown == "-0") shown = "0";
    return Field(key, shown);
}

TraceText& TraceText::Word(std::string_view word) {
    text_ += ' ';
    text_ += word;
    return *this;
}

}  // namespace engine
