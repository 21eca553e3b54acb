/*
 * Swaps the Day object for the Night one by toggling which is active; an unset reference is
 * skipped, the other still switches.
 */
#include "game/level/Level4.h"

namespace game {

void Level4::OnNight() {
    if (auto* day = Day.get()) day->SetActive(false);
    if (auto* night = Night.get()) night->SetActive(true);
}

void Level4::Describe(engine::TypeBuilder<Level4>& t) {
    t.Name("Level4");
    t.Field("Day", &Level4::Day);
    t.Field("Night", &Level4::Night);
    t.Operation("OnNight", &Level4::OnNight);
}

}  // namespace game
