/*
 * Turns a tap into a set of show, hide, fade and sound steps on other objects. Awake prepares the
 * sound source, Start wires the button and puts EnableOtherObjects in their first state, and
 * OnClick does the rest. _toggled remembers which tap of a toggle comes next, and lingering_ keeps
 * the sound carriers that an off tap has to silence. OnClick changes visibility first and sounds
 * last, because PlayTapSound picks its way of playing by whether the prop is still active.
 */
#include "game/level/props/ShowOtherObject.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/TapReceiver.h"
#include "game/level/AnimalClick.h"
#include "game/level/props/AlphaGraphicAnimation.h"
#include "game/level/props/LingeringSound.h"

namespace game {

void ShowOtherObject::Awake() {
    engine::AudioSource* s = voice_.Setup(*this);
    source = s;
    s->SetLoop(AudioLoop);
    // A clip already on the source wins; playClip only fills an empty one.
    if (!s->clip()) s->SetClip(playClip);
    if (PlayOnAwake) s->Play();
}

void ShowOtherObject::OnDestroy() { voice_.Release(); }

void ShowOtherObject::Start() {
    auto* button = GetComponent<engine::Button>();
    if (!button) button = AddComponent<engine::Button>();
    button->onClick.AddListener([self = engine::Ref<ShowOtherObject>(this)] {
        if (ShowOtherObject* prop = self.get()) prop->OnClick();
    });
    auto* receiver = GetComponent<engine::TapReceiver>();
    if (!receiver) receiver = AddComponent<engine::TapReceiver>();
    receiver->ignoreReversedGraphics = false;
    // Follows _toggled and not a plain false, so an OnClick that came before Start is not undone.
    for (const auto& other : EnableOtherObjects)
        if (engine::GameObject* o = other.get()) o->SetActive(_toggled);
}

void ShowOtherObject::PlayTapSound() {
    if (!playClip) return;
    engine::AudioSource* s = source.get();
    if (!s) return;
    // The whole parent chain counts: a prop under a hidden parent cannot sound through its own
    // source either.
    if (gameObject()->activeInHierarchy()) {
        s->PlayOneShot(playClip);
        return;
    }
    // Carriers destroy themselves when their clip ends; dropping the dead references keeps the
    // list from growing with each tap.
    std::erase_if(lingering_, [](const engine::Ref<engine::GameObject>& o) { return !o; });
    if (engine::GameObject* carrier =
            LingeringSound::Play(playClip, s->volume(), gameObject()->name() + " (sound)"))
        lingering_.emplace_back(carrier);
}

void ShowOtherObject::OnClick() {
    engine::GameObject* own = gameObject();
    if (!IsRaycastTarget)
        if (auto* image = GetComponent<engine::Image>()) image->raycastTarget = false;
    if (IsRemoveHandlersAfterClick)
        if (auto* finder = GetComponent<AnimalClick>()) engine::Destroy(finder);

    bool hide = false;
    bool playSound = false;
    if (IsToggle) {
        // For a toggle, the first tap finds false, sets true and plays the sound; the second finds
        // true, sets false, stops the sounds and hides. A plain prop leaves _toggled alone.
        const bool wasOn = _toggled;
        _toggled = !wasOn;
        if (wasOn) {
            if (auto* s = source.get()) s->Stop();
            // The prop's own source does not reach sounds handed to carriers, so each living one
            // is stopped as well.
            for (const auto& carrier : lingering_)
                if (auto* o = carrier.get())
                    if (auto* sound = o->GetComponent<LingeringSound>()) sound->source()->Stop();
            hide = true;
        } else {
            playSound = true;
        }
    } else {
        playSound = true;
    }

    if (engine::GameObject* shown = NewGameObject.get()) shown->SetActive(!hide);
    // The opposite of NewGameObject: the prop goes when that appears and returns when it is
    // hidden.
    if (IsHideMainObject) own->SetActive(hide);
    for (const auto& o : ShowOther)
        if (o) o->SetActive(true);
    // Runs after ShowOther, so an object in both lists ends up hidden.
    for (const auto& o : HideOther)
        if (o) o->SetActive(false);
    for (const auto& ref : EnableOtherObjects) {
        engine::GameObject* o = ref.get();
        if (!o) continue;
        if (o->GetComponent<engine::Graphic>()) {
            AlphaGraphicAnimation* fade = AlphaGraphicAnimation::For(*o);
            // The fade starts at the end opposite to its target: on runs from 0 to 1, off from 1
            // to 0. The object is made active even for the off fade, since a hidden one would show
            // nothing of it.
            fade->SetTarget(_toggled ? 1.0f : 0.0f);
            fade->SetCurrentAlpha(_toggled ? 0.0f : 1.0f);
            o->SetActive(true);
        } else {
            o->SetActive(_toggled);
        }
    }
    // Played last, once it is known whether the prop is still there to carry its sound.
    if (playSound) PlayTapSound();
}

std::vector<std::pair<std::string, std::string>> ShowOtherObject::ContentProblems() const {
    std::vector<std::pair<std::string, std::string>> problems;
    if (!NewGameObject) problems.emplace_back("NewGameObject", "no object to show");
    if (IsToggle && IsHideMainObject)
        problems.emplace_back("IsHideMainObject",
                              "a toggle that hides its own object can never be tapped back; "
                              "turn IsHideMainObject off");
    return problems;
}

void ShowOtherObject::Describe(engine::TypeBuilder<ShowOtherObject>& t) {
    t.Name("ShowOtherObject");
    t.Field("NewGameObject", &ShowOtherObject::NewGameObject);
    t.Field("IsHideMainObject", &ShowOtherObject::IsHideMainObject);
    t.Field("IsToggle", &ShowOtherObject::IsToggle);
    t.Field("IsRemoveHandlersAfterClick", &ShowOtherObject::IsRemoveHandlersAfterClick);
    t.Field("AudioLoop", &ShowOtherObject::AudioLoop);
    t.Field("PlayOnAwake", &ShowOtherObject::PlayOnAwake);
    t.Field("IsRaycastTarget", &ShowOtherObject::IsRaycastTarget);
    t.Field("ShowOther", &ShowOtherObject::ShowOther);
    t.Field("EnableOtherObjects", &ShowOtherObject::EnableOtherObjects);
    t.Field("HideOther", &ShowOtherObject::HideOther);
    t.Field("playClip", &ShowOtherObject::playClip);
    t.Operation("OnClick", &ShowOtherObject::OnClick);
    t.Check(&ShowOtherObject::ContentProblems);
}

}  // namespace game
