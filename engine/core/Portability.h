#pragma once

// The few standard and system facilities that not every toolchain we build with has: the
// web build's standard library predates C++20 coroutines in <coroutine>, std::bit_cast and
// floating-point std::to_chars, and the web has no exclusive rename. Code uses these names
// and stays free of toolchain conditionals.

#include <cerrno>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

#if __has_include(<bit>)
#include <bit>
#endif

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::compat {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::compat
#else
#include <experimental/coroutine>
namespace engine::compat {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::compat
#endif

#if !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#endif

namespace engine::compat {

// Whether this build may start threads (the web build without shared memory may not).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

template <class To, class From>
To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<From> &&
                  std::is_trivially_copyable_v<To>);
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
#endif
}

namespace detail {

// The shortest text that reads back as `value`, in the form std::to_chars chooses without a
// format: fixed or scientific, whichever is shorter (fixed on a tie).
inline std::string ShortestFloatText(float value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[64];
    for (int precision = 0; precision <= 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    const char* p = buffer;
    std::string sign;
    if (*p == '-') {
        sign = "-";
        ++p;
    }
    std::string digits;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    const int count = static_cast<int>(digits.size());

    std::string scientific = sign + digits.substr(0, 1);
    if (count > 1) scientific += "." + digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += tail;

    std::string fixed;
    if (exponent >= count - 1) {
        // A whole number: its exact digits, as std::to_chars prints them.
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(value));
        fixed = buffer;
    } else if (exponent >= 0) {
        fixed = sign + digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
                digits.substr(static_cast<std::size_t>(exponent) + 1);
    } else {
        fixed = sign + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return fixed.size() <= scientific.size() ? fixed : scientific;
}

}  // namespace detail

// std::to_chars(first, last, value) for a float: the shortest round-tripping text.
inline std::to_chars_result ToChars(char* first, char* last, float value) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, value);
#else
    const std::string text = detail::ShortestFloatText(value);
    if (static_cast<std::size_t>(last - first) < text.size())
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
#endif
}

namespace detail {

// Floating-point text in the general format, as std::from_chars reads it: no leading blank
// or '+', no hexadecimal; the value is left alone on an error.
template <class T>
std::from_chars_result ParseFloatText(const char* first, const char* last, T& value) {
    // An 'x' ends decimal text ("0x1p3" reads as 0), where strtof would read hexadecimal.
    std::string text(first, last);
    text = text.substr(0, text.find_first_of("xX"));
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+')
        return {first, std::errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    T parsed;
    if constexpr (std::is_same_v<T, float>)
        parsed = std::strtof(text.c_str(), &end);
    else
        parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

}  // namespace detail

// std::from_chars(first, last, value) for any number.
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#if !defined(__cpp_lib_to_chars)
    if constexpr (std::is_floating_point_v<T>)
        return detail::ParseFloatText(first, last, value);
    else
#endif
        return std::from_chars(first, last, value);
}

// Renames `from` to `to` unless `to` exists, atomically where the file system can. Fails
// with errno EINVAL or ENOSYS where it cannot, so that the caller can fall back.
inline int RenameNoReplace(const char* from, const char* to) {
#if defined(__EMSCRIPTEN__)
    (void)from;
    (void)to;
    errno = ENOSYS;
    return -1;
#else
    return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#endif
}

}  // namespace engine::compat
