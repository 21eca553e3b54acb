#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

// Type descriptions: each component and record type lists its fields and its operations by
// name once, next to its class. Loading content, cloning templates, validation, bound events
// and delayed calls all read the same description.

namespace engine {

class Component;
class GameObject;
class BoundEvent;
struct TypeInfo;

enum class FieldKind {
    Bool, Int, Float, String, Enum, Vec2, Vec3, Color,
    List, Record, ObjectRef, ComponentRef, Asset, Event,
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    const std::pair<std::string, int>* Find(std::string_view valueName) const;
    const std::pair<std::string, int>* Find(int number) const;
};

// Describes a field's C++ type. Leaf kinds are read and written through a cast of the
// field's address (bool*, std::int32_t*, float*, std::string*, Vec2*, Vec3*, Color*; enums
// are 32-bit and read as std::int32_t*; references as RefBase*).
struct FieldType {
    FieldKind kind{};
    std::string name;
    const EnumInfo* enumInfo = nullptr;  // Enum
    const FieldType* element = nullptr;  // List
    std::size_t (*listSize)(const void* list) = nullptr;
    void (*listResize)(void* list, std::size_t size) = nullptr;
    void* (*listAt)(void* list, std::size_t index) = nullptr;
    // Record: the nested type; ComponentRef: the target type. Looked up lazily, so that a type
    // may hold references to its own kind.
    const TypeInfo& (*target)() = nullptr;
    bool (*accepts)(const Object* object) = nullptr;  // ComponentRef: is the object of the type
    std::type_index assetType = typeid(void);        // Asset
    void (*setAsset)(void* field, std::shared_ptr<const void> asset) = nullptr;
    std::shared_ptr<const void> (*getAsset)(const void* field) = nullptr;
    void (*copy)(void* destination, const void* source) = nullptr;  // plain value copy
};

struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    // For an int field the game does arithmetic with: the values a file may give it.
    std::optional<std::pair<std::int32_t, std::int32_t>> range;
    virtual ~FieldInfo() = default;
    // The field inside an object of the described type (passed as its most-derived pointer,
    // see TypeInfo::self).
    virtual void* Address(void* object) const = 0;
    const void* Address(const void* object) const { return Address(const_cast<void*>(object)); }
};

// The optional argument of an operation called by name (bound events, animation events).
using OpArg = std::variant<std::monostate, bool, int, float, std::string, ObjectId>;

struct Operation {
    std::string name;
    enum class Param { None, Bool, Int, Float, String, Object } param = Param::None;
    std::function<void(Component&, const OpArg&)> call;
};

enum MomentFlags : std::uint32_t {
    kHasFixedUpdate = 1u << 0,
    kHasUpdate = 1u << 1,
    kHasLateUpdate = 1u << 2,
};

namespace detail {
std::uint32_t NextTypeSlot();
}  // namespace detail

// Runs one per-frame moment for a batch of components of one type (holes are null), through
// the concrete type: no virtual call per component.
using MomentBatch = void (*)(std::vector<Component*>& items, std::size_t count);

struct TypeInfo {
    std::string name;
    // Dense and unique: lets per-type tables be plain arrays (see ComponentCast).
    std::uint32_t slot = detail::NextTypeSlot();
    const TypeInfo* base = nullptr;  // set for components: the engine's component base
    bool isComponent = false;
    std::uint32_t moments = 0;
    // By moment (FixedUpdate, Update, LateUpdate); set for the moments the type has.
    MomentBatch runMoment[3] = {nullptr, nullptr, nullptr};
    std::vector<std::unique_ptr<FieldInfo>> fields;
    std::vector<Operation> operations;
    // Creates a component of this type (components only; null for records).
    std::function<Component*()> create;
    // The described object inside a component of this type (the address fields expect).
    void* (*self)(Component* component) = nullptr;
    bool (*isInstance)(const Component* component) = nullptr;
    // What a loaded component's fields say that would go wrong at run time, as (field,
    // problem) pairs; run once its scene or template is loaded, so `validate` names them.
    std::function<std::vector<std::pair<std::string, std::string>>(const Component&)> check;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const Operation* FindOperation(std::string_view operationName) const;
};

// Every component type known by name, for content files.
class TypeRegistry {
public:
    static void Add(const TypeInfo* type);
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
};

// ---- how C++ types map to field types -------------------------------------------------

template <class T, class = void>
struct FieldTraits;  // specialised below for every supported field type

template <class T>
class TypeBuilder;

template <class T>
const FieldType* FieldTypeOf() {
    return FieldTraits<T>::Get();
}

template <class T>
const TypeInfo& TypeOf();

