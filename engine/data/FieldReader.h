#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/data/Diagnostics.h"
#include "engine/data/JsonTree.h"

namespace engine {

class AssetCache;
class BoundEvent;
class ReferenceResolver;

// Reads JSON values into described fields: the one place that knows how each field kind is
// spelled in content files. Every problem is reported with its location and the field keeps
// its value; the rest of the record is still read.
class FieldReader {
public:
    // Lists longer than this are refused rather than allocated.
    static constexpr std::size_t kMaxListLength = 100000;

    // `assets` or `references` may be null where a file may not hold them (an asset cannot
    // point into a scene); a value that needs them is then reported.
    FieldReader(Diagnostics& diagnostics, std::string file, AssetCache* assets,
                ReferenceResolver* references);

    // The object path that problems are reported at from now on.
    void SetObject(std::string_view path) { where_.object.assign(path); }

    // Sets each field named in `fields` (a JSON object) on `object`, which `type` describes.
    // `prefix` names the record in messages: "Level" gives "Level.speed". A member named
    // `skip` is passed over: the caller reads it.
    void ReadFields(const TypeInfo& type, void* object, const JsonValue& fields,
                    const std::string& prefix, std::string_view skip = {});
    void ReadValue(const FieldType& type, void* address, const JsonValue& value,
                   const std::string& field);

    // Problems reported through this reader so far.
    int problems() const { return problems_; }

private:
    void Report(const std::string& field, std::string_view message);
    void ReadReference(const FieldType& type, void* address, const JsonValue& value,
                       const std::string& field);
    void ReadAsset(const FieldType& type, void* address, const JsonValue& value,
                   const std::string& field);
    void ReadEvent(BoundEvent& event, const JsonValue& value, const std::string& field);
    bool ReadCall(const JsonValue& value, const std::string& field, BoundEvent& event);
    // The object a reference names and, with a selector or a component type, the component.
    GameObject* Resolve(std::string_view text, std::string& selector,
                        std::vector<Component*>& listed, std::string& error);
    Component* SelectComponent(std::string_view text, GameObject& object,
                               const std::string& selector, const std::vector<Component*>& listed,
                               const FieldType* fieldType, const TypeInfo* wanted,
                               std::string& error);

    Diagnostics& diagnostics_;
    ContentLocation where_;
    AssetCache* assets_;
    ReferenceResolver* references_;
    int problems_ = 0;
};

}  // namespace engine
