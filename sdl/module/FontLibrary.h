#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <SDL_ttf.h>

namespace sdlfront {

// The typefaces labels are drawn in: Andika, made for children learning to read, for the Latin
// and Cyrillic languages (DejaVu Sans where it is missing), and WenQuanYi Micro Hei for Chinese
// (neither has Han glyphs). Without a font, text is not drawn and the log says so once; the rest
// of the picture is unaffected.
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

    // White text with alpha, lines broken to fit wrapWidth pixels (0: only at line breaks; see
    // BreakLines) and aligned within the widest line. The caller frees the surface. Null for empty
    // text or when no font could be opened.
    SDL_Surface* Render(const std::string& utf8, int pixelSize, int wrapWidth, Align align);

    // The face a label is drawn in: the Chinese one when it has a character only that face
    // has, else the Latin one.
    Face FaceOf(std::string_view utf8) const;

    // The text with line breaks added so that no line is wider than `width` as `measure` says
    // (a word wider than that stands alone). Lines break at spaces, and between Han characters
    // but never before a closing mark. Each paragraph keeps the fewest lines it needs, and its
    // lines are made as even as they can be, so no word is left alone on a last line.
    static std::string BreakLines(std::string_view text, int width,
                                  const std::function<int(std::string_view)>& measure);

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
