#pragma once

// Names of engine/fx's types, for headers that only pass them by pointer or reference.

namespace engine {

class ParticleSystem;

}  // namespace engine
