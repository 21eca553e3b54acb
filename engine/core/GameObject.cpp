/*
 * Maintains the tree of objects and the components on each. An object is owned by its parent's
 * child list or, for a root, by its scene's list, while parent_ and transform_ are plain pointers.
 * Changes of activity, parent or components are made first and then passed to the world's
 * Reconcile, so it meets the tree in its new shape.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world) {
    set_name(std::move(name));
}

// Components are popped singly because clearing a vector promises no order.
GameObject::~GameObject() {
    // Children first, then components in reverse order of addition (the transform last).
    children_.clear();
    while (!components_.empty()) components_.pop_back();
    Transform::NoteHierarchyChange();
}

Scene* GameObject::scene() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    // Only the root's scene_ is read, so moving a subtree needs no update in its descendants.
    return root->scene_;
}

GameObject* GameObject::Find(std::string_view path) const {
    std::string_view head = path, rest;
    if (auto slash = path.find('/'); slash != std::string_view::npos) {
        head = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    for (const auto& child : children_) {
        if (child->name() != head) continue;
        if (rest.empty()) return child.get();
        // Siblings may share a name: for "Panel/Button", a first Panel without a Button does not
        // end the search.
        if (GameObject* found = child->Find(rest)) return found;
    }
    return nullptr;
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name() : name();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Objects that a loader builds inactive are not news; what the game switches is.
    if (TraceSink* trace = Trace::To(TraceChannel::Scene); trace && world_->batchDepth_ == 0)
        [[unlikely]] TraceText(active ? "activate" : "deactivate")
            .Value(Path())
            .SendTo(*trace, TraceChannel::Scene);
    activeSelf_ = active;
    world_->Reconcile(*this);
}

std::size_t GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene()->roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    // Also the answer when the object is not in the list, so 0 alone does not prove it is first.
    return 0;
}

void GameObject::SetSiblingIndex(std::size_t index) {
    auto& list = parent_ ? parent_->children_ : scene()->roots_;
    ++world_->hierarchyVersion_;
    std::size_t from = SiblingIndex();
    // The index is the final position, counted after removal: moving A to 2 in A B C D gives B C A
    // D. Larger values mean last.
    index = std::min(index, list.size() - 1);
    // Taken out before the erase, which would otherwise destroy the object.
    auto self = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Starts at the new parent itself, so an object cannot become its own parent either.
    for (GameObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            Log::Error("Cannot make '" + Path() + "' a child of its own descendant");
            return;
        }
    }
    // World values and the scene are read before Detach, while the old ancestors still apply.
    Vec3 worldPosition = transform_->position();
    float worldRotation = transform_->rotationZ();
    Scene* targetScene = parent ? nullptr : scene();
    // From here self is the owner, so it must reach a list below or the object dies on return.
    std::unique_ptr<GameObject> self = world_->Detach(*this);
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(std::move(self));
    } else {
        scene_ = targetScene ? targetScene : &world_->activeScene();
        scene_->roots_.push_back(std::move(self));
    }
    Transform::NoteHierarchyChange();
    if (worldPositionStays) {
        transform_->SetPosition(worldPosition);
        transform_->SetRotationZ(worldRotation);
    }
    world_->Reconcile(*this);
}

// Takes ownership of the new component but does not reconcile it; AddComponent adds that step.
Component* GameObject::Attach(const TypeInfo& type) {
    if (!type.create) {
        Log::Error("Component type '" + type.name + "' cannot be created");
        return nullptr;
    }
    Component* c = type.create();
    c->gameObject_ = this;
    c->type_ = &type;
    components_.emplace_back(c);
    ++world_->hierarchyVersion_;
    // The first transform attached stays the object's transform.
    if (!transform_) transform_ = dynamic_cast<Transform*>(c);
    Transform::NoteHierarchyChange();
    return c;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    Component* c = Attach(type);
    if (c) world_->Reconcile(*c);
    return c;
}

}  // namespace engine
