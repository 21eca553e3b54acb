// Loading scene files through the type descriptions: every field kind, references, the
// two-phase load, bound events, and the exact words of each problem.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/ContentPack.h"
#include "engine/data/ContentService.h"
#include "engine/data/Diagnostics.h"
#include "engine/data/SceneLoader.h"
#include "tests/data/DataTestTypes.h"
#include "tests/support/TestWorld.h"

namespace {

using datatest::Gadget;
using datatest::Mood;
using datatest::Probe;
using engine::Diagnostics;
using engine::GameObject;
using engine::SceneLoader;

// Every test gets a fresh fixture, so world, diagnostics and pack start anew each time. Tests feed
// JSON through Load, then read the returned Result and the collected problems; ids leads to
// objects that have an "id", roots to the top-level ones.
class SceneLoaderTest : public ::testing::Test {
protected:
    // GoogleTest runs this before each test, so RegisterTestTypes is called many times in one
    // process and has to tolerate repeats. The types must be known before a Load, since scenes
    // name them as text, such as "Probe".
    void SetUp() override {
        datatest::RegisterTestTypes();
        pack_ = engine::ContentPack::Open(datatest::FixturePack());
        // Borrowed pointer: the fixture does not own the service and must not delete it.
        content_ = &pack_->ServiceFor(tw.world());
    }

    // Loads a scene given as text, as if it were the file "inline.json" of the fixture pack.
    SceneLoader::Result Load(const std::string& text) {
        // The loader is a local and is gone when Load returns, so whatever a test does later, such
        // as waking an inactive object or raising an event, has to work without it.
        SceneLoader loader(tw.world(), diagnostics, &pack_->assets(), content_);
        // The name given here is the prefix of each expected message; renaming it breaks the whole
        // table of bad files.
        return loader.LoadText(text, "inline.json");
    }

    // Gives null for an id that is not in result.ids, so a test can assert on it. An object
    // without an "id" in the JSON cannot be reached this way; go through result.roots instead.
    Probe* ProbeOn(const SceneLoader::Result& result, const std::string& id) {
        auto it = result.ids.find(id);
        return it == result.ids.end() ? nullptr : it->second.object->GetComponent<Probe>();
    }

    // Declared first, so it is built before the other members and destroyed after them: the
    // fixture drops its hold on the pack while the world still exists.
    testing_support::TestWorld tw;
    // Collect keeps the problems for problems() and count(). They add up over several loads, so a
    // test that loads more than once must reset this in between.
    Diagnostics diagnostics{Diagnostics::Mode::Collect};
    std::shared_ptr<engine::ContentPack> pack_;
    engine::ContentService* content_ = nullptr;
};

// Object "a" comes first and refers to "b", which follows it in the file, so its references point
// forward. "b" repeats the enum and the colour in their second notation: a number and a list.
TEST_F(SceneLoaderTest, ReadsEveryFieldKind) {
    auto result = Load(R"({
      "name": "Kinds",
      "objects": [
        {"id": "a", "name": "A", "transform": {"localPosition": [1, 2], "localScale": [3, 4, 5]},
         "components": [{"type": "Probe", "fields": {
           "flag": true, "count": -7, "speed": 2.5, "label": "héllo",
           "mood": "Grumpy", "offset": [0.5, -1], "position": [1, 2, 3], "tint": "#FF800040",
           "numbers": [1, 2, 3], "items": [{"name": "cow", "count": 2, "offset": [1, 1]}, {}],
           "main": {"name": "main", "count": 4.0},
           "other": "#b", "peer": "#b", "place": "#b",
           "curve": "curves/ease.json", "clip": "audio/beep.wav",
           "onClick": [{"target": "#b", "type": "Probe", "op": "Say", "arg": "hi"}]
         }}]},
        {"id": "b", "name": "B", "components": [
          {"type": "Probe", "fields": {"mood": 1, "tint": [0.25, 0.5, 0.75]}}]}
      ]
    })");
    // Stops the test here on failure, because the lines below use at() and dereference pointers.
    // The printed problems tell which field was refused.
    ASSERT_TRUE(result.complete) << ::testing::PrintToString(diagnostics.problems());
    EXPECT_EQ(result.name, "Kinds");
    ASSERT_EQ(result.roots.size(), 2u);
    Probe* a = ProbeOn(result, "a");
    Probe* b = ProbeOn(result, "b");
    ASSERT_TRUE(a && b);
    GameObject* objectB = result.ids.at("b").object.get();

