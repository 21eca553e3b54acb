#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace cli {

// The components of a few types in a world, each type's in the order a walk by type lists
// them, inactive ones too, gathered for every type in one walk and walked for again only when
// the hierarchy changed (objects or components added, removed or moved, a scene load): the
// automatic player asks the same questions every frame while the scene mostly stays as it
// is. Whether an object is active is not part of it: that is read live.
class SceneIndex {
public:
    using Cast = void* (*)(engine::Component*);

    // A new kind of component to gather: the cast to it, null for other components.
    std::size_t Register(Cast cast) {
        if (kinds_.size() >= 32) throw std::logic_error("a scene index gathers 32 kinds at most");
        kinds_.push_back({cast, {}});
        kindsBySlot_.clear();
        world_ = nullptr;
        return kinds_.size() - 1;
    }

    // Those of one kind, as World::FindObjectsOfType<T>(true) would list them.
    const std::vector<void*>& Found(const engine::World& world, std::size_t kind) {
        if (!Current(world)) Walk(world);
        return kinds_[kind].found;
    }

    // Whether the last walk still holds for this world as it is now.
    bool Current(const engine::World& world) const {
        return world_ == &world && version_ == world.hierarchyVersion();
    }
    // Counts the walks, so that what is worked out from them knows when to work it out again.
    std::uint64_t walks() const { return walks_; }

private:
    struct Kind {
        Cast cast;
        std::vector<void*> found;
    };
    static constexpr std::uint32_t kUnknown = 0xffffffffu;

    void Walk(const engine::World& world) {
        for (Kind& kind : kinds_) kind.found.clear();
        world.WalkObjects([this](engine::GameObject& o) {
            for (const auto& owned : o.components()) {
                engine::Component* c = owned.get();
                std::uint32_t kinds = KindsOf(*c);
                for (std::size_t k = 0; kinds; ++k, kinds >>= 1)
                    if (kinds & 1u) kinds_[k].found.push_back(kinds_[k].cast(c));
            }
            return true;
        });
        world_ = &world;
        version_ = world.hierarchyVersion();
        ++walks_;
    }

    // Which kinds a component's type is, one bit each: worked out once per type.
    std::uint32_t KindsOf(engine::Component& c) {
        const std::uint32_t slot = c.type().slot;
        if (slot >= kindsBySlot_.size()) kindsBySlot_.resize(slot + 1, kUnknown);
        std::uint32_t& kinds = kindsBySlot_[slot];
        if (kinds == kUnknown) {
            kinds = 0;
            for (std::size_t k = 0; k < kinds_.size() && k < 32; ++k)
                if (kinds_[k].cast(&c)) kinds |= 1u << k;
        }
        return kinds;
    }

    std::vector<Kind> kinds_;
    std::vector<std::uint32_t> kindsBySlot_;  // by TypeInfo::slot
    const engine::World* world_ = nullptr;
    std::uint64_t version_ = 0;
    std::uint64_t walks_ = 0;
};

// The components of type T that a scene index gathers.
template <class T>
class Census {
public:
    explicit Census(SceneIndex& index)
        : index_(index),
          kind_(index.Register([](engine::Component* c) -> void* {
              return engine::ComponentCast<T>(c);
          })) {}

    // As World::FindObjectsOfType<T>(true) lists them.
    const std::vector<T*>& All(const engine::World& world) {
        const std::vector<void*>& found = index_.Found(world, kind_);
        if (copiedWalk_ != index_.walks()) {
            all_.clear();
            for (void* t : found) all_.push_back(static_cast<T*>(t));
            copiedWalk_ = index_.walks();
        }
        return all_;
    }

    // What World::FindObjectOfType<T>() finds: the first one on an active object.
    T* FirstActive(const engine::World& world) {
        for (T* t : All(world))
            if (t->gameObject()->activeInHierarchy()) return t;
        return nullptr;
    }

    // What World::FindObjectsOfType<T>() finds: those on active objects, in walk order.
    std::vector<T*> Active(const engine::World& world) {
        std::vector<T*> active;
        for (T* t : All(world))
            if (t->gameObject()->activeInHierarchy()) active.push_back(t);
        return active;
    }

    // Whether the last answer still holds for this world as it is now.
    bool Current(const engine::World& world) const {
        return index_.Current(world) && copiedWalk_ == index_.walks();
    }

private:
    SceneIndex& index_;
    std::size_t kind_;
    std::uint64_t copiedWalk_ = ~std::uint64_t{0};
    std::vector<T*> all_;
};

}  // namespace cli
