/*
 * Paints a world's interface, particle bursts and test card through an SDL renderer, one picture
 * per call of Draw. Draw works out where the canvas lands in the output, then visits elements in
 * painting order; each becomes fills, copies or quads handed to list_, which is run at the end.
 * Images and labels are cached between draws, and where copies_ exists a prepared copy is tried
 * before the image is drawn straight. The list receives bare texture pointers, so the caches are
 * swept only after it has run.
 */
#include "sdl/module/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace sdlfront {

using engine::Affine2D;
using engine::Color;
using engine::Rect;
using engine::Vec2;

namespace {

// Labels wanted larger than this are rendered at 512 pixels and stretched by the quad they are
// drawn on.
constexpr int kMaxTextPixels = 512;
constexpr std::uint64_t kSweepEvery = 60;    // draws
constexpr std::uint64_t kTextKeptFor = 120;  // draws unused before a label's texture goes
// Also in draws. Sprites stay longer than labels, since bringing one back can mean decoding it or
// reading its file again.
constexpr std::uint64_t kSpriteKeptFor = 600;
constexpr int kDotSize = 32;
// In output pixels; DrawParticles converts it to the burst's own units.
constexpr float kMinParticlePixels = 2;

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(engine::Clamp01(v) * 255.0f));
}

SDL_Color ColorOf(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

// Whether every pixel of a 32-bit picture is fully opaque.
bool AllOpaque(const SDL_Surface* picture) {
    // A format without an alpha mask has no clear pixels to find. Otherwise one pixel below full
    // alpha settles the answer, so pictures with soft edges usually end the scan early.
    const Uint32 alpha = picture->format->Amask;
    if (!alpha) return true;
    for (int y = 0; y < picture->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(picture->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * picture->pitch);
        for (int x = 0; x < picture->w; ++x)
            if ((row[x] & alpha) != alpha) return false;
    }
    return true;
}

// The square root of the area scale, so it holds for turned objects too, and fabs keeps a mirrored
// one positive. Scales of 2 and 3 give the square root of 6, about 2.45.
float LinearScale(const Affine2D& m) {
    return std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
}

// The sorting order graphics on this object would draw with (see Canvas): the topmost enabled
// canvas above decides, unless a nested one overrides sorting.
std::int32_t SortingOrderOf(const engine::GameObject& object) {
    std::vector<const engine::GameObject*> chain;
    // Collected from the object upwards, then read backwards so that the root's canvas is met
    // first.
    for (const engine::GameObject* o = &object; o; o = o->parent()) chain.push_back(o);
    std::int32_t order = 0;
    bool underCanvas = false;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const engine::Canvas* canvas = nullptr;
        for (const auto& c : (*it)->components())
            if (auto* cv = dynamic_cast<const engine::Canvas*>(c.get()))
                if (cv->enabled() && !cv->isDestroying()) canvas = cv;
        if (!canvas) continue;
        // With a root canvas of order 1 and a nested one of order 5, the result is 5 if the nested
        // one overrides sorting and 1 if not. Without an enabled canvas above, the order stays 0.
        if (!underCanvas || canvas->overrideSorting) order = canvas->sortingOrder;
        underCanvas = true;
    }
    return order;
}

// Around a rect of a space mapped to the canvas by m.
Rect BoundsOf(const Affine2D& m, const Rect& r) {
    // All four corners are needed: once the rect is turned, its outermost points can be any of
    // them, not just min and max.
    const Vec2 corners[4] = {m.Apply(r.min()), m.Apply({r.xMin(), r.yMax()}), m.Apply(r.max()),
                             m.Apply({r.xMax(), r.yMin()})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Pixels fainter than this are a soft edge, not part of what a picture shows.
constexpr Uint8 kVisibleAlpha = 32;

// The part of an RGBA picture whose pixels show, in fractions from the top left; an empty
// rect when none does.
Rect VisiblePart(const std::uint8_t* rgba, int width, int height, int pitch) {
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < width; ++x) {
            // The alpha is the fourth byte of each pixel, which holds for RGBA32 on any machine
            // because that format is defined by byte order.
            if (row[x * 4 + 3] < kVisibleAlpha) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    // x1 is still -1 only if no pixel passed the test. Otherwise the last column and row count as
    // inside: in a picture 4 wide with columns 1 and 2 showing, x is 0.25 and the width (2 + 1 -
    // 1) / 4 = 0.5.
    if (x1 < 0) return {};
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    return {static_cast<float>(x0) / w, static_cast<float>(y0) / h,
            static_cast<float>(x1 + 1 - x0) / w, static_cast<float>(y1 + 1 - y0) / h};
}

// Converts first so that the byte layout the other overload reads is certain. If the conversion or
// the lock fails, the whole picture counts as visible.
Rect VisiblePart(SDL_Surface* surface) {
    Rect visible{0, 0, 1, 1};
    if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0)) {
        if (SDL_LockSurface(rgba) == 0) {
            visible = VisiblePart(static_cast<const std::uint8_t*>(rgba->pixels), rgba->w, rgba->h,
                                  rgba->pitch);
            SDL_UnlockSurface(rgba);
        }
        SDL_FreeSurface(rgba);
    }
    return visible;
}

