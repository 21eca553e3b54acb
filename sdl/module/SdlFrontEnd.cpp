// The module's side of sdl/FrontEnd.h: the window, the sound output and the off-screen
// picture, behind the plain interface the program loads.
#include "engine/audio/AudioDevice.h"
#include "sdl/FrontEnd.h"
#include "sdl/module/OffscreenRenderer.h"
#include "sdl/module/SdlAudioDevice.h"
#include "sdl/module/WindowHost.h"

namespace sdlfront {
namespace {

// Holds no state and has only const methods, so the single instance below can answer every caller.
class SdlFrontEnd final : public FrontEnd {
public:
    std::unique_ptr<Window> MakeWindow(WindowOptions options) const override {
        return std::make_unique<WindowHost>(std::move(options));
    }
    std::unique_ptr<engine::AudioDevice> OpenAudioOrSilent() const override {
        return SdlAudioDevice::OpenOrSilent();
    }
    bool Capture(engine::World& world, const std::filesystem::path& file, int width, int height,
                 const std::filesystem::path& contentDir, const TestCardHooks& card,
                 DrawnLayout* layout, std::string& error) const override {
        // The interface takes layout before error, while the renderer's Capture takes it last, so
        // the two change places here.
        return OffscreenRenderer::Capture(world, file, width, height, contentDir, card, error,
                                          layout);
    }
};

}  // namespace
}  // namespace sdlfront

// C linkage keeps the symbol's name unmangled, so it can be looked up by that name.
extern "C" __attribute__((visibility("default"))) const sdlfront::FrontEnd* seekfind_front_end(
    int interfaceVersion) {
    // Built on the first call and kept by the module: the caller borrows the pointer and must not
    // delete it.
    static const sdlfront::SdlFrontEnd frontEnd;
    // A caller that asks for another interface version gets null instead of an object whose
    // methods it might call wrongly.
    return interfaceVersion == sdlfront::FrontEnd::kInterfaceVersion ? &frontEnd : nullptr;
}