namespace detail {
template <class T>
void CopyValue(void* destination, const void* source) {
    *static_cast<T*>(destination) = *static_cast<const T*>(source);
}
template <class T>
FieldType LeafType(FieldKind kind, std::string name) {
    FieldType t;
    t.kind = kind;
    t.name = std::move(name);
    t.copy = &CopyValue<T>;
    return t;
}
template <class T>
constexpr bool kHasDescribe = requires(TypeBuilder<T>& b) { T::Describe(b); };
template <class E>
constexpr bool kHasEnumNames = requires { EnumNames<E>::Values(); };
}  // namespace detail

#define SF_LEAF_FIELD(CppType, Kind, Name)                                              \
    template <>                                                                       \
    struct FieldTraits<CppType> {                                                     \
        static const FieldType* Get() {                                               \
            static const FieldType type = detail::LeafType<CppType>(FieldKind::Kind, Name); \
            return &type;                                                             \
        }                                                                             \
    };
SF_LEAF_FIELD(bool, Bool, "bool")
SF_LEAF_FIELD(std::int32_t, Int, "int")
SF_LEAF_FIELD(float, Float, "float")
SF_LEAF_FIELD(std::string, String, "string")
SF_LEAF_FIELD(Vec2, Vec2, "Vector2")
SF_LEAF_FIELD(Vec3, Vec3, "Vector3")
SF_LEAF_FIELD(Color, Color, "Color")
#undef SF_LEAF_FIELD

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static_assert(sizeof(E) == sizeof(std::int32_t), "enumerations in content are 32-bit");
    static const EnumInfo* Info() {
        static const EnumInfo info = [] {
            EnumInfo i;
            if constexpr (detail::kHasEnumNames<E>) {
                i.name = EnumNames<E>::Name();
                for (auto& [n, v] : EnumNames<E>::Values()) i.values.emplace_back(n, v);
            } else {
                i.name = "enum";
            }
            return i;
        }();
        return &info;
    }
    static const FieldType* Get() {
        static const FieldType type = [] {
            FieldType t = detail::LeafType<E>(FieldKind::Enum, Info()->name);
            t.enumInfo = Info();
            return t;
        }();
        return &type;
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static const FieldType* Get() {
        static const FieldType type = [] {
            FieldType t;
            t.kind = FieldKind::List;
            t.element = FieldTypeOf<T>();
            t.name = "list of " + t.element->name;
            t.listSize = [](const void* l) { return static_cast<const std::vector<T>*>(l)->size(); };
            t.listResize = [](void* l, std::size_t n) { static_cast<std::vector<T>*>(l)->resize(n); };
            t.listAt = [](void* l, std::size_t i) -> void* {
                return &(*static_cast<std::vector<T>*>(l))[i];
            };
            t.copy = &detail::CopyValue<std::vector<T>>;
            return t;
        }();
        return &type;
    }
};

// A nested record: any class with a static Describe(TypeBuilder<T>&) that is not a component.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_class_v<T> && detail::kHasDescribe<T> &&
                                       !std::is_base_of_v<Component, T>>> {
    static const FieldType* Get() {
        static const FieldType type = [] {
            FieldType t;
            t.kind = FieldKind::Record;
            t.target = &TypeOf<T>;
            t.name = "record";
            t.copy = &detail::CopyValue<T>;
            return t;
        }();
        return &type;
    }
};

template <class T>
struct FieldTraits<Ref<T>> {
    static const FieldType* Get() {
        static const FieldType type = [] {
            FieldType t;
            t.copy = &detail::CopyValue<Ref<T>>;
            if constexpr (std::is_same_v<T, GameObject>) {
                t.kind = FieldKind::ObjectRef;
                t.name = "GameObject";
                // T, not GameObject: the cast must wait until the type is complete.
                t.accepts = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
            } else {
                t.kind = FieldKind::ComponentRef;
                t.target = &TypeOf<T>;
                t.name = "component reference";
                t.accepts = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
            }
            return t;
        }();
        return &type;
    }
};

template <class T>
struct FieldTraits<Asset<T>> {
    static const FieldType* Get() {
        static const FieldType type = [] {
            FieldType t;
            t.kind = FieldKind::Asset;
            t.name = "asset";
            t.assetType = typeid(T);
            t.setAsset = [](void* f, std::shared_ptr<const void> a) {
                *static_cast<Asset<T>*>(f) = std::static_pointer_cast<const T>(std::move(a));
            };
            t.getAsset = [](const void* f) -> std::shared_ptr<const void> {
                return *static_cast<const Asset<T>*>(f);
            };
            t.copy = &detail::CopyValue<Asset<T>>;
            return t;
        }();
        return &type;
    }
};

template <>
struct FieldTraits<BoundEvent> {
    static const FieldType* Get();
};

// ---- describing a type --------------------------------------------------------------

