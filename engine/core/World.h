#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

namespace engine {

class TraceSink;

namespace detail {
// A small number of its own for each system type, handed out on first use: a world keeps its
// systems by it, so finding one (every frame, from game code too) is an index, not a hash of
// the type's name.
std::size_t NewSystemSlot();
template <class T>
std::size_t SystemSlot() {
    static const std::size_t slot = NewSystemSlot();
    return slot;
}
}  // namespace detail

// Game-visible times are 32-bit floats; the scheduler keeps its own exact clock.
struct TimeState {
    float deltaTime = 0;          // scaled length of this frame
    float unscaledDeltaTime = 0;
    float time = 0;               // scaled game time of this frame (the frames so far)
    float unscaledTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;  // longer frames are cut to this
    float realtimeSinceStartup = 0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
    double exactTime = 0;
    double exactFixedTime = 0;
    double fixedAccumulator = 0;
};

// Where a system stands in each step of the frame that it takes part in: lower runs first.
// Every system declares its place, so the frame does not depend on which system happened to
// be created first (the UI reads what input sampled in the same step; audio hears the clicks
// the UI dispatched).
enum class SystemOrder : int {
    Input = 100,      // samples the pointer and keys
    Ui = 200,         // hit-tests the sampled pointer, dispatches presses and clicks
    Physics = 300,    // bodies, triggers
    Animation = 400,  // animators after Update
    Audio = 500,      // sources advance after what started them
    Content = 600,    // content services (no frame work of their own)
    Render = 1000,
};

// A part of the engine that takes part in the frame: physics, UI input, animators, audio,
// rendering. Systems run in their declared order, the same whichever was added first; one
// added during a frame (created on first use) joins in from the next hook on.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual SystemOrder order() const = 0;
    virtual void PhysicsStep() {}
    virtual void ProcessInput() {}
    virtual void AfterUpdate() {}  // between Update and LateUpdate (animators)
    virtual void Render() {}
};

