/*
 * Copies 32-bit pixels between surfaces in memory, either as they are or blended by alpha with the
 * rounding SDL uses. Copy clips the rectangle and goes row by row, using memcpy or BlendRow.
 * BlendRow passes the row to the eight-pixel loop where the processor allows, then to the
 * four-pixel loop, and finishes pixel by pixel. Which loop a pixel meets depends on its place in
 * the row and on the machine, so all of them must give identical results. Handles names the format
 * and blend pairs that Copy can do, and AgreesWithSdl compares the blending with SDL's own.
 */
#include "sdl/module/PictureBlit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#include <immintrin.h>
#endif

namespace sdlfront::blit {

namespace {

#if defined(__SSE2__)
// Four pixels at a time; the same sums as the rest of the row below, in 16-bit lanes: a
// colour's (source * alpha + target * (256 - alpha)) / 256 is the target moved by
// (source - target) * alpha / 256, floored, and stays under 65536.
int BlendFours(const Uint32* source, Uint32* target, int count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lowBytes = _mm_set1_epi32(0x00ff00ff);
    // Selects 16-bit lanes 3 and 7, where the alphas of two widened pixels sit; the arguments run
    // from the highest lane down.
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i c255 = _mm_set1_epi16(255), c256 = _mm_set1_epi16(256);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i alpha = _mm_srli_epi32(s, 24);
        const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
        const __m128i opaque = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
        const int clearMask = _mm_movemask_ps(_mm_castsi128_ps(clear));
        // Four clear pixels leave the target neither read nor written.
        if (clearMask == 0xf) continue;
        // Red and blue change places: the image is RGBA32, the picture ARGB8888.
        const __m128i swapped =
            _mm_or_si128(_mm_andnot_si128(lowBytes, s),
                         _mm_or_si128(_mm_and_si128(_mm_srli_epi32(s, 16), _mm_set1_epi32(0xff)),
                                      _mm_slli_epi32(_mm_and_si128(s, _mm_set1_epi32(0xff)), 16)));
        auto* to = reinterpret_cast<__m128i*>(target + i);
        if (_mm_movemask_ps(_mm_castsi128_ps(opaque)) == 0xf) {
            _mm_storeu_si128(to, swapped);
            continue;
        }
        const __m128i t = _mm_loadu_si128(to);
        // An edge of clear and opaque pixels only: each is the image's or the picture's.
        if ((_mm_movemask_ps(_mm_castsi128_ps(_mm_or_si128(clear, opaque)))) == 0xf) {
            _mm_storeu_si128(
                to, _mm_or_si128(_mm_and_si128(opaque, swapped), _mm_andnot_si128(opaque, t)));
            continue;
        }
        auto blend = [&](__m128i s16, __m128i t16) {
            // Copies each pixel's alpha lane over all four of its lanes, so that one
            // multiplication serves every channel.
            const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
            // The shift must be the logical one: source 200 over target 100 at alpha 128 sums to
            // 38400, which as a signed 16-bit number would be negative, and comes out as 150.
            const __m128i colour =
                _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s16, a),
                                             _mm_mullo_epi16(t16, _mm_sub_epi16(c256, a))),
                               8);
            // Alpha follows a rule of its own with 255 in place of 256, so it is worked out in all
            // lanes and picked out by the mask below.
            const __m128i grown =
                _mm_add_epi16(a, _mm_srli_epi16(_mm_mullo_epi16(t16, _mm_sub_epi16(c255, a)), 8));
            return _mm_or_si128(_mm_andnot_si128(alphaLanes, colour),
                                _mm_and_si128(alphaLanes, grown));
        };
        // Interleaving with zero widens bytes to 16 bits, two pixels to each half. Every lane ends
        // at 255 or less, so the saturating pack changes nothing.
        const __m128i mixed =
            _mm_packus_epi16(blend(_mm_unpacklo_epi8(swapped, zero), _mm_unpacklo_epi8(t, zero)),
                             blend(_mm_unpackhi_epi8(swapped, zero), _mm_unpackhi_epi8(t, zero)));
        // Opaque pixels are the image's own, clear ones leave the picture as it was.
        const __m128i result = _mm_or_si128(
            _mm_and_si128(opaque, swapped),
            _mm_andnot_si128(
                opaque, _mm_or_si128(_mm_and_si128(clear, t), _mm_andnot_si128(clear, mixed))));
        _mm_storeu_si128(to, result);
    }
    // The number of pixels dealt with, a multiple of four; the caller takes up the remaining three
    // or fewer from there.
    return i;
}
#else
// Without SSE2 nothing is done here, and BlendRow's own loop takes what is left of the row.
int BlendFours(const Uint32*, Uint32*, int) {
    return 0;
}
#endif

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
// Tells BlendRow that the AVX2 functions are compiled in. Their target attribute lets them use
// those instructions while the rest of the program is built for any x86-64 processor, so HasAvx2
// must be asked before calling them.
#define SF_BLEND_EIGHTS 1
// Eight pixels at a time where the processor has AVX2: BlendFours in twice the width.
__attribute__((target("avx2"))) __m256i BlendLanes(__m256i s16, __m256i t16) {
    const __m256i alphaLanes = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
    // These shuffles work within each 128-bit half, so every pixel still gets its own alpha.
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xff), 0xff);
    const __m256i colour = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(s16, a),
                         _mm256_mullo_epi16(t16, _mm256_sub_epi16(_mm256_set1_epi16(256), a))),
        8);
    const __m256i grown = _mm256_add_epi16(
        a,
        _mm256_srli_epi16(_mm256_mullo_epi16(t16, _mm256_sub_epi16(_mm256_set1_epi16(255), a)), 8));
    return _mm256_or_si256(_mm256_andnot_si256(alphaLanes, colour),
                           _mm256_and_si256(alphaLanes, grown));
}

