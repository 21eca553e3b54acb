/*
 * Handles a tap on an object that is paired with ChangeObject. OnObjectClick first lets the level
 * close an open popup, then acts by ActionTypeAnimal: it either hides this object and shows the
 * other, or exchanges the drawing orders of their canvases for a while and reports the find to the
 * level. ChangeOrder is its own inverse, which is why BackOrder can simply call it again.
 */
#include "game/level/ChangeCanvasOrder.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/app/GameLanguage.h"
#include "game/app/GamePreferences.h"
#include "game/level/Level.h"

namespace game {

void ChangeCanvasOrder::Awake() { source = voice_.Setup(*this); }

void ChangeCanvasOrder::OnDestroy() { voice_.Release(); }

void ChangeCanvasOrder::Start() {
    if (!ChangeObject) engine::Log::Error("Required object not found");
    _level = engine::FindObjectOfType<Level>();

    auto* button = AddComponent<engine::Button>();
    button->onClick.RemoveAllListeners();
    // The listener holds a Ref instead of a bare this, so a click that comes after the component
    // is gone finds null and does nothing.
    button->onClick.AddListener([self = engine::Ref<ChangeCanvasOrder>(this)] {
        if (ChangeCanvasOrder* finder = self.get()) finder->OnObjectClick();
    });
}

void ChangeCanvasOrder::OnObjectClick() {
    Level* level = _level.get();
    if (!level) {
        engine::Log::Error(DebugName() + ": no level in the scene to report '" + AnimalName +
                           "' to");
        return;
    }
    if (level->CheckImage()) return;  // the tap only closes the open popup

    // This kind ends here: the level gets no report and no clip is passed on.
    if (ActionTypeAnimal == ActionType::HideAndShow) {
        gameObject()->SetActive(false);
        if (engine::GameObject* other = ChangeObject.get()) other->SetActive(true);
        return;
    }
    if (ActionTypeAnimal != ActionType::ChangeOrder) return;

    // Every tap's exchange is undone on its own, two seconds after that tap.
    ChangeOrder();
    // With orders 1 and 5 and taps at 0 s and 1 s, the pair reads 5/1, then 1/5, then 5/1 at 2 s
    // and 1/5 again at 3 s. The string matches the operation name in Describe.
    Invoke("BackOrder", kFrontSeconds);

    const std::vector<Clip>& clips =
        ForLanguage(GamePreferences::CurrentLanguage(), playClips, playClipsEng, playClipsSpanish,
                    playClipsItalian, playClipsChina, playClipsGerman);
    // The suffix and the false both ask for the button to stay, so the object can be tapped again.
    level->OnAnimalClick(AnimalName + Level::kStayButtonSuffix, false, clips, source.get());
}

void ChangeCanvasOrder::ChangeOrder() {
    auto* own = GetComponent<engine::Canvas>();
    engine::GameObject* other = ChangeObject.get();
    auto* theirs = other ? other->GetComponent<engine::Canvas>() : nullptr;
    // Both canvases are checked before the exchange, so neither order changes alone; the tap is
    // still reported to the level.
    if (!own || !theirs) {
        engine::Log::Error(DebugName() + ": drawing orders need a canvas on this object and on " +
                           (other ? "'" + other->Path() + "'" : std::string("ChangeObject")));
        return;
    }
    std::swap(own->sortingOrder, theirs->sortingOrder);
}

void ChangeCanvasOrder::BackOrder() { ChangeOrder(); }

void ChangeCanvasOrder::Describe(engine::TypeBuilder<ChangeCanvasOrder>& t) {
    t.Name("ChangeCanvasOrder");
    t.Field("ChangeObject", &ChangeCanvasOrder::ChangeObject);
    t.Field("AnimalName", &ChangeCanvasOrder::AnimalName);
    t.Field("ActionTypeAnimal", &ChangeCanvasOrder::ActionTypeAnimal);
    t.Field("playClips", &ChangeCanvasOrder::playClips);
    t.Field("playClipsEng", &ChangeCanvasOrder::playClipsEng);
    t.Field("playClipsSpanish", &ChangeCanvasOrder::playClipsSpanish);
    t.Field("playClipsItalian", &ChangeCanvasOrder::playClipsItalian);
    t.Field("playClipsChina", &ChangeCanvasOrder::playClipsChina);
    t.Field("playClipsGerman", &ChangeCanvasOrder::playClipsGerman);
    t.Operation("OnObjectClick", &ChangeCanvasOrder::OnObjectClick);
    t.Operation("ChangeOrder", &ChangeCanvasOrder::ChangeOrder);
    t.Operation("BackOrder", &ChangeCanvasOrder::BackOrder);
}

}  // namespace game