    // The file gives two numbers for this three-part vector, and z is 0. The scale below gives all
    // three.
    EXPECT_EQ(a->transform()->localPosition, engine::Vec3(1, 2, 0));
    EXPECT_EQ(a->transform()->localScale, engine::Vec3(3, 4, 5));
    EXPECT_TRUE(a->flag);
    EXPECT_EQ(a->count, -7);
    EXPECT_FLOAT_EQ(a->speed, 2.5f);
    EXPECT_EQ(a->label, "héllo");
    EXPECT_EQ(a->mood, Mood::Grumpy);
    // An enum may be written as a name or a number: "b" has 1, which is Mood::Happy.
    EXPECT_EQ(b->mood, Mood::Happy);
    EXPECT_EQ(a->offset, engine::Vec2(0.5f, -1));
    EXPECT_EQ(a->position, engine::Vec3(1, 2, 3));
    // Pairs of hex digits in the order red, green, blue, alpha, each divided by 255: FF is 255/255
    // = 1, 80 is 128/255, 00 is 0 and 40 is 64/255. The comparison is exact, so the loader must
    // round as this expression does.
    EXPECT_EQ(a->tint, engine::Color(1, 128 / 255.0f, 0, 64 / 255.0f));
    // A list of three numbers leaves out alpha, which becomes 1, fully opaque.
    EXPECT_EQ(b->tint, engine::Color(0.25f, 0.5f, 0.75f, 1));
    EXPECT_EQ(a->numbers, (std::vector<std::int32_t>{1, 2, 3}));
    ASSERT_EQ(a->items.size(), 2u);
    EXPECT_EQ(a->items[0].name, "cow");
    EXPECT_EQ(a->items[0].count, 2);
    EXPECT_EQ(a->items[0].offset, engine::Vec2(1, 1));
    // The empty {} in the list still makes an element, with default values, rather than being
    // skipped; hence the size of 2 above.
    EXPECT_EQ(a->items[1].name, "");
    EXPECT_EQ(a->main.name, "main");
    // Written as 4.0 in the file: a number without a fraction is accepted for an integer, while
    // 1.5 is refused in the table of bad files.
    EXPECT_EQ(a->main.count, 4);
    // The same text "#b" gives three different things, picked by the type of the field: the object
    // itself here, its Probe for peer and its transform for place.
    EXPECT_EQ(a->other.get(), objectB);
    EXPECT_EQ(a->peer.get(), b);
    EXPECT_EQ(a->place.get(), objectB->transform());
    ASSERT_TRUE(a->curve);
    EXPECT_FLOAT_EQ(a->curve->Evaluate(0.5f), 5.0f);
    EXPECT_FLOAT_EQ(a->curve->Evaluate(1.5f), 10.0f);  // the step key holds
    EXPECT_FLOAT_EQ(a->curve->Evaluate(2.5f), 5.0f);   // and the curve loops
    ASSERT_TRUE(a->clip);
    // The length of the fixture file audio/beep.wav; replacing that file means changing this
    // number.
    EXPECT_EQ(a->clip->frameCount(), 2000);
    ASSERT_EQ(a->onClick.calls.size(), 1u);
    // Raised without a value: the call brings its own "arg", so "hi" must arrive at the Probe of
    // "b", not at the one that holds the event.
    a->onClick.Invoke();
    EXPECT_EQ(b->said, std::vector<std::string>{"hi"});
}

// Covers the three ways to name a component: "#two" takes the first that fits the field's type,
// "#two:2" counts entries, "#two:Probe" goes by type name.
TEST_F(SceneLoaderTest, ComponentReferencesPickByFieldTypeNameOrIndex) {
    auto result = Load(R"({"objects": [
        {"id": "two", "name": "Two", "components": [
          {"type": "Gadget"}, {"type": "Probe", "fields": {"label": "first"}},
          {"type": "Probe", "fields": {"label": "second"}}]},
        {"id": "user", "name": "User", "components": [
          {"type": "Gadget", "fields": {"probe": "#two"}},
          {"type": "Gadget", "fields": {"probe": "#two:2"}},
          {"type": "Gadget", "fields": {"probe": "#two:Probe"}}]}
    ]})");
    ASSERT_TRUE(result.complete) << ::testing::PrintToString(diagnostics.problems());
    auto gadgets = result.ids.at("user").object->GetComponents<Gadget>();
    ASSERT_EQ(gadgets.size(), 3u);
    // "#two" skips the Gadget at entry 0, which does not fit the field, and takes the Probe at
    // entry 1.
    EXPECT_EQ(gadgets[0]->probe->label, "first");
    // The index starts at 0 and counts components of all types as listed in the file: Gadget 0,
    // "first" 1, "second" 2. The transform is not counted, nor does the index count Probes alone,
    // which would put "second" at 1.
    EXPECT_EQ(gadgets[1]->probe->label, "second");
    EXPECT_EQ(gadgets[2]->probe->label, "first");
}