FontLibrary::Align HorizontalOf(engine::TextAnchor a) {
    // Anchors run in rows of three, and DrawText splits the number the same way: 4 gives column 1
    // and row 1, the centre of the middle row.
    switch (static_cast<int>(a) % 3) {
        case 0:
            return FontLibrary::Align::Left;
        case 1:
            return FontLibrary::Align::Center;
        default:
            return FontLibrary::Align::Right;
    }
}

}  // namespace

// Where the canvas lands in the output: pixels of the output count from the top.
struct Renderer::Target {
    int width = 0;
    int height = 0;
    Rect view;  // screen pixels, y up
    // Output pixels per canvas unit: a view half as wide as the canvas gives 0.5.
    float scale = 1;

    // The view's origin is at the bottom and output rows count from the top, hence the
    // subtraction. In an output 1080 high, with view.y 0 and scale 0.5, canvas y 200 lands on row
    // 980.
    SDL_FPoint ToPixel(Vec2 canvas) const {
        return {view.x + canvas.x * scale,
                static_cast<float>(height) - (view.y + canvas.y * scale)};
    }
    // Rounds the edges and takes the size from them, instead of rounding the size itself. A view
    // from 10.4 to 110.6 becomes 10 to 111, so 101 pixels wide, and both edges sit on their
    // nearest pixel.
    SDL_Rect ViewRect() const {
        const int x0 = static_cast<int>(std::lround(view.x));
        const int x1 = static_cast<int>(std::lround(view.xMax()));
        const int top = static_cast<int>(std::lround(static_cast<float>(height) - view.yMax()));
        const int bottom = static_cast<int>(std::lround(static_cast<float>(height) - view.y));
        return {x0, top, x1 - x0, bottom - top};
    }
};

// The fonts folder is built from the member contentDir_, as the parameter has been moved from by
// then. This relies on contentDir_ being declared before fonts_. Prepared copies start switched on
// only if SDL reports a software renderer.
Renderer::Renderer(SDL_Renderer* target, std::filesystem::path contentDir)
    : target_(target),
      contentDir_(std::move(contentDir)),
      fonts_(contentDir_.empty() ? std::vector<std::filesystem::path>{}
                                 : std::vector<std::filesystem::path>{contentDir_ / "fonts"}) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(target_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
        copies_ = std::make_unique<PreparedCopies>(target_);
}

Renderer::~Renderer() {
    for (auto& [sprite, entry] : sprites_) Release(entry.texture);
    for (auto& [key, entry] : texts_) Release(entry);
    Release(dot_);
    // Last, because Release still calls Forget on it for each image.
    copies_.reset();
}

void Renderer::SetPreparedCopies(bool on) {
    // Asking for the present state keeps the caches; a real change costs decoding and rendering
    // everything again.
    if (on == preparedCopies()) return;
    Restart(on);
}

void Renderer::DrawInto(SDL_Surface* picture) {
    // The list is told first, because Restart asks it through drawsInto whether the new copies are
    // to be kept in memory.
    list_.DrawInto(picture);
    if (preparedCopies()) Restart(true);  // the copies are kept in memory from now on, or not
}

// Entries hold either pixels or a texture depending on whether copies are in use, so a change of
// mode empties both caches. They are released while the old copies_ still exists, and only then is
// it replaced. The dot texture is the same in both modes and stays.
void Renderer::Restart(bool copies) {
    for (auto& [sprite, entry] : sprites_) Release(entry.texture);
    for (auto& [key, entry] : texts_) Release(entry);
    sprites_.clear();
    texts_.clear();
    copies_ = copies ? std::make_unique<PreparedCopies>(target_, list_.drawsInto()) : nullptr;
    list_.Forget();  // copies' ids start again
}

