#include "game/level/MoveScript.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "game/level/Level.h"

namespace game {

engine::PerRunRef<Level> MoveScript::MainLevel;

void MoveScript::Start() {
    rb = GetComponent<engine::Rigidbody2D>();
    if (!rb) engine::Log::Error(DebugName() + ": needs a Rigidbody2D to move");
    vx = engine::Random::RangeFloat(-1, 1);
    vy = engine::Random::RangeFloat(-1, 1);
    speed = engine::Random::RangeInt(minspeed, maxspeed);
    dir = {vx, vy};
    MainLevel = engine::FindObjectOfType<Level>();
}

void MoveScript::FixedUpdate() {
    engine::Rigidbody2D* body = rb.get();
    if (!body) return;
    float dt = engine::Time::fixedDeltaTime();
    auto pace = static_cast<float>(speed);
    const engine::Vec2 here = TurnAwayFromOthers(*body);
    body->MovePosition(here + dir * dt * pace);
    body->MoveRotation(body->rotation() + dt * pace);
}

namespace {

// Half the longer side of a picture, from the world corners at the ends of its two sides.
float ReachOfCorners(engine::Vec2 lowerLeft, engine::Vec2 upperLeft, engine::Vec2 lowerRight) {
    return std::max((upperLeft - lowerLeft).Length(), (lowerRight - lowerLeft).Length()) / 2;
}

}  // namespace

float MoveScript::Reach(const engine::GameObject& object) {
    if (const auto* rect = engine::RectTransform::Of(&object)) {
        const auto corners = rect->GetWorldCorners();
        return ReachOfCorners(corners[0], corners[1], corners[3]);
    }
    if (const auto* box = object.GetComponent<engine::BoxCollider2D>()) {
        const engine::Vec3 scale = object.transform()->lossyScale();
        return std::max(box->size.x * std::abs(scale.x), box->size.y * std::abs(scale.y)) / 2;
    }
    return 0;
}

namespace {

// A wanderer of a crowd (the moving objects under one parent) as it stood when it was read.
struct Wanderer {
    const engine::GameObject* object;
    const engine::Rigidbody2D* body;
    engine::Vec2 position;
    float reach;
};

// A picture carried by its own body (every wanderer of the game) has its place and its reach
// from one walk up the transform chain: the body's place is the translation of the world map
// that also places the picture's corners, the same map, so the same floats, as
// Rigidbody2D::position and GetWorldCorners would each work out again.
Wanderer Read(const engine::GameObject& object, const engine::Rigidbody2D& body) {
    const auto* rect = engine::RectTransform::Of(&object);
    if (!rect || body.gameObject() != &object)
        return {&object, &body, body.position(), MoveScript::Reach(object)};
    const engine::Affine2D world = rect->LocalToWorld();
    const engine::Rect r = rect->rect();
    const float reach = ReachOfCorners(world.Apply({r.xMin(), r.yMin()}),
                                       world.Apply({r.xMin(), r.yMax()}),
                                       world.Apply({r.xMax(), r.yMin()}));
    return {&object, &body, {world.tx, world.ty}, reach};
}

// The movers among one parent's children (each child's first), in child order. Who they are
// changes only with the hierarchy, so the last crowd's are kept while the world's hierarchy
// version stands; whether each is on, going, or has a body is read live.
const std::vector<const MoveScript*>& MoversOf(const engine::GameObject& parent) {
    struct Kept {
        const engine::World* world = nullptr;
        engine::ObjectId parent;
        std::uint64_t version = 0;
        std::vector<const MoveScript*> movers;
    };
    thread_local Kept kept;
    const engine::World& world = parent.world();
    if (kept.world != &world || kept.parent != parent.id() ||
        kept.version != world.hierarchyVersion()) {
        kept.movers.clear();
        for (std::size_t i = 0; i < parent.childCount(); ++i)
            if (const auto* mover = parent.child(i)->GetComponent<MoveScript>())
                kept.movers.push_back(mover);
        kept.world = &world;
        kept.parent = parent.id();
        kept.version = world.hierarchyVersion();
    }
    return kept.movers;
}

void ReadCrowd(const engine::GameObject& parent, std::vector<Wanderer>& into) {
    // Nothing here writes a transform: the crowd's shared parents compare their fields once.
    const engine::Transform::SteadyReads steady;
    for (const MoveScript* mover : MoversOf(parent)) {
        const engine::GameObject* other = mover->gameObject();
        if (!other->activeInHierarchy() || other->isDestroying()) continue;
        const engine::Rigidbody2D* body = mover->rb.get();
        if (!body) continue;
        into.push_back(Read(*other, *body));
    }
}

// The crowds read in the current fixed step. Every mover of a step runs in one batch and
// none moves before the physics step, so a crowd read by its first mover holds for the
// others; each is read once a step instead of once for each of its movers. Keyed by the
// world and its fixed-step clock, so the next step (or another world) reads afresh.
struct StepCrowds {
    struct Crowd {
        engine::ObjectId parent;
        std::size_t begin, end;  // in wanderers
    };
    const engine::World* world = nullptr;
    double step = 0;
    std::vector<Crowd> crowds;
    std::vector<Wanderer> wanderers;