// Probe notes its peer's label during Awake, so the note shows what was loaded by then. If objects
// were woken one by one while reading, "early" would run before "late" had its label.
TEST_F(SceneLoaderTest, AwakeRunsAfterEveryReferenceIsSet) {
    // The peer comes later in the file and is a child of a later object: Awake still sees it.
    auto result = Load(R"({"objects": [
        {"id": "early", "name": "Early", "components": [
          {"type": "Probe", "fields": {"peer": "#late"}}]},
        {"name": "Parent", "children": [
          {"id": "late", "name": "Late", "components": [
            {"type": "Probe", "fields": {"label": "late label"}}]}]},
        {"id": "sleeper", "name": "Sleeper", "active": false, "components": [
          {"type": "Probe", "fields": {"peer": "#late"}}]}
    ]})");
    ASSERT_TRUE(result.complete) << ::testing::PrintToString(diagnostics.problems());
    EXPECT_EQ(ProbeOn(result, "early")->peerLabelAtAwake, "late label");
    // "late" has no peer of its own, so this text proves that its Awake ran, as opposed to "(not
    // awake)" below.
    EXPECT_EQ(ProbeOn(result, "late")->peerLabelAtAwake, "(no peer)");
    Probe* sleeper = ProbeOn(result, "sleeper");
    EXPECT_EQ(sleeper->peerLabelAtAwake, "(not awake)");  // inactive: Awake waits
    // Awake must run inside this call: no frame passes before the next line reads the label. The
    // reference was set at load time, although the object was inactive.
    sleeper->gameObject()->SetActive(true);
    EXPECT_EQ(sleeper->peerLabelAtAwake, "late label");
}

// The component type of a call may stand in "type" or in the target, as in "#level:Probe". A
// parameter comes from a fixed "arg" or, with "value": true, from whatever the event is raised
// with.
TEST_F(SceneLoaderTest, BoundClickCallsTheNamedOperations) {
    auto result = Load(R"({"objects": [
        {"id": "button", "name": "Button", "components": [
          {"type": "Probe", "fields": {"onClick": [
            {"target": "#level", "type": "Gadget", "op": "Fire"},
            {"target": "#level:Probe", "op": "SetCount", "arg": 42},
            {"target": "#level", "type": "Probe", "op": "SetSpeed", "value": true},
            {"target": "#level", "type": "Probe", "op": "Bump"}
          ]}}]},
        {"id": "level", "name": "Level", "components": [{"type": "Gadget"}, {"type": "Probe"}]}
    ]})");
    ASSERT_TRUE(result.complete) << ::testing::PrintToString(diagnostics.problems());
    Probe* button = ProbeOn(result, "button");
    GameObject* level = result.ids.at("level").object.get();
    // One raise runs all four calls. Only SetSpeed asks for the 0.75: SetCount keeps its fixed 42,
    // and Fire and Bump run without an argument.
    button->onClick.Invoke(0.75f);
    EXPECT_EQ(level->GetComponent<Gadget>()->fired, 1);
    EXPECT_EQ(level->GetComponent<Probe>()->count, 42);
    EXPECT_FLOAT_EQ(level->GetComponent<Probe>()->speed, 0.75f);  // the raise's value
    EXPECT_EQ(level->GetComponent<Probe>()->bumps, 1);
}