void Renderer::Draw(engine::World& world) {
    ++drawCount_;
    stats_ = {};
    Target out;
    // An output without a size ends the draw here: the statistics are already cleared, and nothing
    // is painted or swept from the caches.
    if (SDL_GetRendererOutputSize(target_, &out.width, &out.height) != 0 || out.width < 1 ||
        out.height < 1)
        return;
    out.view = engine::Screen::FitViewport(out.width, out.height);
    out.scale = out.view.width / engine::RectTransform::kCanvasWidth;
    if (recordLayout_) {
        layout_.width = out.width;
        layout_.height = out.height;
        layout_.view = out.view;
        layout_.drawn.clear();
        layout_.testCard = false;
    }

    // Reset along with the list, since every command handed to it carries this flag.
    clippedToCanvas_ = false;
    list_.Begin(out.width, out.height, out.ViewRect());

    const std::vector<engine::UiSystem::Element>& elements = engine::UiSystem::Of(world).Refresh();

    std::vector<engine::ParticleSystem*> bursts;
    for (engine::ParticleSystem* p : world.FindObjectsOfType<engine::ParticleSystem>())
        if (p->isActiveAndEnabled() && p->particleCount() > 0) bursts.push_back(p);

    // Without bursts the elements are painted in the order Refresh returned them, which saves the
    // walk over all objects and the sort.
    if (bursts.empty()) {
        for (const auto& e : elements) DrawGraphic(out, e);
    } else {
        DrawWithBursts(out, world, elements, bursts);
    }

    // The test card goes on last, over everything else, and its background is to reach past the
    // canvas.
    ClipToCanvas(false);
    if (std::optional<TestCard> card = card_.Showing()) DrawTestCard(out, *card);
    const Color bg = kCanvasBackground;
    const DrawList::Result drawn =
        list_.Run(target_, {Byte(bg.r), Byte(bg.g), Byte(bg.b), 255}, keepsPicture_);
    stats_.redrawn = drawn.pixels;
    stats_.blitted = drawn.blitted;
    if (recordLayout_) layout_.testCard = stats_.testCard;
    // After Run, because the list's commands point at the textures and pixels this may free.
    DropUnused();
}

void Renderer::DrawWithBursts(const Target& out, engine::World& world,
                              const std::vector<engine::UiSystem::Element>& elements,
                              const std::vector<engine::ParticleSystem*>& bursts) {
    // By sorting order, then by hierarchy; a burst after the graphics of its own object.
    std::unordered_map<const engine::GameObject*, std::uint32_t> rank;
    // Numbers the objects in the order the world visits them, which then decides between items of
    // the same sorting order.
    std::uint32_t next = 0;
    world.ForEachObject([&](engine::GameObject& o) { rank[&o] = next++; });
    struct Item {
        std::int32_t order;
        std::uint32_t rank;
        std::uint32_t seq;
        const engine::UiSystem::Element* element;
        engine::ParticleSystem* burst;
    };
    std::vector<Item> items;
    items.reserve(elements.size() + bursts.size());
    for (const auto& e : elements)
        items.push_back({e.sortingOrder, rank[e.graphic->gameObject()],
                         static_cast<std::uint32_t>(items.size()), &e, nullptr});
    for (engine::ParticleSystem* p : bursts)
        items.push_back({SortingOrderOf(*p->gameObject()), rank[p->gameObject()],
                         static_cast<std::uint32_t>(items.size()), nullptr, p});
    // Elements are added before bursts, so on the same object an image with seq 3 comes before a
    // burst with seq 12. The seq also leaves no ties, which matters because std::sort may reorder
    // equal items.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.seq < b.seq;
    });
    for (const Item& item : items) {
        if (item.element)
            DrawGraphic(out, *item.element);
        else
            DrawParticles(out, *item.burst);
    }
}

