/*
 * Describes the registered types as JSON. Catalog collects entries in two maps: AddType describes
 * a type's fields through Describe, which calls AddType back for record types, so records
 * reachable only through fields get in too. Once every type is added, Finish joins the maps, and
 * Write lays the result out as text.
 */
#include "engine/data/TypeCatalog.h"

#include <map>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/data/JsonParser.h"

namespace engine {

namespace {

const char* KindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool: return "bool";
        case FieldKind::Int: return "int";
        case FieldKind::Float: return "float";
        case FieldKind::String: return "string";
        case FieldKind::Enum: return "enum";
        case FieldKind::Vec2: return "vector2";
        case FieldKind::Vec3: return "vector3";
        case FieldKind::Color: return "color";
        case FieldKind::List: return "list";
        case FieldKind::Record: return "record";
        case FieldKind::ObjectRef: return "object";
        case FieldKind::ComponentRef: return "component";
        case FieldKind::Asset: return "asset";
        case FieldKind::Event: return "event";
    }
    // Reached only by a value outside the enumerators; the switch has no default case.
    return "?";
}

const char* ParamName(Operation::Param param) {
    switch (param) {
        case Operation::Param::None: return "none";
        case Operation::Param::Bool: return "bool";
        case Operation::Param::Int: return "int";
        case Operation::Param::Float: return "float";
        case Operation::Param::String: return "string";
        case Operation::Param::Object: return "object";
    }
    return "?";
}

class Catalog {
public:
    void AddType(const TypeInfo& type) {
        // Besides avoiding duplicate work, this ends the recursion for a record that contains
        // itself, directly or through a list.
        if (types_.count(type.name)) return;
        // Describe may add more types while this reference is in use, which is fine because
        // inserting into a std::map doesn't move its elements.
        Json& entry = types_[type.name];  // placed first: a record may hold its own kind
        entry["component"] = type.isComponent;
        // Left out for records; for a component it tells whether the type has a create function,
        // without which SceneLoader refuses it.
        if (type.isComponent) entry["creatable"] = static_cast<bool>(type.create);
        Json fields = Json::object();
        for (const auto& field : type.fields) fields[field->name] = Describe(*field->type);
        Json operations = Json::object();
        for (const Operation& op : type.operations) operations[op.name] = ParamName(op.param);
        entry["fields"] = std::move(fields);
        entry["operations"] = std::move(operations);
    }

    Json Finish() const {
        Json out = Json::object();
        Json types = Json::object();
        for (const auto& [name, entry] : types_) types[name] = entry;
        Json enums = Json::object();
        for (const auto& [name, values] : enums_) enums[name] = values;
        out["types"] = std::move(types);
        out["enums"] = std::move(enums);
        return out;
    }

private:
    // Lists nest: a list of records named "Step" becomes a "list" whose "element" has kind
    // "record" and type "Step", and "Step" gets its own entry under "types".
    Json Describe(const FieldType& type) {
        Json d = Json::object();
        d["kind"] = KindName(type.kind);
        switch (type.kind) {
            case FieldKind::Enum:
                d["enum"] = type.name;
                // The value names are stored once per enum, however many fields use it. Their
                // numbers are left out.
                if (type.enumInfo && !enums_.count(type.name)) {
                    Json values = Json::array();
                    for (const auto& [valueName, number] : type.enumInfo->values)
                        values.push_back(valueName);
                    enums_[type.name] = std::move(values);
                }
                break;
            case FieldKind::List: d["element"] = Describe(*type.element); break;
            case FieldKind::Record: {
                const TypeInfo& record = type.target();
                d["type"] = record.name;
                AddType(record);
                break;
            }
            // Only names the target and doesn't add it, unlike a record.
            case FieldKind::ComponentRef: d["type"] = type.target().name; break;
            default: break;
        }
        return d;
    }

    std::map<std::string, Json> types_;
    std::map<std::string, Json> enums_;
};

// Objects down to `depth` one entry a line, anything deeper on one line: a field or an enum
// per line keeps the committed copy of this output readable and its diffs small.
void Write(std::ostream& out, const Json& value, int depth, int indent) {
    // Scalars, arrays and empty objects also end up here at any depth, so an enum's values share
    // one line.
    if (depth == 0 || !value.is_object() || value.empty()) {
        out << value.dump();
        return;
    }
    out << "{\n";
    bool first = true;
    for (const auto& [key, entry] : value.items()) {
        if (!first) out << ",\n";
        first = false;
        // Dumping the key as JSON adds the quotes and any escapes.
        out << std::string(indent + 1, ' ') << Json(key).dump() << ": ";
        Write(out, entry, depth - 1, indent + 1);
    }
    out << "\n" << std::string(indent, ' ') << "}";
}

}  // namespace

void WriteTypeCatalog(std::ostream& out) {
    Catalog catalog;
    for (const TypeInfo* type : TypeRegistry::All()) catalog.AddType(*type);
    // The four levels are the whole catalog, "types" or "enums", one type, and its "fields" or
    // "operations". A field's description lies below them and so fits on one line.
    Write(out, catalog.Finish(), 4, 0);
    out << "\n";
}

}  // namespace engine
