/*
 * Finds font files on disk, opens up to two faces, picks one for each label, and breaks and
 * renders its text. The constructor settles the two face pointers, which may end up equal, and the
 * other methods read them. Render asks FaceFor for the face, sets its size, and has BreakLines
 * split the text with that same face as the measure. BreakLines cuts each paragraph into units,
 * packs them greedily, then packs them again at a narrower width to even the lines out.
 */
#include "sdl/module/FontLibrary.h"

#include <cstdint>
#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace sdlfront {

namespace fs = std::filesystem;

namespace {

// In order of preference.
constexpr std::string_view kLatinFiles[] = {"Andika-Regular.ttf", "DejaVuSans.ttf"};
constexpr std::string_view kChineseFile = "wqy-microhei.ttc";
constexpr int kOpenSize = 32;  // every draw sets its own size
constexpr int kSearchDepth = 4;

// The code point at `i` (advancing it); malformed bytes read as U+FFFD.
std::uint32_t NextCodePoint(std::string_view s, std::size_t& i) {
    // Plain char may be signed, and then a byte such as 0xE4 would compare as negative and pass
    // for ASCII.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    // The lead byte tells how many continuation bytes follow. A byte from 0x80 to 0xBF cannot
    // lead, so it is used up alone as one U+FFFD.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the lead's payload bits: five, four or three for one, two or three more bytes. E4 B8
    // AD gives 4, then 0x138, then 0x4E2D.
    std::uint32_t cp = lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // The offending byte is not consumed, so the next call reads it as a lead of its own and a
        // cut-off sequence cannot swallow the character after it.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

bool IsHan(std::uint32_t cp) {
    // The ranges take in CJK punctuation and full-width forms as well, so the closing marks count
    // as Han here too; BreakUnits therefore tests for those marks separately.
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF);
}

// Marks that close a phrase: a line never starts with one.
bool IsClosingMark(std::uint32_t cp) {
    constexpr std::u32string_view kMarks =
        U"\u3001\u3002\u300D\u300F\u3011\uFF01\uFF09\uFF0C\uFF1A\uFF1B\uFF1F";
    return kMarks.find(static_cast<char32_t>(cp)) != std::u32string_view::npos;
}

std::string_view TrimEnd(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The pieces a line may break after: a word with the spaces after it, or one Han character
// with the closing marks after it.
std::vector<std::string_view> BreakUnits(std::string_view paragraph) {
    // The units are views into `paragraph`, in order and without gaps, so joining them gives it
    // back. "ab 中文。cd" becomes "ab ", "中", "文。" and "cd".
    std::vector<std::string_view> units;
    std::size_t start = 0;
    bool breakNext = false;
    for (std::size_t i = 0; i < paragraph.size();) {
        const std::size_t at = i;
        const std::uint32_t cp = NextCodePoint(paragraph, i);
        const bool closing = IsClosingMark(cp);
        // A break falls before a Han character, or before whatever follows a Han character or
        // closing mark. A space after one stays with it instead, and after a space the unit has
        // already been cut.
        if (!closing && (breakNext || IsHan(cp)) && at > start && paragraph[at - 1] != ' ' &&
            !(breakNext && cp == ' ')) {
            units.push_back(paragraph.substr(start, at - start));
            start = at;
        }
        breakNext = IsHan(cp) || closing;
        if (cp == ' ') {
            // The word ends after its spaces.
            while (i < paragraph.size() && paragraph[i] == ' ') ++i;
            units.push_back(paragraph.substr(start, i - start));
            start = i;
            breakNext = false;
        }
    }
    if (start < paragraph.size()) units.push_back(paragraph.substr(start));
    return units;
}

std::vector<std::string> Greedy(const std::vector<std::string_view>& units, int width,
                                const std::function<int(std::string_view)>& measure) {
    // A unit wider than `width` still gets a line, because an empty line takes whatever comes
    // first. No units at all give one empty line, which is how blank paragraphs survive.
    std::vector<std::string> lines;
    std::string line;
    for (std::string_view unit : units) {
        std::string candidate = line + std::string(unit);
        // Spaces at the end are left out of the measure, so a word that fits exactly is not pushed
        // down by the space after it.
        if (!line.empty() && measure(TrimEnd(candidate)) > width) {
            lines.emplace_back(TrimEnd(line));
            line = std::string(unit);
        } else {
            line = std::move(candidate);
        }
    }
    lines.emplace_back(TrimEnd(line));
    return lines;
}

TTF_Font* Open(const fs::path& path) {
    // Index 0 takes the first face, which matters for a collection file such as a .ttc.
    TTF_Font* font = TTF_OpenFontIndex(path.string().c_str(), kOpenSize, 0);
    if (!font)
        engine::Log::Warning("Font " + path.string() + " could not be opened: " + TTF_GetError());
    return font;
}

}  // namespace

std::vector<fs::path> FontLibrary::SystemFontDirs() {
    std::vector<fs::path> dirs;
    // The order is the order of search, so a folder named in the environment wins over the user's
    // and the system's.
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
    // The overloads taking an error code do not throw, so an unreadable or absent folder is passed
    // over and the search goes on.
    std::error_code ec;
    for (const fs::path& dir : dirs) {
        // A file directly in the folder is taken before the slower walk through its subfolders.
        if (fs::is_regular_file(dir / fileName, ec)) return dir / fileName;
        if (!fs::is_directory(dir, ec)) continue;
        fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
        for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
            // Entries directly in `dir` have depth 0, so files down to depth 4 are seen but
            // folders at that depth are not entered.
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
        // Both faces stay null, so Render returns null, and the destructor does not shut down an
        // engine that never started.
        return;
    }
    ttfReady_ = true;
    if (searchSystemDirs)
        for (fs::path& dir : SystemFontDirs()) dirs.push_back(std::move(dir));

    for (std::string_view file : kLatinFiles) {
        // A file that is found but does not open leaves `latin_` null, so the next name still gets
        // its turn.
        if (latin_) break;
        if (auto path = Find(file, dirs)) latin_ = Open(*path);
    }
    if (auto path = Find(kChineseFile, dirs)) chinese_ = Open(*path);
    if (!latin_ && chinese_) {
        // WenQuanYi has Latin letters too, so everything still reads.
        latin_ = chinese_;
    }
    if (!latin_)
        engine::Log::Warning("Text is not drawn: neither " + std::string(kLatinFiles[0]) + " nor " +
                             std::string(kLatinFiles[1]) +
                             " found (install fonts-sil-andika or set SF_FONT_DIR)");
    else if (!chinese_)
        engine::Log::Warning("Chinese text is drawn without its glyphs: no " +
                             std::string(kChineseFile) + " found");
}

FontLibrary::~FontLibrary() {
    // Both pointers may hold the same font, which must be closed once only, and before TTF_Quit.
    if (chinese_ && chinese_ != latin_) TTF_CloseFont(chinese_);
    if (latin_) TTF_CloseFont(latin_);
    if (ttfReady_) TTF_Quit();
}

FontLibrary::Face FontLibrary::FaceOf(std::string_view utf8) const {
    TTF_Font* font = FaceFor(utf8);
    // When one font serves as both faces it is reported as Latin, because that pointer is compared
    // first.
    return !font ? Face::None : font == latin_ ? Face::Latin : Face::Chinese;
}

TTF_Font* FontLibrary::FaceFor(std::string_view utf8) const {
    // Past this line both fonts are open and different: the constructor never leaves `latin_` null
    // while `chinese_` is set.
    if (!chinese_ || chinese_ == latin_) return latin_;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::uint32_t cp = NextCodePoint(utf8, i);
        if (cp < 0x2E80) continue;  // below the CJK blocks the Latin face covers what we write
        // A character that neither face has does not cause a switch; the search goes on to the
        // next one.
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
    // The size is kept in the font itself, so it has to be set before BreakLines measures with it.
    TTF_SetFontSize(font, pixelSize);
    TTF_SetFontWrappedAlign(font, align == Align::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == Align::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                           : TTF_WRAPPED_ALIGN_RIGHT);
    const SDL_Color white{255, 255, 255, 255};
    if (wrapWidth <= 0) return TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white, 0);
    const std::string lines = BreakLines(utf8, wrapWidth, [font](std::string_view line) {
        int w = 0, h = 0;
        // A view need not end in a null byte, which TTF_SizeUTF8 relies on, hence the copy.
        const std::string text(line);
        return TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 ? w : 0;
    });
    // Only the breaks made here: wrapping again could split the lines differently.
    return TTF_RenderUTF8_Blended_Wrapped(font, lines.c_str(), white, 0);
}

std::string FontLibrary::BreakLines(std::string_view text, int width,
                                    const std::function<int(std::string_view)>& measure) {
    std::string out;
    std::size_t start = 0;
    // Equality lets a text ending in a line break produce its last, empty paragraph.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::vector<std::string_view> units = BreakUnits(text.substr(start, end - start));
        std::vector<std::string> lines = Greedy(units, width, measure);
        if (lines.size() > 1) {
            // The narrowest width that needs no more lines evens them out.
            int lo = 1, hi = width;
            // `hi` always stands for a width that needs no more lines, so the search ends on a
            // usable one. With one pixel per character, "aa bb cc dd" at width 8 gives "aa bb cc"
            // and "dd"; trying 4, 6 and 5 settles on 5, for "aa bb" and "cc dd".
            while (lo < hi) {
                const int mid = lo + (hi - lo) / 2;
                if (Greedy(units, mid, measure).size() <= lines.size())
                    hi = mid;
                else
                    lo = mid + 1;
            }
            lines = Greedy(units, lo, measure);
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) out += '\n';
            out += lines[i];
        }
        if (end == text.size()) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

}  // namespace sdlfront
