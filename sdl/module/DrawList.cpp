/*
 * Records a frame's draws, compares them with the previous frame's and repaints only the areas
 * that differ. A frame goes Begin, then Fill, Copy and Quad from back to front, then Run. DrawInto
 * has to come before the copies that should bypass SDL, since Copy decides that while recording.
 * Add turns each draw into a key, Damage matches the keys of ops_ and last_, and Run replays the
 * draws touching each damaged area before swapping the two lists.
 */
#include "sdl/module/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "sdl/module/PictureBlit.h"

namespace sdlfront {

namespace {

// Each area costs Run another pass over the draws, so Damage merges until no more than this many
// remain.
constexpr int kMaxAreas = 8;
// Past this share of the output, one full redraw is cheaper than pieces.
constexpr double kFullShare = 0.6;

// Keys compare floats by bit pattern, so the slightest change counts; 0.0 and -0.0 differ too,
// which costs at most a needless repaint.
std::uint32_t Bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Red lands in the lowest byte: {255, 128, 0, 255} becomes 0xFF0080FF.
std::uint32_t Pack(SDL_Color c) {
    return static_cast<std::uint32_t>(c.r) | static_cast<std::uint32_t>(c.g) << 8 |
           static_cast<std::uint32_t>(c.b) << 16 | static_cast<std::uint32_t>(c.a) << 24;
}

bool Empty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that do not meet give a zero width or height, which Empty recognises.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The bounding box of both, so it can hold pixels that belong to neither. An empty rectangle would
// still stretch it.
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

long long Area(const SDL_Rect& r) {
    return static_cast<long long>(r.w) * r.h;
}

// The whole pixels a span of floats may touch however SDL rounds it, plus one for filters.
SDL_Rect Cover(float x0, float y0, float x1, float y1) {
    constexpr float kFar = 1e8f;  // beyond any output; keeps the ints in range
    x0 = std::clamp(x0, -kFar, kFar);
    y0 = std::clamp(y0, -kFar, kFar);
    x1 = std::clamp(x1, -kFar, kFar);
    y1 = std::clamp(y1, -kFar, kFar);
    // A span from 10.2 to 20.5 becomes left 9 and right 22, thus 13 pixels wide.
    const int left = static_cast<int>(std::floor(x0)) - 1;
    const int top = static_cast<int>(std::floor(y0)) - 1;
    const int right = static_cast<int>(std::ceil(x1)) + 1;
    const int bottom = static_cast<int>(std::ceil(y1)) + 1;
    return {left, top, right - left, bottom - top};
}

}  // namespace

// Size and canvas must be known before any draw, as Add cuts bounds to them. last_ is left alone
// for Run to compare with.
void DrawList::Begin(int width, int height, const SDL_Rect& canvas) {
    ops_.clear();
    width_ = width;
    height_ = height;
    canvas_ = canvas;
}

void DrawList::DrawInto(SDL_Surface* picture) {
    picture_ =
        picture && picture->format->format == SDL_PIXELFORMAT_ARGB8888 && blit::AgreesWithSdl()
            ? picture
            : nullptr;
}

// The AND of the four channels is 255 only if each is 255. Direct copying applies no tint, so any
// other colour or alpha must go through SDL.
bool DrawList::Blits(Uint32 format, SDL_BlendMode blend, SDL_Color tint) const {
    return picture_ && (tint.r & tint.g & tint.b & tint.a) == 255 &&
           blit::Handles(format, picture_->format->format, blend);
}

// Cuts the draw to what can show, then builds the key and hash by which Damage recognises it in
// the next frame. A draw dropped here takes no part in the comparison either.
void DrawList::Add(Op& op, std::uint64_t image) {
    const SDL_Rect output{0, 0, width_, height_};
    op.bounds = Intersect(op.bounds, op.clipped ? Intersect(output, canvas_) : output);
    if (Empty(op.bounds)) return;  // nothing of it shows
    auto& k = op.key;
    std::size_t i = 0;
    // Flags share one word: kind from bit 0, clipped 4, whole 5, scaled 6, flip from 8, blend from
    // 16. A clipped, scaled copy with flip 1 and blend 1 adds 0x10150 to its kind.
    k[i++] = static_cast<std::uint32_t>(op.kind) | static_cast<std::uint32_t>(op.clipped) << 4 |
             static_cast<std::uint32_t>(op.whole) << 5 |
             static_cast<std::uint32_t>(op.scaled) << 6 | static_cast<std::uint32_t>(op.flip) << 8 |
             static_cast<std::uint32_t>(op.blend) << 16;
    k[i++] = Pack(op.color);
    // The image number stands for the content; the texture and pixel pointers are not in the key.
    // An image whose pixels change therefore needs a new number, or Damage takes the draw for
    // unchanged.
    k[i++] = static_cast<std::uint32_t>(image);
    k[i++] = static_cast<std::uint32_t>(image >> 32);
    for (float f : {op.dst.x, op.dst.y, op.dst.w, op.dst.h}) k[i++] = Bits(f);
    for (const SDL_Vertex& v : op.vertices) {
        k[i++] = Bits(v.position.x);
        k[i++] = Bits(v.position.y);
        k[i++] = Pack(v.color);
        k[i++] = Bits(v.tex_coord.x);
        k[i++] = Bits(v.tex_coord.y);
    }
    // 64-bit FNV-1a on every target (size_t is 32 bits on the web).
    std::uint64_t h = 1469598103934665603ULL;
    for (std::uint32_t w : k) h = (h ^ w) * 1099511628211ULL;
    // On a 32-bit target this keeps the low half. Collisions do no harm, since Damage compares the
    // full keys as well.
    op.hash = static_cast<std::size_t>(h);
    ops_.push_back(op);
}

void DrawList::Fill(const SDL_FRect* rect, SDL_Color color, bool clipped) {
    Op op;
    op.kind = Kind::Fill;
    op.clipped = clipped;
    op.color = color;
    if (rect) {
        op.dst = *rect;
        op.bounds = Cover(rect->x, rect->y, rect->x + rect->w, rect->y + rect->h);
    } else {
        // A null rect means the whole output, and the flag puts that into the key because dst is
        // not set.
        op.whole = true;
        op.bounds = {0, 0, width_, height_};
    }
    Add(op, 0);
}

void DrawList::Copy(SDL_Texture* texture, std::uint64_t image, const SDL_FRect& dst, int flip,
                    SDL_Color tint, SDL_BlendMode blend, bool scaled, bool clipped,
                    const SDL_Surface* pixels) {
    Op op;
    op.kind = Kind::Copy;
    op.clipped = clipped;
    op.scaled = scaled;
    op.blend = blend;
    op.flip = flip;
    op.color = tint;
    op.texture = texture;
    op.dst = dst;
    op.bounds = Cover(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
    // SDL places an unscaled copy at the whole pixels its rect truncates to; where that is
    // the picture's own size, nothing scales it.
    if (pixels && !scaled && flip == 0 && Blits(pixels->format->format, blend, tint) &&
        static_cast<int>(dst.w) == pixels->w && static_cast<int>(dst.h) == pixels->h)
        op.pixels = pixels;
    // With neither a texture nor directly copyable pixels there is nothing to draw, so no draw is
    // recorded.
    if (!op.texture && !op.pixels) return;
    Add(op, image);
}

// The pixels a direct copy writes, for draws with op.pixels only. Truncation matches Execute: a
// dst.x of 10.7 starts at column 10.
SDL_Rect DrawList::Written(const Op& op, const SDL_Rect& clip) {
    const SDL_Rect at{static_cast<int>(op.dst.x), static_cast<int>(op.dst.y), op.pixels->w,
                      op.pixels->h};
    return Intersect(at, clip);
}

void DrawList::Quad(SDL_Texture* texture, std::uint64_t image, const SDL_Vertex (&vertices)[5],
                    bool clipped) {
    Op op;
    op.kind = Kind::Quad;
    op.clipped = clipped;
    op.texture = texture;
    // Starts from the first vertex and widens over the others, so the bounds hold for a turned
    // quad too.
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (int i = 0; i < 5; ++i) {
        op.vertices[i] = vertices[i];
        x0 = std::min(x0, vertices[i].position.x);
        x1 = std::max(x1, vertices[i].position.x);
        y0 = std::min(y0, vertices[i].position.y);
        y1 = std::max(y1, vertices[i].position.y);
    }
    op.bounds = Cover(x0, y0, x1, y1);
    Add(op, image);
}

// Returns the areas where this frame differs from the last: draws that are new, gone or reordered.
// It relies on both frames having the same size and canvas, which Run checks first.
std::vector<SDL_Rect> DrawList::Damage() const {
    // Pair each draw with an identical one of the last frame.
    std::unordered_map<std::size_t, std::vector<int>> last;
    // Filling backwards puts the earliest draw at the end of each list. The search below starts
    // there, so identical draws pair up in their order instead of seeming to swap places.
    for (int i = static_cast<int>(last_.size()) - 1; i >= 0; --i)
        last[last_[static_cast<std::size_t>(i)].hash].push_back(i);
    std::vector<bool> lastMatched(last_.size(), false);
    std::vector<int> partner(ops_.size(), -1);
    for (std::size_t j = 0; j < ops_.size(); ++j) {
        auto it = last.find(ops_[j].hash);
        if (it == last.end()) continue;
        auto& candidates = it->second;
        for (auto c = candidates.rbegin(); c != candidates.rend(); ++c) {
            if (last_[static_cast<std::size_t>(*c)].key == ops_[j].key) {
                partner[j] = *c;
                lastMatched[static_cast<std::size_t>(*c)] = true;
                // A reverse iterator's base points one past its element, hence the next. Erasing
                // keeps a draw from being paired twice, and the break follows because c is no
                // longer valid.
                candidates.erase(std::next(c).base());
                break;
            }
        }
    }
    // Of the paired draws, the longest run that kept its order stays; the others moved
    // past something in the order and count as changed.
    std::vector<int> tails, tailAt, previous(ops_.size(), -1);
    // Finds the longest increasing run of partners. With partners 0, 2, 1, 3, tails goes 0; 0, 2;
    // 0, 1; 0, 1, 3, so draws 0, 2 and 3 are kept and draw 1 is repainted.
    for (std::size_t j = 0; j < ops_.size(); ++j) {
        if (partner[j] < 0) continue;
        auto pos = std::lower_bound(tails.begin(), tails.end(), partner[j]);
        const auto n = static_cast<std::size_t>(pos - tails.begin());
        // Links to the draw ending the run one shorter. tails alone cannot give the run back,
        // since later draws overwrite its entries.
        if (n > 0) previous[j] = tailAt[n - 1];
        if (pos == tails.end()) {
            tails.push_back(partner[j]);
            tailAt.push_back(static_cast<int>(j));
        } else {
            *pos = partner[j];
            tailAt[n] = static_cast<int>(j);
        }
    }
    std::vector<bool> kept(ops_.size(), false);
    // Walks the links back from the end of the longest run; with no pairs at all the loop does not
    // start.
    for (int j = tailAt.empty() ? -1 : tailAt.back(); j >= 0;
         j = previous[static_cast<std::size_t>(j)])
        kept[static_cast<std::size_t>(j)] = true;

    std::vector<SDL_Rect> areas;
    for (std::size_t j = 0; j < ops_.size(); ++j)
        if (!kept[j]) areas.push_back(ops_[j].bounds);
    // Only unmatched old draws are added. A reordered one was covered by the loop above: with
    // equal key, size and canvas, its old bounds equal its new ones.
    for (std::size_t i = 0; i < last_.size(); ++i)
        if (!lastMatched[i]) areas.push_back(last_[i].bounds);
    // Touching or overlapping areas become one; then the closest pairs until few are left.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t a = 0; a < areas.size() && !merged; ++a)
            for (std::size_t b = a + 1; b < areas.size() && !merged; ++b) {
                // Growing by one pixel makes neighbours meet: an area covering columns 0 to 9
                // reaches column 10, where the next one begins.
                const SDL_Rect grown{areas[a].x - 1, areas[a].y - 1, areas[a].w + 2,
                                     areas[a].h + 2};
                if (!Empty(Intersect(grown, areas[b]))) {
                    areas[a] = Union(areas[a], areas[b]);
                    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(b));
                    // The union may now touch areas already compared, so the scan starts over.
                    merged = true;
                }
            }
        if (!merged && areas.size() > static_cast<std::size_t>(kMaxAreas)) {
            std::size_t bestA = 0, bestB = 1;
            long long bestGrowth = -1;
            for (std::size_t a = 0; a < areas.size(); ++a)
                for (std::size_t b = a + 1; b < areas.size(); ++b) {
                    // The extra pixels a merge would repaint. Two 10 x 10 areas side by side with
                    // a gap of 10 make 300 - 200 = 100. The areas are apart by now, so growth is
                    // not negative and -1 can mean none yet.
                    const long long growth =
                        Area(Union(areas[a], areas[b])) - Area(areas[a]) - Area(areas[b]);
                    if (bestGrowth < 0 || growth < bestGrowth) {
                        bestGrowth = growth;
                        bestA = a;
                        bestB = b;
                    }
                }
            areas[bestA] = Union(areas[bestA], areas[bestB]);
            areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bestB));
            merged = true;
        }
    }
    return areas;
}

