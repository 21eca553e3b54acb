#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "sdl/DrawnLayout.h"
#include "sdl/module/DrawList.h"
#include "sdl/module/FontLibrary.h"
#include "sdl/module/PreparedCopies.h"
#include "sdl/TestCard.h"

namespace sdlfront {

// Draws a world's interface onto an SDL renderer (a window's or an off-screen surface's): the
// reference canvas scaled to fit the output and centred. Where the proportions differ, the
// backdrops (images that cover the whole canvas) reach past it to the output's edges: their
// own art as far as it goes, then mirrored, so no black bars show; everything else stays
// within the canvas, where the controls are. Images, texts and particle bursts are drawn in the
// order taps see them (canvas sorting order, then hierarchy order), and a test advertisement covers
// everything while it is up.
//
// Textures are made once per sprite and once per distinct label, and dropped when nothing
// has drawn them for a while. On a software renderer, images are drawn from copies prepared
// at the size, mirroring and turn they are drawn with (see PreparedCopies), which is what
// keeps a full-screen frame within budget there; given the picture in memory it draws into
// (DrawInto), the untinted ones are blitted into it directly. Main thread only; the SDL
// renderer must outlive this.
class Renderer {
public:
    // Drawn inside the canvas where nothing covers it, as a camera clears its view.
    static constexpr engine::Color kCanvasBackground{0.19f, 0.30f, 0.47f, 1};

