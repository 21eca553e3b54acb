/*
 * Writes JSON values into the fields of C++ objects, led by the type descriptions that TypeInfo
 * and FieldType give. ReadFields matches the keys of an object to fields, and ReadValue converts
 * each value by its kind, calling itself for lists and ReadFields for records, so nested data is
 * read to its full depth. References, assets and event calls have readers of their own, which go
 * through the resolver and the asset cache. A bad value is reported with its field path and
 * skipped, so one pass finds the problems of the whole object and a field that fails keeps the
 * value it had.
 */
#include "engine/data/FieldReader.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/data/AssetCache.h"
#include "engine/data/JsonParser.h"
#include "engine/data/Quoted.h"
#include "engine/data/ReferenceResolver.h"

namespace engine {

namespace {

// The tail shared by the messages about a value of the wrong kind; it names the kind, not the
// value.
std::string Got(const JsonValue& value) {
    return ", got " + JsonParser::KindOf(value);
}

// Gives nothing for a fraction, for a number outside 32 bits and for a value that is not a number.
// 2147483647 is accepted and 2147483648 is not.
std::optional<std::int32_t> AsInt(const JsonValue& v) {
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    // Unsigned values are compared as unsigned: one above the signed 64-bit range would not
    // survive being read as a signed integer.
    if (v.is_number_unsigned()) {
        auto u = v.Unsigned();
        if (u <= static_cast<std::uint64_t>(hi)) return static_cast<std::int32_t>(u);
        return std::nullopt;
    }
    if (v.is_number_integer()) {
        auto i = v.Int();
        if (i >= lo && i <= hi) return static_cast<std::int32_t>(i);
        return std::nullopt;
    }
    if (v.is_number_float()) {  // 3.0 from a tool that writes every number as a float
        double d = v.Double();
        // The range is tested before the cast, because casting a double that does not fit is
        // undefined in C++. 3.0 gives 3, while 3.5 fails the floor test, and so does NaN, which
        // equals nothing.
        if (std::floor(d) == d && d >= lo && d <= hi) return static_cast<std::int32_t>(d);
    }
    return std::nullopt;
}

// A float, or nothing when the value is not a number a float can hold.
std::optional<float> AsFloat(const JsonValue& v) {
    if (!v.is_number()) return std::nullopt;
    double d = v.Double();
    // Tested as a double, since converting one beyond FLT_MAX to float is undefined: 1e39 is
    // refused here. A value with more digits than a float holds is rounded, not refused.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return std::nullopt;
    return static_cast<float>(d);
}

// Called after AsInt has refused the value, so an integer that gets here can only be out of range,
// and any other number is a fraction or too large.
std::string IntProblem(const JsonValue& v) {
    if (v.is_number_integer()) return "integer " + v.ToJson().dump() + " is out of range";
    if (v.is_number()) return "expected an integer, got " + v.ToJson().dump();
    return "expected an integer" + Got(v);
}

std::string FloatProblem(const JsonValue& v) {
    if (v.is_number()) return "number " + v.ToJson().dump() + " is out of range for a float";
    return "expected a number" + Got(v);
}

// [x, y] or [x, y, z] into `out`; false if the value is not a list of `min`..`max` numbers.
bool ReadNumbers(const JsonValue& v, std::size_t min, std::size_t max, float* out) {
    // The size is checked before anything is written, so `out` needs room for `max` numbers and no
    // more. Entries past the end of a shorter list are left alone, which lets callers fill in
    // defaults first.
    if (!v.is_array() || v.size() < min || v.size() > max) return false;
    for (std::size_t i = 0; i < v.size(); ++i) {
        auto f = AsFloat(v[i]);
        // Entries before the bad one are already in `out` by now, so callers read into a local
        // array and copy it only on success.
        if (!f) return false;
        out[i] = *f;
    }
    return true;
}

// Takes "#RRGGBB" or "#RRGGBBAA" in either letter case. "#FF8000" gives 1, 128 / 255 (about 0.502)
// and 0, with alpha left at 1.
std::optional<Color> ParseHexColor(std::string_view s) {
    if (s.size() != 7 && s.size() != 9) return std::nullopt;
    if (s[0] != '#') return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    // `i` steps over the digit pairs after the '#' and `c` over the channels. The length check
    // above makes sure that each pair is whole and that there are at most four.
    for (std::size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
        int value = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            char h = s[k];
            int digit = h >= '0' && h <= '9'   ? h - '0'
                        : h >= 'a' && h <= 'f' ? h - 'a' + 10
                        : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                               : -1;
            if (digit < 0) return std::nullopt;
            // The first digit of a pair counts sixteen times the second: "80" is 8 * 16 + 0 = 128.
            value = value * 16 + digit;
        }
        channels[c] = static_cast<float>(value) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

// "12]": the end of a list entry's field path.
void AppendIndex(std::string& path, std::size_t index) {
    // Room enough for the 20 digits of the largest 64-bit number. to_chars writes no terminating
    // zero, so the end it returns sets the length.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    path.append(digits, end);
    path += ']';
}

bool IsIndex(std::string_view s) {
    // At most nine digits, so the value stays below a thousand million and std::stoul cannot
    // overflow on it. A longer run of digits is looked up as a type name instead.
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Worded to follow "takes" in the message of a call whose argument is of the wrong kind.
const char* ParamName(Operation::Param p) {
    switch (p) {
        case Operation::Param::None:
            return "nothing";
        case Operation::Param::Bool:
            return "a bool";
        case Operation::Param::Int:
            return "an integer";
        case Operation::Param::Float:
            return "a number";
        case Operation::Param::String:
            return "a string";
        case Operation::Param::Object:
            return "an object reference";
    }
    return "?";
}

}  // namespace

// Both pointers may be null. Without `assets` an asset path is an error, and without `references`
// so is a reference to an object; null still clears a field of either kind.
FieldReader::FieldReader(Diagnostics& diagnostics, std::string file, AssetCache* assets,
                         ReferenceResolver* references)
    : diagnostics_(diagnostics), assets_(assets), references_(references) {
    where_.file = std::move(file);
}

void FieldReader::Report(const std::string& field, std::string_view message) {
    ++problems_;
    // The field goes into a copy, so where_ keeps only what holds for every report.
    ContentLocation at = where_;
    at.field = field;
    diagnostics_.Report(at, message);
}

// Fields that the file does not name are left as they are, so an object keeps its defaults for
// them. `skip` is a key that is passed over without a report.
void FieldReader::ReadFields(const TypeInfo& type, void* object, const JsonValue& fields,
                             const std::string& prefix, std::string_view skip) {
    if (!fields.is_object()) {
        Report(prefix, "expected an object of fields" + Got(fields));
        return;
    }
    // One path string for all the fields, each written over the last: most are longer than
    // a string holds without allocating.
    std::string path = prefix.empty() ? std::string() : prefix + ".";
    // The length of the part that stays. With the prefix "Level" the path starts as "Level." and
    // the stem is 6, so cutting back to it drops the last field's name.
    const std::size_t stem = path.size();
    for (const JsonMember& member : fields.Members()) {
        const std::string_view name = member.key();
        const JsonValue& value = member.value();
        if (!skip.empty() && name == skip) continue;
        path.resize(stem);
        path += name;
        const FieldInfo* field = type.FindField(name);
        if (!field) {
            Report(path, "unknown field");
            continue;
        }
        // The range belongs to the field, not to its type, so it is checked here, where the field
        // is known. A value that is no integer at all passes by and is reported by ReadValue.
        if (field->range && field->type->kind == FieldKind::Int) {
            const auto [lo, hi] = *field->range;
            if (auto i = AsInt(value); i && (*i < lo || *i > hi)) {
                Report(path, std::to_string(*i) + " is out of range (" + std::to_string(lo) +
                                 " to " + std::to_string(hi) + ")");
                continue;
            }
        }
        ReadValue(*field->type, field->Address(object), value, path);
    }
}

// `address` must point to an object of exactly the C++ type that `type` describes, because the
// casts below check nothing. Each case converts the value in full before it writes.
void FieldReader::ReadValue(const FieldType& type, void* address, const JsonValue& v,
                            const std::string& field) {
    switch (type.kind) {
        case FieldKind::Bool:
            if (!v.is_boolean()) return Report(field, "expected true or false" + Got(v));
            *static_cast<bool*>(address) = v.Bool();
            return;
        case FieldKind::Int: {
            auto i = AsInt(v);
            if (!i) return Report(field, IntProblem(v));
            *static_cast<std::int32_t*>(address) = *i;
            return;
        }
        case FieldKind::Float: {
            auto f = AsFloat(v);
            if (!f) return Report(field, FloatProblem(v));
            *static_cast<float*>(address) = *f;
            return;
        }
        case FieldKind::String:
            if (!v.is_string()) return Report(field, "expected a string" + Got(v));
            *static_cast<std::string*>(address) = v.String();
            return;
        case FieldKind::Enum: {
            const EnumInfo& info = *type.enumInfo;
            // A name is looked up among the enum's values and the number that goes with it is
            // stored.
            if (v.is_string()) {
                const auto* value = info.Find(v.String());
                if (!value)
                    return Report(field, "unknown value " + Quoted(v.String()) +
                                             " of " + Quoted(info.name));
                *static_cast<std::int32_t*>(address) = value->second;
                return;
            }
            // AsInt also takes whole floats, so 2.0 counts as 2.
            auto i = v.is_number() ? AsInt(v) : std::nullopt;
            if (!i)
                return Report(field, "expected a name or number of " + Quoted(info.name) + Got(v));
            // An enum with no listed values accepts any 32-bit integer, since there is nothing to
            // compare with.
            if (!info.values.empty() && !info.Find(*i))
                return Report(field, "enum value " + std::to_string(*i) + " is out of range for " +
                                         Quoted(info.name));
            *static_cast<std::int32_t*>(address) = *i;
            return;
        }
        case FieldKind::Vec2: {
            float n[2];
            if (!ReadNumbers(v, 2, 2, n)) return Report(field, "expected [x, y]" + Got(v));
            *static_cast<Vec2*>(address) = Vec2(n[0], n[1]);
            return;
        }
        case FieldKind::Vec3: {
            // Two numbers are enough here: [1, 2] gives (1, 2, 0), the z coming from this initial
            // value.
            float n[3] = {0, 0, 0};
            if (!ReadNumbers(v, 2, 3, n)) return Report(field, "expected [x, y, z]" + Got(v));
            *static_cast<Vec3*>(address) = Vec3(n[0], n[1], n[2]);
            return;
        }
        case FieldKind::Color: {
            if (v.is_string()) {
                auto c = ParseHexColor(v.String());
                if (!c)
                    return Report(field, "bad colour " + Quoted(v.String()) +
                                             " (expected \"#RRGGBB\" or \"#RRGGBBAA\")");
                *static_cast<Color*>(address) = *c;
                return;
            }
            // With three numbers the alpha stays 1. The numbers are not held to the range 0 to 1
            // at this point.
            float n[4] = {1, 1, 1, 1};
            if (!ReadNumbers(v, 3, 4, n))
                return Report(field, "expected [r, g, b, a] or \"#RRGGBBAA\"" + Got(v));
            *static_cast<Color*>(address) = Color(n[0], n[1], n[2], n[3]);
            return;
        }
        case FieldKind::List: {
            if (!v.is_array()) return Report(field, "expected a list" + Got(v));
            // Checked before the resize, so a huge list costs no memory for its entries.
            if (v.size() > kMaxListLength)
                return Report(field,
                              "list is longer than " + std::to_string(kMaxListLength) + " entries");
            // The file gives the whole list: every entry starts from its type's defaults.
            type.listResize(address, 0);
            // The size is set once, before any address is taken, so the loop does not move entries
            // as it fills them. An entry that fails to read stays in the list with its defaults.
            type.listResize(address, v.size());
            std::string at = field + "[";
            // As in ReadFields, the fixed part of the path is kept: "items[" becomes "items[0]",
            // then "items[1]", and a record inside adds ".sprite" to that.
            const std::size_t stem = at.size();
            for (std::size_t i = 0; i < v.size(); ++i) {
                at.resize(stem);
                AppendIndex(at, i);
                ReadValue(*type.element, type.listAt(address, i), v[i], at);
            }
            return;
        }
        case FieldKind::Record:
            if (!v.is_object()) return Report(field, "expected an object" + Got(v));
            ReadFields(type.target(), address, v, field);
            return;
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            return ReadReference(type, address, v, field);
        case FieldKind::Asset:
            return ReadAsset(type, address, v, field);
        case FieldKind::Event:
            return ReadEvent(*static_cast<BoundEvent*>(address), v, field);
    }
}

// Splits a reference at its first colon: "#panel:Image" asks the resolver for "#panel" and leaves
// "Image" in `selector`. With no colon `selector` is not touched, so callers pass an empty one.
// `listed` is filled by the resolver, for selectors that are numbers.
GameObject* FieldReader::Resolve(std::string_view text, std::string& selector,
                                 std::vector<Component*>& listed, std::string& error) {
    if (!references_) {
        error = "references to scene objects are not allowed here";
        return nullptr;
    }
    std::string_view base = text;
    if (auto colon = text.find(':'); colon != std::string_view::npos) {
        base = base.substr(0, colon);
        selector = text.substr(colon + 1);
        // "#panel:" is refused here; let through, it would look the same as a reference with no
        // selector.
        if (selector.empty()) {
            error = "empty component selector in " + Quoted(text);
            return nullptr;
        }
    }
    return references_->ResolveObject(base, listed, error);
}

// Picks a component of `object` in one of three ways: the first that fits when there is no
// selector, the entry of `listed` for a number, or the first of a named type. `fieldType` and
// `wanted` both limit the choice when given, and either may be null.
Component* FieldReader::SelectComponent(std::string_view text, GameObject& object,
                                        const std::string& selector,
                                        const std::vector<Component*>& listed,
                                        const FieldType* fieldType, const TypeInfo* wanted,
                                        std::string& error) {
    auto fits = [&](const Component* c) {
        return (!fieldType || fieldType->accepts(c)) && (!wanted || wanted->isInstance(c));
    };
    // Needs one of the two to be set. When both are null every component fits, and ReadCall
    // refuses a call with neither a type nor a selector, so this is not reached then.
    auto wantedName = [&] { return wanted ? wanted->name : fieldType->target().name; };
    Component* found = nullptr;
    if (selector.empty()) {
        for (const auto& c : object.components())
            if (fits(c.get())) {
                found = c.get();
                break;
            }
        if (!found) error = Quoted(text) + " has no component of type " + Quoted(wantedName());
        return found;
    }
    if (IsIndex(selector)) {
        std::size_t index = std::stoul(selector);
        // Numbers count from 0 in the order of `listed`, not of the object's own components: with
        // two listed, "#panel:1" is the second and "#panel:2" is an error.
        if (index >= listed.size()) {
            error = Quoted(text) + " names component " + selector + " but the object lists " +
                    std::to_string(listed.size());
            return nullptr;
        }
        found = listed[index];
        // A component that could not be made keeps its place as null, so the numbers of those
        // after it do not shift.
        if (!found) {
            error = Quoted(text) + " names a component that could not be made";
            return nullptr;
        }
    } else {
        const TypeInfo* type = TypeRegistry::Find(selector);
        if (!type) {
            error = "unknown component type " + Quoted(selector) + " in " + Quoted(text);
            return nullptr;
        }
        for (const auto& c : object.components())
            if (type->isInstance(c.get())) {
                found = c.get();
                break;
            }
        if (!found) {
            error = Quoted(text) + " has no component of type " + Quoted(selector);
            return nullptr;
        }
    }
    // A selector says which component is meant but not that the field can hold it, so the type is
    // checked here for both kinds of selector.
    if (!fits(found)) {
        error = Quoted(text) + " is of type " + Quoted(found->type().name) + ", not " +
                Quoted(wantedName());
        return nullptr;
    }
    return found;
}

void FieldReader::ReadReference(const FieldType& type, void* address, const JsonValue& v,
                                const std::string& field) {
    // Object and component references share RefBase, so the id is written the same way for both.
    auto* ref = static_cast<RefBase*>(address);
    if (v.is_null()) {
        ref->id = {};
        return;
    }
    if (!v.is_string()) return Report(field, "expected a reference \"#id\"" + Got(v));
    const std::string_view text = v.String();
    // An empty string clears the reference, just as null does, and needs no resolver.
    if (text.empty()) {
        ref->id = {};
        return;
    }
    std::string selector, error;
    std::vector<Component*> listed;
    GameObject* object = Resolve(text, selector, listed, error);
    if (!object) return Report(field, error);
    if (type.kind == FieldKind::ObjectRef) {
        // Refused rather than ignored, as the field would otherwise point at the whole object
        // where the file names one part of it.
        if (!selector.empty())
            return Report(field, Quoted(text) + " names a component, the field needs an object");
        ref->id = object->id();
        return;
    }
    Component* c = SelectComponent(text, *object, selector, listed, &type, nullptr, error);
    if (!c) return Report(field, error);
    ref->id = c->id();
}

void FieldReader::ReadAsset(const FieldType& type, void* address, const JsonValue& v,
                            const std::string& field) {
    // The old asset stays in the field until the new one has loaded; only null clears it.
    if (v.is_null()) {
        type.setAsset(address, nullptr);
        return;
    }
    if (!v.is_string()) return Report(field, "expected an asset path" + Got(v));
    if (!assets_) return Report(field, "assets cannot be loaded here");
    std::string error;
    auto asset =
        assets_->Load(type.assetType, v.String(), diagnostics_, error);
    if (!asset) return Report(field, error);
    type.setAsset(address, std::move(asset));
}

void FieldReader::ReadEvent(BoundEvent& event, const JsonValue& v, const std::string& field) {
    if (!v.is_array()) return Report(field, "expected a list of calls" + Got(v));
    if (v.size() > kMaxListLength)
        return Report(field, "list is longer than " + std::to_string(kMaxListLength) + " entries");
    // The file's list replaces the calls the event had, but only once it is known to be a list of
    // allowed length.
    event.calls.clear();
    std::string at = field + "[";
    const std::size_t stem = at.size();
    for (std::size_t i = 0; i < v.size(); ++i) {
        at.resize(stem);
        AppendIndex(at, i);
        // The result is not needed: a bad call has been reported and is left out, and the ones
        // after it are still read. The event may so end up with fewer calls than the file lists,
        // while the reported index is still that of the file.
        ReadCall(v[i], at, event);
    }
}

// Adds one call to `event`, or reports why not and leaves the event as it was. The call is built
// in a local and added last, after every check.
bool FieldReader::ReadCall(const JsonValue& v, const std::string& field, BoundEvent& event) {
    if (!v.is_object()) {
        Report(field, "expected a call {\"target\", \"type\", \"op\"}" + Got(v));
        return false;
    }
    bool ok = true;
    // Goes through all the keys before giving up, so several misspelt ones are reported together.
    for (const JsonMember& member : v.Members()) {
        const std::string_view key = member.key();
        if (key != "target" && key != "type" && key != "op" && key != "arg" && key != "value") {
            Report(field, "unknown key " + Quoted(key));
            ok = false;
        }
    }
    // Gives null both for a missing key and for one that is not a string; only the second clears
    // `ok`. That is why `ok` is tested before the missing keys are.
    auto text = [&](const char* key) -> const JsonValue* {
        const JsonValue* found = v.Find(key);
        if (!found) return nullptr;
        if (!found->is_string()) {
            Report(field, std::string("'") + key + "' must be a string" + Got(*found));
            ok = false;
            return nullptr;
        }
        return found;
    };
    const JsonValue* target = text("target");
    const JsonValue* typeName = text("type");
    const JsonValue* opName = text("op");
    if (!ok) return false;
    if (!target) {
        Report(field, "call without a 'target'");
        return false;
    }
    if (!opName) {
        Report(field, "call without an 'op'");
        return false;
    }

    const std::string_view targetText = target->String();
    std::string selector, error;
    std::vector<Component*> listed;
    GameObject* object = Resolve(targetText, selector, listed, error);
    if (!object) {
        Report(field, error);
        return false;
    }
    const TypeInfo* wanted = nullptr;
    if (typeName) {
        wanted = TypeRegistry::Find(typeName->String());
        if (!wanted) {
            Report(field, "unknown component type " + Quoted(typeName->String()));
            return false;
        }
    } else if (selector.empty()) {
        // Something has to say which component is meant: a 'type', or a selector in the target
        // such as "#door:Animator". With both, the selector chooses and the type is checked
        // against the choice.
        Report(field, "call without a 'type'");
        return false;
    }
    Component* component =
        SelectComponent(targetText, *object, selector, listed, nullptr, wanted, error);
    if (!component) {
        Report(field, error);
        return false;
    }
    const std::string_view name = opName->String();
    // Looked up in the component's actual type, which may be more specific than the 'type' the
    // file gives.
    const Operation* op = component->type().FindOperation(name);
    if (!op) {
        Report(field,
               "unknown operation " + Quoted(name) + " of " + Quoted(component->type().name));
        return false;
    }

    BoundEvent::Call call;
    call.target = component;
    call.operation = op;
    if (const JsonValue* it = v.Find("value")) {
        if (!it->is_boolean()) {
            Report(field, "'value' must be true or false" + Got(*it));
            return false;
        }
        call.passesValue = it->Bool();
    }
    const JsonValue* arg = v.Find("arg");
    // Checked before 'arg', so an operation without a parameter is reported as such even when the
    // call gives both.
    if (call.passesValue && op->param == Operation::Param::None) {
        Report(field, Quoted(name) + " takes no argument, so it cannot take the event's value");
        return false;
    }
    // A null 'arg' counts as none, and "value": false may stand beside an 'arg'.
    if (arg && !arg->is_null()) {
        if (call.passesValue) {
            Report(field, "give either 'arg' or 'value', not both");
            return false;
        }
        // Returns false so that each case below can report and leave in one statement.
        auto wrong = [&] {
            Report(field, Quoted(name) + " takes " + ParamName(op->param) + Got(*arg));
            return false;
        };
        // The argument is stored as the type the operation takes, whatever way the number was
        // written: 2 becomes a float for a Float parameter, and 2.0 an int for an Int one.
        switch (op->param) {
            case Operation::Param::None:
                return wrong();
            case Operation::Param::Bool:
                if (!arg->is_boolean()) return wrong();
                call.argument = arg->Bool();
                break;
            case Operation::Param::Int: {
                auto i = AsInt(*arg);
                if (!i) return wrong();
                call.argument = static_cast<int>(*i);
                break;
            }
            case Operation::Param::Float: {
                auto f = AsFloat(*arg);
                if (!f) return wrong();
                call.argument = *f;
                break;
            }
            case Operation::Param::String:
                if (!arg->is_string()) return wrong();
                // Copied into a string of its own, so the call does not depend on the JSON
                // document staying alive.
                call.argument = std::string(arg->String());
                break;
            case Operation::Param::Object: {
                if (!arg->is_string()) return wrong();
                std::string argSelector;
                std::vector<Component*> argListed;
                GameObject* argObject = Resolve(arg->String(), argSelector,
                                                argListed, error);
                if (!argObject) {
                    Report(field, error);
                    return false;
                }
                // The object is kept by its id rather than by pointer, as in ReadReference.
                call.argument = argObject->id();
                break;
            }
        }
    }
    event.calls.push_back(std::move(call));
    return true;
}

}  // namespace engine
