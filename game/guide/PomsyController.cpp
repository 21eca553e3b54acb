/*
 * Plays the menu guide's greeting through two coroutines. Start runs Begin, which either waits and
 * calls StartHelloPomsy or sets the idle trigger. StartHelloPomsy, also called on a language
 * change, replaces the running Hello with a new one, so helloCoroutine holds the latest greeting.
 */
#include "game/guide/PomsyController.h"

#include "engine/core/World.h"
#include "game/app/AudioMixerContainer.h"
#include "game/app/GamePreferences.h"

namespace game {

engine::PerRun<bool> PomsyController::firstWindow{true};

void PomsyController::Awake() {
    source = voice_.Setup(*this);
    GamePreferences::ChangeLanguage.Subscribe<&PomsyController::StartHelloPomsy>(this);
    subscribed_ = true;
}

void PomsyController::OnDestroy() {
    if (subscribed_)
        GamePreferences::ChangeLanguage.Unsubscribe<&PomsyController::StartHelloPomsy>(this);
    subscribed_ = false;
    voice_.Release();
}

void PomsyController::Start() { StartCoroutine(Begin()); }

engine::Routine PomsyController::Begin() {
    if (firstWindow) {
        // Cleared before the wait, so leaving the menu within the 3.5 s still uses up this run's
        // greeting.
        firstWindow = false;
        co_await engine::WaitForSeconds(3.5f);
        StartHelloPomsy();
    } else {
        animator->SetTrigger("Idle");
    }
}

void PomsyController::StartHelloPomsy() {
    // voice_ reroutes on the same event; repeating it here frees the greeting from the order of
    // the handlers.
    if (engine::AudioSource* voice = source.get())
        voice->SetOutputAudioMixerGroup(AudioMixerContainer::GetMixer());
    if (helloCoroutine) StopCoroutine(helloCoroutine);
    helloCoroutine = StartCoroutine(Hello());
}

engine::Routine PomsyController::Hello() {
    // Stopping the old coroutine does not silence a clip it has already started, so the voice is
    // stopped here.
    source->Stop();
    animator->SetTrigger("Start");
    co_await engine::WaitForSeconds(1);
    const GameLanguage language = GamePreferences::CurrentLanguage();
    if (language == GameLanguage::None) {
        animator->SetTrigger("Idle");
        co_return;
    }
    const Clip& clip = HelloFor(language);
    source->PlayOneShot(clip);
    // An unset clip waits 0 s; with a clip of 2.5 s the idle trigger comes 3.5 s after the start
    // trigger.
    co_await engine::WaitForSeconds(clip ? clip->length() : 0);
    animator->SetTrigger("Idle");
}

const PomsyController::Clip& PomsyController::HelloFor(GameLanguage language) const {
    return ForLanguage(language, hello, helloEng, helloSpanish, helloItalian, helloСhina,
                       helloGermany);
}

void PomsyController::Describe(engine::TypeBuilder<PomsyController>& t) {
    t.Name("PomsyController");
    t.Field("animator", &PomsyController::animator);
    t.Field("hello", &PomsyController::hello);
    t.Field("helloEng", &PomsyController::helloEng);
    t.Field("helloSpanish", &PomsyController::helloSpanish);
    t.Field("helloItalian", &PomsyController::helloItalian);
    t.Field("hello\u0421hina", &PomsyController::helloСhina);
    t.Field("helloGermany", &PomsyController::helloGermany);
    t.Operation("StartHelloPomsy", &PomsyController::StartHelloPomsy);
}

}  // namespace game
