/*
 * Draws a world into a surface in memory through SDL's software renderer and writes it out as a
 * PNG. Create checks the size and makes the surface and the SDL renderer, which the object then
 * owns together with the Renderer built on them. Draw fills the surface and SavePng reads it, so a
 * save follows a draw. Capture runs that whole sequence once and throws the object away.
 */
#include "sdl/module/OffscreenRenderer.h"

#include <SDL_image.h>

#include <system_error>

namespace sdlfront {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(
    int width, int height, const std::filesystem::path& contentDir, std::string& error) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        error = "screenshot size " + std::to_string(width) + " x " + std::to_string(height) +
                " is not a picture size (1 to " + std::to_string(kMaxSide) + " pixels a side)";
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = std::string("cannot make a ") + std::to_string(width) + " x " +
                std::to_string(height) + " picture: " + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* sdlRenderer = SDL_CreateSoftwareRenderer(surface);
    if (!sdlRenderer) {
        error = std::string("cannot draw off screen: ") + SDL_GetError();
        // No object owns the surface yet, so it has to be freed here.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // From here the destructor frees both handles. The constructor is private, which rules out
    // std::make_unique.
    return std::unique_ptr<OffscreenRenderer>(
        new OffscreenRenderer(surface, sdlRenderer, contentDir));
}

bool OffscreenRenderer::Capture(engine::World& world, const std::filesystem::path& file, int width,
                                int height, const std::filesystem::path& contentDir,
                                const TestCardHooks& card, std::string& error,
                                DrawnLayout* layout) {
    auto out = Create(width, height, contentDir, error);
    if (!out) return false;
    // The card and the recording must be set before Draw, since they bear on the frame it makes.
    out->SetTestCard(card);
    out->RecordLayout(layout != nullptr);
    out->Draw(world);
    // Copied out before `out` is destroyed on return, and filled in even if the save then fails.
    if (layout) *layout = out->renderer().lastLayout();
    return out->SavePng(file, error);
}

OffscreenRenderer::OffscreenRenderer(SDL_Surface* surface, SDL_Renderer* sdlRenderer,
                                     const std::filesystem::path& contentDir)
    : surface_(surface),
      sdlRenderer_(sdlRenderer),
      renderer_(std::make_unique<Renderer>(sdlRenderer, contentDir)) {
    renderer_->SetKeepsPicture(true);  // the surface holds the picture between draws
    renderer_->DrawInto(surface_);
}

OffscreenRenderer::~OffscreenRenderer() {
    renderer_.reset();  // its textures belong to the SDL renderer
    // The SDL renderer draws into the surface, so it goes before the surface does.
    SDL_DestroyRenderer(sdlRenderer_);
    SDL_FreeSurface(surface_);
}

void OffscreenRenderer::Draw(engine::World& world) {
    renderer_->Draw(world);
    SDL_RenderPresent(sdlRenderer_);  // the software renderer draws into the surface here
}

bool OffscreenRenderer::SavePng(const std::filesystem::path& file, std::string& error) const {
    std::error_code ec;
    const std::filesystem::path dir = file.parent_path();
    // An empty parent means a bare file name, which lands in the current folder and needs no
    // check.
    if (!dir.empty() && !std::filesystem::is_directory(dir, ec)) {
        error =
            "cannot write " + file.string() + ": the folder " + dir.string() + " does not exist";
        return false;
    }
    // Written aside and renamed, so that a failed write leaves an older picture as it was.
    std::filesystem::path part = file;
    // "shot.png" is written as "shot.png.part" in the same folder, so the rename does not have to
    // cross file systems.
    part += ".part";
    if (IMG_SavePNG(surface_, part.string().c_str()) != 0) {
        error = "cannot write " + file.string() + ": " + IMG_GetError();
        // The message is already built, so the outcome of this clean-up is ignored.
        std::filesystem::remove(part, ec);
        return false;
    }
    std::filesystem::rename(part, file, ec);
    if (ec) {
        error = "cannot write " + file.string() + ": " + ec.message();
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

}  // namespace sdlfront