// Skips the SDL call when the clip is already as wanted; null removes it. This holds only while
// every clip change during Run goes through here.
void DrawList::Clip(SDL_Renderer* target, const SDL_Rect* rect) {
    if (!rect && !clipSet_) return;
    if (rect && clipSet_ && rect->x == clip_.x && rect->y == clip_.y && rect->w == clip_.w &&
        rect->h == clip_.h)
        return;
    SDL_RenderSetClipRect(target, rect);
    clipSet_ = rect != nullptr;
    if (rect) clip_ = *rect;
}

void DrawList::Execute(SDL_Renderer* target, const Op& op) const {
    switch (op.kind) {
        case Kind::Fill:
            SDL_SetRenderDrawColor(target, op.color.r, op.color.g, op.color.b, op.color.a);
            // The null rect fills the whole target, still limited by the current clip.
            if (op.whole)
                SDL_RenderFillRect(target, nullptr);
            else
                SDL_RenderFillRectF(target, &op.dst);
            break;
        case Kind::Copy:
            if (op.pixels) {
                SDL_RenderFlush(target);  // what SDL was asked to draw before lies under this
                // A direct copy does not pass through SDL's clipping, so the clip is handed over
                // explicitly, or the whole output if none is set.
                const SDL_Rect clip = clipSet_ ? clip_ : SDL_Rect{0, 0, width_, height_};
                blit::Copy(op.pixels, picture_, static_cast<int>(op.dst.x),
                           static_cast<int>(op.dst.y), clip, op.blend);
                break;
            }
            // SDL stores tint, alpha and blend mode on the texture, so each draw sets all three;
            // otherwise the values of an earlier draw would carry over.
            SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
            SDL_SetTextureAlphaMod(op.texture, op.color.a);
            SDL_SetTextureBlendMode(op.texture, op.blend);
            if (op.scaled)
                SDL_RenderCopyExF(target, op.texture, nullptr, &op.dst, 0, nullptr,
                                  static_cast<SDL_RendererFlip>(op.flip));
            else
                SDL_RenderCopyF(target, op.texture, nullptr, &op.dst);
            break;
        case Kind::Quad:
            if (op.texture) {  // the vertices carry the colour
                SDL_SetTextureColorMod(op.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(op.texture, 255);
                SDL_SetTextureBlendMode(op.texture, SDL_BLENDMODE_BLEND);
            }
            // Twelve indices make four triangles from the five vertices.
            SDL_RenderGeometry(target, op.texture, op.vertices, 5, kQuadIndices, 12);
            break;
    }
}

DrawList::Result DrawList::Run(SDL_Renderer* target, SDL_Color background, bool keepsPicture) {
    Result result;
    const SDL_Rect output{0, 0, width_, height_};
    std::vector<SDL_Rect> areas;
    // Repainting parts needs a target that still holds the last picture, laid out the same way. If
    // any of this fails, or on the first run, everything is drawn.
    bool full = !keepsPicture || !haveLast_ || width_ != lastWidth_ || height_ != lastHeight_ ||
                canvas_.x != lastCanvas_.x || canvas_.y != lastCanvas_.y ||
                canvas_.w != lastCanvas_.w || canvas_.h != lastCanvas_.h;
    if (!full) {
        areas = Damage();
        long long area = 0;
        for (SDL_Rect& a : areas) {
            a = Intersect(a, output);
            area += Area(a);
        }
        // For a 1000 x 500 output the limit is 300,000 pixels. The merged areas do not overlap, so
        // their sum counts no pixel twice.
        full = static_cast<double>(area) >= kFullShare * static_cast<double>(Area(output));
    }
    if (full) areas.assign(1, output);

    // The SDL renderer's clip is ours to set; start from none.
    clipSet_ = true;
    // clipSet_ was just forced to true so that this call reaches SDL even if the member said no
    // clip was set.
    Clip(target, nullptr);
    for (const SDL_Rect& area : areas) {
        if (Empty(area)) continue;
        ++result.areas;
        result.pixels += Area(area);
        const SDL_Rect* free = full ? nullptr : &area;
        const SDL_Rect inCanvas = Intersect(area, canvas_);
        auto shows = [&](const Op& op) {
            return !Empty(Intersect(op.bounds, area)) && (!op.clipped || !Empty(inCanvas));
        };
        // An opaque picture copied over all of the area first (a backdrop) leaves nothing
        // of the background to clear.
        const auto first = std::find_if(ops_.begin(), ops_.end(), shows);
        // (What it writes lies within the area, so the same size is the whole of it.)
        const bool covered = first != ops_.end() && first->pixels &&
                             first->blend == SDL_BLENDMODE_NONE &&
                             Area(Written(*first, first->clipped ? inCanvas : area)) == Area(area);
        // Without the clip, draws reaching beyond the area would be blended a second time over
        // pixels that are kept.
        Clip(target, free);
        if (!covered) {
            // Blending is off so that the background replaces the old pixels.
            SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(target, background.r, background.g, background.b, 255);
            // SDL_RenderClear ignores the clip, so it serves only the full redraw; a part is
            // filled as a rectangle.
            if (full)
                SDL_RenderClear(target);
            else
                SDL_RenderFillRect(target, &area);
        }
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
        // Unchanged draws are replayed as well, in recorded order, because the area's old content
        // has been painted over.
        for (const Op& op : ops_) {
            if (!shows(op)) continue;
            if (op.clipped) {
                Clip(target, &inCanvas);
            } else {
                Clip(target, free);
            }
            Execute(target, op);
            if (op.pixels) ++result.blitted;
        }
    }
    // Leaves the renderer without a clip for whoever draws next.
    Clip(target, nullptr);
    // This frame becomes the one to compare with. The older list moves to ops_, where the next
    // Begin clears it.
    std::swap(ops_, last_);
    haveLast_ = true;
    lastWidth_ = width_;
    lastHeight_ = height_;
    lastCanvas_ = canvas_;
    return result;
}

}  // namespace sdlfront