// Returns how many pixels it dealt with, a multiple of eight, and leaves the rest to BlendFours.
__attribute__((target("avx2"))) int BlendEights(const Uint32* source, Uint32* target, int count) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i byte = _mm256_set1_epi32(0xff);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        const __m256i alpha = _mm256_srli_epi32(s, 24);
        const __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
        const __m256i opaque = _mm256_cmpeq_epi32(alpha, byte);
        if (_mm256_movemask_ps(_mm256_castsi256_ps(clear)) == 0xff) continue;
        const __m256i swapped =
            _mm256_or_si256(_mm256_andnot_si256(_mm256_set1_epi32(0x00ff00ff), s),
                            _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(s, 16), byte),
                                            _mm256_slli_epi32(_mm256_and_si256(s, byte), 16)));
        auto* to = reinterpret_cast<__m256i*>(target + i);
        if (_mm256_movemask_ps(_mm256_castsi256_ps(opaque)) == 0xff) {
            _mm256_storeu_si256(to, swapped);
            continue;
        }
        const __m256i t = _mm256_loadu_si256(to);
        // Right as it stands for clear and opaque pixels; the partly transparent ones are replaced
        // further down from `mixed`.
        const __m256i kept =
            _mm256_or_si256(_mm256_and_si256(opaque, swapped), _mm256_andnot_si256(opaque, t));
        if (_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_or_si256(clear, opaque))) == 0xff) {
            _mm256_storeu_si256(to, kept);
            continue;
        }
        // Unpacking and packing keep to 128-bit halves, so the pixels come back in order.
        const __m256i mixed = _mm256_packus_epi16(
            BlendLanes(_mm256_unpacklo_epi8(swapped, zero), _mm256_unpacklo_epi8(t, zero)),
            BlendLanes(_mm256_unpackhi_epi8(swapped, zero), _mm256_unpackhi_epi8(t, zero)));
        // All ones where a pixel is neither clear nor opaque; andnot against all ones inverts the
        // mask.
        const __m256i partial =
            _mm256_andnot_si256(_mm256_or_si256(clear, opaque), _mm256_set1_epi32(-1));
        _mm256_storeu_si256(to, _mm256_or_si256(_mm256_and_si256(partial, mixed),
                                                _mm256_andnot_si256(partial, kept)));
    }
    return i;
}

