/*
 * Chooses scene objects for an automatic player to tap. OpenerOf looks for a show/hide prop that
 * would bring one target into reach, while NextOnTour hands out the props of a scene one at a
 * time. Both first sort out the props that would not help or have had their turn, then ask Usable,
 * and only then call the caller's `reach`, whose point goes back in the Choice. Nothing is tapped
 * here: the caller does that. The one state kept between calls is `toured_`, which NextOnTour
 * fills and Reset empties.
 */
#include "cli/PropPlayer.h"

#include <algorithm>

#include "engine/core/BoundEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/level/ChangeCanvasOrderByClick.h"
#include "game/level/props/DrumAnimation.h"
#include "game/level/props/Level1Dragofly.h"
#include "game/level/props/Level2Bogomol.h"
#include "game/level/props/Level2Spider.h"
#include "game/level/props/PlayOtherAnimation.h"
#include "game/level/props/ShowDisableObject.h"
#include "game/level/props/ShowOtherObject.h"
#include "game/level/props/StartAnimationByClick.h"
#include "game/level/props/WeightAnimationControl.h"

namespace cli {

namespace {

using engine::GameObject;

// Packs the generation into the high 32 bits and the index into the low ones: generation 2, index
// 5 gives 0x200000005. The cast must come before the shift, as shifting a 32-bit value by 32 is
// undefined.
std::uint64_t Key(const GameObject& o) {
    return (static_cast<std::uint64_t>(o.id().generation) << 32) | o.id().index;
}

// Climbs the parents starting at `object` itself, so an object lies within itself. A null `object`
// gives false.
bool Within(const GameObject* object, const GameObject* ancestor) {
    for (const GameObject* o = object; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// An object without a Button passes on its active state alone; one with a Button must also be able
// to react.
bool Usable(const GameObject& object) {
    const auto* button = object.GetComponent<engine::Button>();
    return object.activeInHierarchy() && !object.isDestroying() && (!button || button->CanReact());
}

// Whether the tap of a show/hide prop takes out of the way something `covered` lies in.
bool HidesAny(const game::ShowOtherObject& prop, const GameObject* covered) {
    // A toggle's own object does not count as taken away, but the HideOther list counts for
    // toggles too.
    if (prop.IsHideMainObject && !prop.IsToggle && Within(covered, prop.gameObject())) return true;
    for (const auto& o : prop.HideOther)
        if (o && Within(covered, o.get())) return true;
    return false;
}

// Whether it brings out something switched off that `target` lies in.
bool ShowsAny(const game::ShowOtherObject& prop, const GameObject* target) {
    // Only an object switched off itself counts. With the target in A/B, A off and B on, a prop
    // that shows A helps; one that shows B does not, since B is already on.
    auto shows = [target](const GameObject* shown) {
        return !shown->activeSelf() && Within(target, shown);
    };
    if (prop.NewGameObject && shows(prop.NewGameObject.get())) return true;
    for (const auto& o : prop.ShowOther)
        if (o && shows(o.get())) return true;
    return false;
}

bool CallsProp(const engine::BoundEvent& event) {
    for (const auto& call : event.calls) {
        const engine::Component* target = call.target.get();
        // A null target matches none of these, because dynamic_cast of a null pointer yields null.
        if (dynamic_cast<const game::PlayOtherAnimation*>(target) ||
            dynamic_cast<const game::Level1Dragofly*>(target) ||
            dynamic_cast<const game::WeightAnimationControl*>(target) ||
            dynamic_cast<const game::ChangeCanvasOrderByClick*>(target))
            return true;
    }
    return false;
}

bool IsProp(const GameObject& o) {
    if (o.GetComponent<game::ShowOtherObject>() || o.GetComponent<game::ShowDisableObject>() ||
        o.GetComponent<game::StartAnimationByClick>() || o.GetComponent<game::DrumAnimation>() ||
        o.GetComponent<game::Level2Bogomol>() || o.GetComponent<game::Level2Spider>() ||
        o.GetComponent<game::ChangeCanvasOrderByClick>())
        return true;
    // A plain button with none of the components above is still a prop when one of its click calls
    // goes to one.
    const auto* button = o.GetComponent<engine::Button>();
    return button && CallsProp(button->onClick);
}

}  // namespace

std::optional<PropPlayer::Choice> PropPlayer::OpenerOf(engine::World& world, GameObject& target,
                                                       const Reach& reach) {
    return OpenerOf(world, world.FindObjectsOfType<game::ShowOtherObject>(), target, reach);
}

std::optional<PropPlayer::Choice> PropPlayer::OpenerOf(
    engine::World& world, const std::vector<game::ShowOtherObject*>& props, GameObject& target,
    const Reach& reach) {
    // What lies over the middle of the target now, if anything else does.
    const GameObject* cover = nullptr;
    // An inactive target gets no cover lookup; what matters for it is which prop switches it on.
    if (target.activeInHierarchy()) {
        if (const auto* rect = engine::RectTransform::Of(&target)) {
            const auto corners = rect->GetWorldCorners();
            // Half the sum of two opposite corners: (100, 50) and (300, 150) give (200, 100).
            const engine::Vec2 middle = (corners[0] + corners[2]) * 0.5f;
            const auto* hit = engine::UiSystem::Of(world).HitTest(middle);
            // A hit on the target or one of its descendants is no cover. `cover` then stays null,
            // and an active target gets no opener.
            if (hit && !Within(hit->graphic->gameObject(), &target))
                cover = hit->graphic->gameObject();
        }
    }
    for (game::ShowOtherObject* prop : props) {
        GameObject* own = prop->gameObject();
        // A prop that is the target, or that the target lies inside, is passed over whatever its
        // lists say.
        if (Within(&target, own)) continue;
        bool helps = false;
        if (!target.activeInHierarchy())
            helps = ShowsAny(*prop, &target);
        else if (cover)
            helps = HidesAny(*prop, cover);
        // Whether its button takes a tap is the dearer question: asked of the props that help.
        if (!helps || !Usable(*own)) continue;
        // The first helpful prop in list order wins, not the nearest. One without a reachable
        // point does not end the search.
        if (auto point = reach(*own)) return Choice{own, *point};
    }
    return std::nullopt;
}

std::vector<GameObject*> PropPlayer::Props(engine::World& world) {
    std::vector<GameObject*> props;
    world.ForEachObject([&props](GameObject& o) {
        if (o.activeInHierarchy() && IsProp(o)) props.push_back(&o);
    });
    return props;
}

std::optional<PropPlayer::Choice> PropPlayer::NextOnTour(engine::World& world, const Reach& reach) {
    // The list is built anew on each call, so props that appeared since the last one join the
    // tour. An empty answer means that nothing is left to tap at this moment.
    for (GameObject* prop : Props(world)) {
        if (toured_.count(Key(*prop)) || !Usable(*prop)) continue;
        if (auto point = reach(*prop)) {
            // Marked only once a point is found, so a prop out of reach now stays due for a later
            // call.
            toured_.insert(Key(*prop));
            return Choice{prop, *point};
        }
    }
    return std::nullopt;
}

}  // namespace cli
