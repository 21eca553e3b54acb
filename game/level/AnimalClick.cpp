#include "game/level/AnimalClick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/TapReceiver.h"
#include "game/app/GameLanguage.h"
#include "game/app/GamePreferences.h"
#include "game/level/Level.h"

namespace game {

engine::PerRunRef<Level> AnimalClick::MainLevel;

void AnimalClick::Awake() { source = voice_.Setup(*this); }

void AnimalClick::OnDestroy() { voice_.Release(); }

void AnimalClick::Start() {
    if (AnimalName.empty()) engine::Log::Error("Animal name not defined");
    // The previous level scene's controller is gone by the first finder of the next one.
    if (!MainLevel) MainLevel = engine::FindObjectOfType<Level>();

    auto* button = GetComponent<engine::Button>();
    if (!button) button = AddComponent<engine::Button>();
    button->onClick.AddListener([self = engine::Ref<AnimalClick>(this)] {
        if (AnimalClick* finder = self.get()) finder->OnClick();
    });
    // Items drawn mirrored (turned about y) must stay tappable.
    AddComponent<engine::TapReceiver>()->ignoreReversedGraphics = false;
}

const std::vector<AnimalClick::Clip>& AnimalClick::ClipsForLanguage() const {
    return ForLanguage(GamePreferences::CurrentLanguage(), playClips, playClipsEng,
                       playClipsSpanish, playClipsItalian, playClipsChina, playClipsGerman);
}

void AnimalClick::OnClick() {
    Level* level = MainLevel.get();
    if (!level) {
        engine::Log::Error(DebugName() + ": no level in the scene to report '" + AnimalName +
                           "' to");
        return;
    }
    if (level->CheckImage()) return;  // the tap only closes the open popup

    const std::vector<Clip>& clips = ClipsForLanguage();
    // Only a found item whose button was kept gets here: it plays its own sound again.
    if (level->HasShowItem(AnimalName) && clips.size() >= 2) {
        if (animalSound) StopCoroutine(animalSound);
        animalSound = StartCoroutine(Level::PlaySounds(clips[1], source, 0));
    }
    level->OnAnimalClick(AnimalName, IsRemoButtonAfterClick, clips, source.get());
}

void AnimalClick::Describe(engine::TypeBuilder<AnimalClick>& t) {
    t.Name("AnimalClick");
    t.Field("AnimalName", &AnimalClick::AnimalName);
    t.Field("IsRemoButtonAfterClick", &AnimalClick::IsRemoButtonAfterClick);
    t.Field("playClips", &AnimalClick::playClips);
    t.Field("playClipsEng", &AnimalClick::playClipsEng);
    t.Field("playClipsSpanish", &AnimalClick::playClipsSpanish);
    t.Field("playClipsItalian", &AnimalClick::playClipsItalian);
    t.Field("playClipsChina", &AnimalClick::playClipsChina);
    t.Field("playClipsGerman", &AnimalClick::playClipsGerman);
}

}  // namespace game