namespace detail {
template <class T, class M, class Owner>
struct MemberField final : FieldInfo {
    M Owner::*member;
    explicit MemberField(M Owner::*m) : member(m) {}
    void* Address(void* object) const override { return &(static_cast<T*>(object)->*member); }
};

template <class A>
struct OpParam;
template <> struct OpParam<void> { static constexpr auto kind = Operation::Param::None; };
template <> struct OpParam<bool> { static constexpr auto kind = Operation::Param::Bool; };
template <> struct OpParam<int> { static constexpr auto kind = Operation::Param::Int; };
template <> struct OpParam<float> { static constexpr auto kind = Operation::Param::Float; };
template <> struct OpParam<std::string> { static constexpr auto kind = Operation::Param::String; };

template <class A>
A ArgAs(const OpArg& arg) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>) {
        if (auto* b = std::get_if<bool>(&arg)) return *b;
        if (auto* i = std::get_if<int>(&arg)) return *i != 0;
        return false;
    } else if constexpr (std::is_same_v<D, int>) {
        if (auto* i = std::get_if<int>(&arg)) return *i;
        if (auto* f = std::get_if<float>(&arg)) return static_cast<int>(*f);
        return 0;
    } else if constexpr (std::is_same_v<D, float>) {
        if (auto* f = std::get_if<float>(&arg)) return *f;
        if (auto* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
        return 0.0f;
    } else if constexpr (std::is_same_v<D, std::string>) {
        if (auto* s = std::get_if<std::string>(&arg)) return *s;
        return std::string();
    } else {
        static_assert(sizeof(D) == 0, "unsupported operation parameter");
    }
}
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    TypeBuilder& Name(std::string name) {
        info_.name = std::move(name);
        return *this;
    }

    template <class M, class Owner>
    TypeBuilder& Field(std::string name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>, "field of another type");
        auto field = std::make_unique<detail::MemberField<T, M, Owner>>(member);
        field->name = std::move(name);
        field->type = FieldTypeOf<M>();
        info_.fields.push_back(std::move(field));
        return *this;
    }

    // Limits the int field added last to [lo, hi]; loading reports a value outside them.
    TypeBuilder& Range(std::int32_t lo, std::int32_t hi) {
        info_.fields.back()->range.emplace(lo, hi);
        return *this;
    }

    template <class R, class Owner>
    TypeBuilder& Operation(std::string name, R (Owner::*fn)()) {
        return AddOperation(std::move(name), engine::Operation::Param::None,
                            [fn](Component& c, const OpArg&) { (Self(c)->*fn)(); });
    }
    template <class R, class Owner, class A>
    TypeBuilder& Operation(std::string name, R (Owner::*fn)(A)) {
        using D = std::decay_t<A>;
        return AddOperation(std::move(name), detail::OpParam<D>::kind,
                            [fn](Component& c, const OpArg& arg) {
                                (Self(c)->*fn)(detail::ArgAs<D>(arg));
                            });
    }

    // The content check of the type (see TypeInfo::check).
    template <class Owner>
    TypeBuilder& Check(std::vector<std::pair<std::string, std::string>> (Owner::*fn)() const) {
        info_.check = [fn](const Component& c) {
            return (static_cast<const T*>(TypeOf<T>().self(const_cast<Component*>(&c)))->*fn)();
        };
        return *this;
    }

private:
    static T* Self(Component& c) { return static_cast<T*>(TypeOf<T>().self(&c)); }
    TypeBuilder& AddOperation(std::string name, engine::Operation::Param param,
                              std::function<void(Component&, const OpArg&)> call) {
        info_.operations.push_back({std::move(name), param, std::move(call)});
        return *this;
    }
    TypeInfo& info_;
};

namespace detail {
// Defined in Component.h: which per-frame moments a component type overrides.
template <class T>
std::uint32_t MomentsOf();
template <class T>
void SetMomentBatches(TypeInfo& info);
void FinishComponentType(TypeInfo& info);
// The unqualified class name of a C++ type, the default name of its description.
std::string PlainTypeName(const std::type_info& type);
}  // namespace detail

// The description of T, built on first use from T::Describe. Component types are also
// registered by name then.
template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo* const info = [] {
        auto* i = new TypeInfo();  // lives for the whole run, like the type itself
        i->name = detail::PlainTypeName(typeid(T));
        if constexpr (std::is_base_of_v<Component, T>) {
            i->isComponent = true;
            i->moments = detail::MomentsOf<T>();
            detail::SetMomentBatches<T>(*i);
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
                i->create = [] { return static_cast<Component*>(new T()); };
            i->self = [](Component* c) -> void* { return static_cast<T*>(c); };
            i->isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        }
        if constexpr (detail::kHasDescribe<T>) {
            TypeBuilder<T> builder(*i);
            T::Describe(builder);
        }
        if constexpr (std::is_base_of_v<Component, T>) detail::FinishComponentType(*i);
        return i;
    }();
    return *info;
}

}  // namespace engine
