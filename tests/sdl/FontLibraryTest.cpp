#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "sdl/FontLibrary.h"
#include "tests/sdl/SdlTestSupport.h"

using sdlfront::FontLibrary;

namespace {

TEST(FontLibrary, FindsTheFontsInNestedFoldersAndPicksTheChineseOneForHanText) {
    const auto dejavu = FontLibrary::Find("DejaVuSans.ttf", FontLibrary::SystemFontDirs());
    const auto wqy = FontLibrary::Find("wqy-microhei.ttc", FontLibrary::SystemFontDirs());
    if (!dejavu || !wqy) GTEST_SKIP() << "DejaVu Sans or WenQuanYi Micro Hei is not installed";
    sdltest::TempDir dir;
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
    ASSERT_EQ(log.Texts().size(), 1u);
    EXPECT_NE(log.Texts()[0].find("DejaVuSans.ttf"), std::string::npos) << log.Texts()[0];
}

}  // namespace
