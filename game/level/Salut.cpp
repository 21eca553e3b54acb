/*
 * Schedules a whole fireworks show at once: StartSaluts starts a coroutine for each child and
 * second, and each coroutine waits out its own random delay before it bursts.
 */
#include "game/level/Salut.h"

#include "engine/core/Random.h"
#include "engine/fx/ParticleSystem.h"

namespace game {

void Salut::Awake() {
    source = voice_.Setup(*this);
}

void Salut::OnDestroy() {
    voice_.Release();
}

void Salut::StartSaluts() {
    if (timeSalut < 1) return;
    engine::GameObject* show = gameObject();
    for (std::int32_t second = 0; second < timeSalut; ++second) {
        const auto from = static_cast<float>(second);
        // With timeSalut 3 and 4 children, 12 routines start together, their delays drawn from 0
        // to 1, 1 to 2 and 2 to 3 seconds.
        for (std::size_t i = 0; i < show->childCount(); ++i)
            StartCoroutine(StartSalut(show->child(i), engine::Random::RangeFloat(from, from + 1)));
    }
}

engine::Routine Salut::StartSalut(engine::Ref<engine::GameObject> child, float delay) {
    // Held as a Ref and tested after the wait, since the child may be gone by then; the bang plays
    // even without a particle system.
    const engine::Ref<engine::ParticleSystem> firework =
        child ? child->GetComponent<engine::ParticleSystem>() : nullptr;
    co_await engine::WaitForSeconds(delay);
    if (auto* particles = firework.get()) particles->Play();
    if (auto* s = source.get()) s->PlayOneShot(playClip);
}

void Salut::Describe(engine::TypeBuilder<Salut>& t) {
    t.Name("Salut");
    t.Field("timeSalut", &Salut::timeSalut);
    t.Field("playClip", &Salut::playClip);
    t.Operation("StartSaluts", &Salut::StartSaluts);
}

}  // namespace game
