#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

// A surface that interface graphics are drawn on. A canvas with no canvas above it fills the
// reference canvas on the screen (see RectTransform); a nested canvas draws with the canvas
// above it, in hierarchy order, unless it overrides sorting. Drawing and tap order go by the
// sorting order first (higher is in front), then by hierarchy order (later is in front).
// Graphics under no canvas at all count as drawn by a screen canvas of sorting order 0.
class Canvas : public Component {
public:
    std::int32_t sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases only: sort by its own order

    void Awake() override;

    static void Describe(TypeBuilder<Canvas>& t);
};

}  // namespace engine
