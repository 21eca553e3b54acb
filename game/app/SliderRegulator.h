#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"

namespace game {

// A volume slider of the settings panel: shows the stored volume, stores the child's choice
// and switches the on/off picture beside it. Its enumeration names the two volume settings
// that sliders and regulated audio sources follow.
//
// The music slider is not linear: the stored music volume is the position to the power 1.5,
// so the quiet end of the slider has more room. Showing a slider never stores anything.
class SliderRegulator : public engine::Component {
public:
    enum class TypeSound : std::int32_t {
        Sounds = 0,  // AccountData::VolumeSounds
        Music = 1,   // AccountData::VolumeMusic
    };

    TypeSound _typeSound = TypeSound::Sounds;
    // The slider position last read or set, 0 to 1.
    float Value = 0;
    engine::Ref<engine::Image> _image;
    engine::Asset<engine::Sprite> _spriteOn;
    engine::Asset<engine::Sprite> _spriteOff;
    engine::Ref<engine::Slider> _slider;

    static constexpr float kMusicCurve = 1.5f;

    // The slider's value-changed event is bound to this.
    void Change();

    void Start() override;

    // The position that shows a stored volume, and the volume a position stores.
    static float PositionFor(TypeSound type, float volume);
    static float VolumeFor(TypeSound type, float position);

    static void Describe(engine::TypeBuilder<SliderRegulator>& t);

private:
    void ShowPicture();
};

}  // namespace game

template <>
struct engine::EnumNames<game::SliderRegulator::TypeSound> {
    static std::string Name() { return "SliderRegulator.TypeSound"; }
    static std::vector<std::pair<std::string, int>> Values() {
        return {{"Sounds", 0}, {"Music", 1}};
    }
};
