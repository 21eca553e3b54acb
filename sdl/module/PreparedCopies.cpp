/*
 * Builds scaled, mirrored or turned copies of images and hands the same copy out again on later
 * draws. Scaled and Turned each form a key, look it up through Find and build what the entry
 * lacks, from surfaces in memory or by rendering into a target texture. Entries carry the number
 * of the draw that made and last used them, and EndDraw compares these before moving the number
 * on, so it has to run once after each draw. Callers receive bare pointers that the cache still
 * owns.
 */
#include "sdl/module/PreparedCopies.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace sdlfront {

namespace {

constexpr std::uint64_t kKeptFor = 30;  // draws a copy in use stays after its last one
// A copy larger than this many output-sized pictures is drawn straight: a picture zoomed far
// past the screen (an animation's overshoot) is not kept at that size.
constexpr long long kMaxCopyPixels = 4LL * 4096 * 4096;
// A limit on each side as well as on the area: 16384 x 4096 is exactly 67,108,864 pixels and
// passes, while 20000 x 10 is refused for its width alone.
constexpr int kMaxSide = 16384;

// Swaps whole rows of pitch bytes from the outside in. An odd height leaves its middle row in
// place, and a height of 0 or 1 swaps nothing.
void MirrorRows(std::uint8_t* pixels, int pitch, int height) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(pitch));
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = pixels + static_cast<std::ptrdiff_t>(top) * pitch;
        std::uint8_t* b = pixels + static_cast<std::ptrdiff_t>(bottom) * pitch;
        std::memcpy(row.data(), a, row.size());
        std::memcpy(a, b, row.size());
        std::memcpy(b, row.data(), row.size());
    }
}

// Reverses each row in 32-bit units, so the picture must have four bytes per pixel. Padding past
// width stays where it is.
void MirrorColumns(std::uint8_t* pixels, int pitch, int width, int height) {
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch);
        std::reverse(row, row + width);
    }
}

}  // namespace

// The plain flag is not mixed in: keys that differ only there share a hash, and operator== tells
// them apart. Only the vertex floats in use are hashed.
std::size_t PreparedCopies::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::uint64_t>()(k.source);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(static_cast<std::size_t>(k.width));
    mix(static_cast<std::size_t>(k.height));
    mix(static_cast<std::size_t>(k.flip));
    for (int i = 0; i < k.vertexCount * 2; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, &k.vertices[static_cast<std::size_t>(i)], sizeof bits);
        mix(bits);
    }
    return h;
}

PreparedCopies::PreparedCopies(SDL_Renderer* target, bool inMemory)
    : target_(target), inMemory_(inMemory) {}

PreparedCopies::~PreparedCopies() {
    for (auto& [key, entry] : copies_) Free(entry.copy);
}

void PreparedCopies::Free(Copy& copy) {
    if (copy.texture) SDL_DestroyTexture(copy.texture);
    if (copy.pixels) SDL_FreeSurface(copy.pixels);
    copy.texture = nullptr;
    copy.pixels = nullptr;
}

bool PreparedCopies::WorthKeeping(int width, int height) const {
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
           static_cast<long long>(width) * height <= kMaxCopyPixels;
}

PreparedCopies::Entry& PreparedCopies::Find(const Key& key, bool& found) {
    auto [it, inserted] = copies_.try_emplace(key);
    found = !inserted;
    if (inserted) {
        it->second.made = draw_;
        // The top bit keeps these ids apart from ids a caller counts up from small numbers, as
        // Renderer does for its images. The first copy gets 2^63 + 1.
        it->second.copy.id = (std::uint64_t{1} << 63) | nextId_++;
    }
    it->second.lastUsed = draw_;
    return it->second;
}

