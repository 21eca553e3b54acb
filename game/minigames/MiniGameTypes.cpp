/*
 * Calls TypeOf for the components of the mini games and drops the results, as the calls matter for
 * the registration alone; a new component of these games needs its own line here.
 */
#include "game/minigames/MiniGameTypes.h"

#include "engine/core/Reflection.h"
#include "game/minigames/Dragonfly.h"
#include "game/minigames/FrogSinger.h"
#include "game/minigames/JellyAnimation.h"
#include "game/minigames/MiniGameForBothroom.h"
#include "game/minigames/Note.h"
#include "game/minigames/PondMiniGame.h"
#include "game/minigames/SpokenInstruction.h"
#include "game/minigames/TriggerTongue.h"

namespace game {

void RegisterMiniGameTypes() {
    engine::TypeOf<MiniGameForBothroom>();
    engine::TypeOf<Dragonfly>();
    engine::TypeOf<TriggerTongue>();
    engine::TypeOf<PondMiniGame>();
    // The element type of _croakSequences, listed beside the game that holds it.
    engine::TypeOf<PondMiniGame::Sequence>();
    engine::TypeOf<FrogSinger>();
    engine::TypeOf<Note>();
    engine::TypeOf<JellyAnimation>();
    engine::TypeOf<SpokenInstruction>();
}

}  // namespace game