    // Sprites without decoded pixels are read from `contentDir` / their path.
    explicit Renderer(SDL_Renderer* target, std::filesystem::path contentDir = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void SetTestCard(TestCardHooks hooks) { card_ = std::move(hooks); }
    // Prepared copies are on for software renderers and off otherwise; off, every image is
    // scaled, mirrored and turned by the SDL renderer on each draw. Changing it starts every
    // cache afresh.
    void SetPreparedCopies(bool on);
    bool preparedCopies() const { return copies_ != nullptr; }
    // The picture in memory the SDL renderer draws into (its software surface), if the
    // caller has it: prepared copies that need no tint are then blitted into it directly,
    // with the same pixels SDL would give. Changing it starts every cache afresh.
    void DrawInto(SDL_Surface* picture);
    // The output holds the last picture until the next draw (an off-screen surface does; a
    // window's back buffer does not): then only what changed since is drawn again.
    void SetKeepsPicture(bool keeps) { keepsPicture_ = keeps; }

    // Clears the whole output and draws the world into it; the caller presents.
    void Draw(engine::World& world);

    // What the last Draw drew, for logs and tests.
    struct Stats {
        int images = 0;
        int texts = 0;
        int particles = 0;
        int copies = 0;         // images drawn from a prepared copy
        int blitted = 0;        // draws of copies blitted straight into the picture
        long long redrawn = 0;  // output pixels drawn afresh
        bool testCard = false;
    };
    const Stats& lastStats() const { return stats_; }

    using Drawn = DrawnLayout::Element;
    using Layout = DrawnLayout;
    // Keeps the layout of every Draw from now on (off by default: a window has no use for it).
    // Turn it on before the first Draw: what of a picture shows is measured as it is loaded.
    void RecordLayout(bool on) { recordLayout_ = on; }
    const Layout& lastLayout() const { return layout_; }

private:
    struct Target;
    bool clippedToCanvas_ = false;
    struct CachedTexture {
        SDL_Texture* texture = nullptr;  // made on the first straight draw where pixels are kept
        SDL_Surface* pixels = nullptr;   // with prepared copies: what they are made from
        std::uint64_t id = 0;
        int width = 0;
        int height = 0;
        bool opaque = false;
        std::uint64_t lastUsed = 0;
        // The part whose pixels show, in fractions from the top left (measured only while the
        // layout is recorded; the whole picture otherwise).
        engine::Rect visible{0, 0, 1, 1};
    };
    struct SpriteTexture {
        std::weak_ptr<const engine::Sprite> sprite;  // tells a reused address from the same sprite
        CachedTexture texture;
    };

    // Particle systems are not graphics: they are fitted into the graphics' order here.
    void DrawWithBursts(const Target& out, engine::World& world,
                        const std::vector<engine::UiSystem::Element>& elements,
                        const std::vector<engine::ParticleSystem*>& bursts);
    void DrawGraphic(const Target& out, const engine::UiSystem::Element& e);
    void DrawText(const Target& out, const std::string& text, float fontSize,
                  engine::TextAnchor alignment, engine::Color color,
                  const engine::Affine2D& toWorld, const engine::Rect& rect,
                  engine::Rect* inked = nullptr);
    void DrawParticles(const Target& out, engine::ParticleSystem& system);
    // A backdrop over the whole output: its art, then mirrored copies around it.
    void DrawBackdrop(const Target& out, CachedTexture* image, const engine::Affine2D& toWorld,
                      const engine::Rect& rect, engine::Color color);
    // Clips what follows to the canvas, or to the whole output.
    void ClipToCanvas(bool toCanvas) { clippedToCanvas_ = toCanvas; }
    void DrawTestCard(const Target& out, const TestCard& card);
    // The rect of a space mapped to the canvas by toWorld, textured (or filled without an
    // image) and tinted. `prepare`: from a prepared copy where there are such.
    void DrawQuad(const Target& out, CachedTexture* image, const engine::Affine2D& toWorld,
                  const engine::Rect& rect, engine::Color color, bool prepare = true);
    void DrawTurnedQuad(const Target& out, CachedTexture* image, const engine::Affine2D& toWorld,
                        const engine::Rect& rect, engine::Color color, bool prepare);
    // An upright copy at dst (output pixels), mirrored by flip; false when there is no
    // prepared copy for it (then it is drawn straight).
    bool DrawPrepared(CachedTexture& image, const SDL_FRect& dst, int flip, engine::Color color);
    void DrawStraight(CachedTexture& image, const SDL_FRect& dst, int flip, engine::Color color);

    CachedTexture* TextureOf(const engine::Asset<engine::Sprite>& sprite);
    void Record(Drawn::Kind kind, const engine::Graphic& graphic, const engine::Affine2D& toWorld,
                const engine::Rect& rect, const engine::Rect& visible, const engine::Rect& box = {},
                const engine::Asset<engine::Sprite>* sprite = nullptr);
    // Fills `entry` from a picture; false with the reason when it cannot be kept.
    bool Keep(CachedTexture& entry, SDL_Surface* surface, std::string& why);
    bool MakeTexture(const engine::Sprite& sprite, CachedTexture& entry);
    // The texture to draw the image straight from, made from its pixels if need be.
    SDL_Texture* Straight(CachedTexture& image);
    void Release(CachedTexture& entry);
    CachedTexture* TextTexture(const std::string& text, int pixelSize, int wrapWidth,
                               FontLibrary::Align align);
    CachedTexture* DotTexture();
    void DropUnused();
    // Drops every texture and copy; prepared copies on or off from now on.
    void Restart(bool copies);

    SDL_Renderer* target_;
    std::filesystem::path contentDir_;
    FontLibrary fonts_;
    TestCardHooks card_;
    std::unordered_map<const engine::Sprite*, SpriteTexture> sprites_;
    std::unordered_set<std::string> unreadable_;  // sprite files already reported
    std::unordered_map<std::string, CachedTexture> texts_;
    CachedTexture dot_;
    std::unique_ptr<PreparedCopies> copies_;
    DrawList list_;
    bool keepsPicture_ = false;
    std::uint64_t nextId_ = 1;
    std::uint64_t drawCount_ = 0;
    Stats stats_;
    std::vector<engine::Particle> particles_;
    bool recordLayout_ = false;
    Layout layout_;
};

}  // namespace sdlfront
