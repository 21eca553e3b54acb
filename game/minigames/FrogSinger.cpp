/*
 * Turns a tap on the frog into a croak that the game hears, plays and checks against its melody. A
 * tap goes through Croak, which refuses it while the conductor sings; the conductor starts
 * Croaking directly and so passes that test by.
 */
#include "game/minigames/FrogSinger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/minigames/PondMiniGame.h"

namespace game {

namespace {
constexpr const char* kCroak = "croak";
}  // namespace

void FrogSinger::Start() {
    if (engine::GameObject* parent = gameObject()->parent())
        _magager = parent->GetComponentInParent<PondMiniGame>();
    if (!_magager) engine::Log::Error(DebugName() + ": no PondMiniGame above the frog");
    _animator = GetComponent<engine::Animator>();
    if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener([this] { Croak(); });
}

void FrogSinger::Croak() {
    PondMiniGame* game = _magager.get();
    if (!game || game->IsConductorSinging()) return;
    StartCoroutine(Croaking());
}

// The report and the sound come first, then the animator's bool is held over one frame end so that
// a transition can see it. If the routine is stopped during that wait, the last line does not run
// and the caller has to use ResetCroak.
engine::Routine FrogSinger::Croaking() {
    if (PondMiniGame* game = _magager.get()) {
        game->Croak(_index);
        game->PlaySound(_clip);
    }
    if (auto* animator = _animator.get()) animator->SetBool(kCroak, true);
    co_await engine::WaitForEndOfFrame();
    ResetCroak();
}

void FrogSinger::ResetCroak() {
    if (auto* animator = _animator.get()) animator->SetBool(kCroak, false);
}

void FrogSinger::Describe(engine::TypeBuilder<FrogSinger>& t) {
    t.Name("FrogSinger");
    t.Field("_index", &FrogSinger::_index);
    t.Field("_clip", &FrogSinger::_clip);
    t.Operation("Croak", &FrogSinger::Croak);
}

}  // namespace game
