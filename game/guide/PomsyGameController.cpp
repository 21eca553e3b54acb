/*
 * Runs the level guide's three performances as coroutines that share one voice, one handle and one
 * idle timer. Start, Update and PlayWayPomsy all go through StartMyCoroutine, which cuts off the
 * running routine before it starts the next. Each routine calls Show, waits a second, speaks,
 * waits for the clip, triggers the hide animation and ends in Finish. Finish clears the handle and
 * restarts the idle count, while a routine that is cut off never reaches it and is tidied up by
 * StopCurrentPomsy.
 */
#include "game/guide/PomsyGameController.h"

#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Portability.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/app/GamePreferences.h"

namespace game {

using engine::Animator;
using engine::Coroutine;
using engine::Ref;
using engine::Routine;
using engine::WaitForSeconds;

engine::PerRunRef<PomsyGameController> PomsyGameController::Instance;

namespace {

// Seconds as the log shows them: the shortest text that reads back as the same float.
std::string SecondsText(float seconds) {
    char buffer[32];
    auto [end, error] = engine::compat::ToChars(buffer, buffer + sizeof buffer, seconds);
    // A length of 2.5 reads "2.5" here, while the fallback, used when the conversion reports an
    // error, would give "2.500000".
    return error == std::errc() ? std::string(buffer, end) : std::to_string(seconds);
}

}  // namespace

void PomsyGameController::Awake() {
    Instance = this;
    source = voice_.Setup(*this);
}

void PomsyGameController::Start() { StartMyCoroutine(Hello()); }

void PomsyGameController::OnDestroy() { voice_.Release(); }

void PomsyGameController::Update() {
    actionTime += engine::Time::deltaTime();
    if (!input_) input_ = &engine::Input::For(gameObject()->world());
    // A finger that stays down holds the timer at zero, so the count begins at the release.
    if (input_->pointerHeld()) actionTime = 0;
    if (actionTime > waitSeconds) {
        // Zeroed before the prompt starts; otherwise the next update would find the limit still
        // passed and start the prompt over again.
        actionTime = 0;
        StartMyCoroutine(What());
    }
}

void PomsyGameController::PlayWayPomsy(bool completeLvl) {
    // A null clip tells Way to pick a random progress line, so an unset applause also ends in a
    // progress line.
    StartMyCoroutine(Way(completeLvl ? applause : nullptr));
}

Coroutine PomsyGameController::StartMyCoroutine(Routine routine) {
    // The stop has to come first: it works from currentIEnum and currentAimator, which the new
    // routine overwrites, and afterwards the old figure could no longer be found.
    StopCurrentPomsy();
    currentIEnum = StartCoroutine(std::move(routine));
    return currentIEnum;
}

void PomsyGameController::StopCurrentPomsy() {
    if (!currentIEnum) return;
    StopCoroutine(currentIEnum);
    // The null handle marks the guide as idle, so a second stop returns at the check above.
    currentIEnum = {};
    if (Animator* figure = currentAimator.get()) figure->gameObject()->SetActive(false);
    if (engine::AudioSource* voice = source.get()) voice->Stop();
}

// ---- the routines ----

Routine PomsyGameController::Hello() {
    // With a clip of 2.5 s the figure is up for 4.5 s: one second before the line, the line
    // itself, and one second for hiding.
    Show(helloAnimator, "helloAnimator");
    co_await WaitForSeconds(1);
    // With no language read yet the greeting says nothing: the figure just hides again.
    const GameLanguage language = GamePreferences::CurrentLanguage();
    Clip clip = language == GameLanguage::None ? nullptr : Speak(HelloSet(language), "greeting");
    if (clip) co_await WaitForSeconds(clip->length());
    if (Animator* figure = helloAnimator.get()) figure->SetTrigger("Hide");
    // Finish deactivates the figure, which would cut the hide animation short without this second.
    co_await WaitForSeconds(1);
    Finish(helloAnimator);
}

Routine PomsyGameController::Way(Clip dclip) {
    Show(wayAnimator, "wayAnimator");
    co_await WaitForSeconds(1);
    // Holds whichever clip was started, applause or progress line, so that one wait below serves
    // both branches.
    Clip played;
    if (dclip) {
        played = dclip;
        if (engine::AudioSource* voice = source.get()) voice->PlayOneShot(dclip);
    } else {
        played = Speak(WaySet(GamePreferences::CurrentLanguage()), "progress prompt");
    }
    float length = played ? played->length() : 0;
    // The Russian words mean "clip length". The name stays empty when no applause was passed in,
    // and the length is 0 when nothing was spoken.
    engine::Log::Info("Way Pomsy dclip" + (dclip ? dclip->name() : std::string()) +
                      " длина клипа " + SecondsText(length));
    if (played) co_await WaitForSeconds(length);
    if (Animator* figure = wayAnimator.get()) figure->SetTrigger("Hide");
    co_await WaitForSeconds(1);
    Finish(wayAnimator);
}

Routine PomsyGameController::What() {
    Show(whatAnimator, "whatAnimator");
    // The idle prompt starts its animation state by name, after Show has activated the figure;
    // Hello and Way just activate theirs.
    if (Animator* figure = whatAnimator.get()) figure->Play("PomsyMove", -1, 0);
    co_await WaitForSeconds(1);
    Clip clip = Speak(WhatSet(GamePreferences::CurrentLanguage()), "idle prompt");
    if (clip) co_await WaitForSeconds(clip->length());
    if (Animator* figure = whatAnimator.get()) figure->SetTrigger("Hide");
    co_await WaitForSeconds(1);
    Finish(whatAnimator);
}

void PomsyGameController::Show(const Ref<Animator>& figure, const char* field) {
    // Recorded before the null check, so that with a missing figure StopCurrentPomsy does not act
    // on the one shown earlier.
    currentAimator = figure;
    Animator* animator = figure.get();
    if (!animator) {
        // A scene without one of the figures still speaks; it only has nothing to show.
        engine::Log::Error(DebugName() + ": " + field + " is not set");
        return;
    }
    // A figure without a rect transform keeps its own position and is still activated.
    if (auto* rect = engine::RectTransform::Of(animator->gameObject()))
        rect->SetAnchoredPosition({kShownX, kShownY});
    animator->gameObject()->SetActive(true);
}

void PomsyGameController::Finish(const Ref<Animator>& figure) {
    if (Animator* animator = figure.get()) animator->gameObject()->SetActive(false);
    // From here StopCurrentPomsy does nothing until another routine starts.
    currentIEnum = {};
    // The next idle prompt is counted from the moment the figure disappears, not from the last
    // touch.
    actionTime = 0;
}

PomsyGameController::Clip PomsyGameController::Speak(const Clips& set, const char* kind) {
    // Null comes back both for an empty set and for a chosen entry that holds no clip; the check
    // below covers the two alike.
    Clip clip = RandomClip(set);
    if (!clip) {
        // The figure still shows and hides on time; only the line is missing.
        engine::Log::Error(DebugName() + ": no " + kind + " clip for language " +
                           std::to_string(static_cast<int>(GamePreferences::CurrentLanguage())));
        return nullptr;
    }
    if (engine::AudioSource* voice = source.get()) voice->PlayOneShot(clip);
    return clip;
}

PomsyGameController::Clip PomsyGameController::RandomClip(const Clips& set) {
    // An empty set has no valid index, so it must not reach the draw below.
    if (set.empty()) return nullptr;
    // The index relies on an exclusive upper bound: a set of 3 needs 0, 1 or 2.
    return set[static_cast<std::size_t>(engine::Random::RangeInt(0, static_cast<int>(set.size())))];
}

// ---- clip sets by language ----

const PomsyGameController::Clips& PomsyGameController::HelloSet(GameLanguage language) const {
    // The sets go in by position and share one type, so two swapped arguments would compile and
    // speak the wrong language.
    return ForLanguage(language, helloClips, helloClipsEng, helloClipsSpanish, helloClipsItalian,
                       helloClipsChinese, helloClipsGerman);
}

const PomsyGameController::Clips& PomsyGameController::WaySet(GameLanguage language) const {
    // The progress prompt never fails on a language: anything unnamed takes the base set.
    switch (language) {
        case GameLanguage::English: return wayClipsEng;
        case GameLanguage::Spanish: return wayClipsSpanish;
        case GameLanguage::Italian: return wayClipsItalian;
        case GameLanguage::Chinese: return wayClipsChinese;
        case GameLanguage::German: return wayClipsGerman;
        // GameLanguage::None ends here as well, so unlike Hello this prompt speaks even before a
        // language is read.
        default: return wayClips;
    }
}

const PomsyGameController::Clips& PomsyGameController::WhatSet(GameLanguage language) const {
    return ForLanguage(language, whatClips, whatClipsEng, whatClipsSpanish, whatClipsItalian,
                       whatClipsChinese, whatClipsGerman);
}

void PomsyGameController::Describe(engine::TypeBuilder<PomsyGameController>& t) {
    t.Name("PomsyGameController");
    // Level content refers to the fields by these strings; a member can be renamed freely as long
    // as its string stays.
    t.Field("helloClips", &PomsyGameController::helloClips);
    t.Field("helloClipsEng", &PomsyGameController::helloClipsEng);
    t.Field("wayClips", &PomsyGameController::wayClips);
    t.Field("wayClipsEng", &PomsyGameController::wayClipsEng);
    t.Field("whatClips", &PomsyGameController::whatClips);
    t.Field("whatClipsEng", &PomsyGameController::whatClipsEng);
    t.Field("applause", &PomsyGameController::applause);
    t.Field("helloClipsItalian", &PomsyGameController::helloClipsItalian);
    t.Field("helloClipsSpanish", &PomsyGameController::helloClipsSpanish);
    t.Field("wayClipsItalian", &PomsyGameController::wayClipsItalian);
    t.Field("wayClipsSpanish", &PomsyGameController::wayClipsSpanish);
    t.Field("whatClipsItalian", &PomsyGameController::whatClipsItalian);
    t.Field("whatClipsSpanish", &PomsyGameController::whatClipsSpanish);
    t.Field("helloClipsChinese", &PomsyGameController::helloClipsChinese);
    t.Field("helloClipsGerman", &PomsyGameController::helloClipsGerman);
    t.Field("wayClipsChinese", &PomsyGameController::wayClipsChinese);
    t.Field("wayClipsGerman", &PomsyGameController::wayClipsGerman);
    t.Field("whatClipsChinese", &PomsyGameController::whatClipsChinese);
    t.Field("whatClipsGerman", &PomsyGameController::whatClipsGerman);
    t.Field("helloAnimator", &PomsyGameController::helloAnimator);
    t.Field("wayAnimator", &PomsyGameController::wayAnimator);
    t.Field("whatAnimator", &PomsyGameController::whatAnimator);
    t.Field("waitSeconds", &PomsyGameController::waitSeconds);
    t.Operation("PlayWayPomsy", &PomsyGameController::PlayWayPomsy);
    t.Operation("StopCurrentPomsy", &PomsyGameController::StopCurrentPomsy);
}

}  // namespace game
