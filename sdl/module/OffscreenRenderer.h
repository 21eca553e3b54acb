#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "sdl/module/Renderer.h"
#include "sdl/TestCard.h"

namespace sdlfront {

// Draws a world into a picture in memory with SDL's software renderer and saves it as a PNG:
// the headless screenshot. It needs no display, no video driver and no GPU.
class OffscreenRenderer {
public:
    static constexpr int kMaxSide = 16384;

    // Null, with the reason in `error`, when the size is not a picture size (1 to kMaxSide
    // pixels a side) or SDL cannot make the surface.
    static std::unique_ptr<OffscreenRenderer> Create(int width, int height,
                                                     const std::filesystem::path& contentDir,
                                                     std::string& error);
    // The headless screenshot in one call: the world as it is now, width x height pixels,
    // with the test card on top if one is up, written to `file`; with `layout`, also the
    // layout of that frame (see Renderer::RecordLayout).
    static bool Capture(engine::World& world, const std::filesystem::path& file, int width,
                        int height, const std::filesystem::path& contentDir,
                        const TestCardHooks& card, std::string& error,
                        DrawnLayout* layout = nullptr);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    void SetTestCard(TestCardHooks hooks) { renderer_->SetTestCard(std::move(hooks)); }
    // Keeps the layout of each Draw (Renderer::lastLayout); call it before the first Draw.
    void RecordLayout(bool on) { renderer_->RecordLayout(on); }

    // Replaces the picture with the world as it is now.
    void Draw(engine::World& world);
    // False, with a message naming the file, when it cannot be written.
    bool SavePng(const std::filesystem::path& file, std::string& error) const;

    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    // The picture (ARGB8888, opaque).
    const SDL_Surface* surface() const { return surface_; }
    const Renderer& renderer() const { return *renderer_; }
    Renderer& renderer() { return *renderer_; }

private:
    OffscreenRenderer(SDL_Surface* surface, SDL_Renderer* sdlRenderer,
                      const std::filesystem::path& contentDir);

    SDL_Surface* surface_;
    SDL_Renderer* sdlRenderer_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace sdlfront
