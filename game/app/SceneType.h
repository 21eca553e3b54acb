#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"

namespace game::Utils {

// The build index of each scene. The build holds exactly these, in this order.
enum class SceneType : std::int32_t {
    AppStartup = 0,
    MainMenu = 1,
    Level1 = 2,
    Level2 = 3,
    Level3 = 4,
    Level4 = 5,
    Level5 = 6,
    Level6 = 7,
    Level7 = 8,
    Level8 = 9,
};

inline constexpr const char* kMenuSceneName = "Menu";

// "Level" + the level number in decimal (level number = build index - 1).
inline std::string LevelSceneName(int levelNumber) { return "Level" + std::to_string(levelNumber); }

inline int BuildIndex(SceneType scene) { return static_cast<int>(scene); }

}  // namespace game::Utils

template <>
struct engine::EnumNames<game::Utils::SceneType> {
    static std::string Name() { return "SceneType"; }
    static std::vector<std::pair<std::string, int>> Values() {
        return {{"AppStartup", 0}, {"MainMenu", 1}, {"Level1", 2}, {"Level2", 3},
                {"Level3", 4},     {"Level4", 5},   {"Level5", 6}, {"Level6", 7},
                {"Level7", 8},     {"Level8", 9}};
    }
};
