/*
 * Calls TypeOf for the engine's component types listed here, which makes them known by name.
 */
#include "engine/data/EngineTypes.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TapReceiver.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterEngineTypes() {
    // The initialiser of a function's static runs once, on the first call, and threads that arrive
    // meanwhile wait for it. A component type added to the engine needs its own line here, or
    // content files can name it only after other code has used it.
    static const bool registered = [] {
        TypeOf<Transform>();
        TypeOf<RectTransform>();
        TypeOf<Canvas>();
        TypeOf<CanvasGroup>();
        TypeOf<Image>();
        TypeOf<Button>();
        TypeOf<Slider>();
        TypeOf<Text>();
        TypeOf<TapReceiver>();
        TypeOf<Animator>();
        TypeOf<AudioSource>();
        TypeOf<Rigidbody2D>();
        TypeOf<BoxCollider2D>();
        TypeOf<CircleCollider2D>();
        TypeOf<ParticleSystem>();
        return true;
    }();
    (void)registered;
}

}  // namespace engine
