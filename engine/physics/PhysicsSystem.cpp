#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

PhysicsSystem::~PhysicsSystem() {
    for (Collider2D* c : colliders_) {
        c->system_ = nullptr;
        c->slot_ = -1;
    }
    for (Rigidbody2D* b : bodies_) {
        b->system_ = nullptr;
        b->slot_ = -1;
    }
}

PhysicsSystem& PhysicsSystem::For(World& world) {
    if (auto* system = world.Get<PhysicsSystem>()) return *system;
    return *world.Add(std::make_unique<PhysicsSystem>(world));
}

void RegisterPhysicsTypes() {
    TypeOf<Rigidbody2D>();
    TypeOf<BoxCollider2D>();
    TypeOf<CircleCollider2D>();
}

PhysicsSystem& InstallPhysics(World& world) {
    RegisterPhysicsTypes();
    return PhysicsSystem::For(world);
}

bool PhysicsSystem::Pair::operator<(const Pair& o) const {
    return std::tie(a.index, a.generation, b.index, b.generation) <
           std::tie(o.a.index, o.a.generation, o.b.index, o.b.generation);
}

PhysicsSystem::Pair PhysicsSystem::MakePair(ObjectId x, ObjectId y) {
    return x.index < y.index ? Pair{x, y} : Pair{y, x};
}

template <class T>
void PhysicsSystem::Enlist(std::vector<T*>& list, T& item) {
    item.system_ = this;
    item.slot_ = static_cast<std::int32_t>(list.size());
    list.push_back(&item);
}

template <class T>
void PhysicsSystem::Delist(std::vector<T*>& list, T& item) {
    const auto slot = static_cast<std::size_t>(item.slot_);
    list[slot] = list.back();
    list[slot]->slot_ = static_cast<std::int32_t>(slot);
    list.pop_back();
    item.slot_ = -1;
}

void PhysicsSystem::Add(Collider2D& c) {
    if (c.slot_ < 0) Enlist(colliders_, c);
}

void PhysicsSystem::Remove(Collider2D& c) {
    if (c.slot_ < 0) return;
    Delist(colliders_, c);
    // Its contacts end now, so that enabling it again over the same collider enters anew.
    const ObjectId id = c.id();
    contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(),
                                   [&](const Pair& p) { return p.a == id || p.b == id; }),
                    contacts_.end());
    contactsChanged_ = true;
}

void PhysicsSystem::Add(Rigidbody2D& b) {
    if (b.slot_ < 0) Enlist(bodies_, b);
}

void PhysicsSystem::Remove(Rigidbody2D& b) {
    if (b.slot_ >= 0) Delist(bodies_, b);
}

bool PhysicsSystem::IsTouching(const Collider2D& a, const Collider2D& b) const {
    return std::binary_search(contacts_.begin(), contacts_.end(), MakePair(a.id(), b.id()));
}

void PhysicsSystem::QueueMove(Rigidbody2D& body) { moves_.push_back(body.id()); }

void PhysicsSystem::ApplyMoves() {
    for (ObjectId id : moves_)
        if (auto* body = static_cast<Rigidbody2D*>(Object::Resolve(id))) body->ApplyMove();
    moves_.clear();
}

void PhysicsSystem::PhysicsStep() {
    {
        // Nothing but the moves (which take note of what they write) and the contact search
        // runs until the callbacks: transforms that several bodies and colliders share
        // compare their fields once.
        const Transform::SteadyReads steady;
        ApplyMoves();
        FindContacts();
    }
    // Callbacks may enable, disable or move colliders; what they change counts from the
    // next step on. Pairs are told in a fixed order, so runs repeat exactly.
    for (const Pair& p : began_) {
        auto* a = static_cast<Collider2D*>(Object::Resolve(p.a));
        auto* b = static_cast<Collider2D*>(Object::Resolve(p.b));
        if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
        Deliver(*a, *b);
        if (a->isActiveAndEnabled() && b->isActiveAndEnabled()) Deliver(*b, *a);
    }
    began_.clear();
}

