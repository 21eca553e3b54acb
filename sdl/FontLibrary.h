#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <SDL_ttf.h>

namespace sdlfront {

// The typefaces labels are drawn in: DejaVu Sans for the Latin and Cyrillic languages, and
// WenQuanYi Micro Hei for Chinese (DejaVu has no Han glyphs). Without a font, text is not drawn
// and the log says so once; the rest of the picture is unaffected.
class FontLibrary {
public:
    enum class Align { Left, Center, Right };
    enum class Face { None, Latin, Chinese };

    // Looks in these folders first (a content pack's own fonts), then in the system's unless
    // told not to.
    explicit FontLibrary(std::vector<std::filesystem::path> dirs = {},
                         bool searchSystemDirs = true);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool hasLatin() const { return latin_ != nullptr; }
    bool hasChinese() const { return chinese_ != nullptr; }

    // White text with alpha, lines broken at wrapWidth pixels (0: only at line breaks) and
    // aligned within the widest line. The caller frees the surface. Null for empty text or
    // when no font could be opened.
    SDL_Surface* Render(const std::string& utf8, int pixelSize, int wrapWidth, Align align);

    // The face a label is drawn in: the Chinese one when it has a character only that face
    // has, else the Latin one.
    Face FaceOf(std::string_view utf8) const;

    // The first file of that name in the folders (searched a few levels deep), or nothing.
    static std::optional<std::filesystem::path> Find(
        std::string_view fileName, const std::vector<std::filesystem::path>& dirs);
    // Where fonts are kept on the platforms we ship on.
    static std::vector<std::filesystem::path> SystemFontDirs();

private:
    TTF_Font* FaceFor(std::string_view utf8) const;

    bool ttfReady_ = false;
    TTF_Font* latin_ = nullptr;
    TTF_Font* chinese_ = nullptr;
};

}  // namespace sdlfront
