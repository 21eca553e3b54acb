/*
 * Runs the game's objects through their life and drives the frame. A new object goes from
 * CreateObject to Reconcile, which wakes its components and hands them to Deliver; Deliver queues
 * them for RunStarts, and from there they enter the moment lists that Frame runs. Destroy only
 * queues ids, which ProcessDestroys tears down as the frame's last step. The queues hold ids
 * rather than pointers, so an object freed in the meantime resolves to null and is skipped. User
 * callbacks can re-enter this code nearly anywhere, which is why flags are set before calls and
 * lists are walked by index.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>

#include "engine/core/Cloner.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Set by the constructor, put back by the destructor, and switched to the running world for the
// length of Frame.
World* g_current = nullptr;

// Sums of 1/60 s frames fall a hair short of whole fixed steps.
constexpr double kStepTolerance = 1e-9;

// Which moment list: the index of a component's place in it, and of its type's batch runner.
constexpr int kFixedList = detail::kFixedUpdateMoment;
// These values index kNames and kRunVirtually below, so they must stay 0, 1 and 2 in the order
// fixed, update, late.
constexpr int kUpdateList = detail::kUpdateMoment;
constexpr int kLateList = detail::kLateUpdateMoment;

// Stops an exception at the component that threw it, so the other components still get their
// calls. Flags the caller set beforehand are not rolled back: a component whose Awake threw counts
// as awoken and goes on to OnEnable.
template <class F>
void Guarded(Component& c, const char* moment, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error("Exception in " + c.DebugName() + " " + moment + ": " + e.what());
    } catch (...) {
        Log::Error("Exception in " + c.DebugName() + " " + moment + ": unknown error");
    }
}

}  // namespace

std::size_t detail::NewSystemSlot() {
    static std::atomic<std::size_t> next{0};
    // Relaxed order is enough because the number only has to be unique. Slots are shared by all
    // worlds in the process, so one world's table can have null gaps for types it never added.
    return next.fetch_add(1, std::memory_order_relaxed);
}

// ---- moment lists ----

namespace {
// For a type that offers no batch of its own; never the case for a type made by TypeOf.
template <int Moment>
void RunVirtually(std::vector<Component*>& items, std::size_t count) {
    // Indexing up to the given count, instead of iterating, keeps the loop valid when a callback
    // appends to `items` and the vector reallocates.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = items[i];
        // Read at the moment the entry is reached, so a component disabled by an earlier one in
        // this same run is already null here and gets no call.
        if (!c) continue;
        try {
            if constexpr (Moment == kFixedList) c->FixedUpdate();
            else if constexpr (Moment == kUpdateList) c->Update();
            else c->LateUpdate();
        } catch (...) {
            constexpr const char* kNames[] = {"FixedUpdate", "Update", "LateUpdate"};
            detail::ReportMomentException(*c, kNames[Moment]);
        }
    }
}
constexpr MomentBatch kRunVirtually[] = {&RunVirtually<kFixedList>, &RunVirtually<kUpdateList>,
                                         &RunVirtually<kLateList>};
}  // namespace

// Does nothing for a component already in the list, so callers may join twice; that happens when
// OnEnable or Start switches the component off and on again. A type's first component creates its
// batch, whose rank is its index in `batches`: the third type to arrive gets rank 2 and keeps it.
void World::MomentList::Add(Component& c, int which) {
    std::int32_t& slot = c.listSlot_[which];
    if (slot >= 0) return;
    const std::uint32_t type = c.type_->slot;
    // Type slots are given out elsewhere, so the table grows to fit the highest one seen, with -1
    // marking types that have no batch here.
    if (type >= batchOfType.size()) batchOfType.resize(type + 1, -1);
    if (batchOfType[type] < 0) {
        batchOfType[type] = static_cast<std::int32_t>(batches.size());
        auto batch = std::make_unique<Batch>();
        batch->run = c.type_->runMoment[which] ? c.type_->runMoment[which] : kRunVirtually[which];
        batch->rank = batches.size();
        batches.push_back(std::move(batch));
    }
    Batch& batch = *batches[static_cast<std::size_t>(batchOfType[type])];
    slot = static_cast<std::int32_t>(batch.items.size());
    batch.items.push_back(&c);
    // An emptied batch may still be in `running` with `listed` set; it must not be queued a second
    // time, or its components would run twice per frame.
    if (!batch.listed) {
        batch.listed = true;
        joining.push_back(&batch);
    }
}

void World::MomentList::Remove(Component& c, int which) {
    std::int32_t& slot = c.listSlot_[which];
    if (slot < 0) return;
    Batch& batch = *batches[static_cast<std::size_t>(batchOfType[c.type_->slot])];
    // Leaves a hole instead of erasing, so the stored slots of the other components stay right and
    // a run in progress does not skip one. The next Run closes the gap.
    batch.items[static_cast<std::size_t>(slot)] = nullptr;
    ++batch.holes;
    slot = -1;
}

// Works in three stages: merge the waiting batches in, close holes and fix each batch's count,
// then make the calls. All list changes finish before the first callback, since callbacks may call
// Add and Remove.
void World::MomentList::Run(int which) {
    if (!joining.empty()) {
        const auto byRank = [](const Batch* x, const Batch* y) { return x->rank < y->rank; };
        std::sort(joining.begin(), joining.end(), byRank);
        const auto middle = static_cast<std::ptrdiff_t>(running.size());
        running.insert(running.end(), joining.begin(), joining.end());
        // Both halves are sorted by rank at this point, as a merge requires. With ranks 0 and 3
        // running and 2 and 1 joining, the result is 0, 1, 2, 3.
        std::inplace_merge(running.begin(), running.begin() + middle, running.end(), byRank);
        joining.clear();
    }
    // Components (and types) that join while the list runs get their first call next frame,
    // whichever batch they join: each batch runs the items it had as the run began.
    std::size_t kept = 0;
    for (Batch* batch : running) {
        // Slides live items down in order and rewrites their slots. For A, null, C the result is
        // A, C, and C's slot goes from 2 to 1; without that update a later Remove would clear the
        // wrong entry.
        if (batch->holes) {
            std::size_t out = 0;
            for (Component* c : batch->items) {
                if (!c) continue;
                c->listSlot_[which] = static_cast<std::int32_t>(out);
                batch->items[out++] = c;
            }
            batch->items.resize(out);
            batch->holes = 0;
        }
        batch->due = batch->items.size();
        if (batch->due) running[kept++] = batch;
        else batch->listed = false;  // back through `joining` when it gets an item again
    }
    running.resize(kept);
    for (std::size_t b = 0; b < kept; ++b) running[b]->run(running[b]->items, running[b]->due);
}

// ---- construction ----

World::World() : active_(std::make_unique<Scene>("", -1)) {
    // Each world counts from its own base, so a version seen in one world never turns up in
    // another one built later at the same address.
    static std::atomic<std::uint64_t> nextBase{0};
    // The first world counts from 0 and the second from 4294967296, which leaves each 2^32 changes
    // before it would reach the next one's range.
    hierarchyVersion_ = nextBase.fetch_add(std::uint64_t{1} << 32, std::memory_order_relaxed);
    // Remembered so that the destructor can make the earlier world current again.
    previous_ = g_current;
    g_current = this;
    auto start = std::chrono::steady_clock::now();
    realClock_ = [start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
}

World::~World() {
    // Objects first: their OnDisable and OnDestroy may still use the systems.
    ++batchDepth_;  // nothing created from here on gets moments
    auto tearDownScene = [this](Scene& scene) {
        while (!scene.roots_.empty()) {
            GameObject& root = *scene.roots_.back();
            TearDown(root);
            scene.roots_.pop_back();
        }
    };
    tearDownScene(*active_);
    tearDownScene(persistent_);
    // These two tables hold plain pointers into systems_, so they are emptied before the owners
    // are released.
    systemsBySlot_.clear();
    for (auto& systems : hooked_) systems.clear();
    systems_.clear();
    g_current = previous_;
}

World& World::Current() {
    if (!g_current) throw std::logic_error("no engine world exists");
    return *g_current;
}

World* World::CurrentOrNull() { return g_current; }

void World::SetRealClock(std::function<double()> clock) { realClock_ = std::move(clock); }

double World::RealTimeNow() const { return realClock_(); }

// ---- objects ----

GameObject* World::CreateObject(std::string name, GameObject* parent,
                                const TypeInfo* transformType) {
    // Links the object into its owner first, then attaches the transform, and reconciles last, so
    // that Awake sees a complete object in its final place.
    ++hierarchyVersion_;
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* raw = object.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        raw->scene_ = active_.get();
        active_->roots_.push_back(std::move(object));
    }
    raw->activeInHierarchy_ = !parent || parent->activeInHierarchy_;
    // The transform gets its moments with the object, below.
    const TypeInfo& t = transformType ? *transformType : TypeOf<Transform>();
    raw->Attach(t);
    // Attach leaves transform_ null when the given type is no transform. The rest of the code
    // reads transform_ without checking, so a plain one is added.
    if (!raw->transform_) {
        Log::Error("'" + t.name + "' is not a transform type; '" + raw->name() +
                   "' gets a plain transform");
        raw->Attach(TypeOf<Transform>());
    }
    if (batchDepth_ > 0) {
        // Children of objects made in this batch are reached through them.
        raw->batchEpoch_ = batchEpoch_;
        // An object whose parent carries the current epoch needs no entry of its own, because
        // reconciling the parent walks down to it.
        if (!parent || parent->batchEpoch_ != batchEpoch_) batchRoots_.push_back(raw->id());
    } else {
        Reconcile(*raw);
    }
    return raw;
}

void World::EndBatch() {
    if (--batchDepth_ > 0) return;
    // Ends the validity of the marks on this batch's objects before any callback runs. A batch
    // opened from Awake then has a new epoch and does not mistake those objects for its own.
    ++batchEpoch_;
    std::vector<ObjectId> roots;
    roots.swap(batchRoots_);  // an object listed twice is reconciled twice, harmlessly
    for (ObjectId id : roots)
        if (auto* o = static_cast<GameObject*>(Object::Resolve(id))) Reconcile(*o);
}

// Refreshes the active flags from the top down, since a child's flag depends on its parent's.
// Inside a batch only the flags are updated and the components wait.
void World::Reconcile(GameObject& o) {
    o.activeInHierarchy_ = o.activeSelf_ && (!o.parent_ || o.parent_->activeInHierarchy_);
    if (batchDepth_ == 0)
        for (std::size_t i = 0; i < o.components_.size(); ++i) Reconcile(*o.components_[i]);
    for (std::size_t i = 0; i < o.children_.size(); ++i) Reconcile(*o.children_[i]);
}

void World::Reconcile(Component& c) {
    // If the object or an ancestor was made in this batch, the walk at the batch's end reaches the
    // component anyway. Otherwise its object is queued here.
    if (batchDepth_ > 0) {
        // A component added in a batch to an object from outside it waits for the batch too.
        for (GameObject* o = c.gameObject_; o; o = o->parent_)
            if (o->batchEpoch_ == batchEpoch_) return;
        batchRoots_.push_back(c.gameObject_->id());
        return;
    }
    GameObject& o = *c.gameObject_;
    if (o.activeInHierarchy_ && !c.awoken_) {
        // Set before the call, so a Reconcile triggered from inside Awake does not call Awake
        // again.
        c.awoken_ = true;
        Guarded(c, "Awake", [&] { c.Awake(); });
    }
    // Worked out after Awake, which may have changed `enabled_` or the object's active state.
    bool wanted = c.enabled_ && o.activeInHierarchy_ && c.awoken_;
    if (wanted && !c.delivered_) Deliver(c, true);
    else if (!wanted && c.delivered_) Deliver(c, false);
}

void World::JoinMomentLists(Component& c) {
    if (c.type_->moments & kHasFixedUpdate) fixedUpdate_.Add(c, kFixedList);
    if (c.type_->moments & kHasUpdate) update_.Add(c, kUpdateList);
    if (c.type_->moments & kHasLateUpdate) lateUpdate_.Add(c, kLateList);
}

// Flips the component's delivered state and calls OnEnable or OnDisable. The flag changes before
// the callback, so a nested Reconcile compares against the new state and does not deliver the same
// change twice.
void World::Deliver(Component& c, bool enable) {
    if (enable) {
        c.delivered_ = true;
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
        if (!c.delivered_) return;  // disabled again from inside OnEnable
        if (c.started_) {
            JoinMomentLists(c);
        } else if (!c.startPending_) {
            c.startPending_ = true;
            pendingStart_.push_back(c.id());
        }
    } else {
        c.delivered_ = false;
        // Leaves the lists before OnDisable runs. Remove ignores a list the component is not in,
        // so there is no need to check which moments it has.
        fixedUpdate_.Remove(c, kFixedList);
        update_.Remove(c, kUpdateList);
        lateUpdate_.Remove(c, kLateList);
        // Deactivating an object stops its routines; disabling one component does not.
        if (!c.gameObject_->activeInHierarchy_ || c.destroyRequested_) scheduler_.StopAll(&c);
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void World::Destroy(GameObject* object) {
    // The flag makes repeated requests harmless. TearDown also sets it on a whole subtree, so a
    // Destroy call from a callback there queues nothing.
    if (!object || object->destroyRequested_) return;
    object->destroyRequested_ = true;
    pendingDestroy_.push_back(object->id());
}

void World::Destroy(Component* component) {
    if (!component || component->destroyRequested_) return;
    if (component == component->gameObject_->transform_) {
        Log::Error("Cannot destroy the transform of '" + component->gameObject_->Path() +
                   "'; destroy the object instead");
        return;
    }
    component->destroyRequested_ = true;
    pendingDestroy_.push_back(component->id());
}

void World::ProcessDestroys() {
    // OnDestroy may ask for more destroys; they happen in this same pass.
    while (!pendingDestroy_.empty()) {
        std::vector<ObjectId> batch;
        // Takes the queue away before walking it, because callbacks may append to pendingDestroy_.
        // The outer loop picks up what they added.
        batch.swap(pendingDestroy_);
        for (ObjectId id : batch) {
            Object* o = Object::Resolve(id);
            if (auto* g = dynamic_cast<GameObject*>(o)) DestroyNow(*g);
            else if (auto* c = dynamic_cast<Component*>(o)) DestroyNow(*c);
        }
    }
}

// Runs the final callbacks but frees nothing; the caller releases the objects afterwards. Requests
// on the subtree are marked first, then come OnDisable, OnDestroy and the scheduler cleanup, each
// as its own pass.
void World::TearDown(GameObject& o) {
    // Every component of the subtree is disabled before any of them hears OnDestroy.
    std::vector<Component*> all;
    std::function<void(GameObject&)> collect = [&](GameObject& g) {
        g.destroyRequested_ = true;
        for (auto& c : g.components_) all.push_back(c.get());
        for (auto& child : g.children_) collect(*child);
    };
    collect(o);
    for (Component* c : all) {
        c->destroyRequested_ = true;
        if (c->delivered_) Deliver(*c, false);
    }
    for (Component* c : all)
        if (c->awoken_) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    for (Component* c : all) {
        // Comes last so that routines and delayed calls started from OnDisable or OnDestroy are
        // dropped too, before the component they refer to is freed.
        scheduler_.StopAll(c);
        scheduler_.CancelInvoke(c);
    }
}

// Takes the object out of its parent's or scene's list and passes ownership to the caller, who
// must store it or let it die. The object has to be in that list: the search result is used
// without a check.
std::unique_ptr<GameObject> World::Detach(GameObject& o) {
    ++hierarchyVersion_;
    auto& list = o.parent_ ? o.parent_->children_ : o.scene()->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &o; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    o.parent_ = nullptr;
    o.scene_ = nullptr;
    Transform::NoteHierarchyChange();
    return owned;
}

void World::DestroyNow(GameObject& o) {
    TearDown(o);
    // OnDestroy may have re-parented it; detach from wherever it is now.
    std::unique_ptr<GameObject> owned = Detach(o);
    // Frees the whole subtree, as each object owns its children.
    owned.reset();
}

void World::DestroyNow(Component& c) {
    GameObject& o = *c.gameObject_;
    if (c.delivered_) Deliver(c, false);
    if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    scheduler_.StopAll(&c);
    scheduler_.CancelInvoke(&c);
    // Looked up only after the callbacks, since they may have added components and moved the
    // positions.
    auto it = std::find_if(o.components_.begin(), o.components_.end(),
                           [&](auto& p) { return p.get() == &c; });
    if (it != o.components_.end()) o.components_.erase(it);
    Transform::NoteHierarchyChange();
    ++hierarchyVersion_;
}

// Moves the whole tree that contains the object, because only roots belong to a scene's list.
// Naming a grandchild therefore keeps its parent and grandparent as well.
void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object;
    while (root->parent_) root = root->parent_;
    if (root->scene_ == &persistent_) return;
    std::unique_ptr<GameObject> owned = Detach(*root);
    root->scene_ = &persistent_;
    persistent_.roots_.push_back(std::move(owned));
}

void World::ForEachObject(const std::function<void(GameObject&)>& visit) const {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        visit(o);
        for (std::size_t i = 0; i < o.children_.size(); ++i) walk(*o.children_[i]);
    };
    for (std::size_t i = 0; i < active_->roots_.size(); ++i) walk(*active_->roots_[i]);
    for (std::size_t i = 0; i < persistent_.roots_.size(); ++i) walk(*persistent_.roots_[i]);
}

// Copies in two passes: first it builds all objects and components and notes old and new ids in
// `remap`, then it copies the fields. A field pointing to a sibling built later can only be
// remapped once that sibling exists. The batch holds back Awake and OnEnable until the fields are
// filled in.
GameObject* World::Instantiate(const GameObject& original, GameObject* parent) {
    Batch batch(*this);
    RemapTable remap;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::function<GameObject*(const GameObject&, GameObject*)> copyTree =
        [&](const GameObject& source, GameObject* into) {
            GameObject* copy = CreateObject(source.name(), into, &source.transform_->type());
            copy->activeSelf_ = source.activeSelf_;
            // Set before the children are created, since CreateObject derives their active flag
            // from this one.
            copy->activeInHierarchy_ = copy->activeSelf_ && (!into || into->activeInHierarchy_);
            remap[source.id().index] = copy->id();
            for (const auto& c : source.components_) {
                // CreateObject has already attached the copy's transform, so that one is paired up
                // instead of added again.
                Component* made = c.get() == source.transform_ ? copy->transform_
                                                               : copy->AddComponent(c->type());
                if (!made) continue;
                made->enabled_ = c->enabled_;
                remap[c->id().index] = made->id();
                pairs.emplace_back(c.get(), made);
            }
            for (const auto& child : source.children_) copyTree(*child, copy);
            return copy;
        };
    GameObject* root = copyTree(original, parent);
    for (auto& [from, to] : pairs)
        CopyFields(from->type(), to->type().self(to),
                   from->type().self(const_cast<Component*>(from)), remap);
    return root;
}

// ---- scenes ----

std::optional<int> World::IndexOf(std::string_view name) const {
    // With duplicate names, the first entry in the catalog wins.
    for (std::size_t i = 0; i < catalog_.size(); ++i)
        if (catalog_[i].name == name) return static_cast<int>(i);
    return std::nullopt;
}

bool World::CanLoadScene(std::string_view name) const { return IndexOf(name).has_value(); }

void World::LoadScene(int buildIndex) {
    const bool known = buildIndex >= 0 && static_cast<std::size_t>(buildIndex) < catalog_.size();
    if (TraceSink* trace = Trace::To(TraceChannel::Scene)) [[unlikely]]
        TraceLoad(*trace, known ? catalog_[static_cast<std::size_t>(buildIndex)].name
                                : std::to_string(buildIndex),
                  known);
    if (!known) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded: the build has " + std::to_string(catalog_.size()) +
                   " scenes");
        return;
    }
    // Only the latest valid request is kept: asking for scene 1 and then scene 2 in one frame
    // loads scene 2. A refused request leaves an earlier one standing.
    pendingLoad_ = buildIndex;
}

void World::LoadScene(std::string_view name) {
    auto index = IndexOf(name);
    if (TraceSink* trace = Trace::To(TraceChannel::Scene)) [[unlikely]]
        TraceLoad(*trace, name, index.has_value());
    if (!index) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it is not in the build");
        return;
    }
    pendingLoad_ = *index;
}

// "scene request Level2", with "refused" for a scene the build does not have.
void World::TraceLoad(TraceSink& sink, std::string_view scene, bool known) {
    TraceText text("request");
    text.Value(scene);
    if (!known) text.Word("refused");
    text.SendTo(sink, TraceChannel::Scene);
}

void World::PerformSceneLoad(int buildIndex) {
    // Cleared first, so that a load requested by a callback during this one survives and happens
    // next frame.
    pendingLoad_.reset();
    ++hierarchyVersion_;
    std::unique_ptr<Scene> old = std::move(active_);
    // The new scene is in place before the old one is torn down, so a root created from an old
    // object's OnDestroy lands in the new scene rather than in the one about to be freed.
    active_ = std::make_unique<Scene>(catalog_[static_cast<std::size_t>(buildIndex)].name,
                                      buildIndex);
    for (std::size_t i = 0; i < old->roots_.size(); ++i) TearDown(*old->roots_[i]);
    // Objects of the old scene that OnDestroy moved into the persistent scene survive.
    old.reset();
    const SceneEntry& entry = catalog_[static_cast<std::size_t>(buildIndex)];
    bool ok = false;
    {
        Batch batch(*this);
        try {
            // An entry without a build function counts as a failed load. The scene stays active
            // with whatever was created, and sceneLoaded is still raised.
            ok = entry.build && entry.build(*this);
        } catch (const std::exception& e) {
            Log::Error("Scene '" + entry.name + "' failed to load: " + e.what());
        }
        // The batch closes right after this, so Awake and OnEnable have run before the listeners
        // of sceneLoaded are called.
        if (!ok) Log::Error("Scene '" + entry.name + "' did not load completely");
    }
    if (TraceSink* trace = Trace::To(TraceChannel::Scene)) [[unlikely]]
        TraceText("loaded").Value(active_->name()).Word(ok ? "complete" : "incomplete")
            .SendTo(*trace, TraceChannel::Scene);
    sceneLoaded.Raise();
}

// ---- the frame ----

void World::RunStarts() {
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {  // Start may enable more
        auto* c = static_cast<Component*>(Object::Resolve(pendingStart_[i]));
        if (!c) continue;
        // Cleared even when Start is skipped below, so a component disabled while waiting is
        // queued again the next time it is enabled.
        c->startPending_ = false;
        if (c->started_ || !c->delivered_) continue;
        c->started_ = true;
        Guarded(*c, "Start", [&] { c->Start(); });
        // Start may have disabled its own component, which must then stay out of the lists.
        // Joining here, ahead of the fixed steps, lets it get its first FixedUpdate and Update in
        // this same frame.
        if (c->delivered_) JoinMomentLists(*c);
    }
    pendingStart_.clear();
}

void World::FixedSteps() {
    time_.fixedAccumulator += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    // A step of zero or less would never use up the accumulator, and the loop below would not end.
    if (step <= 0) return;
    while (time_.fixedAccumulator + kStepTolerance >= step) {
        time_.fixedAccumulator -= step;
        time_.exactFixedTime += step;
        // While this is set, Time::deltaTime and Time::time answer with the fixed step's values,
        // for components, systems and resumed routines alike.
        time_.inFixedStep = true;
        fixedUpdate_.Run(kFixedList);
        RunSystems(kPhysicsHook);
        scheduler_.ResumeAfterPhysicsStep();
        time_.inFixedStep = false;
    }
}

void World::Frame(double deltaSeconds) {
    // Restored at the end, so running one world's frame while another is current leaves that other
    // one current afterwards.
    World* outer = g_current;
    g_current = this;
    ++time_.frameCount;
    double unscaled = std::clamp(deltaSeconds, 0.0, static_cast<double>(time_.maximumDeltaTime));
    // The cap applies before scaling. A 0.5 s frame with the default cap and a time scale of 0.5
    // gives 0.333 s unscaled and 0.167 s scaled; a negative length becomes 0.
    double scaled = unscaled * time_.timeScale;
    time_.exactTime += scaled;
    time_.deltaTime = static_cast<float>(scaled);
    time_.unscaledDeltaTime = static_cast<float>(unscaled);
    // Taken from the double sum each frame, so the float's rounding does not build up over a long
    // session.
    time_.time = static_cast<float>(time_.exactTime);
    time_.unscaledTime += time_.unscaledDeltaTime;
    const double real = RealTimeNow();
    time_.realtimeSinceStartup = static_cast<float>(real);
    scheduler_.gameTime = time_.exactTime;
    scheduler_.realTime = real;
    scheduler_.BeginFrame();

    if (pendingLoad_) PerformSceneLoad(*pendingLoad_);
    RunStarts();
    FixedSteps();
    RunSystems(kInputHook);
    update_.Run(kUpdateList);
    scheduler_.ResumeDue();
    scheduler_.RunDueInvokes();
    RunSystems(kAfterUpdateHook);
    lateUpdate_.Run(kLateList);
    RunSystems(kRenderHook);
    scheduler_.ResumeEndOfFrame();
    ProcessDestroys();
    g_current = outer;
}

// Keeps systems_ sorted by order and rebuilds the hook lists from it. Outside a hook the system
// joins at once; during one it is parked, though Get already finds it.
void World::AddSystem(std::unique_ptr<EngineSystem> system, std::uint32_t hooks) {
    if (systemHooksRunning_ > 0) {
        // The running loop must not see the lists move.
        systemsAdded_.push_back({std::move(system), hooks});
        return;
    }
    // After the systems of the same order: among equals, the order they were added in.
    auto at = std::upper_bound(systems_.begin(), systems_.end(), system->order(),
                               [](SystemOrder order, const SystemEntry& s) {
                                   return order < s.system->order();
                               });
    systems_.insert(at, {std::move(system), hooks});
    for (int hook = 0; hook < kHookCount; ++hook) {
        hooked_[hook].clear();
        for (const SystemEntry& entry : systems_)
            if (entry.hooks & (1u << hook)) hooked_[hook].push_back(entry.system.get());
    }
}

void World::RunSystems(SystemHook hook) {
    // A counter rather than a flag, so that with nested hooks the waiting systems join only when
    // the outermost one ends.
    ++systemHooksRunning_;
    // The list stands still meanwhile: a system added during a hook waits for its end.
    const std::vector<EngineSystem*>& systems = hooked_[hook];
    switch (hook) {
    case kPhysicsHook: for (EngineSystem* system : systems) system->PhysicsStep(); break;
    case kInputHook: for (EngineSystem* system : systems) system->ProcessInput(); break;
    case kAfterUpdateHook: for (EngineSystem* system : systems) system->AfterUpdate(); break;
    case kRenderHook: for (EngineSystem* system : systems) system->Render(); break;
    case kHookCount: break;
    }
    if (--systemHooksRunning_ > 0 || systemsAdded_.empty()) return;
    auto added = std::move(systemsAdded_);
    systemsAdded_.clear();
    for (SystemEntry& entry : added) AddSystem(std::move(entry.system), entry.hooks);
}

// Collects ids first and calls afterwards, because a callback may create or destroy objects and
// upset the walk. Components that are not enabled on an active object are left out.
void World::SetApplicationPaused(bool paused) {
    std::vector<ObjectId> targets;
    ForEachObject([&](GameObject& o) {
        for (auto& c : o.components_)
            if (c->delivered_) targets.push_back(c->id());
    });
    for (ObjectId id : targets)
        if (auto* c = static_cast<Component*>(Object::Resolve(id)))
            Guarded(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

// ---- time ----

float Time::deltaTime() {
    const TimeState& t = World::Current().time();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return World::Current().time().unscaledDeltaTime; }
float Time::time() {
    const TimeState& t = World::Current().time();
    return t.inFixedStep ? static_cast<float>(t.exactFixedTime) : t.time;
}
float Time::fixedDeltaTime() { return World::Current().time().fixedDeltaTime; }
float Time::timeScale() { return World::Current().time().timeScale; }
float Time::realtimeSinceStartup() {
    // Reads the clock at the time of the call, so the value moves on within a frame, unlike the
    // sample Frame stores in TimeState.
    return static_cast<float>(World::Current().RealTimeNow());
}
std::int64_t Time::frameCount() { return World::Current().time().frameCount; }

}  // namespace engine