TEST_F(SceneLoaderTest, ObjectsNestByChildrenAndKeepTheirActiveFlags) {
    auto result = Load(R"({"objects": [
        {"name": "Root", "children": [
          {"name": "Off", "active": false, "children": [{"name": "Inner"}]},
          {"name": "On", "components": [{"type": "Probe", "enabled": false}]}]}
    ]})");
    ASSERT_TRUE(result.complete) << ::testing::PrintToString(diagnostics.problems());
    GameObject* root = result.roots.at(0).object.get();
    // Counts direct children, "Off" and "On"; "Inner" belongs to "Off".
    ASSERT_EQ(root->childCount(), 2u);
    EXPECT_FALSE(root->Find("Off")->activeSelf());
    // "Inner" is inactive through its parent alone: its own flag, checked next, stays true, so it
    // would come back if "Off" were switched on.
    EXPECT_FALSE(root->Find("Off/Inner")->activeInHierarchy());
    EXPECT_TRUE(root->Find("Off/Inner")->activeSelf());
    // "enabled" stands beside "type", not among the fields, and switches off the component while
    // its object stays active.
    EXPECT_FALSE(root->Find("On")->GetComponent<Probe>()->enabled());
    // Path() begins with the root's own name, whereas the paths given to Find start below the
    // root.
    EXPECT_EQ(root->Find("Off/Inner")->Path(), "Root/Off/Inner");
}

TEST_F(SceneLoaderTest, ABadValueKeepsItsDefaultAndTheRestStillLoads) {
    auto result = Load(R"({"objects": [
        {"id": "a", "name": "A", "components": [
          {"type": "Nope"},
          {"type": "Probe", "fields": {"count": "three", "label": "kept", "speed": 4}}]},
        {"id": "b", "name": "B", "components": [{"type": "Probe", "fields": {"peer": "#a:1"}}]}
    ]})");
    EXPECT_FALSE(result.complete);
    // One problem for the type "Nope" and one for the text "three" in an integer field. The
    // reference from "b" must add none.
    EXPECT_EQ(diagnostics.count(), 2u);
    Probe* a = ProbeOn(result, "a");
    ASSERT_NE(a, nullptr);
    // The refused value leaves the field at its default, and the fields after it in the file are
    // still read.
    EXPECT_EQ(a->count, 0);
    EXPECT_EQ(a->label, "kept");
    EXPECT_FLOAT_EQ(a->speed, 4);
    // "#a:1" still counts file entries: the unknown type kept its place.
    EXPECT_EQ(ProbeOn(result, "b")->peer.get(), a);
}

// One row of the table below: a label for failure output, the text to load, and the complete list
// of problems expected, in order.
struct BadFile {
    const char* what;
    std::string text;
    std::vector<std::string> problems;
};

// Each level opens an object and its list of children, and the second loop closes them again; the
// innermost list is empty. Nested(1) gives {"objects": [{"name": "L", "children": []}]}. Each
// level costs two levels of JSON, so 66 make 2 + 2 * 66 = 134, below the JSON limit of 256, and
// the limit on objects is the one that is hit.
std::string Nested(int depth) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "L", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

// The path of the object at the given depth, as messages print it: NestedPath(3) is "L/L/L". The
// first "L" is there from the start, so the loop begins at 1.
std::string NestedPath(int levels) {
    std::string path = "L";
    for (int i = 1; i < levels; ++i) path += "/L";
    return path;
}

// One component on object "A" with the given fields.
std::string WithProbe(const std::string& fields) {
    // The fields are pasted in as they are, so they must be the text of a JSON object. The id "a"
    // lets a field refer to its own object, as "#a:4" does.
    return R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Probe", "fields": )" +
           fields + "}]}]}";
}

