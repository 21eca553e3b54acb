/*
 * Holds blit::Copy to the exact pixels that SDL_BlitSurface produces. Each case builds one
 * patterned source and two identical destinations, lets SDL draw on one and Copy on the other,
 * then compares every pixel. The cases vary format, blend mode, position and clip, including
 * images partly or wholly out of view. Handles() tells which combinations Copy takes on, and is
 * asked before each case and again for two it must decline.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "sdl/module/PictureBlit.h"

namespace {

namespace blit = sdlfront::blit;

// The row offset is worked out in bytes because pitch is in bytes and may include padding; only
// then is x added in whole 32-bit pixels. Coordinates are not checked, so they must lie inside the
// surface.
std::uint32_t* PixelAt(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * s->pitch) +
           x;
}

// An image with rows of every kind a blit meets: every alpha, runs of clear and of opaque
// pixels, edges where the two alternate, and a width that leaves four and then three pixels
// over after eights.
SDL_Surface* Image(Uint32 format) {
    // 263 is 32 eights plus 7, which gives the leftover four and three. The 24 rows run through
    // the four alpha patterns six times.
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 263, 24, 32, format);
    for (int y = 0; y < image->h; ++y)
        for (int x = 0; x < image->w; ++x) {
            int alpha = 0;
            switch (y % 4) {
                case 0:
                    // 13 is odd, so x * 13 modulo 256 takes each alpha value once within the first
                    // 256 columns; the y term shifts where a row starts.
                    alpha = (x * 13 + y * 71) % 256;
                    break;
                case 1:
                    // 90 clear pixels, 90 opaque ones, then alpha equal to the column from 180 to
                    // 255, starting again at 0 from column 256.
                    alpha = x < 90 ? 0 : x < 180 ? 255 : (x % 256);
                    break;
                case 2:
                    // Alpha flips every three pixels, so the edges fall at changing places within
                    // groups of eight.
                    alpha = (x / 3) % 2 ? 255 : 0;
                    break;
                default:
                    alpha = x % 5 == 0 ? 128 : 255;
                    break;
            }
            const auto c = [&](int k) {
                // Each channel has its own slope and offset (3x, 4x + 50 and 5x + 100, plus 29y),
                // so mixed-up channels would show as different pixels.
                return static_cast<Uint8>((x * (3 + k) + y * 29 + k * 50) % 256);
            };
            *PixelAt(image, x, y) =
                SDL_MapRGBA(image->format, c(0), c(1), c(2), static_cast<Uint8>(alpha));
        }
    return image;
}

// A picture under it, its alpha not always full.
SDL_Surface* Picture() {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 300, 60, 32, SDL_PIXELFORMAT_ARGB8888);
    // Rows whose number divides by three take their alpha from the column, modulo 256; the other
    // rows are opaque.
    for (int y = 0; y < picture->h; ++y)
        for (int x = 0; x < picture->w; ++x)
            *PixelAt(picture, x, y) = SDL_MapRGBA(
                picture->format, static_cast<Uint8>(x * 7 + y), static_cast<Uint8>(255 - x),
                static_cast<Uint8>(y * 11), static_cast<Uint8>(y % 3 ? 255 : x % 256));
    return picture;
}

TEST(PictureBlit, BlendsAndCopiesAsSdlBlitsThem) {
    ASSERT_TRUE(blit::AgreesWithSdl());
    struct Case {
        const char* what;
        Uint32 format;
        SDL_BlendMode blend;
        int x, y;
        SDL_Rect clip;
    };
    const SDL_Rect all{0, 0, 300, 60};
    // The image is 263 by 24 and the picture 300 by 60. Placed at 97,41 it would reach to 360,65,
    // so 60 columns and 5 rows are cut off. In the two outside cases nothing is visible: the image
    // covers rows 0 to 23 while the clip starts at row 40, or it starts at column 301, past the
    // right edge.
    const Case cases[] = {
        {"blended, all of it inside", SDL_PIXELFORMAT_ABGR8888, SDL_BLENDMODE_BLEND, 20, 9, all},
        {"blended, cut by the top left", SDL_PIXELFORMAT_ABGR8888, SDL_BLENDMODE_BLEND, -7, -5,
         all},
        {"blended, cut by the bottom right", SDL_PIXELFORMAT_ABGR8888, SDL_BLENDMODE_BLEND, 97, 41,
         all},
        {"blended, within a clip",
         SDL_PIXELFORMAT_ABGR8888,
         SDL_BLENDMODE_BLEND,
         3,
         2,
         {51, 10, 101, 9}},
        {"blended, clip past the picture",
         SDL_PIXELFORMAT_ABGR8888,
         SDL_BLENDMODE_BLEND,
         30,
         30,
         {-20, 40, 400, 100}},
        {"blended, outside the clip",
         SDL_PIXELFORMAT_ABGR8888,
         SDL_BLENDMODE_BLEND,
         0,
         0,
         {0, 40, 300, 20}},
        {"blended, wholly outside", SDL_PIXELFORMAT_ABGR8888, SDL_BLENDMODE_BLEND, 301, 0, all},
        {"copied", SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_NONE, 13, 17, all},
        {"copied, cut and clipped",
         SDL_PIXELFORMAT_ARGB8888,
         SDL_BLENDMODE_NONE,
         -31,
         -3,
         {5, 1, 77, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The blend mode is part of the question: ARGB onto ARGB is accepted here for plain
        // copying but declined for blending at the end of the test.
        ASSERT_TRUE(blit::Handles(c.format, SDL_PIXELFORMAT_ARGB8888, c.blend));
        SDL_Surface* image = Image(c.format);
        SDL_Surface* bySdl = Picture();
        SDL_Surface* byUs = Picture();
        SDL_SetSurfaceBlendMode(image, c.blend);
        // SDL takes clip and blend mode from the surfaces, whereas Copy gets both as arguments, so
        // only SDL's side needs setting up.
        SDL_SetClipRect(bySdl, &c.clip);
        // SDL_BlitSurface writes the clipped rectangle back into this variable, so Copy below is
        // given c.x and c.y instead.
        SDL_Rect at{c.x, c.y, 0, 0};
        ASSERT_EQ(SDL_BlitSurface(image, nullptr, bySdl, &at), 0) << SDL_GetError();
        blit::Copy(image, byUs, c.x, c.y, c.clip, c.blend);
        // Counts the differing pixels; the increment runs only on a mismatch, so the position is
        // kept for the first one alone.
        int unlike = 0;
        std::string first;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 300; ++x)
                if (*PixelAt(bySdl, x, y) != *PixelAt(byUs, x, y) && unlike++ == 0)
                    first = std::to_string(x) + "," + std::to_string(y);
        EXPECT_EQ(unlike, 0) << "first at " << first;
        SDL_FreeSurface(image);
        SDL_FreeSurface(bySdl);
        SDL_FreeSurface(byUs);
    }
    // Tinted, faded and other formats are SDL's.
    EXPECT_FALSE(
        blit::Handles(SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND));
    EXPECT_FALSE(
        blit::Handles(SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ABGR8888, SDL_BLENDMODE_BLEND));
}

}  // namespace
