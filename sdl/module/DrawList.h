#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

namespace sdlfront {

// One frame's drawing, recorded before anything is drawn and then run onto an SDL renderer.
// Where the output keeps its picture from one frame to the next (an off-screen surface), only
// the parts where this frame's list differs from the last one are drawn again: every draw
// that is not exactly the last frame's, or that moved in the order, marks the pixels it may
// touch, then and now; those areas are cleared and everything over them drawn afresh, clipped
// to them. Everywhere else the same draws, in the same order, would give the same pixels.
class DrawList {
public:
    // Images are known by an id that stands for their pixels: one id never names two
    // different pictures while this list may still compare against a draw that used it.
    void Begin(int width, int height, const SDL_Rect& canvas);

    // The picture the SDL renderer draws into, where it is one in memory (a software
    // renderer's surface) and in ARGB8888: copies that need no tint are then blitted into it
    // directly (see PictureBlit), as SDL would. Null: every draw goes through SDL.
    void DrawInto(SDL_Surface* picture);
    bool drawsInto() const { return picture_ != nullptr; }
    // Forgets the last frame: the next Run draws everything (after the images' ids were
    // given anew).
    void Forget() {
        last_.clear();
        haveLast_ = false;
    }
    // Whether a copy with pixels in `format`, drawn with `blend` and `tint`, is blitted
    // directly (and so needs no texture).
    bool Blits(Uint32 format, SDL_BlendMode blend, SDL_Color tint) const;

    // The draws, each clipped to the canvas or free to cover the whole output.
    void Fill(const SDL_FRect* rect, SDL_Color color, bool clipped);  // null: the whole output
    // `texture` over dst, mirrored by `flip`: unscaled and unmirrored copies are plain blits,
    // the rest go through SDL's own scaling (`scaled`). `pixels`: the same picture in memory,
    // for a copy that Blits (the texture may then be null).
    void Copy(SDL_Texture* texture, std::uint64_t image, const SDL_FRect& dst, int flip,
              SDL_Color tint, SDL_BlendMode blend, bool scaled, bool clipped,
              const SDL_Surface* pixels = nullptr);
    // Four triangles around the centre vertex (the last of five), the colour in the vertices.
    static constexpr int kQuadIndices[12] = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
    void Quad(SDL_Texture* texture, std::uint64_t image, const SDL_Vertex (&vertices)[5],
              bool clipped);

    struct Result {
        long long pixels = 0;  // pixels drawn afresh
        int areas = 0;         // separate areas they were drawn in
        int blitted = 0;       // copies blitted straight into the picture
    };
    // Draws the list: the background, then every draw in order; with `keepsPicture`, only
    // where the output's last picture (drawn from the last list) is out of date.
    Result Run(SDL_Renderer* target, SDL_Color background, bool keepsPicture);

private:
    enum class Kind : std::uint8_t { Fill, Copy, Quad };
    static constexpr int kWords = 2 + 2 + 4 + 5 * 5;
    struct Op {
        Kind kind = Kind::Fill;
        bool clipped = false;
        bool whole = false;  // a fill of the whole output
        bool scaled = false;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        int flip = 0;
        SDL_Color color{};
        SDL_Texture* texture = nullptr;
        const SDL_Surface* pixels = nullptr;  // set only where the copy is blitted directly
        SDL_FRect dst{};
        SDL_Vertex vertices[5]{};
        SDL_Rect bounds{};  // the pixels it may touch
        // What is compared between frames: everything above but the texture's address.
        std::array<std::uint32_t, kWords> key{};
        std::size_t hash = 0;
    };

    void Add(Op& op, std::uint64_t image);
    std::vector<SDL_Rect> Damage() const;
    void Execute(SDL_Renderer* target, const Op& op) const;
    // The output pixels a direct copy writes, clipped to `clip`.
    static SDL_Rect Written(const Op& op, const SDL_Rect& clip);
    void Clip(SDL_Renderer* target, const SDL_Rect* rect);

    std::vector<Op> ops_, last_;
    int width_ = 0, height_ = 0;
    SDL_Rect canvas_{};
    int lastWidth_ = 0, lastHeight_ = 0;
    SDL_Rect lastCanvas_{};
    bool haveLast_ = false;
    SDL_Surface* picture_ = nullptr;
    bool clipSet_ = false;
    SDL_Rect clip_{};
};

}  // namespace sdlfront
