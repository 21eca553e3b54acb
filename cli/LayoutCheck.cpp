#include "cli/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Excerpt.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/AnimalClick.h"
#include "game/level/IconPopupController.h"
#include "game/level/Level.h"

namespace cli {

namespace {

using Drawn = sdlfront::DrawnLayout::Element;
using engine::GameObject;
using engine::Rect;

// Edges this close count as touching, not crossing (canvas units: a third of a point on the
// smallest phones), and overlaps thinner than this are anti-aliased edges meeting.
constexpr float kSlack = 1;
constexpr float kMinOverlap = 2;
// Where two drawn rects cross, the pixels are compared on a grid this fine (canvas units).
constexpr float kSampleStep = 2;
// Pixels fainter than this are a soft edge, not part of what a picture shows.
constexpr std::uint8_t kVisibleAlpha = 32;

enum class Role { Scenery, Item, Control, Other };

struct Entry {
    const Drawn* drawn;
    GameObject* object;
    Role role;
};

// Which canvas points an element's pixels cover: a sprite's where they are not transparent,
// a plain colour's and a text's all over (a text's lines are read as a block).
class Coverage {
public:
    bool Covers(const Drawn& d, engine::Vec2 p) {
        if (d.kind == Drawn::Kind::Text || !d.sprite) return d.visible.Contains(p);
        const engine::Sprite::Pixels& pixels = PixelsOf(*d.sprite);
        if (!pixels) return d.visible.Contains(p);
        const engine::Vec2 local = d.toWorld.Inverse().Apply(p);
        const float u = (local.x - d.rect.xMin()) / d.rect.width;
        const float v = (d.rect.yMax() - local.y) / d.rect.height;  // rows from the top
        if (!(u >= 0 && u < 1 && v >= 0 && v < 1)) return false;
        const int w = d.sprite->width, h = d.sprite->height;
        const int x = std::min(w - 1, static_cast<int>(u * static_cast<float>(w)));
        const int y = std::min(h - 1, static_cast<int>(v * static_cast<float>(h)));
        return (*pixels)[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                          static_cast<std::size_t>(x)) * 4 + 3] >= kVisibleAlpha;
    }