PreparedCopies::Copy PreparedCopies::Scaled(const Source& source, int width, int height, int flip,
                                            bool plain, bool texture) {
    if (!source.pixels || !WorthKeeping(width, height)) return {};
    Key key;
    key.source = source.id;
    key.width = width;
    key.height = height;
    key.flip = flip;
    // A source with clear pixels ignores plain, so asking with and without it finds one shared
    // entry.
    key.plain = plain && source.opaque;
    bool found = false;
    Entry& entry = Find(key, found);
    // Only a new entry tries to build. After a failure the empty entry stays, and later asks
    // return it without another try until EndDraw drops it.
    if (!found) {
        // Linear filtering between opaque pixels stays opaque.
        entry.copy.opaque = source.opaque;
        if (SDL_Surface* pixels = MakeScaled(source, width, height, flip, key.plain)) {
            if (inMemory_) {
                entry.copy.pixels = pixels;
            } else {
                entry.copy.texture = TextureFrom(pixels);
                SDL_FreeSurface(pixels);
            }
        }
    }
    if (texture && !entry.copy.texture && entry.copy.pixels)
        entry.copy.texture = TextureFrom(entry.copy.pixels);
    return entry.copy;
}

SDL_Surface* PreparedCopies::MakeScaled(const Source& source, int width, int height, int flip,
                                        bool plain) {
    const Uint32 format =
        plain ? static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888) : source.pixels->format->format;
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    if (!copy) return nullptr;
    // Scaled straight into the copy (through a scaled picture in the source's format where
    // the formats differ: SDL scales only within one format).
    SDL_Surface* src = source.pixels;
    // Without blending, the blits below carry colour and alpha over unchanged instead of mixing
    // them with the copy's empty pixels. The mode stays set on the source surface afterwards.
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    bool ok = false;
    if (src->w == width && src->h == height) {
        ok = SDL_BlitSurface(src, nullptr, copy, nullptr) == 0;
    } else if (src->format->format == format) {
        ok = SDL_SoftStretchLinear(src, nullptr, copy, nullptr) == 0;
    } else if (SDL_Surface* scaled =
                   SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, src->format->format)) {
        SDL_SetSurfaceBlendMode(scaled, SDL_BLENDMODE_NONE);
        ok = SDL_SoftStretchLinear(src, nullptr, scaled, nullptr) == 0 &&
             SDL_BlitSurface(scaled, nullptr, copy, nullptr) == 0;
        SDL_FreeSurface(scaled);
    }
    if (!ok) {
        SDL_FreeSurface(copy);
        return nullptr;
    }
    auto* bytes = static_cast<std::uint8_t*>(copy->pixels);
    if (flip & SDL_FLIP_VERTICAL) MirrorRows(bytes, copy->pitch, height);
    if (flip & SDL_FLIP_HORIZONTAL) MirrorColumns(bytes, copy->pitch, width, height);
    return copy;
}

