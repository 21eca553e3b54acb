#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/app/VoicedSource.h"
#include "engine/core/PerRunRef.h"

namespace game {

class Level;

// The ordinary finder, on every animal or object to find: a tap reports the item to the
// level, which shows the popup and says its name. Tapping an item already found (whose button
// was kept) replays the item's own sound.
class AnimalClick : public engine::Component {
public:
    using Clip = engine::Asset<engine::AudioClip>;

    // The item this object stands for, as the level names it; ".staybtn" after the name
    // keeps the tap button once it is found.
    std::string AnimalName;
    bool IsRemoButtonAfterClick = true;
    // Per language: entry 0 the spoken name, entry 1 (optional) the item's own sound.
    std::vector<Clip> playClips;  // Russian
    std::vector<Clip> playClipsEng;
    std::vector<Clip> playClipsSpanish;
    std::vector<Clip> playClipsItalian;
    std::vector<Clip> playClipsChina;
    std::vector<Clip> playClipsGerman;

    // The level shared by every finder; found again whenever the level it held is gone.
    static engine::PerRunRef<Level> MainLevel;
    // Runtime: this finder's own voice and the replay of the item's sound that runs now.
    engine::Ref<engine::AudioSource> source;
    engine::Coroutine animalSound;

    // The clips of the current language.
    const std::vector<Clip>& ClipsForLanguage() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<AnimalClick>& t);

private:
    void OnClick();

    VoicedSource voice_;
};

}  // namespace game