// Text is handled first and images second; any other graphic is passed over. The element's group
// alpha multiplies the graphic's own: 0.5 in a group at 0.5 is drawn at 0.25, and at zero nothing
// is drawn or counted.
void Renderer::DrawGraphic(const Target& out, const engine::UiSystem::Element& e) {
    const engine::Graphic& graphic = *e.graphic;
    if (auto* text = dynamic_cast<const engine::Text*>(&graphic)) {
        Color color = text->color;
        color.a = engine::Clamp01(color.a) * e.groupAlpha;
        if (color.a <= 0) return;
        Rect inked;
        DrawText(out, text->text, static_cast<float>(text->fontSize), text->alignment, color,
                 e.toWorld, e.rect, &inked);
        // DrawText fills inked only when it gets as far as drawing, so a label too small or
        // without a texture is not recorded.
        if (recordLayout_ && inked.width > 0)
            Record(Drawn::Kind::Text, graphic, e.toWorld, e.rect, inked, e.rect);
        ++stats_.texts;
        return;
    }
    auto* image = dynamic_cast<const engine::Image*>(&graphic);
    if (!image) return;
    Color color = image->color;
    color.a = engine::Clamp01(color.a) * e.groupAlpha;
    if (color.a <= 0 || e.rect.width <= 0 || e.rect.height <= 0) return;
    CachedTexture* texture = nullptr;
    // An image without a sprite keeps a null texture and becomes a plain coloured rect. One whose
    // sprite failed to load is left out altogether.
    if (image->sprite) {
        texture = TextureOf(image->sprite);
        if (!texture) return;  // reported once when it failed to load
    }
    const Rect rect = image->preserveAspect && image->sprite ? image->DrawRect() : e.rect;
    // What of it shows: texture fractions count rows from the top, the rect's space is y up.
    const Rect visible = texture ? texture->visible : Rect{0, 0, 1, 1};
    // If only the top quarter of the picture shows, visible is {0, 0, 1, 0.25}: the part starts at
    // 0.75 of the rect's height and is 0.25 of it high.
    const Rect shown(rect.x + visible.x * rect.width,
                     rect.y + (1 - visible.yMax()) * rect.height, visible.width * rect.width,
                     visible.height * rect.height);
    // An upright image over the whole canvas is a backdrop (scenery, a dimming veil).
    const Affine2D& m = e.toWorld;
    const Vec2 a = m.Apply(rect.min()), b = m.Apply(rect.max());
    constexpr float kSlack = 0.5f;
    // The min and max allow for mirrored images, whose corners come out swapped. The slack is in
    // canvas units: a left edge at 0.4 still counts as covering the canvas, one at 0.6 does not.
    if (m.b == 0 && m.c == 0 && std::min(a.x, b.x) <= kSlack && std::min(a.y, b.y) <= kSlack &&
        std::max(a.x, b.x) >= engine::RectTransform::kCanvasWidth - kSlack &&
        std::max(a.y, b.y) >= engine::RectTransform::kCanvasHeight - kSlack) {
        DrawBackdrop(out, texture, m, rect, color);
        if (recordLayout_)
            Record(Drawn::Kind::Backdrop, graphic, m, rect, shown, {}, &image->sprite);
    } else {
        ClipToCanvas(true);
        DrawQuad(out, texture, m, rect, color);
        if (recordLayout_) Record(Drawn::Kind::Image, graphic, m, rect, shown, {}, &image->sprite);
    }
    ++stats_.images;
}

void Renderer::Record(Drawn::Kind kind, const engine::Graphic& graphic, const Affine2D& toWorld,
                      const Rect& rect, const Rect& visible, const Rect& box,
                      const engine::Asset<engine::Sprite>* sprite) {
    Drawn d;
    d.kind = kind;
    d.object = graphic.gameObject();
    d.bounds = BoundsOf(toWorld, rect);
    // A picture with nothing visible gets an empty rect here; mapping it would give a point at
    // some position instead.
    d.visible = visible.width > 0 && visible.height > 0 ? BoundsOf(toWorld, visible) : Rect{};
    if (kind == Drawn::Kind::Text) d.box = BoundsOf(toWorld, box);
    d.rect = rect;
    d.toWorld = toWorld;
    if (sprite) d.sprite = *sprite;
    layout_.drawn.push_back(d);
}

