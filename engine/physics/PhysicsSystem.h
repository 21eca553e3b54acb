#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Shape2D.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

// The 2D physics step: moves the bodies that asked to move, then finds trigger contacts.
//
// A pair of colliders is in contact while their shapes overlap (touching counts), at least
// one of them is a trigger, at least one belongs to an enabled non-static body, and they do
// not belong to the same body. When a contact begins, OnTriggerEnter2D(other) is called on
// the enabled components of each side's object, and of its body's object when the body sits
// on an ancestor. A contact that goes on is not reported again; after the two separate (or
// one of them is disabled or deactivated) a new overlap is a new contact.
//
// Contacts are found with a sweep over the colliders' bounds sorted along x, so a step costs
// about n log n plus the pairs whose bounds overlap. Each collider's shape is kept until its
// transforms or fields change, a step in which nothing moved, came or went keeps the
// contacts it has without a sweep, and a step without a collider on a moving body (a level's
// walls waiting for its final) works out no shape at all.
class PhysicsSystem final : public EngineSystem {
public:
    SystemOrder order() const override { return SystemOrder::Physics; }
    explicit PhysicsSystem(World& world) : world_(world) {}
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The world's physics system, added when it has none.
    static PhysicsSystem& For(World& world);

    void PhysicsStep() override;

    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t contactCount() const { return contacts_.size(); }
    // Whether the two were in contact at the end of the last step.
    bool IsTouching(const Collider2D& a, const Collider2D& b) const;

private:
    friend class Collider2D;
    friend class Rigidbody2D;

    struct Pair {
        ObjectId a, b;  // a has the lower slot index
        bool operator==(const Pair&) const = default;
        bool operator<(const Pair& o) const;
    };
    struct Entry {
        Collider2D* collider;
        ObjectId id;        // the collider's
        Rigidbody2D* body;  // null when it has none or the body is disabled
        bool moving;
        bool trigger;
        Shape2D shape;
        bool operator==(const Entry& o) const;
    };

    static Pair MakePair(ObjectId x, ObjectId y);
    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);
    void Add(Rigidbody2D& body);
    void Remove(Rigidbody2D& body);
    // A collider or body knows its place in its list (`slot_`, -1 when out of it), so it
    // joins and leaves in O(1); the last one takes the place of one that leaves.
    template <class T>
    void Enlist(std::vector<T*>& list, T& item);
    template <class T>
    static void Delist(std::vector<T*>& list, T& item);
    void QueueMove(Rigidbody2D& body);
    void ApplyMoves();
    bool AnyMovingBody() const;
    void GatherEntries();
    void FindContacts();
    void Deliver(Collider2D& self, Collider2D& other);
    void DeliverTo(GameObject& object, Collider2D& other);

    World& world_;
    std::vector<Collider2D*> colliders_;
    std::vector<Rigidbody2D*> bodies_;  // the enabled ones
    std::vector<ObjectId> moves_;
    std::vector<Pair> contacts_;  // sorted
    // Reused every step, so that a step allocates nothing once they have grown.
    std::vector<Entry> entries_;
    std::vector<Entry> previous_;  // the last step's, to tell when nothing moved
    bool contactsChanged_ = false;  // contacts ended outside a step since the last one
    std::vector<std::uint32_t> order_;
    std::vector<Pair> found_, began_;
    std::vector<ObjectId> receivers_;
};

// Gives a world its physics system and makes the body and collider types known by name to
// content.
PhysicsSystem& InstallPhysics(World& world);
// Only the latter.
void RegisterPhysicsTypes();

}  // namespace engine
