#pragma once

#include <string>
#include <string_view>

namespace engine {

// 'text', for messages that name what a file said. Built by appending: g++ 12 warns falsely
// (-Wrestrict) about "'" + std::string(...).
inline std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '\'';
    quoted += text;
    quoted += '\'';
    return quoted;
}

}  // namespace engine
