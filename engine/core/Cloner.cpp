/*
 * Copies an object's described fields, pointing references inside the cloned set at the copies.
 * CopyFields hands each field to CopyValue, which recurses for list elements and goes back to
 * CopyFields for records. The table must be filled beforehand: an id missing from it is kept and
 * still names the original.
 */
#include "engine/core/Cloner.h"

#include "engine/core/BoundEvent.h"

namespace engine {

namespace {
ObjectId Remapped(ObjectId id, const RemapTable& remap) {
    // If slot 7 was reused and its new object was cloned, an old id for slot 7 is found here but
    // fails Resolve, so it stays unchanged.
    auto it = remap.find(id.index);
    // Only a live match counts: the table is keyed by slot, so check the generation too.
    return it != remap.end() && Object::Resolve(id) ? it->second : id;
}
}  // namespace

void CopyValue(const FieldType& type, void* destination, const void* source,
               const RemapTable& remap) {
    switch (type.kind) {
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: {
            auto* d = static_cast<RefBase*>(destination);
            d->id = Remapped(static_cast<const RefBase*>(source)->id, remap);
            return;
        }
        case FieldKind::List: {
            std::size_t n = type.listSize(source);
            // Sized first, because each element is copied into a slot that must exist.
            type.listResize(destination, n);
            for (std::size_t i = 0; i < n; ++i)
                CopyValue(*type.element, type.listAt(destination, i),
                          type.listAt(const_cast<void*>(source), i), remap);
            return;
        }
        case FieldKind::Record:
            CopyFields(type.target(), destination, source, remap);
            return;
        case FieldKind::Event: {
            auto* d = static_cast<BoundEvent*>(destination);
            *d = *static_cast<const BoundEvent*>(source);
            // The assignment brought over the original targets.
            for (auto& call : d->calls) call.target.id = Remapped(call.target.id, remap);
            return;
        }
        default:
            type.copy(destination, source);
            return;
    }
}

void CopyFields(const TypeInfo& type, void* destination, const void* source,
                const RemapTable& remap) {
    for (const auto& field : type.fields)
        CopyValue(*field->type, field->Address(destination), field->Address(source), remap);
}

}  // namespace engine