bool PhysicsSystem::Entry::operator==(const Entry& o) const {
    // Shapes bit for bit: equal floats that are not the same bits (0 and -0) count as a move.
    return collider == o.collider && id == o.id && body == o.body && moving == o.moving &&
           trigger == o.trigger && std::memcmp(&shape, &o.shape, sizeof shape) == 0;
}

void PhysicsSystem::GatherEntries() {
    entries_.clear();
    for (Collider2D* c : colliders_) {
        if (!c->isActiveAndEnabled()) continue;
        const Shape2D& shape = c->CurrentShape();
        if (shape.kind == Shape2D::Kind::None) continue;
        Rigidbody2D* body = c->attachedRigidbody();
        if (body && !body->isActiveAndEnabled()) body = nullptr;
        entries_.push_back({c, c->id(), body, body && body->isMoving(), c->isTrigger, shape});
    }
}

bool PhysicsSystem::AnyMovingBody() const {
    return std::any_of(bodies_.begin(), bodies_.end(),
                       [](const Rigidbody2D* b) { return b->isMoving(); });
}

void PhysicsSystem::FindContacts() {
    // Every contact has a side on a moving body. Without one, none goes on and none begins,
    // whatever the shapes: no shape is worked out, and the next step with one sweeps afresh.
    if (!AnyMovingBody()) {
        entries_.clear();
        previous_.clear();
        contacts_.clear();
        began_.clear();
        contactsChanged_ = false;
        return;
    }
    entries_.swap(previous_);
    GatherEntries();
    // Nothing moved, came or went since the last step: the same contacts go on, none begins.
    if (entries_ == previous_ && !contactsChanged_) {
        began_.clear();
        return;
    }
    contactsChanged_ = false;
    order_.resize(entries_.size());
    for (std::uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t x, std::uint32_t y) {
        return entries_[x].shape.min.x < entries_[y].shape.min.x;
    });

    found_.clear();
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const Entry& a = entries_[order_[i]];
        for (std::size_t j = i + 1; j < order_.size(); ++j) {
            const Entry& b = entries_[order_[j]];
            if (b.shape.min.x > a.shape.max.x) break;  // nothing further along can touch a
            if (!a.trigger && !b.trigger) continue;
            if (!a.moving && !b.moving) continue;
            if (a.body && a.body == b.body) continue;
            if (!a.shape.Overlaps(b.shape)) continue;
            found_.push_back(MakePair(a.collider->id(), b.collider->id()));
        }
    }
    std::sort(found_.begin(), found_.end());

    began_.clear();
    std::set_difference(found_.begin(), found_.end(), contacts_.begin(), contacts_.end(),
                        std::back_inserter(began_));
    contacts_.swap(found_);
}

void PhysicsSystem::Deliver(Collider2D& self, Collider2D& other) {
    GameObject& object = *self.gameObject();
    DeliverTo(object, other);
    if (Rigidbody2D* body = self.attachedRigidbody(); body && body->gameObject() != &object)
        DeliverTo(*body->gameObject(), other);
}

void PhysicsSystem::DeliverTo(GameObject& object, Collider2D& other) {
    // By id: a callback may add or remove components of the object.
    receivers_.clear();
    for (const auto& c : object.components()) receivers_.push_back(c->id());
    const ObjectId otherId = other.id();
    for (ObjectId id : receivers_) {
        auto* c = static_cast<Component*>(Object::Resolve(id));
        if (!c || !c->isActiveAndEnabled() || !Object::Resolve(otherId)) continue;
        try {
            c->OnTriggerEnter2D(other);
        } catch (const std::exception& e) {
            Log::Error("Exception in " + c->DebugName() + " OnTriggerEnter2D: " + e.what());
        } catch (...) {
            Log::Error("Exception in " + c->DebugName() + " OnTriggerEnter2D: unknown error");
        }
    }
}

}  // namespace engine
