#pragma once

#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {

// Old object id -> new object id, for the objects a clone made.
using RemapTable = std::unordered_map<std::uint32_t, ObjectId>;  // keyed by old id's slot

// Copies every described field of an object of `type` from source to destination. References
// to objects that the clone copied are pointed at their copies; other references are kept.
void CopyFields(const TypeInfo& type, void* destination, const void* source,
                const RemapTable& remap);
void CopyValue(const FieldType& type, void* destination, const void* source,
               const RemapTable& remap);

}  // namespace engine