// The last case pins the order of the phases: the unknown type at components[1] is reported before
// the bad fields of components[0], because all components are created before fields are filled in.
TEST_F(SceneLoaderTest, EachBadFileGivesItsExactProblems) {
    // Columns count from 1 and point at the offending character: in {"objects": [} the last brace
    // is the 14th. Of 300 brackets, the 257th is the first past the limit. 1e400 overflows a
    // double and fails in the parser, while 1e300 fits a double and is refused later, by the float
    // field. 3000000000 exceeds the 32-bit maximum of 2147483647. Of 66 nested objects the 65th is
    // refused, reported under the path of the 64th, and the one inside it adds no second message.
    const std::vector<BadFile> cases = {
        {"bad JSON",
         R"({"objects": [})",
         {"inline.json: bad JSON at line 1, column 14: syntax error while parsing value - "
          "unexpected '}'; expected '[', '{', or a literal"}},
        {"bad JSON on a later line",
         "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}",
         {"inline.json: bad JSON at line 3, column 18: syntax error while parsing object key - "
          "unexpected '}'; expected string literal"}},
        {"number too large for JSON",
         "{\"objects\": [\n  {\"name\": \"A\", \"x\": 1e400}]}",
         {"inline.json: bad JSON at line 2, column 22: number overflow parsing '1e400'"}},
        {"JSON nested too deep",
         std::string(300, '['),
         {"inline.json: bad JSON at line 1, column 257: nested deeper than 256 levels"}},
        {"not a scene", "[1, 2]", {"inline.json: expected an object with \"objects\", got a list"}},
        {"unknown top-level key",
         R"({"objects": [], "object": []})",
         {"inline.json: unknown key 'object'"}},
        {"unknown object key",
         R"({"objects": [{"name": "A", "childs": []}]})",
         {"inline.json: A: unknown key 'childs'"}},
        {"unknown component type",
         R"({"objects": [{"name": "A", "components": [{"type": "Prob"}]}]})",
         {"inline.json: A: components[0]: unknown component type 'Prob'"}},
        {"transform as a component",
         R"({"objects": [{"name": "A", "components": [{"type": "Transform"}]}]})",
         {"inline.json: A: components[0]: 'Transform' is given by \"transform\" or \"rect\", not "
          "as a component"}},
        {"unknown field",
         WithProbe(R"({"sped": 1})"),
         {"inline.json: A: Probe.sped: unknown field"}},
        {"unknown transform field",
         R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})",
         {"inline.json: A: Transform.position: unknown field"}},
        {"string for a float",
         WithProbe(R"({"speed": "fast"})"),
         {"inline.json: A: Probe.speed: expected a number, got a string"}},
        {"fraction for an integer",
         WithProbe(R"({"count": 1.5})"),
         {"inline.json: A: Probe.count: expected an integer, got 1.5"}},
        {"integer out of range",
         WithProbe(R"({"count": 3000000000})"),
         {"inline.json: A: Probe.count: integer 3000000000 is out of range"}},
        {"float out of range",
         WithProbe(R"({"speed": 1e300})"),
         {"inline.json: A: Probe.speed: number 1e+300 is out of range for a float"}},
        {"number for a bool",
         WithProbe(R"({"flag": 1})"),
         {"inline.json: A: Probe.flag: expected true or false, got an integer"}},
        {"short vector",
         WithProbe(R"({"offset": [1]})"),
         {"inline.json: A: Probe.offset: expected [x, y], got a list"}},
        {"bad colour",
         WithProbe(R"({"tint": "#12345"})"),
         {"inline.json: A: Probe.tint: bad colour '#12345' (expected \"#RRGGBB\" or "
          "\"#RRGGBBAA\")"}},
        {"enum number out of range",
         WithProbe(R"({"mood": 3})"),
         {"inline.json: A: Probe.mood: enum value 3 is out of range for 'Mood'"}},
        {"unknown enum name",
         WithProbe(R"({"mood": "Sleepy"})"),
         {"inline.json: A: Probe.mood: unknown value 'Sleepy' of 'Mood'"}},
        {"bad list element",
         WithProbe(R"({"items": [{}, {"count": "x"}]})"),
         {"inline.json: A: Probe.items[1].count: expected an integer, got a string"}},
        {"dangling reference",
         WithProbe(R"({"peer": "#nope"})"),
         {"inline.json: A: Probe.peer: dangling reference '#nope'"}},
        {"not a reference",
         WithProbe(R"({"other": "a"})"),
         {"inline.json: A: Probe.other: expected a reference \"#id\" or a template path, got 'a'"}},
        {"reference of the wrong type",
         WithProbe(R"({"place": "#a:Probe"})"),
         {"inline.json: A: Probe.place: '#a:Probe' is of type 'Probe', not 'Transform'"}},
        {"object without the component",
         R"({"objects": [{"id": "a", "name": "A", "components": [)"
         R"({"type": "Gadget", "fields": {"probe": "#a"}}]}]})",
         {"inline.json: A: Gadget.probe: '#a' has no component of type 'Probe'"}},
        {"component index past the list",
         WithProbe(R"({"peer": "#a:4"})"),
         {"inline.json: A: Probe.peer: '#a:4' names component 4 but the object lists 1"}},
        {"missing asset file",
         WithProbe(R"({"clip": "audio/none.wav"})"),
         {"inline.json: A: Probe.clip: missing asset file 'audio/none.wav'"}},
        {"unreadable asset",
         WithProbe(R"({"curve": "audio/beep.wav"})"),
         {"inline.json: A: Probe.curve: unreadable asset 'audio/beep.wav': bad JSON at line 1, "
          "column 1: syntax error while parsing value - invalid literal; last read: 'R'"}},
        {"part of a file that has no parts",
         WithProbe(R"({"clip": "audio/beep.wav#intro"})"),
         {"inline.json: A: Probe.clip: 'audio/beep.wav#intro' names a part of a file, but "
          "AudioClip files have no parts"}},
        {"missing part of a file",
         R"({"objects": [{"name": "A", "components": [)"
         R"({"type": "MixerHolder", "fields": {"english": "audio/Mixer.json#German"}}]}]})",
         {"inline.json: A: MixerHolder.english: unreadable asset 'audio/Mixer.json#German': the "
          "mixer has no group 'German'"}},
        {"asset outside the content folder",
         WithProbe(R"({"clip": "../secret.wav"})"),
         {"inline.json: A: Probe.clip: path '../secret.wav' leaves the content folder"}},
        {"missing template",
         WithProbe(R"({"other": "templates/None.json"})"),
         {"inline.json: A: Probe.other: missing template file 'templates/None.json'"}},
        {"unknown operation",
         WithProbe(R"({"onClick": [{"target": "#a", "type": "Probe", "op": "Jump"}]})"),
         {"inline.json: A: Probe.onClick[0]: unknown operation 'Jump' of 'Probe'"}},
        {"call without a type",
         WithProbe(R"({"onClick": [{"target": "#a", "op": "Bump"}]})"),
         {"inline.json: A: Probe.onClick[0]: call without a 'type'"}},
        {"argument of the wrong kind",
         WithProbe(
             R"({"onClick": [{"target": "#a", "type": "Probe", "op": "SetSpeed", "arg": "x"}]})"),
         {"inline.json: A: Probe.onClick[0]: 'SetSpeed' takes a number, got a string"}},
        {"value to an operation without a parameter",
         WithProbe(
             R"({"onClick": [{"target": "#a", "type": "Probe", "op": "Bump", "value": true}]})"),
         {"inline.json: A: Probe.onClick[0]: 'Bump' takes no argument, so it cannot take the "
          "event's value"}},
        {"duplicate id",
         R"({"objects": [{"id": "a", "name": "A"},)"
         R"( {"name": "P", "children": [{"id": "a", "name": "B"}]}]})",
         {"inline.json: P/B: id: duplicate id 'a' (also used by A)"}},
        {"objects nested too deep",
         Nested(66),
         {"inline.json: " + NestedPath(64) + ": objects nested deeper than 64 levels"}},
        {"every problem of a file, not just the first",
         R"({"objects": [{"name": "A", "active": 1, "components": [)"
         R"({"type": "Probe", "fields": {"speed": true, "mood": 9}}, {"type": "X"}]}]})",
         {"inline.json: A: active: expected true or false, got an integer",
          "inline.json: A: components[1]: unknown component type 'X'",
          "inline.json: A: Probe.speed: expected a number, got a bool",
          "inline.json: A: Probe.mood: enum value 9 is out of range for 'Mood'"}},
    };
    for (const BadFile& c : cases) {
        // Adds the label to failure output; without it a failure in the loop would not say which
        // case it belongs to.
        SCOPED_TRACE(c.what);
        // Starts each case with an empty list; otherwise the problems of earlier cases would still
        // be there and the comparison below would fail from the second case on.
        diagnostics = Diagnostics(Diagnostics::Mode::Collect);
        // Many cases use the id "a" in the same world without a complaint about duplicates: ids
        // belong to a single load.
        auto result = Load(c.text);
        EXPECT_FALSE(result.complete);
        // Compares whole lists, so an extra, missing or reordered problem fails as well as a
        // changed word.
        EXPECT_EQ(diagnostics.problems(), c.problems);
    }
}

TEST_F(SceneLoaderTest, TheRuntimeLoaderLogsTheSameWords) {
    Diagnostics logged;  // the runtime's mode: each problem is an error in the log
    // Built by hand because Load reports to the fixture's collecting diagnostics. The world,
    // assets and content are the same, so the way of reporting is the only difference.
    SceneLoader loader(tw.world(), logged, &pack_->assets(), content_);
    // The result is dropped on purpose: this test looks at the log alone.
    loader.LoadText(WithProbe(R"({"speed": "fast"})"), "inline.json");
    // The text is the one the "string for a float" case expects, and it must be logged once, not
    // repeated.
    EXPECT_EQ(tw.log().Count("inline.json: A: Probe.speed: expected a number, got a string"), 1);
}

}  // namespace
