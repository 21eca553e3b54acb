#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace engine {

// What an Ogg Vorbis file's headers and pages say about it, read straight from the stream:
// rate and channels from the identification header, the length from the granule positions
// and the audio packets' block sizes, worked out as vorbisfile does when it opens a file.
// Opening with vorbisfile builds the decoder's codebooks just to learn this, which makes
// it the dearest part of loading a clip that may never be played.
struct OggVorbisHeader {
    int sampleRate = 0;
    int channels = 0;
    std::int64_t frames = 0;
};

// The header of a plain single-stream file whose header and end pages are intact, or
// nothing when the file is anything else (damaged, chained, multiplexed, unusually laid
// out): the caller then asks vorbisfile, which gives the verdict on such files. The pages
// must already be known to tile the file exactly. The setup header's structure is walked
// only as far as its modes; the decoder checks the rest when the clip is first decoded.
std::optional<OggVorbisHeader> ReadOggVorbisHeader(const unsigned char* bytes, std::size_t size);

}  // namespace engine
