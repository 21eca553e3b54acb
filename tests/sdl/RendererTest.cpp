/*
 * Draws small game worlds with the software renderer into memory and checks the resulting pixels,
 * together with the counts the renderer keeps of its last frame. A typical test places canvases,
 * images and texts in a world, makes an offscreen renderer of a chosen size, draws, and compares
 * picked pixels with colours worked out by hand. Positions are given in canvas units, 1920 x 1080
 * with y up, and become output pixels counted from the top. The tests of prepared copies and
 * partial redraws draw the same world a second way and compare whole pictures, to within two steps
 * in 255 or exactly. One test drives the cache of copies by itself, without a world.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/fx/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "sdl/module/OffscreenRenderer.h"
#include "sdl/module/PreparedCopies.h"
#include "sdl/module/Renderer.h"
#include "tests/sdl/SdlTestSupport.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiTestSupport.h"

using namespace engine;
using sdlfront::OffscreenRenderer;
using sdltest::Near;
using sdltest::Picture;
using sdltest::PlaceImage;
using sdltest::Rgb;
using sdltest::ScreenCanvas;
using sdltest::ToRgb;
using testing_support::TestWorld;

namespace {

const Rgb kBlack{0, 0, 0};
// Seen where the canvas shows but nothing is drawn on it. Taken from the renderer's own constant,
// so the expectations follow if that colour changes.
const Rgb kBackground = ToRgb(sdlfront::Renderer::kCanvasBackground);
const Color kRed{1, 0, 0};
const Color kGreen{0, 1, 0};
const Color kBlue{0, 0, 1};

// The output pixel (from the top-left) that shows a canvas point.
struct Pixel {
    int x, y;
};
Pixel PixelAt(Vec2 canvas, int width, int height) {
    // ToScreen answers with y up while pictures count rows from the top, hence the subtraction
    // from the height. In a 960 x 540 output, half a pixel to the unit, canvas point (150, 150) is
    // (75, 75) from the bottom left and so pixel (75, 465). The casts cut fractions off.
    const Vec2 p = Screen::ToScreen(canvas, width, height);
    return {static_cast<int>(p.x), static_cast<int>(static_cast<float>(height) - p.y)};
}

// gtest builds a new fixture for each test, so changes to the world do not reach the next test.
// Within one test the world lives on: what was placed stays for later draws, and several renderers
// can draw it in turn.
class OffscreenTest : public ::testing::Test {
protected:
    std::unique_ptr<OffscreenRenderer> Make(int width, int height,
                                            const std::filesystem::path& content = {}) {
        std::string error;
        auto out = OffscreenRenderer::Create(width, height, content, error);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
        // cannot be used in a function that returns one.
        EXPECT_NE(out, nullptr) << error;
        return out;
    }
    // Draws the world and reads the picture back through a PNG file.
    std::unique_ptr<Picture> Shoot(OffscreenRenderer& out) {
        out.Draw(tw.world());
        // One file name serves every call, so each shot overwrites the one before. Going through
        // the file means that saving is tested along with drawing; tests that read the surface
        // directly skip this step.
        const auto file = dir.path() / "shot.png";
        std::string error;
        EXPECT_TRUE(out.SavePng(file, error)) << error;
        Keep(out);
        auto picture = std::make_unique<Picture>(file);
        EXPECT_TRUE(picture->ok()) << IMG_GetError();
        return picture;
    }
    // SF_KEEP_SHOTS=DIR keeps every picture, to look at.
    void Keep(const OffscreenRenderer& out) {
        // With the variable unset this does nothing, so ordinary runs leave no extra files. With
        // it set, a picture that cannot be saved counts as a failure of the test.
        const char* keep = std::getenv("SF_KEEP_SHOTS");
        if (!keep) return;
        // The test's name and a counter make the file name. The counter is raised before it is
        // used, so a test's first picture ends in 1 and later ones do not overwrite it.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::string error;
        EXPECT_TRUE(out.SavePng(
            std::filesystem::path(keep) / (name + std::to_string(++kept) + ".png"), error))
            << error;
    }
    Rgb At(const Picture& p, Vec2 canvas) {
        // The picture's own size stands for the output size, so one canvas point can be checked in
        // pictures of different shapes without working out its pixel by hand.
        const Pixel px = PixelAt(canvas, p.width(), p.height());
        return p.At(px.x, px.y);
    }

    TestWorld tw;
    sdltest::TempDir dir;
    int kept = 0;
};

// The rects overlap on purpose, so that a wrong order shows as a wrong colour: canvas point (350,
// 250) lies in both the red rect (100..500 by 100..400) and the green one (300..700 by 200..500).
// The output is half the canvas in each direction, which keeps the expected edges on whole pixels.
TEST_F(OffscreenTest, ImagesLandWhereTheyArePlacedInSortingThenHierarchyOrder) {
    // The front canvas comes first in the hierarchy but sorts above the one after it.
    GameObject* front = ScreenCanvas(tw, "Front", 2);
    GameObject* back = ScreenCanvas(tw, "Back", 0);
    PlaceImage(tw, "Red", {100, 100, 400, 300}, kRed, back);
    PlaceImage(tw, "Green", {300, 200, 400, 300}, kGreen, back);  // later sibling: on top
    PlaceImage(tw, "Blue", {450, 350, 300, 200}, kBlue, front);
    Image* faded = PlaceImage(tw, "Faded", {1200, 100, 300, 300}, {1, 1, 1, 0.5f}, back);
    // The group sits on the image's own object and its alpha multiplies the colour's: 0.5 x 0.5
    // leaves a quarter. Were one of the two ignored, the result would be half white and clearly
    // off.
    faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;

    auto out = Make(960, 540);
    auto shot = Shoot(*out);
    ASSERT_EQ(shot->width(), 960);
    ASSERT_EQ(shot->height(), 540);

    EXPECT_EQ(At(*shot, {150, 150}), ToRgb(kRed));
    EXPECT_EQ(At(*shot, {350, 250}), ToRgb(kGreen)) << "the later sibling covers the earlier";
    EXPECT_EQ(At(*shot, {600, 400}), ToRgb(kBlue)) << "the higher sorting order covers both";
    EXPECT_EQ(At(*shot, {1000, 800}), kBackground);
    // White at a quarter (colour alpha x group alpha) over the background.
    const Rgb quarter{(255 + 3 * kBackground.r) / 4, (255 + 3 * kBackground.g) / 4,
                      (255 + 3 * kBackground.b) / 4};
    // Near instead of equality leaves room for the rounding of the blend; the opaque colours above
    // have to match exactly.
    EXPECT_TRUE(Near(At(*shot, {1350, 250}), quarter)) << At(*shot, {1350, 250});
    // The edges fall where the rect says: 100..500 canvas units is 50..250 pixels.
    EXPECT_EQ(shot->At(50, 540 - 120), ToRgb(kRed));
    // Two pixels left of the edge at 50. Row 420 is 120 pixels or 240 units from the bottom,
    // within the red rect's height, so the edge between the two samples is the rect's left side.
    EXPECT_EQ(shot->At(48, 540 - 120), kBackground);
    EXPECT_EQ(out->renderer().lastStats().images, 4);
}

// One world is drawn at several output shapes. An output wider or taller than 16:9 shows space
// beside or above and below the canvas, and what appears there tells a backdrop, which is carried
// on mirrored, from an ordinary image, which is cut at the canvas.
TEST_F(OffscreenTest, BackdropsFillTheScreenPastTheCanvasMirroredAndTheRestStaysInside) {
    // A backdrop over the canvas: a red band down its left side, a blue band along its top
    // (240 and 135 canvas units), green elsewhere.
    constexpr int kSide = 64;
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Stretched over the canvas, a column is 1920 / 64 = 30 units wide and a row 1080 / 64
            // = 16.875 high, so 8 of them give the 240 and 135 units. Row 0 is the top of the art.
            // The top band is tested first and takes the shared corner, so left and top edges
            // cannot be confused.
            const bool top = y < 8, left = x < 8;
            rgba.insert(rgba.end(),
                        {std::uint8_t(!top && left ? 255 : 0),
                         std::uint8_t(!top && !left ? 255 : 0), std::uint8_t(top ? 255 : 0), 255});
        }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "Bands";
    sprite->width = sprite->height = kSide;
    // The pixel buffer is shared and const once handed over: four bytes a pixel, rows from the
    // top, kSide x kSide of them. To change a sprite's pixels, a test gives it a new buffer.
    sprite->rgba = std::make_shared<const std::vector<std::uint8_t>>(std::move(rgba));
    PlaceImage(tw, "Backdrop", {0, 0, 1920, 1080}, Color::White())->sprite = sprite;
    // Not a backdrop: it reaches past the canvas's left edge but is cut there.
    PlaceImage(tw, "Sticking out", {-300, 300, 600, 200}, Color::White());
    const Rgb red = ToRgb(kRed), green = ToRgb(kGreen), blue = ToRgb(kBlue), white{255, 255, 255};

    struct Case {
        const char* what;
        int width, height;
        Pixel at;
        Rgb seen;
    };
    // 21:9 shows 300 units beside the canvas on each side, 4:3 180 above and below (135 px).
    const Case cases[] = {
        {"21:9, 200 units left of the art: mirrored from 200 inside", 2520, 1080, {100, 540}, red},
        {"21:9, 290 units left: mirrored from past the band", 2520, 1080, {10, 540}, green},
        {"21:9, right of the art", 2520, 1080, {2510, 540}, green},
        {"21:9, where the cut image would be", 2520, 1080, {100, 680}, red},
        {"21:9, the cut image inside the canvas", 2520, 1080, {400, 680}, white},
        {"4:3, 47 units above the art", 1440, 1080, {720, 100}, blue},
        {"4:3, 167 units above", 1440, 1080, {720, 10}, green},
        {"4:3, below the art", 1440, 1080, {720, 1075}, green},
        {"4:3, inside the canvas", 1440, 1080, {720, 540}, green},
    };
    // A new renderer for each case, since the size is fixed when it is made. Traced for the first:
    // at 2520 x 1080 a unit is a pixel and the canvas starts at column 300, so column 100 is 200
    // units outside. Mirrored, that is 200 units inside, within the 240 of the red band. Column 10
    // is 290 outside, past the band, and so green.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto out = Make(c.width, c.height);
        auto shot = Shoot(*out);
        EXPECT_EQ(shot->At(c.at.x, c.at.y), c.seen);
    }

    // A plain veil over the canvas (a popup's dimming) covers the whole screen too.
    PlaceImage(tw, "Veil", {0, 0, 1920, 1080}, {1, 0, 1, 1});
    for (const auto& [width, height] : {std::pair{2520, 1080}, std::pair{1440, 1080}}) {
        auto out = Make(width, height);
        auto shot = Shoot(*out);
        // Opposite corners, two pixels in: at 21:9 both are beside the canvas, at 4:3 above and
        // below it, so both kinds of extra space are covered.
        EXPECT_EQ(shot->At(2, 2), (Rgb{255, 0, 255})) << width << " x " << height;
        EXPECT_EQ(shot->At(width - 2, height - 2), (Rgb{255, 0, 255})) << width << " x " << height;
    }
}

// Art larger than the canvas has real pixels to show in the margins, so mirroring may begin only
// at the art's own edge. Every region has its own colour, and a mirror begun at the canvas edge
// would show green where yellow, red, blue, cyan or magenta is expected.
TEST_F(OffscreenTest, SceneryDrawnPastTheCanvasShowsAsItIsAndMirrorsOnlyBeyondItsOwnArt) {
    // Scenery 2520 x 1440 units with the canvas in its middle, one pixel for 60 units. Its
    // left margin is yellow for the outer 120 units and red for the 180 next to the canvas,
    // its right margin blue; over the canvas's columns the top margin is cyan, the foot
    // magenta and the rest green.
    constexpr int kWide = 42, kHigh = 24;
    const Rgb yellow{255, 255, 0}, red{255, 0, 0}, blue{0, 0, 255}, cyan{0, 255, 255},
        magenta{255, 0, 255}, green{0, 255, 0};
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < kHigh; ++y)
        for (int x = 0; x < kWide; ++x) {
            // Columns are decided before rows, so the margins at the sides keep their colour for
            // the full height, corners included. With the art starting at -300, column 5 begins at
            // canvas x 0 and column 37 at 37 x 60 - 300 = 1920, the canvas's two side edges.
            const Rgb c = x < 2 ? yellow : x < 5 ? red : x >= 37 ? blue
                          : y < 3 ? cyan : y >= kHigh - 3 ? magenta : green;
            rgba.insert(rgba.end(), {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b), 255});
        }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "Wide scenery";
    sprite->width = kWide;
    sprite->height = kHigh;
    sprite->rgba = std::make_shared<const std::vector<std::uint8_t>>(std::move(rgba));
    PlaceImage(tw, "Scenery", {-300, -180, 2520, 1440}, Color::White())->sprite = sprite;

    struct Case {
        const char* what;
        int width, height;
        Pixel at;  // output pixel from the top-left
        Rgb seen;
    };
    const Case cases[] = {
        // 21:9 (one unit a pixel) shows the side margins whole: the art, not a mirror image.
        {"21:9, 290 units left of the canvas", 2520, 1080, {10, 540}, yellow},
        {"21:9, 100 units left of the canvas", 2520, 1080, {200, 540}, red},
        {"21:9, 290 units right of the canvas", 2520, 1080, {2510, 540}, blue},
        {"21:9, on the canvas", 2520, 1080, {1260, 540}, green},
        // 4:3 shows the top and the foot margins whole.
        {"4:3, 170 units above the canvas", 1440, 1080, {720, 8}, cyan},
        {"4:3, 170 units below the canvas", 1440, 1080, {720, 1072}, magenta},
        // Wider than the art (3:1, 660 units each side): mirrored past its edge, so 90 units
        // beyond it shows the art 90 inside (yellow), 210 beyond shows 210 inside (red).
        {"3:1, 90 units left of the art", 3240, 1080, {270, 540}, yellow},
        {"3:1, 210 units left of the art", 3240, 1080, {150, 540}, red},
        {"3:1, 250 units right of the art", 3240, 1080, {3130, 540}, blue},
        // Taller than the art (1:1, 420 units above and below): 222 units past its top shows
        // the art 222 inside (green), 133 past it 133 inside (cyan).
        {"1:1, 222 units above the art", 1080, 1080, {540, 10}, green},
        {"1:1, 133 units above the art", 1080, 1080, {540, 60}, cyan},
    };
    // Traced for 1:1 at 1080 x 1080: a pixel is 1920 / 1080 units, so row 10 lies about 1482 units
    // up and 222 above the art's top at 1260. Mirrored, 222 / 60 falls in the fourth row from the
    // top, which is green; 133 / 60 falls in the third, still cyan.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto out = Make(c.width, c.height);
        auto shot = Shoot(*out);
        EXPECT_EQ(shot->At(c.at.x, c.at.y), c.seen);
    }
}

// Four different quarters make each orientation distinct: a flip, a quarter turn either way and an
// upside-down picture each give another order of colours. The three images are drawn side by side
// in one picture, so they share a texture but not a transform.
TEST_F(OffscreenTest, SpritesAreDrawnUprightTurnedAndMirroredWithTheirTransform) {
    // Quarters, top row first: red, green / blue, white.
    constexpr int kSide = 64;
    const std::uint8_t colours[4][4] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // The two comparisons count as 0 or 1 and pick an entry: x = 40, y = 10 gives 0 x 2 +
            // 1 = 1, the green upper right quarter.
            const std::uint8_t* px = colours[(y >= kSide / 2) * 2 + (x >= kSide / 2)];
            rgba.insert(rgba.end(), px, px + 4);
        }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "Quarters";
    sprite->width = sprite->height = kSide;
    sprite->rgba = std::make_shared<const std::vector<std::uint8_t>>(std::move(rgba));
    Image* upright = PlaceImage(tw, "Upright", {100, 100, 400, 400}, Color::White());
    upright->sprite = sprite;
    Image* mirrored = PlaceImage(tw, "Mirrored", {600, 100, 400, 400}, Color::White());
    mirrored->sprite = sprite;
    // Scaling and turning happen about the pivot. With the pivot in the middle and the position
    // set to the middle of the rect, (800, 300), the mirrored image still covers 600..1000; about
    // a corner it would swing out of its place and the samples would miss it.
    testing_support::RectOf(mirrored->gameObject())->pivot = {0.5f, 0.5f};
    testing_support::RectOf(mirrored->gameObject())->SetAnchoredPosition({800, 300});
    testing_support::RectOf(mirrored->gameObject())->localScale = {-1, 1, 1};
    Image* turned = PlaceImage(tw, "Turned", {1100, 100, 400, 400}, Color::White());
    turned->sprite = sprite;
    testing_support::RectOf(turned->gameObject())->pivot = {0.5f, 0.5f};
    testing_support::RectOf(turned->gameObject())->SetAnchoredPosition({1300, 300});
    testing_support::RectOf(turned->gameObject())->localEulerAngles = {0, 0, 90};  // anticlockwise

    auto out = Make(1920, 1080);
    auto shot = Shoot(*out);
    const Rgb red = ToRgb(kRed), green = ToRgb(kGreen), blue = ToRgb(kBlue), white{255, 255, 255};
    // Quarter centres, canvas y up: upper left, upper right, lower left, lower right.
    auto quarters = [&](float x0) {
        return std::vector<Rgb>{At(*shot, {x0 + 100, 400}), At(*shot, {x0 + 300, 400}),
                                At(*shot, {x0 + 100, 200}), At(*shot, {x0 + 300, 200})};
    };
    EXPECT_EQ(quarters(100), (std::vector<Rgb>{red, green, blue, white}));
    EXPECT_EQ(quarters(600), (std::vector<Rgb>{green, red, white, blue}));
    // Turned anticlockwise, the right side comes to the top: upper left shows the former upper
    // right (green), upper right the former lower right (white), and the former left side, red
    // over blue, lies along the foot. A clockwise turn would give blue, red, white, green.
    EXPECT_EQ(quarters(1100), (std::vector<Rgb>{green, white, red, blue}));
}

// A sprite whose colour runs in a gradient and whose alpha falls off towards its right
// edge, so that scaling filters, tints and blending all show.
std::shared_ptr<Sprite> GradientSprite(int width, int height) {
    // Needs a width and height of at least 2, since the ramps divide by one less than each. Alpha
    // falls by 6 a column from the middle on: at width 37 it is 255 up to column 18 and 147 at
    // column 36. Widths above 86 would take it below zero and wrap the byte.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgba.insert(rgba.end(),
                        {std::uint8_t(x * 255 / (width - 1)), std::uint8_t(y * 255 / (height - 1)),
                         std::uint8_t((x * 7 + y * 13) % 256),
                         std::uint8_t(x < width / 2 ? 255 : 255 - (x - width / 2) * 6)});
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "Gradient";
    sprite->width = width;
    sprite->height = height;
    sprite->rgba = std::make_shared<const std::vector<std::uint8_t>>(std::move(rgba));
    return sprite;
}

// One world is drawn twice, first with copies switched off as the reference and then with them on.
// The list of placements covers what a copy has to reproduce: enlarging, shrinking, tint, alpha,
// flips on either axis, turns, combinations of these, and a cut at the canvas edge.
TEST_F(OffscreenTest, PreparedCopiesDrawWhatTheSoftwareRendererDrawsStraight) {
    auto sprite = GradientSprite(37, 29);
    // An opaque backdrop reaching past the canvas (mirrored) under the rest.
    auto opaque = std::make_shared<Sprite>(*sprite);
    opaque->name = "Opaque";
    {
        auto rgba = *sprite->rgba;
        for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        opaque->rgba = std::make_shared<const std::vector<std::uint8_t>>(std::move(rgba));
    }
    PlaceImage(tw, "Backdrop", {0, 0, 1920, 1080}, {0.9f, 0.95f, 1, 1})->sprite = opaque;
    struct Placed {
        const char* name;
        Rect rect;
        Color color;
        Vec3 scale;
        float turn;  // degrees
    };
    const Placed placed[] = {
        {"Upright", {100, 100, 300, 240}, Color::White(), {1, 1, 1}, 0},
        {"Shrunk", {450, 100, 23, 17}, Color::White(), {1, 1, 1}, 0},
        {"Tinted", {520, 120, 333, 211}, {1, 0.5f, 0.25f, 1}, {1, 1, 1}, 0},
        {"Faded", {900, 100, 280, 280}, {1, 1, 1, 0.4f}, {1, 1, 1}, 0},
        {"Mirrored", {1250, 100, 300, 200}, Color::White(), {-1, 1, 1}, 0},
        {"Upside down", {1600, 100, 250, 300}, {0.6f, 1, 0.8f, 0.8f}, {1, -1, 1}, 0},
        {"Turned", {150, 550, 360, 260}, Color::White(), {1, 1, 1}, 30},
        {"Turned, tinted and faded", {700, 520, 300, 300}, {0.3f, 0.8f, 1, 0.6f}, {1, 1, 1}, -117},
        {"Turned and mirrored", {1250, 560, 400, 220}, Color::White(), {-1, 1.3f, 1}, 71.5f},
        {"Cut by the canvas", {-150, 650, 400, 300}, Color::White(), {1, 1, 1}, 12},
    };
    for (const Placed& p : placed) {
        Image* image = PlaceImage(tw, p.name, p.rect, p.color);
        image->sprite = sprite;
        auto* rt = testing_support::RectOf(image->gameObject());
        // Middle pivot and middle position again, so that the flips and turns leave each image
        // about the centre of its listed rect.
        rt->pivot = {0.5f, 0.5f};
        rt->SetAnchoredPosition(p.rect.center());
        rt->localScale = p.scale;
        rt->localEulerAngles = {0, 0, p.turn};
    }
    GameObject* label = testing_support::CreateUiObject(tw, "Label");
    testing_support::RectOf(label)->sizeDelta = {900, 200};
    auto* text = label->AddComponent<Text>();
    text->text = "Seek";
    text->fontSize = 97;
    text->color = {0.1f, 0.2f, 0.6f, 0.9f};
    // One more than the table for the backdrop, 11 in all. The label is counted apart, under
    // texts.
    const int images = static_cast<int>(std::size(placed)) + 1;

    constexpr int kWidth = 1400, kHeight = 540;  // wider than the canvas: the backdrop mirrors
    auto straight = Make(kWidth, kHeight);
    // Has to come before the draw: the reference must contain no copies, which the count of 0 just
    // below confirms.
    straight->renderer().SetPreparedCopies(false);
    straight->Draw(tw.world());
    Keep(*straight);
    ASSERT_EQ(straight->renderer().lastStats().copies, 0);
    const Picture expected(straight->surface());

    auto prepared = Make(kWidth, kHeight);
    ASSERT_TRUE(prepared->renderer().preparedCopies()) << "on by default in software";
    // The first draw makes the upright copies; a turn is prepared once it is seen again.
    for (int draw = 0; draw < 3; ++draw) {
        SCOPED_TRACE("draw " + std::to_string(draw + 1));
        prepared->Draw(tw.world());
        Keep(*prepared);
        const auto& stats = prepared->renderer().lastStats();
        // The counts are expected in full on the third draw as well, although nothing in the world
        // has changed by then. They tell what the frame is made of, not how much of it was painted
        // again.
        ASSERT_EQ(stats.images, images);
        ASSERT_EQ(stats.texts, 1);
        // Every image and the label from a copy (the backdrop in three: its art and the two
        // mirror images beside it), the turned ones from the second draw on.
        EXPECT_EQ(stats.copies, draw == 0 ? images + 2 + 1 - 4 : images + 2 + 1);
        const Picture seen(prepared->surface());
        // Scaling, mirroring and turning give the same pixels; blending and tinting a copy
        // rounds differently from blending straight: two steps in 255 at most.
        int unlike = 0, worst = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Rgb a = seen.At(x, y), b = expected.At(x, y);
                const int d =
                    std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                worst = std::max(worst, d);
                // Unlike pixels are counted rather than asserted one by one, so a fault gives one
                // message instead of thousands; the worst difference says whether it is rounding
                // or a wrong picture.
                if (d > 2) ++unlike;
            }
        EXPECT_EQ(unlike, 0) << "worst difference " << worst;
    }
}

// One renderer is kept over a series of changes while a new one redraws everything for each frame.
// The two pictures have to agree, which catches stale pixels left where something was, and the
// count of redrawn pixels shows that the saving is real.
TEST_F(OffscreenTest, OnlyWhatChangedIsDrawnAgainAndThePictureIsTheFullRedraw) {
    auto sprite = GradientSprite(31, 23);
    Image* backdrop = PlaceImage(tw, "Backdrop", {0, 0, 1920, 1080}, {0.7f, 0.8f, 0.9f, 1});
    auto place = [&](const char* name, Rect rect, float turn = 0) {
        Image* image = PlaceImage(tw, name, rect, Color::White());
        image->sprite = sprite;
        auto* rt = testing_support::RectOf(image->gameObject());
        rt->pivot = {0.5f, 0.5f};
        rt->SetAnchoredPosition(rect.center());
        rt->localEulerAngles = {0, 0, turn};
        return image;
    };
    place("Still", {100, 100, 300, 300});
    Image* moving = place("Moving", {300, 200, 300, 200});
    Image* turning = place("Turning", {1000, 300, 300, 300}, 10);
    Image* fading = place("Fading", {1400, 600, 300, 300});
    Image* hiding = place("Hiding", {700, 700, 200, 200});
    GameObject* label = testing_support::CreateUiObject(tw, "Label");
    testing_support::RectOf(label)->sizeDelta = {600, 150};
    auto* text = label->AddComponent<Text>();
    text->text = "1";
    text->fontSize = 90;
    text->color = {0, 0, 0, 1};

    // What each frame changes, after the first.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing, but the turned one is drawn from a copy now", [] {}},
        {"one image moves over another",
         [&] {
             testing_support::RectOf(moving->gameObject())->SetAnchoredPosition({330, 240});
         }},
        {"one turns a little",
         [&] {
             testing_support::RectOf(turning->gameObject())->localEulerAngles = {0, 0, 14};
         }},
        {"one fades", [&] { fading->color.a = 0.5f; }},
        {"the text changes", [&] { text->text = "22"; }},
        {"one goes", [&] { hiding->gameObject()->SetActive(false); }},
        {"it comes back", [&] { hiding->gameObject()->SetActive(true); }},
        {"the moving one goes under the still one",
         [&] { moving->gameObject()->SetSiblingIndex(1); }},
        {"the backdrop is tinted",
         [&] {
             backdrop->color = {1, 0.6f, 0.6f, 1};
         }},
        {"nothing again", [] {}},
    };
    constexpr int kWidth = 1100, kHeight = 540;
    auto tracked = Make(kWidth, kHeight);
    const long long whole = static_cast<long long>(kWidth) * kHeight;
    // Runs one time more than there are changes: frame 0 draws the untouched world, and frame n
    // applies change n - 1 first.
    for (std::size_t frame = 0; frame <= changes.size(); ++frame) {
        const char* what = frame == 0 ? "the first frame" : changes[frame - 1].first;
        SCOPED_TRACE(what);
        if (frame > 0) changes[frame - 1].second();
        tracked->Draw(tw.world());
        Keep(*tracked);
        const long long redrawn = tracked->renderer().lastStats().redrawn;
        // Held as a std::string so that == compares the letters; between two const char pointers
        // it would compare addresses.
        const std::string name = what;
        if (frame == 0 || name == "the backdrop is tinted") {
            // The first frame has no earlier picture to build on, and the tinted backdrop lies
            // under the entire output, margins included, so both must repaint 1100 x 540 = 594000
            // pixels.
            EXPECT_EQ(redrawn, whole);
        } else if (name == "nothing again") {
            EXPECT_EQ(redrawn, 0);
        } else {
            // More than nothing even where the world is unchanged: in the second frame the turned
            // image passes from straight drawing to a copy, which may round differently, so its
            // area is painted again. The upper bound of a third, 198000 pixels, leaves room for
            // the old and new places of what changed.
            EXPECT_GT(redrawn, 0);
            EXPECT_LT(redrawn, whole / 3);
        }

        auto straight = Make(kWidth, kHeight);
        straight->renderer().SetPreparedCopies(false);
        // Both shortcuts are off, so this picture owes nothing to earlier frames or to copies.
        straight->renderer().SetKeepsPicture(false);
        straight->Draw(tw.world());
        const Picture expected(straight->surface()), seen(tracked->surface());
        int unlike = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Rgb a = seen.At(x, y), b = expected.At(x, y);
                if (std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 2)
                    ++unlike;
            }
        // Checked after every frame, so a stale part is reported under the change that caused it.
        // The allowance of two steps is for blending from copies, as in the test before.
        EXPECT_EQ(unlike, 0);
    }
}

// The same drawing left wholly to SDL: a software renderer not given the picture it draws
// into, so that every copy goes through SDL's own blitter.
class ThroughSdl {
public:
    // The members are built in the order they are declared: the surface, then the SDL renderer
    // that draws into it, then the game's renderer on top of that. Reordering the declarations
    // would use one before it exists.
    ThroughSdl(int width, int height)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
          sdl_(SDL_CreateSoftwareRenderer(surface_)),
          renderer_(std::make_unique<sdlfront::Renderer>(sdl_)) {
        // Set so that this side repaints only changed parts too; the test compares its redrawn
        // count with the offscreen renderer's frame by frame.
        renderer_->SetKeepsPicture(true);
    }
    ~ThroughSdl() {
        // Reset by hand because members are destroyed after this body has run, which would be too
        // late: the SDL renderer it was built on would be gone. The surface goes last, as the SDL
        // renderer draws into it.
        renderer_.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
    }
    // The class frees raw SDL pointers, so a copy would free them twice.
    ThroughSdl(const ThroughSdl&) = delete;
    ThroughSdl& operator=(const ThroughSdl&) = delete;

    void Draw(World& world) {
        renderer_->Draw(world);
        // SDL may hold drawing commands back in a queue; presenting carries them out. The surface
        // is complete only after this call.
        SDL_RenderPresent(sdl_);
    }
    const SDL_Surface* surface() const { return surface_; }
    const sdlfront::Renderer& renderer() const { return *renderer_; }

private:
    SDL_Surface* surface_;
    SDL_Renderer* sdl_;
    std::unique_ptr<sdlfront::Renderer> renderer_;
};

// How many pixels of two ARGB8888 pictures of one size differ in any byte, alpha included.
int Unlike(const SDL_Surface* a, const SDL_Surface* b) {
    int unlike = 0;
    for (int y = 0; y < a->h; ++y) {
        // Rows are found through the pitch, which is in bytes and may exceed four times the width,
        // so the step is taken on a byte pointer before the cast to whole pixels. Only the first
        // picture's size is used, so the second must be at least as large.
        const auto* ra = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch);
        const auto* rb = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x) unlike += ra[x] != rb[x];
    }
    return unlike;
}

// Two renderers follow the same changes in step, one blitting copies into its picture directly and
// one leaving that to SDL. Both use copies and both keep their picture, so no rounding is allowed
// for: the pictures must agree in every byte after each frame.
TEST_F(OffscreenTest, CopiesBlittedIntoThePictureAreWhatSdlDrawsFrameByFrame) {
    auto sprite = GradientSprite(41, 27);
    auto opaque = std::make_shared<Sprite>(*sprite);
    {
        auto rgba = *sprite->rgba;
        for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        opaque->rgba = std::make_shared<const std::vector<std::uint8_t>>(std::move(rgba));
    }
    Image* backdrop = PlaceImage(tw, "Backdrop", {0, 0, 1920, 1080}, Color::White());
    backdrop->sprite = opaque;
    auto place = [&](const char* name, Rect rect, Color color, Vec3 scale = {1, 1, 1},
                     float turn = 0) {
        Image* image = PlaceImage(tw, name, rect, color);
        image->sprite = sprite;
        auto* rt = testing_support::RectOf(image->gameObject());
        rt->pivot = {0.5f, 0.5f};
        rt->SetAnchoredPosition(rect.center());
        rt->localScale = scale;
        rt->localEulerAngles = {0, 0, turn};
        return image;
    };
    place("Upright", {100, 100, 300, 240}, Color::White());
    place("Mirrored", {450, 120, 333, 211}, Color::White(), {-1, -1, 1});
    place("Cut by the canvas", {-130, 500, 400, 300}, Color::White());
    place("Tinted", {900, 100, 280, 280}, {1, 0.5f, 0.25f, 1});
    place("Turned", {1250, 560, 400, 220}, Color::White(), {1, 1, 1}, 30);
    Image* fading = place("Fading", {1300, 100, 300, 200}, Color::White());
    Image* moving = place("Moving", {600, 600, 250, 250}, Color::White());
    GameObject* label = testing_support::CreateUiObject(tw, "Label");
    testing_support::RectOf(label)->sizeDelta = {900, 200};
    auto* text = label->AddComponent<Text>();
    text->text = "Seek";
    text->fontSize = 97;

    const std::vector<std::pair<const char*, std::function<void()>>> frames = {
        {"the first frame", [] {}},
        {"an image moves",
         [&] {
             // Fractions on purpose: at half a pixel to the unit the centre comes to lie between
             // pixels, so both ways of drawing have to round the place alike.
             testing_support::RectOf(moving->gameObject())->SetAnchoredPosition({760.3f, 700.6f});
         }},
        {"the backdrop is tinted", [&] { backdrop->color = {0.9f, 0.95f, 1, 1}; }},
        {"the backdrop is untinted and narrower than the canvas",
         [&] {
             backdrop->color = Color::White();
             // No longer as wide as the canvas, so the backdrop stops covering it and the
             // background shows where art was painted the frame before. Both pictures have to
             // clear those parts.
             testing_support::RectOf(backdrop->gameObject())->sizeDelta = {1000, 1080};
         }},
        {"an image fades", [&] { fading->color.a = 0.5f; }},
        {"nothing changes", [] {}},
    };
    // Wider than the canvas, the canvas a fraction of a pixel off the output's grid: the
    // backdrop mirrors past it at fractional places.
    constexpr int kWidth = 1401, kHeight = 540;
    auto blitted = Make(kWidth, kHeight);
    ThroughSdl sdl(kWidth, kHeight);
    for (const auto& [what, change] : frames) {
        SCOPED_TRACE(what);
        change();
        blitted->Draw(tw.world());
        sdl.Draw(tw.world());
        Keep(*blitted);
        EXPECT_EQ(Unlike(blitted->surface(), sdl.surface()), 0);
        EXPECT_EQ(blitted->renderer().lastStats().redrawn, sdl.renderer().lastStats().redrawn);
        // Proves that the second picture really is SDL's work. If it blitted as well, the
        // comparison would hold the new code against itself.
        EXPECT_EQ(sdl.renderer().lastStats().blitted, 0);
        // Where the redrawn part holds copies that need no tint, they were blitted.
        const std::string name = what;
        if (name == "the first frame" || name == "an image moves") {
            EXPECT_GT(blitted->renderer().lastStats().blitted, 0);
        }
    }
}

// Both sprites have the same size and are shown in the same place, so the picture itself is the
// only difference between the two frames. A copy, or a kept part of the frame, taken for the old
// one would leave the middle of the rect red.
TEST_F(OffscreenTest, CopiesStartedAfreshDrawTheirOwnPictures) {
    auto solid = [](const char* name, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = name;
        sprite->width = sprite->height = 8;
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < 64; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
        sprite->rgba = std::make_shared<const std::vector<std::uint8_t>>(std::move(rgba));
        return sprite;
    };
    Image* image = PlaceImage(tw, "Swapped", {500, 300, 400, 300}, Color::White());
    image->sprite = solid("Red", 255, 0, 0);
    auto out = Make(960, 540);
    out->Draw(tw.world());
    // Started afresh, the copies are numbered anew: the new picture's copy must not pass
    // for the old one's.
    out->renderer().SetPreparedCopies(false);
    out->renderer().SetPreparedCopies(true);
    image->sprite = solid("Blue", 0, 0, 255);
    out->Draw(tw.world());
    EXPECT_EQ(At(Picture(out->surface()), {700, 450}), ToRgb(kBlue));
}

// Works on the cache directly, in the rhythm a renderer would use: ask for copies, then call
// EndDraw once a frame. One copy is asked for in each draw, one in a new size each time and one at
// a new turn each time, so the size of the cache shows what is kept and what is dropped.
TEST(PreparedCopies, CopiesOfChangingSizesOrTurnsDoNotPileUp) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(software, nullptr) << SDL_GetError();
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(pixels, nullptr, SDL_MapRGBA(pixels->format, 10, 200, 30, 255));
    SDL_Texture* texture = SDL_CreateTextureFromSurface(software, pixels);
    {
        sdlfront::PreparedCopies copies(software);
        // Both sources use the same pixels, and the number in front tells them apart; it is also
        // what Forget takes.
        const sdlfront::PreparedCopies::Source steady{1, pixels, true}, growing{2, pixels, true};
        const int indices[3] = {0, 1, 2};
        SDL_Texture* first = nullptr;
        for (int draw = 0; draw < 100; ++draw) {
            SCOPED_TRACE("draw " + std::to_string(draw));
            const auto kept = copies.Scaled(steady, 40, 30, SDL_FLIP_HORIZONTAL);
            ASSERT_NE(kept.texture, nullptr);
            if (!first) first = kept.texture;
            // The same pointer over a hundred draws means that a copy asked for again with the
            // same size and flip is found, not made anew.
            EXPECT_EQ(kept.texture, first) << "made once";
            EXPECT_TRUE(kept.opaque);
            // Sizes run from 10 to 109 and each is asked for in one draw only. Were old ones kept,
            // the cache would hold a hundred of them by the end.
            EXPECT_NE(copies.Scaled(growing, 10 + draw, 10 + draw, 0).texture, nullptr);
            // A turn that changes every draw is never made into a copy.
            const float t = static_cast<float>(draw);
            const SDL_Vertex turning[3] = {{{10 + t, 10}, {255, 255, 255, 255}, {0, 0}},
                                           {{60, 10 + t}, {255, 255, 255, 255}, {1, 0}},
                                           {{10, 60}, {255, 255, 255, 255}, {0, 1}}};
            SDL_Rect at{};
            // Null is an answer, not an error: it tells the caller to draw the triangles straight
            // this time. Two corners move by a pixel each draw, so no turn is met twice.
            EXPECT_EQ(copies.Turned(steady, texture, turning, 3, indices, 3, at).texture, nullptr);
            copies.EndDraw();
            // The steady copy, this draw's size of the growing one, the last turn asked.
            EXPECT_LE(copies.size(), 3u);
        }
        // One that stays put is made on the second draw that asks for it.
        const SDL_Vertex still[3] = {{{10.25f, 10}, {255, 255, 255, 255}, {0, 0}},
                                     {{60, 10.5f}, {255, 255, 255, 255}, {1, 0}},
                                     {{10, 60}, {255, 255, 255, 255}, {0, 1}}};
        SDL_Rect at{};
        EXPECT_EQ(copies.Turned(steady, texture, still, 3, indices, 3, at).texture, nullptr);
        copies.EndDraw();
        // The vertices are exactly those of the draw before, so the wait is over and a copy is
        // made. The place handed back is the top left of the area it covers: the smallest x and y
        // among the corners are both 10, the fractions being on the others.
        EXPECT_NE(copies.Turned(steady, texture, still, 3, indices, 3, at).texture, nullptr);
        EXPECT_EQ(at.x, 10);
        EXPECT_EQ(at.y, 10);
        // Sizes not worth a copy are drawn straight.
        EXPECT_EQ(copies.Scaled(steady, 0, 30, 0).texture, nullptr);
        // An empty width and an enormous one are turned down alike, and the caller gets null as it
        // does for a turn that is not ready.
        EXPECT_EQ(copies.Scaled(steady, 100000, 30, 0).texture, nullptr);
        // A source that goes takes its copies along.
        copies.Forget(1);
        // Forget covers source 1; the last size of source 2 was not named and has to age out.
        // Draws that ask for nothing do that, and afterwards the cache is empty.
        for (int i = 0; i < 2; ++i) copies.EndDraw();
        EXPECT_EQ(copies.size(), 0u);
    }
    // The texture belongs to the SDL renderer, so it goes before it; the target is what that
    // renderer draws into, so it goes last.
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(pixels);
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(target);
}

// A sprite may come without pixel data and with a path relative to the content folder given to the
// renderer. One good file and one missing file are drawn side by side, to show that the missing
// one neither stops the frame nor leaves a mark.
TEST_F(OffscreenTest, SpritesWithoutPixelsAreReadFromTheContentFolderOnce) {
    SDL_Surface* file = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(file, nullptr, SDL_MapRGBA(file->format, 0, 0, 255, 255));
    // The folder has to exist before the file is saved, as saving does not create it.
    std::filesystem::create_directories(dir.path() / "sprites");
    ASSERT_EQ(IMG_SavePNG(file, (dir.path() / "sprites/blue.png").string().c_str()), 0);
    SDL_FreeSurface(file);

    auto onDisk = std::make_shared<Sprite>();
    onDisk->name = "blue";
    onDisk->path = "sprites/blue.png";
    onDisk->width = onDisk->height = 4;
    // Copied before any drawing, so it too has no pixels, and it differs from the good sprite in
    // name and path alone.
    auto missing = std::make_shared<Sprite>(*onDisk);
    missing->name = "gone";
    missing->path = "sprites/gone.png";
    PlaceImage(tw, "OnDisk", {100, 100, 200, 200}, Color::White())->sprite = onDisk;
    PlaceImage(tw, "Missing", {500, 100, 200, 200}, Color::White())->sprite = missing;

    auto out = Make(960, 540, dir.path());
    auto shot = Shoot(*out);
    EXPECT_EQ(At(*shot, {200, 200}), ToRgb(kBlue));
    EXPECT_EQ(At(*shot, {600, 200}), kBackground) << "a sprite that cannot be read is not drawn";
    // With the shot above this makes three draws. One report after them shows that a failed load
    // is remembered rather than tried and logged in each frame.
    out->Draw(tw.world());
    out->Draw(tw.world());
    int reports = 0;
    for (const std::string& line : tw.log().Texts())
        if (line.find("gone") != std::string::npos) {
            ++reports;
            EXPECT_NE(line.find("sprites/gone.png"), std::string::npos) << line;
        }
    EXPECT_EQ(reports, 1);
}

// Finds where the letters lie by averaging the positions of the dark pixels, so the test does not
// depend on exact glyph shapes. The output matches the canvas unit for pixel, and one renderer
// serves a fresh world for each case.
TEST_F(OffscreenTest, TextIsDrawnInItsRectAsAligned) {
    auto out = Make(1920, 1080);
    // Read right after the renderer is made, which is when missing fonts are reported. Without the
    // main font no case can pass, so the test stops; a missing Chinese font just leaves its case
    // out.
    ASSERT_FALSE(tw.log().Contains("Text is not drawn")) << "DejaVu Sans is not installed";
    const bool chinese = !tw.log().Contains("Chinese text");
    struct Case {
        std::string text;
        TextAnchor alignment;
        float expectX, expectY;  // where the ink's centre lies, as a share of the rect
    };
    std::vector<Case> cases = {
        {"Hello", TextAnchor::UpperLeft, 0.25f, 0.75f},
        {"Hello", TextAnchor::MiddleCenter, 0.5f, 0.5f},
        {"Hello", TextAnchor::LowerRight, 0.75f, 0.25f},
    };
    if (chinese)
        cases.push_back({"\xE4\xBD\xA0\xE5\xA5\xBD", TextAnchor::MiddleCenter, 0.5f, 0.5f});
    const Rect box{400, 300, 1000, 500};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " " + std::to_string(static_cast<int>(c.alignment)));
        TestWorld world;
        PlaceImage(world, "Paper", box, Color::White());
        GameObject* label = testing_support::CreateUiObject(world, "Label");
        auto* rt = testing_support::RectOf(label);
        // Anchors and pivot at the lower left make the anchored position the rect's lower left
        // corner, so the label covers the paper exactly and shares can be taken from the same box.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->sizeDelta = box.size();
        rt->SetAnchoredPosition(box.min());
        auto* text = label->AddComponent<Text>();
        text->text = c.text;
        text->fontSize = 120;
        text->alignment = c.alignment;
        text->color = {0, 0, 0, 1};
        out->Draw(world.world());
        Keep(*out);
        EXPECT_EQ(out->renderer().lastStats().texts, 1);
        Picture shot(out->surface());
        // The ink: pixels of the paper well darker than it.
        const int left = static_cast<int>(box.x), top = static_cast<int>(1080 - box.yMax());
        long sumX = 0, sumY = 0, count = 0;
        for (int y = top; y < top + static_cast<int>(box.height); ++y)
            for (int x = left; x < left + static_cast<int>(box.width); ++x)
                if (shot.At(x, y).r < 128) {
                    sumX += x;
                    sumY += y;
                    ++count;
                }
        // Also guards the divisions below, which would divide by zero if no ink were found.
        ASSERT_GT(count, 500) << "no text was drawn";
        const float cx = (static_cast<float>(sumX) / count - box.x) / box.width;
        // Rows are turned back to y up before the share is taken. The tolerance of 0.2 still tells
        // alignments apart: 0.25 reaches 0.45 at most, so centred text at 0.5 would fail an upper
        // left or lower right case.
        const float cy = (1080 - static_cast<float>(sumY) / count - box.y) / box.height;
        EXPECT_NEAR(cx, c.expectX, 0.2f);
        EXPECT_NEAR(cy, c.expectY, 0.2f);
        // Nothing spills out of the paper.
        EXPECT_EQ(shot.CountUnlike(0, 0, 1920, 1080 - 800, kBackground), 0);
    }
}

// The layout a frame records is what shows: a sprite's transparent margin is left out, a text
// is measured by its glyphs, and a picture over the whole canvas is told apart as a backdrop.
TEST_F(OffscreenTest, TheRecordedLayoutIsWhatShowsOfEachImageAndText) {
    // 64 x 64, opaque only in columns 16..47 of rows 8..31 (from the top).
    constexpr int kSide = 64;
    std::vector<std::uint8_t> rgba(kSide * kSide * 4, 0);
    // The buffer starts out as zeros, fully transparent; only the alpha byte, the fourth of each
    // pixel, is raised. The block is off centre vertically, so measuring from the wrong end would
    // give a different rect.
    for (int y = 8; y < 32; ++y)
        for (int x = 16; x < 48; ++x) rgba[(y * kSide + x) * 4 + 3] = 255;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "Margins";
    sprite->width = sprite->height = kSide;
    sprite->rgba = std::make_shared<const std::vector<std::uint8_t>>(std::move(rgba));
    Image* backdrop = PlaceImage(tw, "Backdrop", {0, 0, 1920, 1080}, kGreen);
    Image* framed = PlaceImage(tw, "Framed", {100, 100, 400, 400}, Color::White());
    framed->sprite = sprite;
    GameObject* label = testing_support::CreateUiObject(tw, "Label");
    auto* rt = testing_support::RectOf(label);
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->sizeDelta = {1000, 300};
    rt->SetAnchoredPosition({700, 600});
    auto* text = label->AddComponent<Text>();
    text->text = "Hi";
    text->fontSize = 100;
    text->alignment = TextAnchor::MiddleCenter;

    auto out = Make(960, 540);
    out->Draw(tw.world());
    // Recording is off unless asked for, and a draw without it leaves the layout empty.
    EXPECT_TRUE(out->renderer().lastLayout().drawn.empty()) << "recorded without being asked";
    auto fresh = Make(960, 540);  // textures measured as they are made
    fresh->RecordLayout(true);
    fresh->Draw(tw.world());
    const sdlfront::DrawnLayout& layout = fresh->renderer().lastLayout();
    EXPECT_EQ(layout.width, 960);
    // The view is in output pixels, while the bounds below are in canvas units and do not change
    // with the output's size.
    EXPECT_EQ(layout.view, Rect(0, 0, 960, 540));
    // Elements come in the order they are drawn, which is why they can be taken by index:
    // backdrop, image, text.
    ASSERT_EQ(layout.drawn.size(), 3u);
    using Kind = sdlfront::DrawnLayout::Element::Kind;
    const auto& back = layout.drawn[0];
    // The backdrop has no sprite, so it is its reach over the canvas that makes it one.
    EXPECT_EQ(back.kind, Kind::Backdrop);
    EXPECT_EQ(back.object.get(), backdrop->gameObject());
    const auto& image = layout.drawn[1];
    EXPECT_EQ(image.kind, Kind::Image);
    EXPECT_EQ(image.bounds, Rect(100, 100, 400, 400));
    // Columns 16..47 of 64 are 200..400; rows 8..31 from the top are 300..450 from the bottom.
    EXPECT_EQ(image.visible, Rect(200, 300, 200, 150));
    const auto& set = layout.drawn[2];
    EXPECT_EQ(set.kind, Kind::Text);
    EXPECT_EQ(set.box, Rect(700, 600, 1000, 300));
    // Two glyphs of 100 units: narrower and lower than the box, about its centre.
    EXPECT_GT(set.visible.width, 40);
    EXPECT_LT(set.visible.width, 250);
    EXPECT_GT(set.visible.height, 40);
    EXPECT_LT(set.visible.height, 110);
    // The box's centre is 700 + 500 = 1200 across and 600 + 150 = 750 up; the slack of 30 allows
    // for the shape of the glyphs.
    EXPECT_NEAR(set.visible.center().x, 1200, 30);
    EXPECT_NEAR(set.visible.center().y, 750, 30);
}

// Runs twice with the particles' canvas once above and once below the red one. The pixel in the
// middle, where both lie, must change between the runs while one further out stays red.
TEST_F(OffscreenTest, ParticleBurstsDrawInTheirCanvasOrder) {
    for (int order : {1, -1}) {
        SCOPED_TRACE("particles at sorting order " + std::to_string(order));
        TestWorld world;
        PlaceImage(world, "Red", {800, 400, 320, 280}, kRed, ScreenCanvas(world, "Scene", 0));
        GameObject* canvas = ScreenCanvas(world, "Fireworks", order);
        GameObject* burst = testing_support::CreateUiObject(world, "Burst", canvas);
        testing_support::RectOf(burst)->SetAnchoredPosition({0, 0});  // the canvas centre
        auto* particles = burst->AddComponent<ParticleSystem>();
        // No speed and no fading hold the particles in place at full colour, so an exact match is
        // possible. Play alone emits the burst; no time has to pass before the draw.
        particles->startSpeed = 0;
        particles->startSize = 60;
        particles->burstCount = 5;
        particles->fadeOut = false;
        particles->startColor = {1, 1, 0, 1};
        particles->Play();

        auto out = Make(1920, 1080);
        out->Draw(world.world());
        Keep(*out);
        Picture shot(out->surface());
        // Expected in both orders: particles hidden under the red image are still drawn and
        // counted.
        EXPECT_EQ(out->renderer().lastStats().particles, 5);
        EXPECT_EQ(shot.At(960, 540), order > 0 ? (Rgb{255, 255, 0}) : ToRgb(kRed));
        // Row 440 is 100 pixels above the middle, beyond the 30 that a particle of size 60
        // reaches, and still inside the red rect.
        EXPECT_EQ(shot.At(960, 440), ToRgb(kRed)) << "the burst is small";
    }
}

// A square output leaves bars above and below the 16:9 canvas, so a card confined to the canvas
// would be caught. The red backdrop fills the whole output, and any of it showing through would be
// counted.
TEST_F(OffscreenTest, TheTestCardCoversEverythingWithItsLabel) {
    PlaceImage(tw, "Red", {0, 0, 1920, 1080}, kRed);
    auto out = Make(1000, 1000);
    bool showing = true;
    // The card is supplied by a function, not stored: an empty answer means that there is none to
    // show. That lets the test take it away later by clearing the flag, without touching the
    // renderer.
    out->SetTestCard({[&]() -> std::optional<sdlfront::TestCard> {
                          if (!showing) return std::nullopt;
                          return sdlfront::TestCard{"Advertisement \u2014 test card"};
                      },
                      [&] { showing = false; }});
    auto shot = Shoot(*out);
    EXPECT_TRUE(out->renderer().lastStats().testCard);
    EXPECT_EQ(shot->CountUnlike(0, 0, 1000, 1000, ToRgb(kRed), 60), 1000 * 1000)
        << "no part of the game shows";
    // Row 20 lies in the upper bar, which is about 218 pixels high: the canvas takes 562.5 of the
    // 1000 rows.
    EXPECT_NE(shot->At(500, 20), kBlack) << "the card is full screen, bars included";
    // The label's ink in the middle band of the card.
    const Pixel top = PixelAt({200, 700}, 1000, 1000);
    const Pixel bottom = PixelAt({1720, 480}, 1000, 1000);
    // Sampled just inside the band's corner, away from the letters, so the test need not know the
    // card's colour. Pixels that differ from it are taken as ink.
    const Rgb paper = shot->At(top.x + 2, top.y + 2);
    EXPECT_GT(shot->CountUnlike(top.x, top.y, bottom.x - top.x, bottom.y - top.y, paper), 200);

    showing = false;
    auto after = Shoot(*out);
    EXPECT_FALSE(out->renderer().lastStats().testCard);
    // The same renderer draws the game again, and nothing of the card may linger in the picture it
    // keeps.
    EXPECT_EQ(after->At(500, 500), ToRgb(kRed));
}

// Failures come back as null or false with a message that names the size or the file, and leave
// nothing behind on disk. The same string is passed to each call, so finding the new name in it
// shows that the message was written afresh.
TEST_F(OffscreenTest, BadSizesAndUnwritableFilesAreClearErrors) {
    std::string error;
    EXPECT_EQ(OffscreenRenderer::Create(0, 100, {}, error), nullptr);
    EXPECT_NE(error.find("0 x 100"), std::string::npos) << error;

    const auto file = dir.path() / "no" / "such" / "folder" / "shot.png";
    EXPECT_FALSE(OffscreenRenderer::Capture(tw.world(), file, 64, 36, {}, {}, error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    // The missing folders are not made on the way, so a mistyped path does not leave a new tree
    // behind.
    EXPECT_FALSE(std::filesystem::exists(file));

    // A name taken by a folder: the picture is written aside, cannot replace it, and goes.
    const auto taken = dir.path() / "taken.png";
    // The folder holds another one, so it is not empty, and finding that inner folder afterwards
    // shows that its content was left alone.
    std::filesystem::create_directories(taken / "inside");
    EXPECT_FALSE(OffscreenRenderer::Capture(tw.world(), taken, 64, 36, {}, {}, error));
    EXPECT_NE(error.find(taken.string()), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_directory(taken / "inside"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "taken.png.part"));
}

}  // namespace
