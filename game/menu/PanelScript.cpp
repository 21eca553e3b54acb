/*
 * Sets the "Show" trigger on the panel's animator. PanelAnimator must be set, since StartAnim uses
 * it untested.
 */
#include "game/menu/PanelScript.h"

namespace game {

void PanelScript::StartAnim() { PanelAnimator->SetTrigger("Show"); }

void PanelScript::Describe(engine::TypeBuilder<PanelScript>& t) {
    t.Name("PanelScript");
    t.Field("PanelAnimator", &PanelScript::PanelAnimator);
    t.Operation("StartAnim", &PanelScript::StartAnim);
}

}  // namespace game
