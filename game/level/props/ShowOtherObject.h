#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/app/VoicedSource.h"

namespace game {

// A tappable prop: a tap shows NewGameObject, hides the prop itself (unless told otherwise),
// shows and hides further objects, fades the pictures of EnableOtherObjects and plays its
// sound. As a toggle, taps alternate: the second undoes the first (and stops the sound).
//
// A prop that hides itself hands its tap sound to a LingeringSound, so that the child hears
// it to the end.
class ShowOtherObject : public engine::Component {
public:
    engine::Ref<engine::GameObject> NewGameObject;
    bool IsHideMainObject = true;
    bool IsToggle = false;
    // Such a prop also carries a finder: the tap removes it.
    bool IsRemoveHandlersAfterClick = false;
    bool AudioLoop = true;
    bool PlayOnAwake = false;
    // Off: the first tap stops the prop's image from taking taps.
    bool IsRaycastTarget = true;
    std::vector<engine::Ref<engine::GameObject>> ShowOther;
    // Hidden before the first frame; shown (or faded) with the toggle state.
    std::vector<engine::Ref<engine::GameObject>> EnableOtherObjects;
    std::vector<engine::Ref<engine::GameObject>> HideOther;
    engine::Asset<engine::AudioClip> playClip;

    // Runtime.
    engine::Ref<engine::AudioSource> source;
    bool _toggled = false;

    void OnClick();
    void GamePreferencesOnChangeLanguage() { voice_.Reroute(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    std::vector<std::pair<std::string, std::string>> ContentProblems() const;
    static void Describe(engine::TypeBuilder<ShowOtherObject>& t);

private:
    void PlayTapSound();

    VoicedSource voice_;
    // Tap sounds carried on after the prop hid itself; a toggle's off tap stops them too.
    std::vector<engine::Ref<engine::GameObject>> lingering_;
};

}  // namespace game
