#pragma once

// Component and record types that the content tests load: together they hold a field of
// every kind the type descriptions support.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Sprite.h"

namespace datatest {

enum class Mood : std::int32_t { Calm = 0, Happy = 1, Grumpy = 5 };

}  // namespace datatest

// Before any description uses the enumeration, so that its names are seen.
template <>
struct engine::EnumNames<datatest::Mood> {
    static std::string Name() { return "Mood"; }
    static std::vector<std::pair<std::string, int>> Values() {
        return {{"Calm", 0}, {"Happy", 1}, {"Grumpy", 5}};
    }
};

namespace datatest {

struct Item {
    std::string name;
    std::int32_t count = 0;
    engine::Vec2 offset;
    static void Describe(engine::TypeBuilder<Item>& t) {
        t.Field("name", &Item::name);
        t.Field("count", &Item::count);
        t.Field("offset", &Item::offset);
    }
};

class Probe : public engine::Component {
public:
    bool flag = false;
    std::int32_t count = 0;
    float speed = 0;
    std::string label;
    Mood mood = Mood::Calm;
    engine::Vec2 offset;
    engine::Vec3 position;
    engine::Color tint;
    std::vector<std::int32_t> numbers;
    std::vector<Item> items;
    Item main;
    engine::Ref<engine::GameObject> other;
    engine::Ref<Probe> peer;
    engine::Ref<engine::Transform> place;
    engine::Asset<engine::AnimationCurve> curve;
    engine::Asset<engine::AudioClip> clip;
    engine::Asset<engine::Sprite> sprite;
    std::int32_t rank = 0;  // held to 1..99 like a number the game adds to
    engine::BoundEvent onClick;

    // What the operations and Awake saw.
    int bumps = 0;
    std::vector<std::string> said;
    std::string peerLabelAtAwake = "(not awake)";

    void Bump() { ++bumps; }
    void SetSpeed(float value) { speed = value; }
    void Say(std::string text) { said.push_back(std::move(text)); }
    void SetCount(int value) { count = value; }

    void Awake() override { peerLabelAtAwake = peer ? peer->label : "(no peer)"; }

    static void Describe(engine::TypeBuilder<Probe>& t) {
        t.Name("Probe");
        t.Field("flag", &Probe::flag);
        t.Field("count", &Probe::count);
        t.Field("speed", &Probe::speed);
        t.Field("label", &Probe::label);
        t.Field("mood", &Probe::mood);
        t.Field("offset", &Probe::offset);
        t.Field("position", &Probe::position);
        t.Field("tint", &Probe::tint);
        t.Field("numbers", &Probe::numbers);
        t.Field("items", &Probe::items);
        t.Field("main", &Probe::main);
        t.Field("other", &Probe::other);
        t.Field("peer", &Probe::peer);
        t.Field("place", &Probe::place);
        t.Field("curve", &Probe::curve);
        t.Field("clip", &Probe::clip);
        t.Field("sprite", &Probe::sprite);
        t.Field("rank", &Probe::rank).Range(1, 99);
        t.Field("onClick", &Probe::onClick);
        t.Operation("Bump", &Probe::Bump);
        t.Operation("SetSpeed", &Probe::SetSpeed);
        t.Operation("Say", &Probe::Say);
        t.Operation("SetCount", &Probe::SetCount);
    }
};

class Gadget : public engine::Component {
public:
    std::int32_t power = 0;
    engine::Ref<Probe> probe;
    int fired = 0;
    void Fire() { ++fired; }
    static void Describe(engine::TypeBuilder<Gadget>& t) {
        t.Name("Gadget");
        t.Field("power", &Gadget::power);
        t.Field("probe", &Gadget::probe);
        t.Operation("Fire", &Gadget::Fire);
    }
};

// Holds what the "Mixer" resource gives.
class MixerHolder : public engine::Component {
public:
    engine::Asset<engine::AudioMixer> mixer;
    engine::Asset<engine::AudioMixerGroup> english;
    static void Describe(engine::TypeBuilder<MixerHolder>& t) {
        t.Name("MixerHolder");
        t.Field("mixer", &MixerHolder::mixer);
        t.Field("english", &MixerHolder::english);
    }
};

// A settings asset as game code would declare one.
struct GameSettings {
    std::string title;
    Mood mood = Mood::Calm;
    std::vector<Item> items;
    engine::Asset<engine::AnimationCurve> curve;
    static void Describe(engine::TypeBuilder<GameSettings>& t) {
        t.Name("GameSettings");
        t.Field("title", &GameSettings::title);
        t.Field("mood", &GameSettings::mood);
        t.Field("items", &GameSettings::items);
        t.Field("curve", &GameSettings::curve);
    }
};

// Component types are known by name once described; the tests call this first.
void RegisterTestTypes();

// The fixture content pack.
std::string FixturePack();

// A PNG whose header and chunks are whole (CRCs included) but whose pixel data, a stored
// zlib stream, is far too short for the picture: only a load that decodes notices.
std::string Png(std::uint32_t width, std::uint32_t height);

// A mono 16-bit WAV of silence at 8 kHz.
std::string Wav(std::uint32_t frames);

}  // namespace datatest
