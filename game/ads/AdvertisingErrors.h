#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/EnumNames.h"

namespace game {

// "Interstitial (2)" for a named value, "9" for a number the enumeration does not name (a
// settings file or a cast can hold one), so that errors show what was actually there.
template <class E>
std::string AdvertisingEnumText(E value) {
    const int number = static_cast<int>(value);
    for (const auto& [name, v] : engine::EnumNames<E>::Values()) {
        if (v == number) return name + " (" + std::to_string(number) + ")";
    }
    return std::to_string(number);
}

// The error of an argument outside what the operation handles; `where` names the operation.
template <class E>
std::out_of_range AdvertisingOutOfRange(std::string_view where, std::string_view parameter,
                                        E value) {
    return std::out_of_range(std::string(where) +
                             ": Specified argument was out of the range of valid values. "
                             "Parameter name: " +
                             std::string(parameter) + ", value " + AdvertisingEnumText(value));
}

}  // namespace game
