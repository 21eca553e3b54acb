// The automatic play-through's moves in the menu (see AutoPlayer.h).

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "cli/AutoPlayer.h"
#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/app/PreferenceKeys.h"
#include "game/app/SceneType.h"
#include "game/menu/CheckComplete.h"
#include "game/menu/Menu.h"
#include "game/menu/PrivacyPolicyPanel.h"
#include "game/menu/StartSceneButton.h"

namespace cli {

namespace {

// InMenu reports the menu as finished only when CompletedLevels() equals this number.
constexpr int kLevels = 8;

bool ButtonReady(const engine::GameObject& object) {
    const auto* button = object.GetComponent<engine::Button>();
    return button && button->CanReact();
}

// A level with no saved entry reads as 0, so it counts as not completed; only a stored 1 does.
bool Completed(int level) {
    return engine::PlayerPrefs::GetInt(game::PrefKeys::CompleteLevel(level), 0) == 1;
}

}  // namespace

// Makes at most one tap per call. False means there is more to wait for or do, and true comes only
// from the last line, when no level is left to play.
bool AutoPlayer::InMenu() {
    engine::World& world = host_.world();
    auto* menu = menus_.FirstActive(world);
    if (!menu) return false;

    // The splash: nothing to do but watch it.
    if (engine::GameObject* splash = menu->Zastavka_obj.get();
        splash && splash->activeInHierarchy()) {
        if (!splashReported_) Say("wait for the splash in " + SceneName());
        splashReported_ = true;
        return false;
    }
    // Cleared once the splash is gone, so that a later splash gets its own transcript line.
    splashReported_ = false;

    // The notice for parents: a parent reads it and agrees.
    if (engine::GameObject* notice = menu->agreePolice.get();
        notice && notice->activeInHierarchy()) {
        auto* panel = notice->GetComponent<game::PrivacyPolicyPanel>();
        engine::Button* agree = panel ? panel->agreeButton.get() : nullptr;
        if (agree && ButtonReady(*agree->gameObject())) {
            if (auto point = ReachablePoint(*agree->gameObject()))
                Tap(*point, "agree to the privacy notice (a parent) in " + SceneName());
        }
        return false;
    }

    // Set when a level button is tapped. It is cleared right after the check, so each tap leads to
    // at most one check and one count of a missing mark.
    if (markToCheck_ > 0) {
        CheckMark(markToCheck_);
        markToCheck_ = 0;
    }

    // The level buttons, by the level they open.
    std::vector<std::pair<int, engine::GameObject*>> buttons;
    for (auto* start : startButtons_.Active(world))
        buttons.emplace_back(game::Utils::BuildIndex(start->_sceneType) - 1, start->gameObject());
    // Lowest level first, so the loop below stops at the first unfinished one.
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (buttons.empty()) return false;

    for (const auto& [level, button] : buttons) {
        if (Completed(level)) continue;
        // A button that cannot react yet holds the whole turn instead of letting a later level go
        // first, which keeps the levels in order.
        if (!ButtonReady(*button)) return false;
        if (auto point = ReachablePoint(*button)) {
            Tap(*point, "tap level " + std::to_string(level) + " in " + SceneName());
            markToCheck_ = level;
        }
        return false;
    }
    return CompletedLevels() == kLevels;
}

// Compares the sprite now on the mark's image with its Complete sprite. One match is enough; if no
// mark of this level matches, or none exists, missingMarks_ goes up.
bool AutoPlayer::CheckMark(int level) {
    if (!Completed(level)) return true;  // not finished (the run left it): no mark is due
    for (auto* mark : host_.world().FindObjectsOfType<game::CheckComplete>()) {
        if (mark->LvlNumber != level) continue;
        const auto* image = mark->gameObject()->GetComponent<engine::Image>();
        if (image && mark->Complete && image->sprite == mark->Complete) {
            Say("level " + std::to_string(level) + " shows its completed mark in " + SceneName());
            return true;
        }
    }
    ++missingMarks_;
    Say("level " + std::to_string(level) + " shows no completed mark in " + SceneName());
    return false;
}

}  // namespace cli
