#pragma once

#include <functional>
#include <optional>
#include <string>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace game {
class ShowOtherObject;
}  // namespace game

namespace cli {

// The automatic player's eye for props: what to tap to get at an item hidden inside or behind
// something, and, for a prop tour, every prop of a level once.
class PropPlayer {
public:
    // A canvas point where a tap reaches the object, as the player's ReachablePoint.
    using Reach = std::function<std::optional<engine::Vec2>(engine::GameObject&)>;

    struct Choice {
        engine::GameObject* prop = nullptr;
        engine::Vec2 point;
    };

    // The prop to tap so that `target` (out of sight or covered) comes into reach: one that
    // shows a hidden object it lies in, or whose tap takes away (hides) what covers its
    // middle. Nothing when no reachable prop would help.
    static std::optional<Choice> OpenerOf(engine::World& world, engine::GameObject& target,
                                          const Reach& reach);
    // The same, among these show/hide props (those on active objects, in walk order, as
    // World::FindObjectsOfType lists them).
    static std::optional<Choice> OpenerOf(engine::World& world,
                                          const std::vector<game::ShowOtherObject*>& props,
                                          engine::GameObject& target, const Reach& reach);

    // Every tappable prop of the scene, in hierarchy order: the show, hide and toggle props,
    // the switches, the tap animations and drums, the mantis and the spider, and buttons bound
    // to the props' operations.
    static std::vector<engine::GameObject*> Props(engine::World& world);

    // The next prop of the tour not tapped yet in this scene that a tap reaches, or nothing
    // when the tour of the scene is over. Marks it as toured.
    std::optional<Choice> NextOnTour(engine::World& world, const Reach& reach);
    // Starts the tour again, for a newly loaded scene.
    void Reset() { toured_.clear(); }

private:
    // By object id (slot and generation), so a new object never passes for a toured one.
    std::unordered_set<std::uint64_t> toured_;
};

}  // namespace cli
