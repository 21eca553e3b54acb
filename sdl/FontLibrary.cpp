/*
 * Finds up to two font files, opens them once and renders strings to surfaces, choosing one face
 * per string. The constructor walks the folders in order and settles latin_ and chinese_; later
 * calls only read those pointers, which may be equal when one font serves both roles. Render and
 * FaceOf both go through FaceFor, so the reported face is the one drawn.
 */
#include "sdl/FontLibrary.h"

#include <cstdint>
#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace sdlfront {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLatinFile = "DejaVuSans.ttf";
constexpr std::string_view kChineseFile = "wqy-microhei.ttc";
constexpr int kOpenSize = 32;  // every draw sets its own size
constexpr int kSearchDepth = 4;

// The code point at `i` (advancing it); malformed bytes read as U+FFFD.
std::uint32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    // The lead byte tells how many continuation bytes follow. A stray continuation byte, 0x80 to
    // 0xBF, gives -1 and is used up alone.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three extra
    // bytes. For E4 B8 AD, 0xE4 leaves 4, then 0x138, then 0x4E2D.
    std::uint32_t cp = lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // A byte that does not continue the sequence is left unread, so the next call takes it as
        // a new lead.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

TTF_Font* Open(const fs::path& path) {
    TTF_Font* font = TTF_OpenFontIndex(path.string().c_str(), kOpenSize, 0);
    if (!font)
        engine::Log::Warning("Font " + path.string() + " could not be opened: " + TTF_GetError());
    return font;
}

}  // namespace

// The order is the priority, because Find stops at its first hit: SF_FONT_DIR beats the user's
// folders, and those beat the system's.
std::vector<fs::path> FontLibrary::SystemFontDirs() {
    std::vector<fs::path> dirs;
    if (const char* own = std::getenv("SF_FONT_DIR")) dirs.emplace_back(own);
    if (const char* home = std::getenv("HOME")) {
        dirs.push_back(fs::path(home) / ".local/share/fonts");
        dirs.push_back(fs::path(home) / ".fonts");
    }
    for (const char* dir : {"/usr/share/fonts", "/usr/local/share/fonts", "/Library/Fonts",
                            "/System/Library/Fonts", "/system/fonts", "C:/Windows/Fonts"})
        dirs.emplace_back(dir);
    return dirs;
}

std::optional<fs::path> FontLibrary::Find(std::string_view fileName,
                                          const std::vector<fs::path>& dirs) {
    std::error_code ec;
    for (const fs::path& dir : dirs) {
        if (fs::is_regular_file(dir / fileName, ec)) return dir / fileName;
        // A missing folder is passed over without an error; the list names folders of several
        // platforms.
        if (!fs::is_directory(dir, ec)) continue;
        fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
        for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
            // Depth 0 is the folder's own content, so files up to four subfolders down are still
            // compared, but nothing deeper is entered.
            if (it.depth() >= kSearchDepth) it.disable_recursion_pending();
            if (it->path().filename() == fileName && it->is_regular_file(ec)) return it->path();
        }
    }
    return std::nullopt;
}

FontLibrary::FontLibrary(std::vector<fs::path> dirs, bool searchSystemDirs) {
    if (TTF_Init() != 0) {
        engine::Log::Warning(std::string("Text is not drawn: the font engine did not start (") +
                             TTF_GetError() + ")");
        // Both fonts stay null here, so Render returns null and the destructor has nothing to shut
        // down.
        return;
    }
    ttfReady_ = true;
    if (searchSystemDirs)
        for (fs::path& dir : SystemFontDirs()) dirs.push_back(std::move(dir));

    if (auto path = Find(kLatinFile, dirs)) latin_ = Open(*path);
    if (auto path = Find(kChineseFile, dirs)) chinese_ = Open(*path);
    if (!latin_ && chinese_) {
        // WenQuanYi has Latin letters too, so everything still reads.
        latin_ = chinese_;
    }
    if (!latin_)
        engine::Log::Warning("Text is not drawn: no " + std::string(kLatinFile) +
                             " found (install DejaVu Sans or set SF_FONT_DIR)");
    else if (!chinese_)
        engine::Log::Warning("Chinese text is drawn without its glyphs: no " +
                             std::string(kChineseFile) + " found");
}

FontLibrary::~FontLibrary() {
    // The two pointers may share one font, which must be closed only once. Fonts are closed before
    // TTF_Quit ends the library.
    if (chinese_ && chinese_ != latin_) TTF_CloseFont(chinese_);
    if (latin_) TTF_CloseFont(latin_);
    if (ttfReady_) TTF_Quit();
}

FontLibrary::Face FontLibrary::FaceOf(std::string_view utf8) const {
    TTF_Font* font = FaceFor(utf8);
    // Latin is tested first, so a font shared by both roles is reported as Latin.
    return !font ? Face::None : font == latin_ ? Face::Latin : Face::Chinese;
}

TTF_Font* FontLibrary::FaceFor(std::string_view utf8) const {
    // With one font or none there is nothing to choose. Past this line both pointers are set and
    // differ, as the glyph tests below need.
    if (!chinese_ || chinese_ == latin_) return latin_;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::uint32_t cp = NextCodePoint(utf8, i);
        if (cp < 0x2E80) continue;  // below the CJK blocks DejaVu covers what we write
        // One such character switches the whole string, Latin letters included; a character that
        // neither font has does not.
        if (!TTF_GlyphIsProvided32(latin_, cp) && TTF_GlyphIsProvided32(chinese_, cp))
            return chinese_;
    }
    return latin_;
}

SDL_Surface* FontLibrary::Render(const std::string& utf8, int pixelSize, int wrapWidth,
                                 Align align) {
    if (utf8.empty() || pixelSize < 1) return nullptr;
    TTF_Font* font = FaceFor(utf8);
    if (!font) return nullptr;
    // Size and alignment are kept in the font object and outlast the call, so both are set before
    // each rendering.
    TTF_SetFontSize(font, pixelSize);
    TTF_SetFontWrappedAlign(font, align == Align::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == Align::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                           : TTF_WRAPPED_ALIGN_RIGHT);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white, static_cast<Uint32>(wrapWidth));
    return surface;
}

}  // namespace sdlfront
