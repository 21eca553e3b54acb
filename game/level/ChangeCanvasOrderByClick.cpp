/*
 * Raises a prop's canvas to _targetOrder when its button is tapped and, if IsRevertOrder is set,
 * puts back the order found in Awake after _delayTime seconds. Awake has to run first, as it finds
 * the canvas and connects the button.
 */
#include "game/level/ChangeCanvasOrderByClick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace game {

void ChangeCanvasOrderByClick::Awake() {
    _canvas = GetComponent<engine::Canvas>();
    if (engine::Canvas* canvas = _canvas.get()) {
        // Read once here and not at each tap: a second tap during the wait would take _targetOrder
        // for the order to return to.
        _baseOrder = canvas->sortingOrder;
    } else {
        engine::Log::Error(DebugName() + ": needs a canvas on its object");
    }
    if (auto* button = GetComponent<engine::Button>()) {
        button->onClick.AddListener([self = engine::Ref<ChangeCanvasOrderByClick>(this)] {
            if (ChangeCanvasOrderByClick* prop = self.get()) prop->ChangeOrder();
        });
    } else {
        engine::Log::Error(DebugName() + ": needs a button on its object");
    }
}

void ChangeCanvasOrderByClick::ChangeOrder() {
    if (engine::Canvas* canvas = _canvas.get()) canvas->sortingOrder = _targetOrder;
    // Drops a revert still pending from an earlier tap. With a delay of 2, taps at 0 and 1.5 s
    // revert at 3.5 s.
    CancelInvoke("RevertOrder");
    if (IsRevertOrder) Invoke("RevertOrder", _delayTime);
}

void ChangeCanvasOrderByClick::RevertOrder() {
    if (engine::Canvas* canvas = _canvas.get()) canvas->sortingOrder = _baseOrder;
}

void ChangeCanvasOrderByClick::Describe(engine::TypeBuilder<ChangeCanvasOrderByClick>& t) {
    t.Name("ChangeCanvasOrderByClick");
    t.Field("_targetOrder", &ChangeCanvasOrderByClick::_targetOrder);
    t.Field("_delayTime", &ChangeCanvasOrderByClick::_delayTime);
    t.Field("IsRevertOrder", &ChangeCanvasOrderByClick::IsRevertOrder);
    t.Operation("ChangeOrder", &ChangeCanvasOrderByClick::ChangeOrder);
    t.Operation("RevertOrder", &ChangeCanvasOrderByClick::RevertOrder);
}

}  // namespace game
