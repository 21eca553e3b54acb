#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace sdlfront {

// Copies of images made at the size, mirroring and turn they are drawn with, for SDL's
// software renderer. Left to itself it scales and mirrors every image anew on each draw
// (through temporary surfaces, a full-screen backdrop included) and turns it triangle by
// triangle; from a prepared copy a draw is a plain blit. A GPU does all of that for free, so
// only software output uses this.
//
// A copy that no draw asked for lately goes; one that was made and never asked for again
// (an image growing or turning from frame to frame) goes after the next draw. Main thread
// only; the SDL renderer must outlive this.
class PreparedCopies {
public:
    // The pixels a copy is made from: in SDL_PIXELFORMAT_RGBA32 (what SDL keeps a sprite
    // texture in, so that a copy blends through the same blitter), owned by the caller, who
    // gives each source its own id for life (and calls Forget when it goes).
    struct Source {
        std::uint64_t id = 0;
        SDL_Surface* pixels = nullptr;
        bool opaque = false;  // every pixel fully covers what is under it
    };
    struct Copy {
        SDL_Texture* texture = nullptr;
        // Upright copies kept in memory (see the constructor): their pixels.
        SDL_Surface* pixels = nullptr;
        std::uint64_t id = 0;  // this copy's own, never given to another (the top bit set)
        bool opaque = false;
    };

    // `inMemory`: upright copies are kept as pixels in memory, for a caller that blits them
    // itself, and made into a texture only when one is asked for.
    explicit PreparedCopies(SDL_Renderer* target, bool inMemory = false);
    ~PreparedCopies();
    PreparedCopies(const PreparedCopies&) = delete;
    PreparedCopies& operator=(const PreparedCopies&) = delete;

    // `source` scaled to width x height pixels (linear filter, as SDL scales) and mirrored by
    // `flip` (SDL_RendererFlip bits). No texture when the size is not worth keeping a copy of
    // (too large) or SDL cannot make it: the caller then draws the source itself. `plain`:
    // an opaque source drawn unblended, kept in the off-screen picture's format
    // (SDL_PIXELFORMAT_ARGB8888) so that drawing it is a copy of rows. Kept in memory, the
    // copy has a texture only with `texture` (then from its pixels).
    Copy Scaled(const Source& source, int width, int height, int flip, bool plain = false,
                bool texture = true);

    // `source` (drawn from `texture`) over the triangles of `vertices` (output pixels; the
    // colours are ignored), as a copy placed at `at` (output pixels). A turn is made into a
    // copy only when the same turn is asked for again on a later draw: an image that turns
    // all the time is cheaper drawn straight. No texture: draw it straight.
    Copy Turned(const Source& source, SDL_Texture* texture, const SDL_Vertex* vertices,
                int vertexCount, const int* indices, int indexCount, SDL_Rect& at);

    // Call after each draw: drops copies as described above.
    void EndDraw();
    // Drops every copy of a source that goes.
    void Forget(std::uint64_t sourceId);

    std::size_t size() const { return copies_.size(); }

private:
    static constexpr int kMaxVertices = 6;
    struct Key {
        std::uint64_t source = 0;
        int width = 0, height = 0, flip = 0;
        bool plain = false;
        int vertexCount = 0;  // turned copies: where the vertices lie within the copy
        std::array<float, kMaxVertices * 2> vertices{};
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        Copy copy;
        std::uint64_t made = 0;      // the draw that first asked
        std::uint64_t lastUsed = 0;  // the last draw that asked
    };

    Entry& Find(const Key& key, bool& found);
    SDL_Surface* MakeScaled(const Source& source, int width, int height, int flip, bool plain);
    SDL_Texture* TextureFrom(SDL_Surface* pixels);
    static void Free(Copy& copy);
    SDL_Texture* MakeTurned(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                            const int* indices, int indexCount, int width, int height);
    bool WorthKeeping(int width, int height) const;

    SDL_Renderer* target_;
    bool inMemory_;
    std::unordered_map<Key, Entry, KeyHash> copies_;
    std::uint64_t draw_ = 1;
    std::uint64_t nextId_ = 1;
};

}  // namespace sdlfront
