// Arbitrary bytes as a sound file (WAV or OGG Vorbis, told apart by their first bytes): the
// decoder must refuse what it cannot read and never size a buffer from an unchecked count.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto clip = engine::AudioClip::LoadFromMemory(
        "fuzz", std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (!clip) return 0;
    if (clip->samples().size() > static_cast<std::size_t>(engine::AudioClip::kMaxSamples))
        __builtin_trap();
    if (!std::isfinite(clip->lengthSeconds())) __builtin_trap();
    return 0;
}
