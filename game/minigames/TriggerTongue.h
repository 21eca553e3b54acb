#pragma once

#include "engine/core/Component.h"

namespace game {

// Marks the tongue tip of the tongue-catch game: a dragonfly counts as caught only when the
// collider it touches belongs to an object that carries this marker.
class TriggerTongue : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TriggerTongue>& t) { t.Name("TriggerTongue"); }
};

}  // namespace game
