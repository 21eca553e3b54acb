/*
 * Checks how FontLibrary finds font files, chooses a face for a text and wraps lines. The tests
 * that need real fonts copy installed ones into a temporary directory and build the library from
 * there, and skip themselves if a font is not installed. Wrapping goes through BreakLines, which
 * takes the measuring function as an argument, so those cases need no font and have widths that
 * can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "engine/core/Log.h"
#include "sdl/module/FontLibrary.h"
#include "tests/sdl/SdlTestSupport.h"

using sdlfront::FontLibrary;

namespace {

TEST(FontLibrary, FindsTheFontsInNestedFoldersAndPicksTheChineseOneForHanText) {
    const auto dejavu = FontLibrary::Find("DejaVuSans.ttf", FontLibrary::SystemFontDirs());
    const auto wqy = FontLibrary::Find("wqy-microhei.ttc", FontLibrary::SystemFontDirs());
    if (!dejavu || !wqy) GTEST_SKIP() << "DejaVu Sans or WenQuanYi Micro Hei is not installed";
    sdltest::TempDir dir;
    // The copies sit one and two folders below the directory given to the library, so they are
    // found only if the search goes down into subfolders.
    std::filesystem::create_directories(dir.path() / "truetype/dejavu");
    std::filesystem::create_directories(dir.path() / "wqy");
    std::filesystem::copy_file(*dejavu, dir.path() / "truetype/dejavu/DejaVuSans.ttf");
    std::filesystem::copy_file(*wqy, dir.path() / "wqy/wqy-microhei.ttc");

    engine::LogCapture log;
    FontLibrary fonts({dir.path()}, false);
    EXPECT_TRUE(fonts.hasLatin());
    EXPECT_TRUE(fonts.hasChinese());
    EXPECT_TRUE(log.Texts().empty());
    // DejaVu has no Han glyphs; WenQuanYi has them and Latin letters too.
    const struct {
        // One Han character is enough to move a whole text to the Chinese face, as in the row that
        // starts with "Level 3: ". Cyrillic, accented letters and bytes that are not valid UTF-8
        // stay with the Latin face.
        const char* text;
        FontLibrary::Face face;
    } cases[] = {
        {"Find the apple", FontLibrary::Face::Latin},
        {"\xD0\x9D\xD0\xB0\xD0\xB9\xD0\xB4\xD0\xB8", FontLibrary::Face::Latin},  // Cyrillic
        {"\xC3\xA9t\xC3\xA9 \xE2\x80\x94 \xC3\xB1", FontLibrary::Face::Latin},
        {"\xE6\x89\xBE\xE8\x8B\xB9\xE6\x9E\x9C", FontLibrary::Face::Chinese},
        {"Level 3: \xE6\x89\xBE", FontLibrary::Face::Chinese},
        {"\xFF\xFE broken bytes", FontLibrary::Face::Latin},
    };
    for (const auto& c : cases) EXPECT_EQ(fonts.FaceOf(c.text), c.face) << c.text;
    SDL_Surface* han = fonts.Render(cases[3].text, 40, 0, FontLibrary::Align::Left);
    ASSERT_NE(han, nullptr);
    // Render hands the surface over to the caller, who has to free it.
    SDL_FreeSurface(han);
}

TEST(FontLibrary, WithoutFontsTextIsNotDrawnAndTheLogSaysSoOnce) {
    sdltest::TempDir empty;
    engine::LogCapture log;
    FontLibrary fonts({empty.path()}, false);
    EXPECT_FALSE(fonts.hasLatin());
    EXPECT_EQ(fonts.FaceOf("Hello"), FontLibrary::Face::None);
    EXPECT_EQ(fonts.Render("Hello", 40, 0, FontLibrary::Align::Left), nullptr);
    EXPECT_EQ(fonts.Render("Hello", 40, 0, FontLibrary::Align::Left), nullptr);
    // Building the library, FaceOf and two Render calls leave a single line between them, and that
    // line has to name the font file that was looked for.
    ASSERT_EQ(log.Texts().size(), 1u);
    EXPECT_NE(log.Texts()[0].find("Andika-Regular.ttf"), std::string::npos) << log.Texts()[0];
}

TEST(FontLibrary, PrefersTheReadersFaceWhenBothAreThere) {
    const auto andika = FontLibrary::Find("Andika-Regular.ttf", FontLibrary::SystemFontDirs());
    const auto dejavu = FontLibrary::Find("DejaVuSans.ttf", FontLibrary::SystemFontDirs());
    if (!andika || !dejavu) GTEST_SKIP() << "Andika or DejaVu Sans is not installed";
    sdltest::TempDir dir;
    std::filesystem::copy_file(*dejavu, dir.path() / "DejaVuSans.ttf");
    std::filesystem::copy_file(*andika, dir.path() / "Andika-Regular.ttf");
    FontLibrary fonts({dir.path()}, false);
    ASSERT_TRUE(fonts.hasLatin());
    // Andika's single-storey "a" is narrower than DejaVu's at one size: tell them by width.
    auto widthIn = [](const std::filesystem::path& file) {
        TTF_Init();
        TTF_Font* font = TTF_OpenFont(file.string().c_str(), 60);
        int w = 0, h = 0;
        TTF_SizeUTF8(font, "aaaaaaaaaa", &w, &h);
        TTF_CloseFont(font);
        TTF_Quit();
        return w;
    };
    const int andikaWidth = widthIn(*andika), dejavuWidth = widthIn(*dejavu);
    // If both fonts gave the same width, the comparison below could not tell which face was drawn.
    ASSERT_NE(andikaWidth, dejavuWidth);
    SDL_Surface* drawn = fonts.Render("aaaaaaaaaa", 60, 0, FontLibrary::Align::Left);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->w, andikaWidth);
    SDL_FreeSurface(drawn);
}

// Ten pixels a character, whatever the script.
int TenPerCharacter(std::string_view s) {
    int n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting all other bytes counts
    // characters: 找 takes three bytes but adds one, which makes 10 pixels.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return 10 * n;
}

TEST(FontLibrary, BreaksLinesEvenlyWithinTheWidth) {
    const struct {
        const char* text;
        // In pixels, at ten a character. "one two three four" has 18 characters, 180 pixels, and
        // fits into 200. At 150, filling greedily would give lines of 130 and 40, while the even
        // split gives 70 and 100. A line exactly as wide as the limit still fits: the group held
        // by no-break spaces is 15 characters, 150 pixels.
        int width;
        const char* lines;
    } cases[] = {
        {"one two three four", 200, "one two three four"},
        // Greedy filling would leave "four" alone.
        {"one two three four", 150, "one two\nthree four"},
        {"This is for grown-ups. Please ask a grown-up!", 400,
         "This is for grown-ups.\nPlease ask a grown-up!"},
        // Each paragraph on its own; the given break stays.
        {"Hello there\none two three four", 150, "Hello there\none two\nthree four"},
        {"\n\nx", 100, "\n\nx"},
        // A word wider than the line stands alone rather than being cut.
        {"supercalifragilistic ok", 50, "supercalifragilistic\nok"},
        // Han text breaks between characters, never before a closing mark.
        {"请按顺序点击数字：柒、贰、玖。", 100, "请按顺序点击数\n字：柒、贰、玖。"},
        {"找 apple 找", 70, "找 apple\n找"},
        // A no-break space holds its neighbours together.
        {"tap one,\u00A0two,\u00A0three now", 150, "tap\none,\u00A0two,\u00A0three\nnow"},
        {"", 100, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FontLibrary::BreakLines(c.text, c.width, TenPerCharacter), c.lines);
    }
}

}  // namespace
