/*
 * Makes the prop types known to the reflection system in one call, so that content can refer to
 * them by name.
 */
#include "game/level/props/PropTypes.h"

#include "engine/core/Reflection.h"
#include "game/level/props/AlphaGraphicAnimation.h"
#include "game/level/props/AnimationDelay.h"
#include "game/level/props/DrumAnimation.h"
#include "game/level/props/Level1Dragofly.h"
#include "game/level/props/Level2Bogomol.h"
#include "game/level/props/Level2Spider.h"
#include "game/level/props/LingeringSound.h"
#include "game/level/props/PlayOtherAnimation.h"
#include "game/level/props/ShowDisableObject.h"
#include "game/level/props/ShowOtherObject.h"
#include "game/level/props/StartAnimationByClick.h"
#include "game/level/props/WeightAnimationControl.h"

namespace game {

// Must run before content that names these types is loaded. The results of the calls are not
// needed, only their effect.
void RegisterPropTypes() {
    engine::TypeOf<ShowOtherObject>();
    engine::TypeOf<AlphaGraphicAnimation>();
    engine::TypeOf<LingeringSound>();
    engine::TypeOf<ShowDisableObject>();
    engine::TypeOf<StartAnimationByClick>();
    engine::TypeOf<DrumAnimation>();
    // Not a component but the element type of the drum's _audioClips list, which content fills in.
    engine::TypeOf<DrumSound>();
    engine::TypeOf<PlayOtherAnimation>();
    engine::TypeOf<AnimationDelay>();
    engine::TypeOf<WeightAnimationControl>();
    engine::TypeOf<Level1Dragofly>();
    engine::TypeOf<Level2Bogomol>();
    engine::TypeOf<Level2Spider>();
}

}  // namespace game
