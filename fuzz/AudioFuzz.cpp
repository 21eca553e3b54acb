// Arbitrary bytes as a sound file (WAV or OGG Vorbis, told apart by their first bytes): the
// decoder must refuse what it cannot read and never size a buffer from an unchecked count, and
// what the Ogg stream reader says of a file it reads must be what the decoder found.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/OggVorbisHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto clip = engine::AudioClip::LoadFromMemory(
        "fuzz", std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (!clip) return 0;
    // Where the stream reader gives a header, it is the decoder's.
    if (auto header = engine::ReadOggVorbisHeader(data, size)) {
        if (header->sampleRate != clip->sampleRate() || header->channels != clip->channels() ||
            header->frames != clip->frameCount())
            __builtin_trap();
    }
    if (clip->samples().size() > static_cast<std::size_t>(engine::AudioClip::kMaxSamples))
        __builtin_trap();
    if (!std::isfinite(clip->lengthSeconds())) __builtin_trap();
    return 0;
}