SDL_Texture* PreparedCopies::TextureFrom(SDL_Surface* pixels) {
    SDL_Texture* texture = SDL_CreateTexture(target_, pixels->format->format,
                                             SDL_TEXTUREACCESS_STATIC, pixels->w, pixels->h);
    if (!texture) return nullptr;
    if (SDL_UpdateTexture(texture, nullptr, pixels->pixels, pixels->pitch) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

PreparedCopies::Copy PreparedCopies::Turned(const Source& source, SDL_Texture* texture,
                                            const SDL_Vertex* vertices, int vertexCount,
                                            const int* indices, int indexCount, SDL_Rect& at) {
    if (!texture || vertexCount < 1 || vertexCount > kMaxVertices) return {};
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (int i = 1; i < vertexCount; ++i) {
        x0 = std::min(x0, vertices[i].position.x);
        x1 = std::max(x1, vertices[i].position.x);
        y0 = std::min(y0, vertices[i].position.y);
        y1 = std::max(y1, vertices[i].position.y);
    }
    // Written as a negation so that a NaN bound is refused too. The limit keeps the conversions to
    // int in range, and floats of this size still hold whole pixels exactly.
    if (!(x0 > -1e7f && x1 < 1e7f && y0 > -1e7f && y1 < 1e7f)) return {};
    // Whole pixels in the output: the copy's triangles keep their place within a pixel, so
    // they cover exactly the pixels they cover when drawn straight.
    at.x = static_cast<int>(std::floor(x0));
    at.y = static_cast<int>(std::floor(y0));
    // Corners from 10.25 to 20.5 give at.x = 10 and at.w = 21 - 10 + 1 = 12, with the copy's own
    // corners at 0.25 and 10.5.
    at.w = static_cast<int>(std::ceil(x1)) - at.x + 1;
    at.h = static_cast<int>(std::ceil(y1)) - at.y + 1;
    if (!WorthKeeping(at.w, at.h)) return {};

    Key key;
    key.source = source.id;
    key.width = at.w;
    key.height = at.h;
    key.vertexCount = vertexCount;
    SDL_Vertex local[kMaxVertices];
    for (int i = 0; i < vertexCount; ++i) {
        local[i] = vertices[i];
        local[i].position.x -= static_cast<float>(at.x);
        local[i].position.y -= static_cast<float>(at.y);
        local[i].color = {255, 255, 255, 255};
        // Positions within the copy form the key, so an image moved by whole pixels can find its
        // copy again. Indices and texture coordinates are not in the key: for one source and
        // vertex count they must be the same on every call.
        key.vertices[static_cast<std::size_t>(i) * 2] = local[i].position.x;
        key.vertices[static_cast<std::size_t>(i) * 2 + 1] = local[i].position.y;
    }
    bool found = false;
    Entry& entry = Find(key, found);
    // The first ask only notes the turn and returns no texture. Asked on draw 5 and again on draw
    // 6, made (5) is below draw_ (6) and the copy is built. A failed build is tried again on the
    // next ask.
    if (!entry.copy.texture && entry.made < draw_)
        entry.copy.texture =
            MakeTurned(texture, local, vertexCount, indices, indexCount, at.w, at.h);
    return entry.copy;
}

SDL_Texture* PreparedCopies::MakeTurned(SDL_Texture* texture, const SDL_Vertex* vertices,
                                        int vertexCount, const int* indices, int indexCount,
                                        int width, int height) {
    SDL_Texture* copy =
        SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!copy) return nullptr;
    // Drawn onto transparent pixels without blending, so the copy holds the image's own
    // colour and alpha and blends onto the output later as the straight draw would.
    SDL_Texture* previous = SDL_GetRenderTarget(target_);
    const bool clipped = SDL_RenderIsClipEnabled(target_);
    SDL_Rect clip{};
    if (clipped) SDL_RenderGetClipRect(target_, &clip);
    SDL_BlendMode drawMode = SDL_BLENDMODE_NONE, textureMode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(target_, &drawMode);
    SDL_GetTextureBlendMode(texture, &textureMode);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(target_, &r, &g, &b, &a);

    bool ok = SDL_SetRenderTarget(target_, copy) == 0;
    if (ok) {
        SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(target_, 0, 0, 0, 0);
        SDL_RenderClear(target_);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        ok = SDL_RenderGeometry(target_, texture, vertices, vertexCount, indices, indexCount) == 0;
        SDL_SetTextureBlendMode(texture, textureMode);
    }
    // Put back on failure as well, since this runs in the middle of a caller's draw. The target
    // comes first because the clip rect applies to whatever target is current.
    SDL_SetRenderTarget(target_, previous);
    SDL_RenderSetClipRect(target_, clipped ? &clip : nullptr);
    SDL_SetRenderDrawBlendMode(target_, drawMode);
    SDL_SetRenderDrawColor(target_, r, g, b, a);
    if (!ok) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    return copy;
}

void PreparedCopies::EndDraw() {
    for (auto it = copies_.begin(); it != copies_.end();) {
        const Entry& e = it->second;
        const bool askedAgain = e.lastUsed > e.made;
        // A copy made on draw 5 and not asked for again goes at the end of draw 6. Asked for again
        // on draw 6, it stays until 6 + 30 < draw_, the end of draw 37.
        if ((!askedAgain && e.lastUsed < draw_) || e.lastUsed + kKeptFor < draw_) {
            Free(it->second.copy);
            it = copies_.erase(it);
        } else {
            ++it;
        }
    }
    // Moved on only after the sweep, so whatever this draw used has lastUsed == draw_ and survives
    // it.
    ++draw_;
}

void PreparedCopies::Forget(std::uint64_t sourceId) {
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (it->first.source == sourceId) {
            Free(it->second.copy);
            it = copies_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sdlfront