    std::pair<const Wanderer*, const Wanderer*> Of(const engine::GameObject& parent) {
        const engine::World& current = parent.world();
        const double now = current.time().exactFixedTime;
        if (world != &current || step != now) {
            world = &current;
            step = now;
            crowds.clear();
            wanderers.clear();
        }
        auto found = std::find_if(crowds.begin(), crowds.end(),
                                  [&](const Crowd& c) { return c.parent == parent.id(); });
        if (found == crowds.end()) {
            const std::size_t begin = wanderers.size();
            ReadCrowd(parent, wanderers);
            found = crowds.insert(crowds.end(), Crowd{parent.id(), begin, wanderers.size()});
        }
        return {wanderers.data() + found->begin, wanderers.data() + found->end};
    }
};

thread_local StepCrowds t_stepCrowds;

}  // namespace

engine::Vec2 MoveScript::TurnAwayFromOthers(const engine::Rigidbody2D& body) {
    const engine::GameObject* self = gameObject();
    const engine::GameObject* parent = self->parent();
    if (!parent) return body.position();
    // Outside a fixed step (a direct call) anything may have moved since the last read.
    std::vector<Wanderer> readNow;
    const Wanderer* first = nullptr;
    const Wanderer* end = nullptr;
    if (self->world().time().inFixedStep) {
        std::tie(first, end) = t_stepCrowds.Of(*parent);
    } else {
        ReadCrowd(*parent, readNow);
        first = readNow.data();
        end = first + readNow.size();
    }
    const Wanderer* own = std::find_if(
        first, end, [&](const Wanderer& w) { return w.object == self && w.body == &body; });
    const engine::Vec2 here = own != end ? own->position : body.position();
    const float reach = own != end ? own->reach : Reach(*self);
    for (const Wanderer* other = first; other != end; ++other) {
        if (other->object == self) continue;
        const engine::Vec2 away = here - other->position;
        const float apart = away.x * away.x + away.y * away.y;
        const float touch = reach + other->reach;
        // On the very same spot there is no side to turn to; they part as they drift.
        if (apart >= touch * touch || apart == 0) continue;
        const float closing = dir.x * away.x + dir.y * away.y;
        if (closing >= 0) continue;  // already moving apart
        dir = dir - away * (2 * closing / apart);
        vx = dir.x;
        vy = dir.y;
    }
    return here;
}

void MoveScript::OnTriggerEnter2D(engine::Collider2D& other) {
    const std::string& wall = other.gameObject()->name();
    if (wall == kRightWall || wall == kLeftWall) {
        vx = -vx;
    } else if (wall == kBottomWall || wall == kDownWall) {
        vy = -vy;
    }
    dir = {vx, vy};
}

void MoveScript::OnObjectClick() {
    // A second catch before the object is gone at the end of the frame must not count twice.
    if (gameObject()->isDestroying()) return;
    engine::Log::Info("Поймал");
    if (Level* level = MainLevel.get()) {
        level->OnFinalObjectClick();
        level->_FinalCount -= 1;
    } else {
        engine::Log::Error(DebugName() + ": caught, but there is no level to count it");
    }
    engine::Destroy(gameObject());
}

void MoveScript::Describe(engine::TypeBuilder<MoveScript>& t) {
    t.Name("MoveScript");
    t.Field("maxspeed", &MoveScript::maxspeed);
    t.Field("minspeed", &MoveScript::minspeed);
    t.Operation("OnObjectClick", &MoveScript::OnObjectClick);
}

}  // namespace game
