/*
 * Picks one of two sprites for a level's mark from the completion value stored in PlayerPrefs
 * under the level's number. It runs in Awake only, so a value stored later does not change a mark
 * already shown.
 */
#include "game/menu/CheckComplete.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "game/app/PreferenceKeys.h"

namespace game {

void CheckComplete::Awake() {
    auto* image = gameObject()->GetComponent<engine::Image>();
    if (!image) {
        engine::Log::Error(DebugName() + ": no Image to show the mark on");
        return;
    }
    // Only a stored 1 counts as complete; a level with no stored value reads as 0 and gets
    // UnComplete.
    const bool done = engine::PlayerPrefs::GetInt(PrefKeys::CompleteLevel(LvlNumber), 0) == 1;
    image->sprite = done ? Complete : UnComplete;
}

void CheckComplete::Describe(engine::TypeBuilder<CheckComplete>& t) {
    t.Name("CheckComplete");
    t.Field("Complete", &CheckComplete::Complete);
    t.Field("UnComplete", &CheckComplete::UnComplete);
    t.Field("LvlNumber", &CheckComplete::LvlNumber);
}

}  // namespace game
