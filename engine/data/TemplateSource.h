#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Diagnostics;
class GameObject;

// Where a loader gets the templates that content files refer to by path.
class TemplateSource {
public:
    virtual ~TemplateSource() = default;

    // The object with the given id in the template file at `path` (its root when `id` is
    // empty), with `listed` set to its "components" entries; null with `error` set when there
    // is none. Problems inside the template file go to `diagnostics`.
    virtual GameObject* TemplateObject(std::string_view path, std::string_view id,
                                       std::vector<Component*>& listed, Diagnostics& diagnostics,
                                       std::string& error) = 0;
};

}  // namespace engine
