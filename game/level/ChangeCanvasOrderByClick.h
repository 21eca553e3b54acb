#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

namespace game {

// A prop that comes to the front when tapped and, unless told otherwise, goes back after a
// while. Its object carries a canvas and a button.
class ChangeCanvasOrderByClick : public engine::Component {
public:
    std::int32_t _targetOrder = 0;  // the sorting order while in front
    float _delayTime = 2;           // seconds in front; a tap meanwhile starts them again
    bool IsRevertOrder = true;
    // Runtime: the canvas and its sorting order when the prop was created.
    std::int32_t _baseOrder = 0;
    engine::Ref<engine::Canvas> _canvas;

    // The tap handler.
    void ChangeOrder();
    void RevertOrder();

    void Awake() override;

    static void Describe(engine::TypeBuilder<ChangeCanvasOrderByClick>& t);
};

}  // namespace game
