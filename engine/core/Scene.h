#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

// A loaded scene: it owns its root objects.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    std::size_t rootCount() const { return roots_.size(); }
    GameObject* root(std::size_t index) const { return roots_[index].get(); }
    GameObject* FindRoot(std::string_view name) const;

private:
    friend class World;
    friend class GameObject;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

// The scenes of the build, in build order. Each entry fills a fresh scene with its objects;
// it returns false (after logging why) when it could not.
struct SceneEntry {
    std::string name;
    std::function<bool(World&)> build;
};

}  // namespace engine
