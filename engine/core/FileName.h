#pragma once

#include <string_view>

namespace engine {

// The last part of a '/'-separated path without its extension, as std::filesystem::path's
// stem gives it, without building a path: "sprites/cow.png" gives "cow", "a/.hidden" gives
// ".hidden", "voice/hi.en.ogg" gives "hi.en", "folder/" gives "".
inline std::string_view FileStem(std::string_view path) {
    const std::string_view name = path.substr(path.rfind('/') + 1);  // npos + 1 is 0
    if (name == "." || name == "..") return name;
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace engine
