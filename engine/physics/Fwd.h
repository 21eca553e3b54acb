#pragma once

// Names of engine/physics's types, for headers that only pass them by pointer or reference.

namespace engine {

class BoxCollider2D;
class CircleCollider2D;
class Collider2D;
class PhysicsSystem;
class Rigidbody2D;
struct Shape2D;

}  // namespace engine
