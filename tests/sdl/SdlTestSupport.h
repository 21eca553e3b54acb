#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "tests/support/TestWorld.h"

namespace sdltest {

// SDL runs here on its dummy video and audio drivers (set for the whole program before any
// test starts), so the suite behaves the same with or without a display.

// Sets an environment variable for the life of the object, restoring it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::string old_;
    bool had_;
};

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);
Rgb ToRgb(engine::Color c);
// Every channel within `tolerance` of the other's.
bool Near(Rgb a, Rgb b, int tolerance = 3);

// A picture read back from a PNG file, pixels counted from the top-left corner.
class Picture {
public:
    explicit Picture(const std::filesystem::path& file);
    explicit Picture(const SDL_Surface* surface);  // a copy
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    Rgb At(int x, int y) const;
    // How many pixels of the rectangle differ from `c` by more than the tolerance.
    int CountUnlike(int x, int y, int w, int h, Rgb c, int tolerance = 24) const;

private:
    SDL_Surface* surface_ = nullptr;  // ARGB8888
};

// A UI object (a root, or under `parent`) with an image of `color` covering the canvas rect
// (x, y, w, h) in canvas units, y up.
engine::Image* PlaceImage(testing_support::TestWorld& tw, const std::string& name,
                          engine::Rect canvasRect, engine::Color color,
                          engine::GameObject* parent = nullptr);
// A root object with a canvas of that sorting order, filling the canvas.
engine::GameObject* ScreenCanvas(testing_support::TestWorld& tw, const std::string& name,
                                 std::int32_t sortingOrder);

// A temporary folder, removed with everything in it afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace sdltest
