/*
 * Lets the SDL tests run without a display or sound card and gives them tools to build a scene and
 * inspect its pixels. Linking this code in is enough to select SDL's dummy drivers, as that
 * happens during static initialisation. Pictures are converted to one pixel format on
 * construction, so reading and comparing colours need no other case.
 */
#include "tests/sdl/SdlTestSupport.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <random>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/UiTestSupport.h"

namespace sdltest {

namespace {

// Before main: SDL reads these when a subsystem starts.
const bool kDummyDrivers = [] {
    // The final 1 replaces a value already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return true;
}();

}  // namespace

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    // Copied, because the pointer from getenv may not survive the setenv below.
    if (old) old_ = old;
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
    // An unset variable is removed again rather than left empty, which SDL could read differently.
    if (had_)
        setenv(name_.c_str(), old_.c_str(), 1);
    else
        unsetenv(name_.c_str());
}

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb ToRgb(engine::Color c) {
    // Clamped first, then rounded to nearest: 0.5 * 255 = 127.5 gives 128.
    auto byte = [](float v) { return static_cast<int>(std::lround(engine::Clamp01(v) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b)};
}

bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

Picture::Picture(const std::filesystem::path& file) {
    if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
        surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        // The conversion made its own surface, so the loaded one is released here.
        SDL_FreeSurface(loaded);
    }
}

Picture::Picture(const SDL_Surface* surface)
    : surface_(SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(surface), SDL_PIXELFORMAT_ARGB8888,
                                        0)) {}

Picture::~Picture() {
    if (surface_) SDL_FreeSurface(surface_);
}

Rgb Picture::At(int x, int y) const {
    // Rows are stepped in bytes by the pitch, which may exceed width * 4. The caller must pass a
    // point inside a picture that did load.
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    std::uint32_t px = reinterpret_cast<const std::uint32_t*>(row)[x];
    return {static_cast<int>((px >> 16) & 0xFF), static_cast<int>((px >> 8) & 0xFF),
            static_cast<int>(px & 0xFF)};
}

int Picture::CountUnlike(int x, int y, int w, int h, Rgb c, int tolerance) const {
    int count = 0;
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            if (!Near(At(xx, yy), c, tolerance)) ++count;
    return count;
}

engine::GameObject* ScreenCanvas(testing_support::TestWorld& tw, const std::string& name,
                                 std::int32_t sortingOrder) {
    engine::GameObject* o = testing_support::CreateUiObject(tw, name);
    o->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    return o;
}

engine::Image* PlaceImage(testing_support::TestWorld& tw, const std::string& name,
                          engine::Rect canvasRect, engine::Color color,
                          engine::GameObject* parent) {
    engine::GameObject* o = testing_support::CreateUiObject(tw, name, parent);
    engine::RectTransform* rt = testing_support::RectOf(o);
    // With anchors and pivot at the parent's lower left corner, sizeDelta is the full size and the
    // anchored position is the rectangle's minimum.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->sizeDelta = canvasRect.size();
    rt->SetAnchoredPosition(canvasRect.min());
    auto* image = o->AddComponent<engine::Image>();
    image->color = color;
    return image;
}

TempDir::TempDir() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() /
            ("seekfind_sdl_test_" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload is used because a destructor must not throw; a failed removal is
    // ignored.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace sdltest
