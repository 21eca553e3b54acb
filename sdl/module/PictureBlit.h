#pragma once

#include <SDL.h>

#include <cstdint>

namespace sdlfront::blit {

// Unscaled copies into a picture in memory, pixel for pixel what SDL_BlitSurface makes of
// them, without its general-purpose per-pixel path: an image blended onto the screen is
// mostly fully clear or fully opaque pixels, and those are skipped or copied outright.
//
// Two cases are handled, the two a frame of prepared copies is made of: an opaque picture in
// the output's format drawn unblended (rows copied), and an RGBA32 image blended onto an
// ARGB8888 picture. Anything tinted, faded or in another format stays with SDL.

// Whether Copy draws `source` onto `target` pixels with `blend` (untinted, unfaded).
bool Handles(Uint32 sourceFormat, Uint32 targetFormat, SDL_BlendMode blend);

// `source` with its top left at (x, y) of `target`, only within `clip` (target pixels), as
// SDL_BlitSurface would with the source's blend mode set to `blend` and the target's clip
// rect to `clip`. Only for what Handles accepts.
void Copy(const SDL_Surface* source, SDL_Surface* target, int x, int y, const SDL_Rect& clip,
          SDL_BlendMode blend);

// Whether this SDL blends as Copy does: checked once, on a table of pixels covering every
// alpha, against SDL_BlitSurface. Where it does not (another SDL, another blitter), the
// caller leaves every draw to SDL.
bool AgreesWithSdl();

}  // namespace sdlfront::blit
