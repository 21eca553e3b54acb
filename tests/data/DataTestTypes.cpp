/*
 * Registers the test component types with the engine and builds small WAV and PNG files in memory,
 * so that tests can write pictures and sounds of a chosen size. Both builders place each byte with
 * shifts, little-endian for WAV and big-endian for PNG, so the result does not depend on the
 * host's byte order.
 */
#include "tests/data/DataTestTypes.h"

namespace datatest {

void RegisterTestTypes() {
    engine::TypeOf<Probe>();
    engine::TypeOf<Gadget>();
    engine::TypeOf<MixerHolder>();
}

std::string FixturePack() {
    return SF_SOURCE_DIR "/tests/data/fixtures/pack";
}

std::string Wav(std::uint32_t frames) {
    auto u32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8),
                           static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    };
    auto u16 = [](std::uint16_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
    };
    const std::string fmt = u16(1) + u16(1) + u32(8000) + u32(16000) + u16(2) + u16(16);
    const std::string data(frames * 2, '\0');
    // The RIFF size leaves out its own 8 leading bytes: Wav(80) has 160 data bytes, a body of 196
    // and a file of 204.
    const std::string body = "WAVEfmt " + u32(16) + fmt + "data" + u32(frames * 2) + data;
    return "RIFF" + u32(static_cast<std::uint32_t>(body.size())) + body;
}

std::string Png(std::uint32_t width, std::uint32_t height) {
    auto crc = [](const std::string& bytes) {
        std::uint32_t c = 0xffffffffu;
        for (unsigned char b : bytes) {
            c ^= b;
            // The subtraction gives all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied without a branch.
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1)));
        }
        return ~c;
    };
    auto be32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    auto chunk = [&](const std::string& type, const std::string& data) {
        return be32(static_cast<std::uint32_t>(data.size())) + type + data +
               be32(crc(type + data));
    };
    // The explicit length keeps the trailing zero bytes, which a plain C string would lose.
    const std::string ihdr = be32(width) + be32(height) + std::string("\x08\x06\0\0\0", 5);
    const std::string idat("\x78\x01\x01\x01\x00\xfe\xff\x00\x00\x00\x01\x00\x01", 13);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", idat) +
           chunk("IEND", "");
}

}  // namespace datatest