bool HasAvx2() {
    // The processor is asked once and the answer kept, as this is called for every blended row.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// RGBA32 image pixels (ABGR8888 words) blended onto ARGB8888 ones, rounded as SDL's blitter
// rounds: a colour moves by (source - target) * alpha / 256, floored; alpha grows by
// target * (255 - alpha) / 256. Fully clear pixels leave the target, opaque ones replace it.
void BlendRow(const Uint32* source, Uint32* target, int count) {
    // Counts the pixels finished so far. A row of 15 goes as 8, 4 and 3 with AVX2, and as 12 and 3
    // with SSE2 alone.
    int done = 0;
#ifdef SF_BLEND_EIGHTS
    if (HasAvx2()) done = BlendEights(source, target, count);
#endif
    done += BlendFours(source + done, target + done, count - done);
    for (int i = done; i < count; ++i) {
        const Uint32 s = source[i];
        const Uint32 alpha = s >> 24;
        // The sums below would not leave the target alone: its alpha of 255 would become 0 + (255
        // * 255 >> 8) = 254.
        if (alpha == 0) continue;
        // Opaque pixels need their own branch as well: at alpha 255 the mix turns 255 over 0 into
        // 254.
        if (alpha == 255) {
            // Alpha and green stay in place while red and blue trade bytes: 0xFF332211 becomes
            // 0xFF112233.
            target[i] = (s & 0xff00ff00u) | (s >> 16 & 0xffu) | (s & 0xffu) << 16;
            continue;
        }
        const Uint32 t = target[i];
        const int a = static_cast<int>(alpha);
        // The shift rounds a negative step down, where a division would round it towards zero.
        // Source 0 over target 1 at alpha 128 is -128 >> 8 = -1, giving 0, the same as the vector
        // sum 128 >> 8.
        auto mix = [a](int from, int to) { return to + (((from - to) * a) >> 8); };
        // Red is the lowest byte of the source but the third byte of the target; blue is the other
        // way round.
        const int r = mix(static_cast<int>(s & 0xff), static_cast<int>(t >> 16 & 0xff));
        const int g = mix(static_cast<int>(s >> 8 & 0xff), static_cast<int>(t >> 8 & 0xff));
        const int b = mix(static_cast<int>(s >> 16 & 0xff), static_cast<int>(t & 0xff));
        // Source alpha 128 over target alpha 255 gives 128 + (255 * 127 >> 8) = 254.
        const int na = a + ((static_cast<int>(t >> 24) * (255 - a)) >> 8);
        target[i] = static_cast<Uint32>(na) << 24 | static_cast<Uint32>(r) << 16 |
                    static_cast<Uint32>(g) << 8 | static_cast<Uint32>(b);
    }
}

const Uint32* RowOf(const SDL_Surface* s, int x, int y) {
    // The pitch is in bytes and may exceed the width times four, so the row is found on a byte
    // pointer and `x` added after the cast, in pixels. The wider type keeps the product from
    // overflowing an int.
    return reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(s->pixels) +
                                           static_cast<std::ptrdiff_t>(y) * s->pitch) +
           x;
}

Uint32* RowOf(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(s->pixels) +
                                     static_cast<std::ptrdiff_t>(y) * s->pitch) +
           x;
}

// The pixels of the probe: every alpha against a spread of colour pairs, the extremes
// included, over targets both opaque and not.
constexpr int kProbeRows = 40;

Uint32 ProbeSource(int x, int y) {
    // Each channel steps through the rows at its own rate, so the colours differ: row 2 has red
    // 74, green 89 and blue 104.
    const auto c = [y](int k) { return static_cast<Uint32>((y * (37 + 2 * k) + 11 * k) & 255); };
    Uint32 r = c(0), g = c(1), b = c(2);
    if (y == 0) r = g = b = 255;
    if (y == 1) r = g = b = 0;
    // The column is the alpha, so the 256 columns of a row go through every value once.
    return static_cast<Uint32>(x) << 24 | b << 16 | g << 8 | r;
}

Uint32 ProbeTarget(int x, int y) {
    const auto c = [y](int k) {
        return static_cast<Uint32>((y * (91 + 6 * k) + 200 + 17 * k) & 255);
    };
    Uint32 r = c(0), g = c(1), b = c(2);
    // The first two rows are the reverse of ProbeSource's: white over black, then black over
    // white, the widest steps either way.
    if (y == 0) r = g = b = 0;
    if (y == 1) r = g = b = 255;
    // Every fourth row has a target that is not opaque, which exercises the rule for alpha; at
    // column 10 of row 3 it is 73.
    const Uint32 a = y % 4 == 3 ? static_cast<Uint32>((x * 7 + y) & 255) : 255;
    return a << 24 | r << 16 | g << 8 | b;
}