void Renderer::DrawBackdrop(const Target& out, CachedTexture* image, const Affine2D& toWorld,
                            const Rect& rect, Color color) {
    // A backdrop also paints the parts of the output outside the canvas view, so the canvas clip
    // is taken off first.
    ClipToCanvas(false);
    if (!image) {
        // A plain colour has no art to mirror, so one fill without a rect does for all.
        list_.Fill(nullptr, ColorOf(color), clippedToCanvas_);
        return;
    }
    const SDL_FPoint p0 = out.ToPixel(toWorld.Apply(rect.min()));
    const SDL_FPoint p1 = out.ToPixel(toWorld.Apply(rect.max()));
    const float x = std::min(p0.x, p1.x), y = std::min(p0.y, p1.y);
    const float w = std::fabs(p1.x - p0.x), h = std::fabs(p1.y - p0.y);
    if (!(w > 0) || !(h > 0)) return;
    const int ownFlip =
        (toWorld.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (toWorld.d < 0 ? SDL_FLIP_VERTICAL : 0);
    // The art itself and the eight mirror images around it, as far as the output needs: a
    // mirror image meets the art edge to edge without a seam.
    for (int row = -1; row <= 1; ++row) {
        for (int column = -1; column <= 1; ++column) {
            const SDL_FRect dst{x + static_cast<float>(column) * w, y + static_cast<float>(row) * h,
                                w, h};
            // Tiles that miss the output are skipped. With art 800 wide at x 100 in an output 1000
            // wide, the left tile covers -700 to 100 and the right one 900 to 1700, so both are
            // drawn.
            if (dst.x >= static_cast<float>(out.width) || dst.x + w <= 0 ||
                dst.y >= static_cast<float>(out.height) || dst.y + h <= 0)
                continue;
            // Flips combine by exclusive or: next to art that is itself mirrored sideways, the
            // left and right neighbours come out unmirrored, and the corner tiles turn over both
            // ways.
            const int flip = ownFlip ^ (column != 0 ? SDL_FLIP_HORIZONTAL : 0) ^
                             (row != 0 ? SDL_FLIP_VERTICAL : 0);
            if (!DrawPrepared(*image, dst, flip, color)) DrawStraight(*image, dst, flip, color);
        }
    }
}

void Renderer::DrawText(const Target& out, const std::string& text, float fontSize,
                        engine::TextAnchor alignment, Color color, const Affine2D& toWorld,
                        const Rect& rect, Rect* inked) {
    const float pixelsPerUnit = LinearScale(toWorld) * out.scale;
    // Glyphs are rendered at the size they have in the output, to avoid scaling them. Size 40 at
    // 0.5 pixels per unit gives 20 pixels and 2 units per pixel, so a rect 300 wide wraps at 150
    // pixels. Below one pixel nothing is drawn, and the negated test refuses NaN as well.
    const float wanted = fontSize * pixelsPerUnit;
    if (text.empty() || !(wanted >= 1)) return;
    const int pixelSize = std::min(kMaxTextPixels, static_cast<int>(std::lround(wanted)));
    const float unitsPerPixel = fontSize / static_cast<float>(pixelSize);
    const int wrap = rect.width > 0 ? static_cast<int>(rect.width / unitsPerPixel) : 0;
    CachedTexture* label = TextTexture(text, pixelSize, wrap, HorizontalOf(alignment));
    // With prepared copies a label has pixels and perhaps no texture yet; either is enough to draw
    // it.
    if (!label || !(label->texture || label->pixels)) return;
    ClipToCanvas(true);

    const float w = static_cast<float>(label->width) * unitsPerPixel;
    const float h = static_cast<float>(label->height) * unitsPerPixel;
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;  // 0 upper, 1 middle, 2 lower
    const float x = column == 0   ? rect.xMin()
                    : column == 1 ? rect.center().x - w / 2
                                  : rect.xMax() - w;
    // Canvas y points up, so the upper row hangs from yMax and the lower one stands on yMin. A
    // label larger than its rect runs over the opposite edge, or over both when centred.
    const float y = row == 0 ? rect.yMax() - h : row == 1 ? rect.center().y - h / 2 : rect.yMin();
    DrawQuad(out, label, toWorld, Rect(x, y, w, h), color);
    // The glyphs, without the room the lines keep above and below them.
    const Rect& v = label->visible;
    if (inked) *inked = Rect(x + v.x * w, y + (1 - v.yMax()) * h, v.width * w, v.height * h);
}

void Renderer::DrawParticles(const Target& out, engine::ParticleSystem& system) {
    system.GetParticles(particles_);
    const Affine2D toWorld = system.transform()->LocalToWorld();
    const float groupAlpha = engine::CanvasGroup::AlphaAt(*system.gameObject());
    const float pixelsPerUnit = LinearScale(toWorld) * out.scale;
    // A burst scaled to nothing stops here, which also keeps the division by pixelsPerUnit below
    // away from zero.
    if (!(pixelsPerUnit > 0) || groupAlpha <= 0) return;
    ClipToCanvas(true);
    for (const engine::Particle& p : particles_) {
        Color color = p.color;
        color.a = engine::Clamp01(color.a) * groupAlpha;
        if (color.a <= 0) continue;
        // Tiny sparks still show as a dot.
        const float size = std::max(p.size, kMinParticlePixels / pixelsPerUnit);
        // One copy each: a burst is a few dozen sparks, and SDL's software triangles smear
        // small textures. Sparks change size all the time: no prepared copies.
        DrawQuad(out, DotTexture(), toWorld,
                 Rect(p.position.x - size / 2, p.position.y - size / 2, size, size), color, false);
        ++stats_.particles;
    }
}

// Laid out in canvas units with y up: the label's rect spans 480 to 700 and the closing hint lies
// below it at 280 to 400. Later calls paint over earlier ones, so the paper has to come before the
// badge and the texts.
void Renderer::DrawTestCard(const Target& out, const TestCard& card) {
    stats_.testCard = true;
    list_.Fill(nullptr, {24, 26, 33, 255}, false);
    const Affine2D canvas;
    const Color paper{0.96f, 0.96f, 0.93f, 1};
    const Color ink{0.12f, 0.12f, 0.14f, 1};
    const Color badge{0.98f, 0.78f, 0.18f, 1};
    DrawQuad(out, nullptr, canvas, Rect(160, 120, 1600, 840), paper);
    DrawQuad(out, nullptr, canvas, Rect(200, 860, 150, 64), badge);
    DrawText(out, "Ad", 44, engine::TextAnchor::MiddleCenter, ink, canvas, Rect(200, 860, 150, 64));
    DrawText(out, card.label, 84, engine::TextAnchor::MiddleCenter, ink, canvas,
             Rect(200, 480, 1520, 220));
    DrawText(out, card.closeHint, 52, engine::TextAnchor::MiddleCenter,
             Color(0.35f, 0.35f, 0.38f, 1), canvas, Rect(200, 280, 1520, 120));
}

void Renderer::DrawQuad(const Target& out, CachedTexture* image, const Affine2D& toWorld,
                        const Rect& rect, Color color, bool prepare) {
    // Any slant or turn takes the triangle path; the rest of this function relies on the rect's
    // sides staying parallel to the output's.
    if (toWorld.b != 0 || toWorld.c != 0) {
        DrawTurnedQuad(out, image, toWorld, rect, color, prepare);
        return;
    }
    // Upright, perhaps mirrored: a plain copy, exact to the pixel and quicker in software.
    const SDL_FPoint p0 = out.ToPixel(toWorld.Apply(rect.min()));
    const SDL_FPoint p1 = out.ToPixel(toWorld.Apply(rect.max()));
    const SDL_FRect dst{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x),
                        std::fabs(p1.y - p0.y)};
    if (!image) {
        list_.Fill(&dst, ColorOf(color), clippedToCanvas_);
        return;
    }
    // Corners were sorted into dst above, which loses the mirroring, so it is read back from the
    // signs of the two scales.
    const int flip =
        (toWorld.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (toWorld.d < 0 ? SDL_FLIP_VERTICAL : 0);
    if (!prepare || !DrawPrepared(*image, dst, flip, color)) DrawStraight(*image, dst, flip, color);
}

bool Renderer::DrawPrepared(CachedTexture& image, const SDL_FRect& dst, int flip, Color color) {
    // Pixels are kept only while prepared copies are in use. The spark's dot never has them, so it
    // could not be prepared even if asked.
    if (!copies_ || !image.pixels) return false;
    // The software renderer places a copy at whole pixels, cutting the fractions off its
    // position and size; the copy is made at that size so that nothing scales it again.
    if (!(dst.w >= 1 && dst.h >= 1 && dst.w < 1e6f && dst.h < 1e6f)) return false;
    // A dst 100.9 wide gets a copy 100 wide. The position keeps its fraction, and only the size is
    // cut here.
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    // Opaque over anything is a plain copy.
    const bool plain = image.opaque && Byte(color.a) == 255;
    const SDL_BlendMode blend = plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    const SDL_Color tint = ColorOf(color);
    const PreparedCopies::Source source{image.id, image.pixels, image.opaque};
    // Asked without a texture at first: the copy does not depend on the tint, and the list decides
    // from its format, blend and tint whether its pixels can be blitted. If not, the second call
    // finds the same entry and only adds the texture.
    PreparedCopies::Copy copy = copies_->Scaled(source, w, h, flip, plain, false);
    // A copy blitted straight into the picture needs no texture; any other does.
    const bool blits = copy.pixels && list_.Blits(copy.pixels->format->format, blend, tint);
    if (!blits && !copy.texture) copy = copies_->Scaled(source, w, h, flip, plain, true);
    if (!blits && !copy.texture) return false;
    const SDL_FRect at{dst.x, dst.y, static_cast<float>(w), static_cast<float>(h)};
    list_.Copy(copy.texture, copy.id, at, 0, tint, blend, false, clippedToCanvas_,
               blits ? copy.pixels : nullptr);
    ++stats_.copies;
    return true;
}

// The fallback for whatever has no prepared copy: SDL scales and mirrors the whole image while
// drawing. If no texture can be made, the image is left out.
void Renderer::DrawStraight(CachedTexture& image, const SDL_FRect& dst, int flip, Color color) {
    SDL_Texture* texture = Straight(image);
    if (!texture) return;
    list_.Copy(texture, image.id, dst, flip, ColorOf(color), SDL_BLENDMODE_BLEND, true,
               clippedToCanvas_);
}

void Renderer::DrawTurnedQuad(const Target& out, CachedTexture* image, const Affine2D& toWorld,
                              const Rect& rect, Color color, bool prepare) {
    const SDL_Color c{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    // Lower left, upper left, upper right, lower right, then the centre; textures count rows
    // from the top. Four triangles around the centre rather than two: SDL's software renderer
    // takes a pair of triangles that make an upright rectangle for a plain blit and then gets
    // mirrored or turned textures wrong.
    const Vec2 corners[5] = {rect.min(),
                             {rect.xMin(), rect.yMax()},
                             rect.max(),
                             {rect.xMax(), rect.yMin()},
                             rect.center()};
    const SDL_FPoint uv[5] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}, {0.5f, 0.5f}};
    SDL_Vertex vertices[5];
    for (int i = 0; i < 5; ++i) vertices[i] = {out.ToPixel(toWorld.Apply(corners[i])), c, uv[i]};
    SDL_Texture* texture = image ? Straight(*image) : nullptr;
    // A null texture would turn the quad into a plain coloured shape, so an image that cannot get
    // its texture is not drawn at all.
    if (image && !texture) return;
    if (prepare && copies_ && image && image->pixels) {
        SDL_Rect at{};
        // Gives no texture for a turn first asked for in this draw, so a newly turned image goes
        // on to the quad below. The vertex colours play no part in the copy, and the tint is
        // passed along when it is drawn.
        const PreparedCopies::Copy copy =
            copies_->Turned({image->id, image->pixels, image->opaque}, texture, vertices, 5,
                            DrawList::kQuadIndices, 12, at);
        if (copy.texture) {
            const SDL_FRect dst{static_cast<float>(at.x), static_cast<float>(at.y),
                                static_cast<float>(at.w), static_cast<float>(at.h)};
            list_.Copy(copy.texture, copy.id, dst, 0, ColorOf(color), SDL_BLENDMODE_BLEND, false,
                       clippedToCanvas_);
            ++stats_.copies;
            return;
        }
    }
    list_.Quad(texture, image ? image->id : 0, vertices, clippedToCanvas_);
}

