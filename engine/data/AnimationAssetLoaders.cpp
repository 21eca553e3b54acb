// Animation assets as JSON, read through described mirrors of the animation types so that
// their problems are worded like those of every other content file.
//
// A curve:      {"keys": [{"time": 0, "value": 0, "outTangent": 2},
//                         {"time": 1, "value": 1, "step": true}],
//                "preWrapMode": "Clamp", "postWrapMode": "Loop"}
//   "step": true holds the key's value until the next key (an infinite out-tangent).
// A clip:       {"name": "Show", "length": 0.5, "loop": false,
//                "curves": [{"path": "Icon", "property": "localScale.x", "curve": {...}}],
//                "events": [{"time": 0.5, "op": "Shown", "arg": 2}]}
// A controller: {"name": "Popup",
//                "parameters": [{"name": "Open", "type": "Trigger"}],
//                "layers": [{"name": "Base", "defaultState": "Idle", "states": [
//                  {"name": "Idle", "clip": "anim/Idle.clip.json", "transitions": [
//                    {"to": "Show", "conditions": [{"mode": "If", "parameter": "Open"}]}]}],
//                  "anyStateTransitions": []}]}
// Clips and controllers are checked with their own Validate once read.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/AnimatorController.h"
#include "engine/data/JsonParser.h"
#include "engine/data/StandardAssetLoaders.h"