    // Where both show pixels, inside the region their rects share; empty when nowhere.
    Rect Shared(const Drawn& a, const Drawn& b, const Rect& region) {
        float x0 = region.xMax(), y0 = region.yMax(), x1 = region.xMin(), y1 = region.yMin();
        int hits = 0;
        for (float y = region.yMin() + kSampleStep / 2; y < region.yMax(); y += kSampleStep) {
            for (float x = region.xMin() + kSampleStep / 2; x < region.xMax(); x += kSampleStep) {
                if (!Covers(a, {x, y}) || !Covers(b, {x, y})) continue;
                ++hits;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
        // A lone sample is two outlines grazing.
        if (hits < 2) return {};
        const float half = kSampleStep / 2;
        return {x0 - half, y0 - half, x1 - x0 + kSampleStep, y1 - y0 + kSampleStep};
    }

private:
    const engine::Sprite::Pixels& PixelsOf(const engine::Sprite& sprite) {
        auto it = pixels_.find(&sprite);
        if (it == pixels_.end()) {
            std::string error;  // unreadable: the drawn rect stands for it
            engine::Sprite::Pixels p = sprite.ReadPixels(error);
            if (p && p->size() < static_cast<std::size_t>(sprite.width) *
                                     static_cast<std::size_t>(sprite.height) * 4)
                p = nullptr;
            it = pixels_.emplace(&sprite, std::move(p)).first;
        }
        return it->second;
    }

    std::unordered_map<const engine::Sprite*, engine::Sprite::Pixels> pixels_;
};

bool IsUnder(const GameObject* object, const GameObject* ancestor) {
    for (const GameObject* o = object; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

bool UnderAny(const GameObject* object, const std::unordered_set<const GameObject*>& roots) {
    for (const GameObject* o = object; o; o = o->parent())
        if (roots.count(o)) return true;
    return false;
}

bool HasButtonAbove(const GameObject* object) {
    for (const GameObject* o = object; o; o = o->parent())
        if (o->GetComponent<engine::Button>()) return true;
    return false;
}

std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(v));
    return text;
}

std::string Span(const Rect& r) {
    return "(" + Number(r.xMin()) + ", " + Number(r.yMin()) + ")-(" + Number(r.xMax()) + ", " +
           Number(r.yMax()) + ")";
}

// Where two rects overlap by more than an anti-aliased edge; empty otherwise.
Rect Overlap(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), x1 = std::min(a.xMax(), b.xMax());
    const float y0 = std::max(a.yMin(), b.yMin()), y1 = std::min(a.yMax(), b.yMax());
    if (x1 - x0 < kMinOverlap || y1 - y0 < kMinOverlap) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// How far `inner` runs out of `outer` on each side, as words; empty when it stays inside.
std::string Outside(const Rect& inner, const Rect& outer) {
    std::string sides;
    auto side = [&](float by, const char* name) {
        if (by <= kSlack) return;
        sides += (sides.empty() ? "" : ", ") + Number(by) + " " + name;
    };
    side(outer.xMin() - inner.xMin(), "past the left");
    side(inner.xMax() - outer.xMax(), "past the right");
    side(inner.yMax() - outer.yMax(), "past the top");
    side(outer.yMin() - inner.yMin(), "past the bottom");
    return sides;
}

// Inside another, give or take the slack: how a layout means one thing to sit on another.
bool Within(const Rect& inner, const Rect& outer) { return Outside(inner, outer).empty(); }

// Something wholly off the canvas is not drawn (the renderer clips to it): parked out of
// sight, as a panel waiting to slide in is.
bool Shows(const Rect& r) {
    return r.width > 0 && r.height > 0 && r.xMax() > 0 && r.yMax() > 0 &&
           r.xMin() < engine::RectTransform::kCanvasWidth &&
           r.yMin() < engine::RectTransform::kCanvasHeight;
}

std::string Describe(const Entry& e) {
    std::string name = e.object->Path();
    if (e.role == Role::Item) return "item " + name;
    if (e.drawn->kind == Drawn::Kind::Text) {
        if (const auto* text = e.object->GetComponent<engine::Text>())
            return "text " + name + " '" + engine::Excerpt(text->text, 40) + "'";
        return "text " + name;
    }
    return name;
}

}  // namespace

std::vector<std::string> CheckLayout(engine::World& world, const sdlfront::DrawnLayout& layout,
                                     const std::string& screen) {
    std::vector<std::string> problems;
    auto say = [&](const std::string& what) { problems.push_back(screen + ": " + what); };
    if (layout.testCard) {
        say("a test advertisement covers the screen, so nothing of it can be checked");
        return problems;
    }
    const Rect& view = layout.view;
    if (view.xMin() < -kSlack || view.yMin() < -kSlack ||
        view.xMax() > static_cast<float>(layout.width) + kSlack ||
        view.yMax() > static_cast<float>(layout.height) + kSlack)
        say("the safe area " + Span(view) + " is not all on the " + std::to_string(layout.width) +
            " x " + std::to_string(layout.height) + " screen");

    // No bars: where the screen's proportions differ from the canvas, a backdrop (scenery
    // drawn on past its edges, a veil's colour) reaches the screen's edges.
    const bool barsLeft = view.xMin() > kSlack || view.yMin() > kSlack ||
                          view.xMax() < static_cast<float>(layout.width) - kSlack ||
                          view.yMax() < static_cast<float>(layout.height) - kSlack;
    const bool backdrop =
        std::any_of(layout.drawn.begin(), layout.drawn.end(),
                    [](const Drawn& d) { return d.kind == Drawn::Kind::Backdrop; });
    if (barsLeft && !backdrop)
        say("bars beside the safe area: no backdrop reaches past it to the edges of the " +
            std::to_string(layout.width) + " x " + std::to_string(layout.height) + " screen");

    // The picture the items sit in (with its props and decorations) is the scenery; what
    // else the level shows around it has its own rules, or none.
    std::unordered_set<const GameObject*> scenery, exempt;
    for (const Drawn& d : layout.drawn) {
        GameObject* o = d.object.get();
        if (o && o->GetComponent<game::AnimalClick>() && o->parent()) scenery.insert(o->parent());
    }
    std::unordered_set<const GameObject*> panels;
    for (game::Level* level : world.FindObjectsOfType<game::Level>()) {
        if (GameObject* finals = level->ParentFinalAnim.get()) exempt.insert(finals);
        if (GameObject* panel = level->Panel.get()) panels.insert(panel);
    }
    for (game::IconPopupController* popup :
         world.FindObjectsOfType<game::IconPopupController>())
        exempt.insert(popup->gameObject());

    std::vector<Entry> layer;  // everything above the last veil
    for (const Drawn& d : layout.drawn) {
        GameObject* o = d.object.get();
        if (!o) continue;
        if (d.kind == Drawn::Kind::Backdrop) {
            // The screen's own background, a mini game's, or a modal window's veil: what is
            // under it is out of play.
            layer.clear();
            continue;
        }
        Role role = Role::Other;
        if (d.kind == Drawn::Kind::Image && o->GetComponent<game::AnimalClick>())
            role = Role::Item;
        else if (UnderAny(o, scenery))
            role = Role::Scenery;
        else if (UnderAny(o, exempt))
            role = Role::Other;
        else if (d.kind == Drawn::Kind::Text || HasButtonAbove(o) || UnderAny(o, panels))
            role = Role::Control;
        layer.push_back({&d, o, role});
    }
    Coverage coverage;
    std::vector<Entry> top;  // the items and controls of that layer
    for (const Entry& e : layer)
        if ((e.role == Role::Item || e.role == Role::Control) && Shows(e.drawn->visible))
            top.push_back(e);

    const Rect canvas(0, 0, engine::RectTransform::kCanvasWidth,
                      engine::RectTransform::kCanvasHeight);
    for (std::size_t i = 0; i < top.size(); ++i) {
        const Entry& a = top[i];
        if (a.role != Role::Control) continue;
        const Rect& shown = a.drawn->visible;
        if (std::string out = Outside(shown, canvas); !out.empty())
            say(Describe(a) + " leaves the safe area: " + Span(shown) + ", " + out);

        if (a.drawn->kind == Drawn::Kind::Text) {
            if (std::string out = Outside(shown, a.drawn->box); !out.empty())
                say(Describe(a) + " runs out of its box " + Span(a.drawn->box) + ": " + out);
            // The picture it is laid out on (its box inside the nearest image above it in the
            // hierarchy; a caption beside its picture is not on it).
            for (const Entry& b : layer) {
                if (b.drawn->kind != Drawn::Kind::Image || b.object == a.object ||
                    !IsUnder(a.object, b.object))
                    continue;
                bool nearer = false;  // an image between the two is the one it sits on
                for (const Entry& c : layer)
                    if (c.drawn->kind == Drawn::Kind::Image && c.object != b.object &&
                        c.object != a.object && IsUnder(a.object, c.object) &&
                        IsUnder(c.object, b.object))
                        nearer = true;
                if (nearer || !Within(a.drawn->box, b.drawn->visible)) continue;
                if (std::string out = Outside(shown, b.drawn->visible); !out.empty())
                    say(Describe(a) + " runs out of " + b.object->Path() + " " +
                        Span(b.drawn->visible) + ": " + out);
            }
        }

        for (std::size_t j = 0; j < top.size(); ++j) {
            if (j == i) continue;
            const Entry& b = top[j];
            // Each pair of controls once; a control and an item always.
            if (b.role == Role::Control && j < i) continue;
            if (b.object == a.object || IsUnder(a.object, b.object) || IsUnder(b.object, a.object))
                continue;
            Rect both = Overlap(shown, b.drawn->visible);
            if (both.width > 0) both = coverage.Shared(*a.drawn, *b.drawn, both);
            if (both.width <= 0) continue;
            // The later one is drawn over the earlier.
            const Entry& over = j > i ? b : a;
            const Entry& under = j > i ? a : b;
            say(Describe(over) + " covers " + Describe(under) + " by " + Number(both.width) +
                " x " + Number(both.height) + " at " + Span(both));
        }
    }
    return problems;
}

}  // namespace cli