Renderer::CachedTexture* Renderer::TextureOf(const engine::Asset<engine::Sprite>& sprite) {
    auto it = sprites_.find(sprite.get());
    if (it != sprites_.end()) {
        // The map is keyed by the sprite's address, and the weak reference tells whether the
        // sprite that made the entry is still alive.
        if (!it->second.sprite.expired()) {
            CachedTexture& entry = it->second.texture;
            entry.lastUsed = drawCount_;
            // An entry with neither texture nor pixels is a sprite that failed to load. Its
            // lastUsed has just been renewed, so it stays and is not tried again while it keeps
            // being asked for.
            return entry.texture || entry.pixels ? &entry : nullptr;
        }
        // A new sprite where a dropped one used to live.
        Release(it->second.texture);
        sprites_.erase(it);
    }
    SpriteTexture& made = sprites_[sprite.get()];
    made.sprite = sprite;
    made.texture.width = sprite->width;
    made.texture.height = sprite->height;
    made.texture.lastUsed = drawCount_;
    return MakeTexture(*sprite, made.texture) ? &made.texture : nullptr;
}

// Fills an entry from a surface that the caller still owns and frees. It ends up with pixels when
// copies are in use and a texture otherwise; on failure it has neither, and why holds SDL's
// message.
bool Renderer::Keep(CachedTexture& entry, SDL_Surface* surface, std::string& why) {
    entry.id = nextId_++;
    entry.width = surface->w;
    entry.height = surface->h;
    if (recordLayout_) entry.visible = VisiblePart(surface);
    if (copies_) {
        // In the format SDL would keep the texture in, so that copies blend exactly as
        // straight draws do.
        const Uint32 format = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                                  ? static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888)
                                  : static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32);
        entry.pixels = SDL_ConvertSurfaceFormat(surface, format, 0);
        if (!entry.pixels) {
            why = SDL_GetError();
            return false;
        }
        // Scanned once here and kept, since DrawPrepared needs the answer on every draw to choose
        // between blending and plain copying.
        entry.opaque = AllOpaque(entry.pixels);
        return true;
    }
    entry.texture = SDL_CreateTextureFromSurface(target_, surface);
    if (!entry.texture) {
        why = SDL_GetError();
        return false;
    }
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    return true;
}

