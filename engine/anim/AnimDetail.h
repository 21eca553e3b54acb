#pragma once

#include <cstdint>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>

// Small helpers shared by the animation sources; not part of the module's interface.
namespace engine::anim_detail {

// Numbers in log lines and problem reports: shortest plain form ("0.5", "2", "-1"), never
// the user's locale.
inline std::string FormatNumber(double value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

// 32-bit FNV-1a: stable across runs and platforms, so hashes may be kept in static fields.
constexpr std::int32_t HashName(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

}  // namespace engine::anim_detail
