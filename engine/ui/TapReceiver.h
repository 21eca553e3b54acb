#pragma once

#include "engine/core/Component.h"

namespace engine {

// Makes the graphics of its canvas tappable under its own rules; it draws nothing itself. It
// needs a canvas on its object and adds one (which draws with the canvas above it) when there
// is none. A graphic that faces away from the camera (turned about x or y) is skipped while
// ignoreReversedGraphics is on; graphics under no tap receiver follow the default, on.
class TapReceiver : public Component {
public:
    bool ignoreReversedGraphics = true;

    void Awake() override;

    static void Describe(TypeBuilder<TapReceiver>& t);
};

}  // namespace engine
