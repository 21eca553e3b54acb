/*
 * Registers four component classes with the engine by calling TypeOf on each; the returned values
 * are ignored, only the call matters.
 */
#include "game/level/FinderTypes.h"

#include "engine/core/Reflection.h"
#include "game/level/AnimalClick.h"
#include "game/level/ChangeCanvasOrder.h"
#include "game/level/ChangeCanvasOrderByClick.h"
#include "game/level/MoveScript.h"

namespace game {

void RegisterFinderTypes() {
    engine::TypeOf<AnimalClick>();
    engine::TypeOf<ChangeCanvasOrder>();
    engine::TypeOf<ChangeCanvasOrderByClick>();
    engine::TypeOf<MoveScript>();
}

}  // namespace game