// A sprite comes from its own pixels or decoder if it has them, else from a file under
// contentDir_. The entry is filled in only on success, apart from the id and size Keep may have
// set.
bool Renderer::MakeTexture(const engine::Sprite& sprite, CachedTexture& entry) {
    bool made = false;
    std::string why;
    if (sprite.hasPixels() || sprite.decode) {
        // Decoded here, on first draw; the texture (or, for copies, the pixels) is
        // what is kept.
        if (auto pixels = sprite.ReadPixels(why)) {
            if (copies_) {
                // The surface only borrows the decoded bytes. Keep converts them into a surface of
                // its own, so the view can be freed here and the bytes at the end of the block.
                SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(
                    const_cast<std::uint8_t*>(pixels->data()), sprite.width, sprite.height, 32,
                    sprite.width * 4, SDL_PIXELFORMAT_RGBA32);
                made = view && Keep(entry, view, why);
                if (!view) why = SDL_GetError();
                SDL_FreeSurface(view);
            } else {
                SDL_Texture* texture =
                    SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      sprite.width, sprite.height);
                if (texture &&
                    SDL_UpdateTexture(texture, nullptr, pixels->data(), sprite.width * 4) != 0) {
                    SDL_DestroyTexture(texture);
                    texture = nullptr;
                }
                if (texture) {
                    if (recordLayout_)
                        entry.visible = VisiblePart(pixels->data(), sprite.width, sprite.height,
                                                    sprite.width * 4);
                    entry.id = nextId_++;
                    entry.texture = texture;
                    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
                    made = true;
                } else {
                    why = SDL_GetError();
                }
            }
        }
    } else if (!sprite.path.empty()) {
        const std::filesystem::path file = contentDir_ / sprite.path;
        if (SDL_Surface* surface = IMG_Load(file.string().c_str())) {
            made = Keep(entry, surface, why);
            SDL_FreeSurface(surface);
        } else {
            why = std::string("cannot read ") + file.string() + ": " + IMG_GetError();
        }
    } else {
        why = "it has neither pixels nor a file";
    }
    if (!made) {
        const std::string key = sprite.path.empty() ? sprite.name : sprite.path;
        // The set lets each path, or name where there is no path, be reported once, even if the
        // sprite is dropped from the cache and tried again later.
        if (unreadable_.insert(key).second)
            engine::Log::Warning("Sprite '" + sprite.name + "' is not drawn: " + why);
    }
    return made;
}