// Everything that lives while the game runs: scenes and their objects, the clock, routines,
// systems. One world is current at a time (the last one constructed that still lives); the
// free functions below and the game's static helpers act on it. Main thread only.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    // ---- the frame ----
    // One frame, in order:
    //  1. a scene load requested during the previous frame happens now (old non-persistent
    //     objects disabled and destroyed, new objects created with Awake and OnEnable, then
    //     the scene-loaded event);
    //  2. Start for every component that has not started;
    //  3. fixed steps of fixedDeltaTime while the accumulated time holds one: FixedUpdate,
    //     the physics step with its trigger callbacks, then routines waiting for it;
    //  4. input: systems sample the pointer and keys and dispatch UI presses and clicks;
    //  5. Update; routines whose wait is over; due delayed calls; then animators;
    //  6. LateUpdate; rendering; routines waiting for the end of the frame;
    //  7. deferred destroys.
    void Frame(double deltaSeconds);
    const TimeState& time() const { return time_; }
    void SetTimeScale(float scale) { time_.timeScale = scale; }
    void SetFixedDeltaTime(float seconds) { time_.fixedDeltaTime = seconds; }
    void SetMaximumDeltaTime(float seconds) { time_.maximumDeltaTime = seconds; }
    // Where real time comes from; by default a steady clock started with the world.
    void SetRealClock(std::function<double()> clock);
    double RealTimeNow() const;
    Scheduler& scheduler() { return scheduler_; }

    // ---- scenes ----
    void SetCatalog(std::vector<SceneEntry> catalog) { catalog_ = std::move(catalog); }
    const std::vector<SceneEntry>& catalog() const { return catalog_; }
    // Requests a load at the start of the next frame. An unknown scene logs one line and
    // changes nothing.
    void LoadScene(int buildIndex);
    void LoadScene(std::string_view name);
    bool CanLoadScene(std::string_view name) const;
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return persistent_; }
    int activeSceneIndex() const { return active_->buildIndex(); }
    // Raised after each scene load (read the active scene to learn which).
    MulticastEvent sceneLoaded;

    // ---- objects ----
    // A new object under a parent, or a root of the active scene. The transform type must be
    // Transform or derive from it (RectTransform for UI objects).
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr,
                             const TypeInfo* transformType = nullptr);
    // Takes effect at the end of the frame, after OnDisable and OnDestroy.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject* object);
    // A deep copy of the hierarchy and its components; references inside the copy are
    // remapped to the copy, references outside it are kept.
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);

    // Inactive objects only have inactive children, so a search of active ones skips them.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        WalkObjects([&](GameObject& o) {
            if (found || (!includeInactive && !o.activeInHierarchy())) return false;
            found = o.GetComponent<T>();
            return !found;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        WalkObjects([&](GameObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return false;
            for (const auto& c : o.components())
                if (T* t = ComponentCast<T>(c.get())) found.push_back(t);
            return true;
        });
        return found;
    }
    // Moves on whenever an object or a component is added or removed, an object moves in the
    // hierarchy (new parent, sibling order, scene) or a scene loads; switching objects on or off
    // leaves it. A cache of what a walk by type finds is good while this stays the same.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    // Every object of the active scene, then of the persistent scene, depth first.
    void ForEachObject(const std::function<void(GameObject&)>& visit) const;
    // The same walk; `visit` returns whether to go into the object's children.
    template <class Visit>
    void WalkObjects(Visit&& visit) const {
        for (const Scene* scene : {static_cast<const Scene*>(active_.get()), &persistent_})
            for (std::size_t i = 0; i < scene->roots_.size(); ++i)
                WalkFrom(*scene->roots_[i], visit);
    }

    // Objects created inside a batch get their Awake and OnEnable only when the outermost
    // batch ends, so that a loader can resolve references between them first.
    class Batch {
    public:
        explicit Batch(World& world) : world_(world) { ++world_.batchDepth_; }
        ~Batch() { world_.EndBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        World& world_;
    };

    // ---- application ----
    void SetApplicationPaused(bool paused);
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // ---- systems ----
    // The system last added as a T, or null.
    template <class T>
    T* Get() const {
        const std::size_t slot = detail::SystemSlot<T>();
        return slot < systemsBySlot_.size() ? static_cast<T*>(systemsBySlot_[slot]) : nullptr;
    }
    // T is the system's own type: the hooks it takes part in are the ones T overrides.
    template <class T>
    T* Add(std::unique_ptr<T> system) {
        T* raw = system.get();
        const std::size_t slot = detail::SystemSlot<T>();
        if (slot >= systemsBySlot_.size()) systemsBySlot_.resize(slot + 1, nullptr);
        systemsBySlot_[slot] = raw;
        AddSystem(std::move(system), HooksOf<T>());
        return raw;
    }

    // Internal: kept in step with a component's moments by GameObject and Component.
    void Reconcile(GameObject& object);
    void Reconcile(Component& component);

private:
    template <class Visit>
    static void WalkFrom(GameObject& object, Visit& visit) {
        if (!visit(object)) return;
        for (std::size_t i = 0; i < object.children_.size(); ++i)
            WalkFrom(*object.children_[i], visit);
    }
    friend class GameObject;
    friend class Component;

    // The started, enabled components that have one per-frame moment, in one batch per
    // component type, each run through its concrete type. Batches run in the order their
    // types first joined the list; within a batch, in the order the components joined.
    struct MomentList {
        struct Batch {
            MomentBatch run = nullptr;
            std::vector<Component*> items;  // null where a component left
            std::size_t holes = 0;
            std::size_t due = 0;  // items as the run began
            std::size_t rank = 0;  // its place in `batches`
            bool listed = false;   // in `running` or `joining`
        };
        std::vector<std::unique_ptr<Batch>> batches;  // stable: a run may add batches
        std::vector<std::int32_t> batchOfType;        // by TypeInfo::slot, -1 for none
        // The batches a run goes through, by rank: the ones that had items when the last run
        // began, and those that got one since (they join at the next run's start, so that a
        // run never sees the list move). A scene's types stay in `batches` after it is gone;
        // the frames after it do not look at them.
        std::vector<Batch*> running, joining;
        void Add(Component& c, int which);
        void Remove(Component& c, int which);
        void Run(int which);
    };

    void EndBatch();
    void PerformSceneLoad(int buildIndex);
    static void TraceLoad(TraceSink& sink, std::string_view scene, bool known);
    void RunStarts();
    void FixedSteps();
    void ProcessDestroys();
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    void TearDown(GameObject& object);
    std::unique_ptr<GameObject> Detach(GameObject& object);
    std::optional<int> IndexOf(std::string_view name) const;
    void Deliver(Component& c, bool enable);
    // Puts a started, enabled component into the per-frame lists of the moments it has.
    void JoinMomentLists(Component& c);
    enum SystemHook : int { kPhysicsHook, kInputHook, kAfterUpdateHook, kRenderHook, kHookCount };
    // The hooks T overrides, one bit each: a hook runs only the systems that override it
    // (most keep most of the empty defaults, and the hooks run every frame).
    template <class T>
    static std::uint32_t HooksOf() {
        using Default = void (EngineSystem::*)();
        std::uint32_t hooks = 0;
        if constexpr (!std::is_same_v<decltype(&T::PhysicsStep), Default>)
            hooks |= 1u << kPhysicsHook;
        if constexpr (!std::is_same_v<decltype(&T::ProcessInput), Default>)
            hooks |= 1u << kInputHook;
        if constexpr (!std::is_same_v<decltype(&T::AfterUpdate), Default>)
            hooks |= 1u << kAfterUpdateHook;
        if constexpr (!std::is_same_v<decltype(&T::Render), Default>) hooks |= 1u << kRenderHook;
        return hooks;
    }
    struct SystemEntry {
        std::unique_ptr<EngineSystem> system;
        std::uint32_t hooks;
    };
    // In declared order; during a hook a new system waits until the hook is done.
    void AddSystem(std::unique_ptr<EngineSystem> system, std::uint32_t hooks);
    void RunSystems(SystemHook hook);

    TimeState time_;
    Scheduler scheduler_;
    std::function<double()> realClock_;
    std::vector<SceneEntry> catalog_;
    std::unique_ptr<Scene> active_;
    Scene persistent_{"DontDestroyOnLoad", -1};
    std::optional<int> pendingLoad_;
    std::vector<ObjectId> pendingStart_;
    std::vector<ObjectId> pendingDestroy_;
    std::vector<ObjectId> batchRoots_;
    int batchDepth_ = 0;
    std::uint32_t batchEpoch_ = 1;
    std::uint64_t hierarchyVersion_ = 0;
    bool quitRequested_ = false;
    MomentList fixedUpdate_, update_, lateUpdate_;
    std::vector<SystemEntry> systems_;       // in declared order
    std::vector<SystemEntry> systemsAdded_;  // during a hook: join after it
    std::vector<EngineSystem*> hooked_[kHookCount];  // each hook's systems, in declared order
    int systemHooksRunning_ = 0;
    std::vector<EngineSystem*> systemsBySlot_;  // by detail::SystemSlot, null for none
    World* previous_ = nullptr;
};

// Reads the current world's clock.
class Time {
public:
    // In a fixed step: the fixed step's length.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float fixedDeltaTime();
    static float timeScale();
    static float realtimeSinceStartup();
    static std::int64_t frameCount();
};

// The current world's object operations, for game code.
inline void Destroy(GameObject* object) { World::Current().Destroy(object); }
inline void Destroy(Component* component) { World::Current().Destroy(component); }
inline void DontDestroyOnLoad(GameObject* object) { World::Current().DontDestroyOnLoad(object); }
inline GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr) {
    return World::Current().Instantiate(original, parent);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}

}  // namespace engine
