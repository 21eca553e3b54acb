#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/app/VoicedSource.h"

namespace game {

class Level;

// What a ChangeCanvasOrder finder does when tapped.
enum class ActionType : std::int32_t {
    ChangeOrder = 0,  // comes in front of ChangeObject for a while and is found
    HideAndShow = 1,  // gives its place to ChangeObject; nothing is found
};

// A finder that comes in front of another object for two seconds when tapped while its item
// is reported (its tap button stays), or, in its second mode, a toggle that replaces itself by
// the other object.
class ChangeCanvasOrder : public engine::Component {
public:
    using Clip = engine::Asset<engine::AudioClip>;

    // How long the exchanged drawing order lasts.
    static constexpr float kFrontSeconds = 2;

    // Required: the object to exchange drawing order with, or the one that replaces this one.
    engine::Ref<engine::GameObject> ChangeObject;
    std::string AnimalName;
    ActionType ActionTypeAnimal = ActionType::ChangeOrder;
    // Runtime: the level, and this finder's own voice.
    engine::Ref<Level> _level;
    engine::Ref<engine::AudioSource> source;
    // As for AnimalClick: entry 0 the spoken name, entry 1 (optional) the item's own sound.
    std::vector<Clip> playClips;  // Russian
    std::vector<Clip> playClipsEng;
    std::vector<Clip> playClipsSpanish;
    std::vector<Clip> playClipsItalian;
    std::vector<Clip> playClipsChina;
    std::vector<Clip> playClipsGerman;

    // The tap handler.
    void OnObjectClick();
    // Exchanges the sorting orders of this object's canvas and ChangeObject's; BackOrder
    // exchanges them again.
    void ChangeOrder();
    void BackOrder();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<ChangeCanvasOrder>& t);

private:
    VoicedSource voice_;
};

}  // namespace game

template <>
struct engine::EnumNames<game::ActionType> {
    static std::string Name() { return "ActionType"; }
    static std::vector<std::pair<std::string, int>> Values() {
        return {{"ChangeOrder", 0}, {"HideAndShow", 1}};
    }
};
