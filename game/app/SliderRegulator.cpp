/*
 * Ties a slider to one of the two volumes in AccountData. Start turns the volume in memory into a
 * position and shows it; Change takes the slider's position, updates the picture and writes the
 * matching volume back. PositionFor and VolumeFor are inverses within 0 to 1, apart from rounding,
 * and must be changed together.
 */
#include "game/app/SliderRegulator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/app/AccountData.h"

namespace game {

namespace {

// NaN needs its own test because it fails both of clamp's comparisons and would come back
// unchanged.
float Clamp01(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

}  // namespace

// The default music volume of 0.4 gives 0.4 to the power 1/1.5, a position of about 0.54; sounds
// stay at their own value.
float SliderRegulator::PositionFor(TypeSound type, float volume) {
    const float v = Clamp01(volume);
    return type == TypeSound::Music ? std::pow(v, 1.0f / kMusicCurve) : v;
}

// A music slider at 0.5 stores about 0.35, since 0.5 to the power 1.5 is 0.354; both ends, 0 and
// 1, map to themselves.
float SliderRegulator::VolumeFor(TypeSound type, float position) {
    const float p = Clamp01(position);
    return type == TypeSound::Music ? std::pow(p, kMusicCurve) : p;
}

void SliderRegulator::Start() {
    _slider = gameObject()->GetComponent<engine::Slider>();
    const float stored = _typeSound == TypeSound::Music ? AccountData::VolumeMusic()
                                                        : AccountData::VolumeSounds();
    Value = PositionFor(_typeSound, stored);
    // Without notifying: the value-changed event would store the volume again, rounded
    // through the curve, on every visit to the settings.
    if (engine::Slider* slider = _slider.get())
        slider->SetValueWithoutNotify(Value);
    else
        engine::Log::Error(DebugName() + ": no Slider on its object");
    ShowPicture();
}

void SliderRegulator::Change() {
    // Looks the slider up again when none is held, so a change that arrives before Start still
    // works.
    if (!_slider) _slider = gameObject()->GetComponent<engine::Slider>();
    engine::Slider* slider = _slider.get();
    if (!slider) return;  // reported at Start
    Value = Clamp01(slider->value());
    ShowPicture();
    const float volume = VolumeFor(_typeSound, Value);
    if (_typeSound == TypeSound::Music)
        AccountData::VolumeMusic(volume);
    else
        AccountData::VolumeSounds(volume);
}

void SliderRegulator::ShowPicture() {
    // Only a position of exactly 0 shows the off picture; with no image assigned, nothing happens.
    if (engine::Image* image = _image.get()) image->sprite = Value > 0 ? _spriteOn : _spriteOff;
}

void SliderRegulator::Describe(engine::TypeBuilder<SliderRegulator>& t) {
    t.Name("SliderRegulator");
    t.Field("_typeSound", &SliderRegulator::_typeSound);
    t.Field("_image", &SliderRegulator::_image);
    t.Field("_spriteOn", &SliderRegulator::_spriteOn);
    t.Field("_spriteOff", &SliderRegulator::_spriteOff);
    t.Operation("Change", &SliderRegulator::Change);
}

}  // namespace game
