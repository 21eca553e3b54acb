#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class GameObject;

// Finds the object that a reference in a content file names: "#id" within the same file,
// "templates/Popup.json" (a template's root) or "templates/Popup.json#id" (an object inside
// it). The component selector after ':' is the field reader's business, not the resolver's.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;

    // The object, with `listed` set to its entries of "components" in file order (null where
    // one could not be made); null with `error` set when the reference names nothing.
    virtual GameObject* ResolveObject(std::string_view reference, std::vector<Component*>& listed,
                                      std::string& error) = 0;
};

}  // namespace engine
