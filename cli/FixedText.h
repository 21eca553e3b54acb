#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <string_view>
#include <system_error>

namespace cli {

// `value` with `decimals` digits after the point, exactly as printf's "%.*f" writes it (the
// state hash is pinned on that text), in `buffer`. std::to_chars does the same several times
// quicker; where the library has no floating-point to_chars, or the text does not fit, it is
// printf.
template <std::size_t N>
std::string_view FixedText(double value, int decimals, char (&buffer)[N]) {
#if defined(__cpp_lib_to_chars)
    if (auto [end, ec] = std::to_chars(buffer, buffer + N, value, std::chars_format::fixed,
                                       decimals);
        ec == std::errc())
        return {buffer, static_cast<std::size_t>(end - buffer)};
#endif
    const int length = std::snprintf(buffer, N, "%.*f", decimals, value);
    return {buffer, length < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(length), N - 1)};
}

}  // namespace cli
