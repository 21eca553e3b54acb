#pragma once

// Every key the game keeps in the preference store, with its type and its value when absent.
// Keys are case-sensitive; their spelling is what stored files hold, so it never changes.
// Booleans are stored as the integers 1 and 0 and read as true exactly when the value is 1.

#include <string>

namespace game::PrefKeys {

// int, a GameLanguage number. Absent: the language follows the system language.
inline constexpr const char* Language = "c_language";
// int 1/0, the parents agreed to the privacy notice. Absent: 0.
inline constexpr const char* AgreePolice = "agree_police";
// float 0..1, sound-effect and voice volume. Absent: 1.0.
inline constexpr const char* VolumeSounds = "VolumeSounds";
inline constexpr float VolumeSoundsDefault = 1.0f;
// float 0..1, music volume. Absent: 0.4.
inline constexpr const char* VolumeMusic = "VolumeMusic";
inline constexpr float VolumeMusicDefault = 0.4f;
// int, completed levels counted towards the rate prompt. Absent: 0.
inline constexpr const char* CompletedLevelsInSession = "CompletedLevelsInSesstion";
// int 1/0, advertising enabled. Absent: 0.
inline constexpr const char* IsShowBanner = "IsShowBanner";
// int 1, level N (1 to 8) completed at least once. Absent: not completed.
inline std::string CompleteLevel(int levelNumber) {
    return "CompleteLevel" + std::to_string(levelNumber);
}
// int 1, the user accepted the rate prompt. Absent: 0.
inline constexpr const char* RateApp = "Rateapp";
// string, a date and time in the current culture: when the rate prompt was last shown.
// Absent: one day and one minute before now.
inline constexpr const char* SessionDateTime = "SessionDateTime";
// string, the application version the privacy notice was last prepared for. Absent: "".
inline constexpr const char* Version = "version";

}  // namespace game::PrefKeys