namespace engine {

namespace {

// A mirror of CurveWrapMode for reading. CurveRecord::Make casts between the two by number, so
// these enumerators must keep the values of their counterparts there.
enum class WrapRecord : std::int32_t { Clamp, Loop, PingPong };

}  // namespace

// Specialised in namespace engine, which is why the unnamed namespace closes above and reopens
// below: a specialisation must stand in a namespace that encloses its template. It must also come
// before the code that reads a WrapRecord field.
template <>
struct EnumNames<WrapRecord> {
    static std::string Name() { return "CurveWrapMode"; }
    static std::vector<std::pair<std::string, int>> Values() {
        // The numbers are those of the WrapRecord enumerators in order, so "PingPong" becomes 2.
        // Reordering the enum means changing this table too.
        return {{"Clamp", 0}, {"Loop", 1}, {"PingPong", 2}};
    }
};

namespace {

// Mirrors Keyframe with one field more: `step` stands in for an infinite out-tangent, since JSON
// has no way to write infinity as a number.
struct KeyRecord {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
    bool step = false;
    static void Describe(TypeBuilder<KeyRecord>& t) {
        t.Name("Keyframe");
        t.Field("time", &KeyRecord::time);
        t.Field("value", &KeyRecord::value);
        t.Field("inTangent", &KeyRecord::inTangent);
        t.Field("outTangent", &KeyRecord::outTangent);
        t.Field("step", &KeyRecord::step);
    }
};

struct CurveRecord {
    std::vector<KeyRecord> keys;
    WrapRecord preWrapMode = WrapRecord::Clamp;
    WrapRecord postWrapMode = WrapRecord::Clamp;
    static void Describe(TypeBuilder<CurveRecord>& t) {
        t.Name("AnimationCurve");
        t.Field("keys", &CurveRecord::keys);
        t.Field("preWrapMode", &CurveRecord::preWrapMode);
        t.Field("postWrapMode", &CurveRecord::postWrapMode);
    }
    // Turns the record into the runtime curve. A key's `step` wins over its `outTangent`: {"time":
    // 1, "value": 1, "step": true, "outTangent": 5} becomes {1, 1, 0, infinity}, and the 5 is
    // dropped.
    AnimationCurve Make() const {
        std::vector<Keyframe> made;
        for (const KeyRecord& k : keys) {
            float out = k.step ? std::numeric_limits<float>::infinity() : k.outTangent;
            made.push_back({k.time, k.value, k.inTangent, out});
        }
        AnimationCurve curve(std::move(made));
        // The constructor takes just the keys, so both wrap modes are set afterwards; left out,
        // the choice made in the JSON would be lost.
        curve.preWrapMode = static_cast<CurveWrapMode>(preWrapMode);
        curve.postWrapMode = static_cast<CurveWrapMode>(postWrapMode);
        return curve;
    }
};

// One animated property of a clip. LoadClip hands these to AddCurve with `component` last, after
// the curve, which differs from the order of the fields here.
struct ClipCurveRecord {
    std::string path;
    AnimatedProperty property = AnimatedProperty::PositionX;
    std::string component;
    CurveRecord curve;
    static void Describe(TypeBuilder<ClipCurveRecord>& t) {
        t.Name("ClipCurve");
        t.Field("path", &ClipCurveRecord::path);
        t.Field("property", &ClipCurveRecord::property);
        t.Field("component", &ClipCurveRecord::component);
        t.Field("curve", &ClipCurveRecord::curve);
    }
};

struct EventRecord {  // "arg" is read apart: it may be of any of the argument kinds
    float time = 0;
    std::string op;
    static void Describe(TypeBuilder<EventRecord>& t) {
        t.Name("AnimationEvent");
        t.Field("time", &EventRecord::time);
        t.Field("op", &EventRecord::op);
    }
};

// The plain fields of a clip. Its "events" are missing on purpose: an argument can be of several
// kinds, which a described field of one type cannot hold, so LoadClip walks that list by hand.
struct ClipRecord {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<ClipCurveRecord> curves;
    static void Describe(TypeBuilder<ClipRecord>& t) {
        t.Name("AnimationClip");
        t.Field("name", &ClipRecord::name);
        t.Field("length", &ClipRecord::length);
        t.Field("loop", &ClipRecord::loop);
        t.Field("curves", &ClipRecord::curves);
    }
};

// All three defaults are copied to the controller whatever `type` is; nothing in this loader picks
// one by type or objects to the others being set.
struct ParameterRecord {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultFloat = 0;
    std::int32_t defaultInt = 0;
    bool defaultBool = false;
    static void Describe(TypeBuilder<ParameterRecord>& t) {
        t.Name("AnimatorParameter");
        t.Field("name", &ParameterRecord::name);
        t.Field("type", &ParameterRecord::type);
        t.Field("defaultFloat", &ParameterRecord::defaultFloat);
        t.Field("defaultInt", &ParameterRecord::defaultInt);
        t.Field("defaultBool", &ParameterRecord::defaultBool);
    }
};

struct ConditionRecord {
    ConditionMode mode = ConditionMode::If;
    std::string parameter;
    float threshold = 0;
    static void Describe(TypeBuilder<ConditionRecord>& t) {
        t.Name("AnimatorCondition");
        t.Field("mode", &ConditionRecord::mode);
        t.Field("parameter", &ConditionRecord::parameter);
        t.Field("threshold", &ConditionRecord::threshold);
    }
};

// Serves both a state's own transitions and a layer's any-state ones. `to` stays a plain name
// here, so it may refer to a state that comes later in the file.
struct TransitionRecord {
    std::string to;
    std::vector<ConditionRecord> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;
    float offset = 0;
    bool canTransitionToSelf = true;
    static void Describe(TypeBuilder<TransitionRecord>& t) {
        t.Name("AnimatorTransition");
        t.Field("to", &TransitionRecord::to);
        t.Field("conditions", &TransitionRecord::conditions);
        t.Field("hasExitTime", &TransitionRecord::hasExitTime);
        t.Field("exitTime", &TransitionRecord::exitTime);
        t.Field("duration", &TransitionRecord::duration);
        t.Field("offset", &TransitionRecord::offset);
        t.Field("canTransitionToSelf", &TransitionRecord::canTransitionToSelf);
    }
    // Copies field by field. A new transition setting needs a member, a line in Describe and a
    // line here; without the last it would be read from the file and then lost.
    AnimatorTransition Make() const {
        AnimatorTransition made;
        made.to = to;
        for (const ConditionRecord& c : conditions)
            made.conditions.push_back({c.mode, c.parameter, c.threshold});
        made.hasExitTime = hasExitTime;
        made.exitTime = exitTime;
        made.duration = duration;
        made.offset = offset;
        made.canTransitionToSelf = canTransitionToSelf;
        return made;
    }
};

// The JSON gives the clip as a path, but after ReadRecord `clip` is an asset handle, so
// LoadController passes it straight to AddState.
struct StateRecord {
    std::string name;
    Asset<AnimationClip> clip;
    float speed = 1;
    std::vector<TransitionRecord> transitions;
    static void Describe(TypeBuilder<StateRecord>& t) {
        t.Name("AnimatorState");
        t.Field("name", &StateRecord::name);
        t.Field("clip", &StateRecord::clip);
        t.Field("speed", &StateRecord::speed);
        t.Field("transitions", &StateRecord::transitions);
    }
};

struct LayerRecord {
    std::string name;
    float defaultWeight = 1;
    std::string defaultState;
    std::vector<StateRecord> states;
    std::vector<TransitionRecord> anyStateTransitions;
    static void Describe(TypeBuilder<LayerRecord>& t) {
        t.Name("AnimatorLayer");
        t.Field("name", &LayerRecord::name);
        t.Field("defaultWeight", &LayerRecord::defaultWeight);
        t.Field("defaultState", &LayerRecord::defaultState);
        t.Field("states", &LayerRecord::states);
        t.Field("anyStateTransitions", &LayerRecord::anyStateTransitions);
    }
};

struct ControllerRecord {
    std::string name;
    std::vector<ParameterRecord> parameters;
    std::vector<LayerRecord> layers;
    static void Describe(TypeBuilder<ControllerRecord>& t) {
        t.Name("AnimatorController");
        t.Field("name", &ControllerRecord::name);
        t.Field("parameters", &ControllerRecord::parameters);
        t.Field("layers", &ControllerRecord::layers);
    }
};

// The name for a clip or controller that has none of its own. It cuts at the first dot, where
// std::filesystem's stem() would drop just the last extension and leave "Show.clip". A file name
// without a dot is returned whole, because substr accepts npos as a length.
std::string Stem(const AssetSource& source) {
    std::string stem = std::filesystem::path(source.path()).filename().string();
    return stem.substr(0, stem.find('.'));  // "anim/Show.clip.json" -> "Show"
}

// The file as a JSON object, or nothing with `error` set.
std::optional<JsonTree> ReadObject(AssetSource& source, const char* what, std::string& error) {
    auto json = source.ReadJson(error);
    if (!json) return std::nullopt;
    // A wrong root is fatal, unlike a bad field inside it: the loaders return null, and AssetCache
    // puts `error` after "unreadable asset '...': " and remembers the failure.
    if (!json->is_object()) {
        error = std::string("expected an object of ") + what + " fields, got " +
                JsonParser::KindOf(*json);
        return std::nullopt;
    }
    return json;
}

// The empty field name marks these as problems of the asset as a whole, since Validate's texts
// carry no JSON field to point at.
void ReportAll(AssetSource& source, const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) source.Report("", problem);
}

// A curve has no name to fill in and gets no Validate pass. Once the root is an object, the load
// yields a curve, with field problems left to the diagnostics.
std::shared_ptr<const void> LoadCurve(AssetSource& source, std::string& error) {
    auto json = ReadObject(source, "AnimationCurve", error);
    if (!json) return nullptr;
    CurveRecord record;
    source.ReadRecord(TypeOf<CurveRecord>(), &record, *json, "AnimationCurve");
    return std::make_shared<const AnimationCurve>(record.Make());
}

// An event's argument: none, or a bool, an integer, a number or a string.
std::optional<OpArg> ReadArgument(const JsonValue& arg) {
    // An explicit null is a valid "no argument", so it gives an empty OpArg inside the optional.
    // An empty optional means something else: a value that cannot be an argument.
    if (arg.is_null()) return OpArg{};
    if (arg.is_boolean()) return OpArg{arg.Bool()};
    if (arg.is_number_integer()) {
        auto i = arg.Int();
        // Checked before narrowing, so that a value too large is refused and not altered: with a
        // 32-bit int, 3000000000 gives nothing.
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            return std::nullopt;
        return OpArg{static_cast<int>(i)};
    }
    if (arg.is_number_float()) {
        double d = arg.Double();
        // Written as a negated <= so that NaN, which fails every ordered comparison, is refused
        // along with values beyond float's range. 1e39 is refused too, as the largest float is
        // about 3.4e38; converting such a double would be undefined.
        if (!(std::abs(d) <= std::numeric_limits<float>::max())) return std::nullopt;
        return OpArg{static_cast<float>(d)};
    }
    if (arg.is_string()) return OpArg{std::string(arg.String())};
    // Lists and objects end up here.
    return std::nullopt;
}

std::shared_ptr<const void> LoadClip(AssetSource& source, std::string& error) {
    auto json = ReadObject(source, "AnimationClip", error);
    if (!json) return nullptr;
    ClipRecord record;
    // "events" is named because ClipRecord does not describe that key; it is read from the same
    // tree further down.
    source.ReadRecord(TypeOf<ClipRecord>(), &record, *json, "AnimationClip", "events");

    auto clip = std::make_shared<AnimationClip>();
    clip->name = record.name.empty() ? Stem(source) : record.name;
    clip->length = record.length;
    clip->loop = record.loop;
    for (const ClipCurveRecord& c : record.curves)
        clip->AddCurve(c.path, c.property, c.curve.Make(), c.component);

    const JsonValue* events = json->Find("events");
    if (events && !events->is_array()) {
        source.Report("AnimationClip.events",
                      "expected a list" + std::string(", got ") + JsonParser::KindOf(*events));
        // Clearing the pointer makes the loop below run zero times, just as when the key is
        // absent. The clip still loads with its curves.
        events = nullptr;
    }
    for (std::size_t i = 0; events && i < events->size(); ++i) {
        // The index is the position in the file, counting skipped entries, so a bad argument in
        // the third event is reported at "AnimationClip.events[2].arg".
        std::string field = "AnimationClip.events[" + std::to_string(i) + "]";
        const JsonValue& entry = (*events)[i];
        if (!entry.is_object()) {
            source.Report(field, "expected an object, got " + JsonParser::KindOf(entry));
            continue;
        }
        // Made anew for each event, so one without "arg" gets an empty argument and not the
        // previous event's. An unusable "arg" is reported, but its event is still added, with an
        // empty argument.
        OpArg argument;
        if (const JsonValue* arg = entry.Find("arg")) {
            auto read = ReadArgument(*arg);
            if (!read)
                source.Report(field + ".arg", "expected a bool, a number or a string");
            else
                argument = *read;
        }
        EventRecord event;
        source.ReadRecord(TypeOf<EventRecord>(), &event, entry, field, "arg");
        // Checked after the argument and the other fields, so an event that also has a bad "arg"
        // gets both problems reported before it is dropped.
        if (event.op.empty()) {
            source.Report(field, "event without an 'op'");
            continue;
        }
        clip->AddEvent(event.time, event.op, argument);
    }
    // Must follow the last AddCurve and AddEvent, or it would judge a half-built clip. Problems
    // found here do not stop the clip from being returned.
    ReportAll(source, clip->Validate());
    return clip;
}

std::shared_ptr<const void> LoadController(AssetSource& source, std::string& error) {
    auto json = ReadObject(source, "AnimatorController", error);
    if (!json) return nullptr;
    ControllerRecord record;
    source.ReadRecord(TypeOf<ControllerRecord>(), &record, *json, "AnimatorController");

    auto controller = std::make_shared<AnimatorController>();
    controller->name = record.name.empty() ? Stem(source) : record.name;
    for (const ParameterRecord& p : record.parameters)
        controller->parameters.push_back(
            {p.name, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    for (const LayerRecord& l : record.layers) {
        // `layer`, like `state` below, refers to what was just added and is used only until the
        // next one is added, so the loop does not depend on earlier references staying valid.
        AnimatorLayer& layer = controller->AddLayer(l.name, l.defaultWeight);
        // Just a name at this point, so it can be set before the layer has any states.
        layer.defaultState = l.defaultState;
        for (const StateRecord& s : l.states) {
            AnimatorState& state = layer.AddState(s.name, s.clip, s.speed);
            for (const TransitionRecord& t : s.transitions) state.transitions.push_back(t.Make());
        }
        for (const TransitionRecord& t : l.anyStateTransitions)
            layer.anyStateTransitions.push_back(t.Make());
    }
    // Its clips' problems were reported with their own files when they loaded.
    std::vector<std::string> fromClips;
    // Validates each clip again merely to learn its texts. The ", " put in front is how a clip's
    // problem is expected to end a controller's message, so this must follow the wording of
    // AnimatorController::Validate.
    for (const Asset<AnimationClip>& clip : controller->Clips())
        for (std::string& problem : clip->Validate()) fromClips.push_back(", " + problem);
    for (const std::string& problem : controller->Validate()) {
        bool clipProblem = std::any_of(fromClips.begin(), fromClips.end(), [&](auto& tail) {
            // Matches the end of the message. With the clip problem "no keys" the tail ", no keys"
            // has 9 characters; "state 'Idle', no keys" has 21, so the comparison starts at 12,
            // matches, and the message is left out. The size test comes first because a shorter
            // message would make the unsigned subtraction wrap and compare() throw.
            return problem.size() > tail.size() &&
                   problem.compare(problem.size() - tail.size(), tail.size(), tail) == 0;
        });
        if (!clipProblem) source.Report("", problem);
    }
    return controller;
}

}  // namespace

// The typeid must be that of the object its loader makes. The loaders return pointers to const
// void, and AssetCache::Load<T> casts them back by this type alone, so a mismatched pair would
// compile and then misread memory.
void AddAnimationAssetLoaders(const AssetLoaderAdder& add) {
    add(typeid(AnimationCurve), {"AnimationCurve", &LoadCurve, false, true});
    add(typeid(AnimationClip), {"AnimationClip", &LoadClip, false, true});
    add(typeid(AnimatorController), {"AnimatorController", &LoadController, false, true});
}

}  // namespace engine