bool Probe() {
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormat(0, 256, kProbeRows, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Surface* bySdl =
        SDL_CreateRGBSurfaceWithFormat(0, 256, kProbeRows, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* byUs =
        SDL_CreateRGBSurfaceWithFormat(0, 256, kProbeRows, 32, SDL_PIXELFORMAT_ARGB8888);
    // Stays false if a surface cannot be made or SDL's blit fails, so an inconclusive probe counts
    // as disagreement.
    bool same = false;
    if (source && bySdl && byUs) {
        for (int y = 0; y < kProbeRows; ++y)
            for (int x = 0; x < 256; ++x) {
                RowOf(source, x, y)[0] = ProbeSource(x, y);
                // Both targets start out identical, so a difference afterwards comes from the
                // blending alone.
                RowOf(bySdl, x, y)[0] = RowOf(byUs, x, y)[0] = ProbeTarget(x, y);
            }
        // SDL takes the blend mode from the source surface, while Copy is given it as an argument.
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
        const SDL_Rect all{0, 0, 256, kProbeRows};
        if (SDL_BlitSurface(source, nullptr, bySdl, nullptr) == 0) {
            Copy(source, byUs, 0, 0, all, SDL_BLENDMODE_BLEND);
            same = true;
            for (int y = 0; y < kProbeRows && same; ++y)
                same = std::memcmp(RowOf(bySdl, 0, y), RowOf(byUs, 0, y), 256 * 4) == 0;
        }
    }
    // SDL_FreeSurface accepts null, so this also serves when only some of the surfaces were made.
    SDL_FreeSurface(source);
    SDL_FreeSurface(bySdl);
    SDL_FreeSurface(byUs);
    return same;
}

}  // namespace

bool Handles(Uint32 sourceFormat, Uint32 targetFormat, SDL_BlendMode blend) {
    if (targetFormat != SDL_PIXELFORMAT_ARGB8888) return false;
    // An unblended copy is a memcpy and needs equal formats, while BlendRow always swaps red and
    // blue and so needs an ABGR8888 source.
    return (blend == SDL_BLENDMODE_NONE && sourceFormat == SDL_PIXELFORMAT_ARGB8888) ||
           (blend == SDL_BLENDMODE_BLEND && sourceFormat == SDL_PIXELFORMAT_ABGR8888);
}

void Copy(const SDL_Surface* source, SDL_Surface* target, int x, int y, const SDL_Rect& clip,
          SDL_BlendMode blend) {
    // What of the source lands within the clip and the target.
    const long long x0 = std::max({0LL, static_cast<long long>(clip.x), static_cast<long long>(x)});
    const long long y0 = std::max({0LL, static_cast<long long>(clip.y), static_cast<long long>(y)});
    const long long x1 =
        std::min({static_cast<long long>(target->w), static_cast<long long>(clip.x) + clip.w,
                  static_cast<long long>(x) + source->w});
    const long long y1 =
        std::min({static_cast<long long>(target->h), static_cast<long long>(clip.y) + clip.h,
                  static_cast<long long>(y) + source->h});
    // Nothing overlaps; going on would turn a negative width into a huge memcpy length.
    if (x1 <= x0 || y1 <= y0) return;
    const int width = static_cast<int>(x1 - x0);
    // How far into the source the visible part begins. A source 10 wide at x = -3, with nothing
    // else cutting it, has x0 = 0, x1 = 7, a width of 7 and sx = 3.
    const int sx = static_cast<int>(x0 - x), sy = static_cast<int>(y0 - y);
    for (int row = 0; row < static_cast<int>(y1 - y0); ++row) {
        const Uint32* from = RowOf(source, sx, sy + row);
        Uint32* to = RowOf(target, static_cast<int>(x0), static_cast<int>(y0) + row);
        if (blend == SDL_BLENDMODE_NONE)
            std::memcpy(to, from, static_cast<std::size_t>(width) * 4);
        else
            BlendRow(from, to, width);
    }
}

bool AgreesWithSdl() {
    // The probe runs on the first call only, and its answer holds for the rest of the process.
    static const bool agrees = Probe();
    return agrees;
}

}  // namespace sdlfront::blit
