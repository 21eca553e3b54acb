/*
 * Walks the text once, passing printable ASCII and well-formed UTF-8 through and escaping the
 * rest. Backslashes are doubled, which keeps a real newline apart from a typed backslash and n.
 * The limit counts input bytes, so the result can be longer than it.
 */
#include "engine/core/Excerpt.h"

namespace engine {

namespace {

// Length of the well-formed UTF-8 sequence at the start of `text`, or 0.
std::size_t Utf8Length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Needs at least one byte, which the loop in Excerpt ensures.
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned lowest = 0;  // the smallest code point of that length (overlong forms are bad)
    if (lead >= 0xc2 && lead <= 0xdf) length = 2, lowest = 0x80;
    else if (lead >= 0xe0 && lead <= 0xef) length = 3, lowest = 0x800;
    else if (lead >= 0xf0 && lead <= 0xf4) length = 4, lowest = 0x10000;
    else return 0;
    if (text.size() < length) return 0;
    // Keeps the lead byte's payload bits: the mask is 0x1f, 0x0f or 0x07 for lengths 2, 3 and 4.
    // Bytes e2 82 ac give 0x2, then 0x82, then 0x20ac.
    unsigned code = lead & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3f);
    }
    if (code < lowest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    // C1 controls are as dangerous to a terminal as C0 ones.
    if (code >= 0x80 && code <= 0x9f) return 0;
    return length;
}

}  // namespace

std::string Excerpt(std::string_view text, std::size_t limit) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    std::size_t i = 0;
    while (i < text.size() && i < limit) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            if (c == '\\') out += '\\';
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (c >= 0x80) {
            // Sees past the limit, so a character is never split: with limit 48, three bytes
            // starting at 47 are all copied and i becomes 50.
            if (const std::size_t length = Utf8Length(text.substr(i)); length > 0) {
                out.append(text.substr(i, length));
                i += length;
                continue;
            }
        }
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 0xf];
        }
        ++i;
    }
    if (i < text.size()) out += "...";
    return out;
}

}  // namespace engine
