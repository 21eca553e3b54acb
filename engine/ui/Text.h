#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

// Where text sits in its rect.
enum class TextAnchor : std::int32_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

template <>
struct EnumNames<TextAnchor> {
    static std::string Name() { return "TextAnchor"; }
    static std::vector<std::pair<std::string, int>> Values() {
        return {{"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},
                {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                {"LowerLeft", 6},  {"LowerCenter", 7},  {"LowerRight", 8}};
    }
};

// A text label drawn in the object's rect, wrapped to its width.
class Text : public Graphic {
public:
    Text() { color = {0.196f, 0.196f, 0.196f, 1}; }  // dark grey, readable on white

    std::string text;
    std::int32_t fontSize = 14;  // reference canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;

    static void Describe(TypeBuilder<Text>& t);
};

}  // namespace engine