SDL_Texture* Renderer::Straight(CachedTexture& image) {
    // With prepared copies an image starts as pixels alone, and its texture is made when something
    // first draws it straight or turned.
    if (!image.texture && image.pixels) {
        image.texture = SDL_CreateTextureFromSurface(target_, image.pixels);
        if (image.texture) {
            // Has to be set: SDL gives a new texture the blend mode of its surface, and
            // PreparedCopies turns blending off on the surfaces it scales from.
            SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
        }
    }
    return image.texture;
}

void Renderer::Release(CachedTexture& entry) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    if (entry.pixels) SDL_FreeSurface(entry.pixels);
    // The copies made from this image are found by its id and go with it. The pointers are cleared
    // below, so releasing an entry twice frees nothing twice.
    if (copies_ && entry.id) copies_->Forget(entry.id);
    entry.texture = nullptr;
    entry.pixels = nullptr;
}

Renderer::CachedTexture* Renderer::TextTexture(const std::string& text, int pixelSize,
                                               int wrapWidth, FontLibrary::Align align) {
    std::string key = text;
    // The separator keeps text and numbers apart: without it, "A1" at size 2 and "A" at size 12
    // would begin alike. Colour is not part of the key, so a label that only changes colour keeps
    // its texture.
    key += '\x1f';
    key += std::to_string(pixelSize) + ',' + std::to_string(wrapWidth) + ',' +
           std::to_string(static_cast<int>(align));
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        CachedTexture entry;
        // An entry without a texture keeps a label that cannot be drawn from being tried again.
        if (SDL_Surface* surface = fonts_.Render(text, pixelSize, wrapWidth, align)) {
            std::string why;
            Keep(entry, surface, why);  // a label that cannot be kept is not drawn
            SDL_FreeSurface(surface);
        }
        it = texts_.emplace(std::move(key), entry).first;
    }
    it->second.lastUsed = drawCount_;
    return &it->second;
}

Renderer::CachedTexture* Renderer::DotTexture() {
    // Made on the first spark and kept until the renderer goes. If SDL cannot make it, the null
    // result has DrawQuad draw sparks as plain squares.
    if (dot_.texture) return &dot_;
    // A soft round spark: white, with alpha falling off towards the rim.
    std::vector<std::uint8_t> rgba(kDotSize * kDotSize * 4);
    for (int y = 0; y < kDotSize; ++y) {
        for (int x = 0; x < kDotSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kDotSize * 2 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / kDotSize * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Full alpha up to two thirds of the radius, then a straight fall to zero at the rim:
            // at r = 0.8 it is 0.6, so 153. The corners, with r above 1, are clear.
            const float alpha = engine::Clamp01((1 - r) * 3);
            std::uint8_t* px = &rgba[static_cast<std::size_t>(y * kDotSize + x) * 4];
            px[0] = px[1] = px[2] = 255;
            px[3] = Byte(alpha);
        }
    }
    dot_.texture = SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                     kDotSize, kDotSize);
    if (!dot_.texture) return nullptr;
    dot_.id = nextId_++;
    dot_.width = dot_.height = kDotSize;
    SDL_UpdateTexture(dot_.texture, nullptr, rgba.data(), kDotSize * 4);
    SDL_SetTextureBlendMode(dot_.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(dot_.texture, SDL_ScaleModeLinear);
    return &dot_;
}

void Renderer::DropUnused() {
    // Every draw, as the age of prepared copies is counted in single draws; the larger caches are
    // swept only on every 60th.
    if (copies_) copies_->EndDraw();
    if (drawCount_ % kSweepEvery != 0) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        // A label last drawn on draw 100 may go once the count passes 220, so the sweep on draw
        // 240 takes it.
        if (it->second.lastUsed + kTextKeptFor < drawCount_) {
            Release(it->second);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        CachedTexture& t = it->second.texture;
        // A sprite that no longer exists goes at the next sweep, however lately it was drawn; its
        // address may already belong to another one.
        if (it->second.sprite.expired() || t.lastUsed + kSpriteKeptFor < drawCount_) {
            Release(t);
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sdlfront
