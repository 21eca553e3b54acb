/*
 * Turns boxes and circles into world-space shapes and answers overlap and point queries on them.
 * Box and Circle apply the map once and store the result with its bounds, so the queries need no
 * transform. Overlaps drops degenerate and distant pairs first, then picks the circle, polygon or
 * mixed test. Comparisons are written so that touching counts as a hit.
 */
#include "engine/physics/Shape2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// The axis need not have unit length: it scales the ranges of both shapes alike, so comparing them
// stays valid and no square root is needed.
void Project(const Shape2D& s, Vec2 axis, float& lo, float& hi) {
    lo = std::numeric_limits<float>::infinity();
    hi = -lo;
    for (Vec2 p : s.corners) {
        float d = Dot(p, axis);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
}

// Separating axes: the edge normals of both parallelograms.
bool PolygonsOverlap(const Shape2D& a, const Shape2D& b) {
    for (const Shape2D* s : {&a, &b}) {
        for (int i = 0; i < 2; ++i) {  // opposite edges of a parallelogram share a normal
            Vec2 edge = s->corners[i + 1] - s->corners[i];
            Vec2 axis{-edge.y, edge.x};
            float aLo, aHi, bLo, bHi;
            Project(a, axis, aLo, aHi);
            Project(b, axis, bLo, bHi);
            // Strict comparison: ranges that share just an end point do not separate the shapes.
            if (aHi < bLo || bHi < aLo) return false;
        }
    }
    return true;
}

float SegmentDistanceSquared(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    // Clamping keeps the nearest point on the segment. With a = (0,0), b = (4,0), p = (6,3), t is
    // 24/16, cut to 1, and the squared distance is 4 + 9 = 13. The ends must differ, or this
    // divides by zero.
    float t = std::clamp(Dot(p - a, ab) / Dot(ab, ab), 0.0f, 1.0f);
    Vec2 d = p - (a + ab * t);
    return Dot(d, d);
}

bool CircleTouchesPolygon(const Shape2D& circle, const Shape2D& polygon) {
    // A small circle deep inside a large polygon is farther than its radius from each edge, so the
    // edge tests alone would miss it.
    if (polygon.Contains(circle.center)) return true;
    const float r2 = circle.radius * circle.radius;
    for (int i = 0; i < 4; ++i)
        if (SegmentDistanceSquared(circle.center, polygon.corners[i],
                                   polygon.corners[(i + 1) % 4]) <= r2)
            return true;
    return false;
}

}  // namespace

Shape2D Shape2D::Box(const Affine2D& m, Vec2 offset, Vec2 size) {
    Shape2D s;
    const float hx = std::abs(size.x) / 2, hy = std::abs(size.y) / 2;
    const Vec2 local[4] = {{offset.x - hx, offset.y - hy}, {offset.x + hx, offset.y - hy},
                           {offset.x + hx, offset.y + hy}, {offset.x - hx, offset.y + hy}};
    for (int i = 0; i < 4; ++i) s.corners[i] = m.Apply(local[i]);
    // Cross product of the two edges leaving corner 0; the absolute value is needed because a
    // mirroring map reverses the winding.
    const float area = std::abs(Cross(s.corners[1] - s.corners[0], s.corners[3] - s.corners[0]));
    if (!(area > 0)) return Shape2D{};  // also catches NaN from a broken map
    s.kind = Kind::Polygon;
    s.min = s.max = s.corners[0];
    for (Vec2 p : s.corners) {
        s.min = {std::min(s.min.x, p.x), std::min(s.min.y, p.y)};
        s.max = {std::max(s.max.x, p.x), std::max(s.max.y, p.y)};
    }
    return s;
}

Shape2D Shape2D::Circle(const Affine2D& m, Vec2 offset, float radius) {
    Shape2D s;
    // With (a, b) = (3, 4) and (c, d) = (0, 2) the scale is 5, so a radius of 2 becomes 10.
    const float scale = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    s.radius = std::abs(radius) * scale;
    if (!(s.radius > 0)) return Shape2D{};
    s.kind = Kind::Circle;
    s.center = m.Apply(offset);
    s.min = {s.center.x - s.radius, s.center.y - s.radius};
    s.max = {s.center.x + s.radius, s.center.y + s.radius};
    return s;
}

bool Shape2D::Contains(Vec2 p) const {
    if (kind == Kind::Circle) {
        Vec2 d = p - center;
        return Dot(d, d) <= radius * radius;
    }
    if (kind != Kind::Polygon) return false;
    // Inside when on the same side of every edge, whichever way the corners wind.
    bool anyPositive = false, anyNegative = false;
    for (int i = 0; i < 4; ++i) {
        float c = Cross(corners[(i + 1) % 4] - corners[i], p - corners[i]);
        anyPositive |= c > 0;
        anyNegative |= c < 0;
    }
    // A point on an edge line gives a zero product, which sets neither flag, so the border belongs
    // to the shape.
    return !(anyPositive && anyNegative);
}

bool Shape2D::Overlaps(const Shape2D& o) const {
    if (kind == Kind::None || o.kind == Kind::None) return false;
    if (max.x < o.min.x || o.max.x < min.x || max.y < o.min.y || o.max.y < min.y) return false;
    if (kind == Kind::Circle && o.kind == Kind::Circle) {
        Vec2 d = center - o.center;
        float r = radius + o.radius;
        return Dot(d, d) <= r * r;
    }
    if (kind == Kind::Circle) return CircleTouchesPolygon(*this, o);
    if (o.kind == Kind::Circle) return CircleTouchesPolygon(o, *this);
    return PolygonsOverlap(*this, o);
}

}  // namespace engine
