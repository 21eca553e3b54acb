"""A tiny anti-aliased rasteriser built on signed distance functions.

Every shape is a distance function (negative inside, in pixels) plus a bounding box; the coverage
of a pixel is 0.5 - distance, clamped, which gives one pixel of smooth edge. Shapes combine with
union / cut and grow by a margin, which is how outlines are drawn (the grown shape in a dark
colour first, then the shape itself).
"""

import math
import os

from .png import encode_png

# Text on pictures is in Andika, the face the game's labels use (Debian: fonts-sil-andika),
# drawn with Pillow (python3-pil).
FONT_FILE = "Andika-Bold.ttf"
FONT_DIRS = ("/usr/share/fonts/truetype/andika", "/usr/share/fonts", "/usr/local/share/fonts")
_FONTS = {}


def _font(size):
    if size not in _FONTS:
        try:
            from PIL import ImageFont
        except ImportError:
            raise SystemExit("make_content: drawing text needs Pillow (Debian: python3-pil)")
        path = None
        for d in FONT_DIRS:
            for root, _dirs, files in os.walk(d):
                if FONT_FILE in files:
                    path = os.path.join(root, FONT_FILE)
                    break
            if path:
                break
        if path is None:
            raise SystemExit(f"make_content: {FONT_FILE} not found (Debian: fonts-sil-andika)")
        _FONTS[size] = ImageFont.truetype(path, round(size))
    return _FONTS[size]


def hex_rgb(value):
    """'#rrggbb' or an (r, g, b) tuple -> (r, g, b) ints."""
    if isinstance(value, str):
        value = value.lstrip("#")
        if len(value) != 6:
            raise ValueError(f"colour {value!r} is not #rrggbb")
        return tuple(int(value[i:i + 2], 16) for i in (0, 2, 4))
    return tuple(value)


def mix(a, b, t):
    a, b = hex_rgb(a), hex_rgb(b)
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def darker(c, t=0.45):
    return mix(c, (40, 28, 36), t)


def lighter(c, t=0.45):
    return mix(c, (255, 255, 255), t)


class Shape:
    """A distance function with the box outside of which it is surely positive."""

    __slots__ = ("fn", "box")

    def __init__(self, fn, box):
        self.fn = fn
        self.box = box  # (x0, y0, x1, y1) in pixels, floats allowed

    def grow(self, margin):
        fn = self.fn
        x0, y0, x1, y1 = self.box
        return Shape(lambda x, y: fn(x, y) - margin,
                     (x0 - margin, y0 - margin, x1 + margin, y1 + margin))

    def __or__(self, other):
        f, g = self.fn, other.fn
        a, b = self.box, other.box
        bx0, by0, bx1, by1 = b
        sqrt = math.sqrt

        def fn(x, y):
            d = f(x, y)
            # The other shape lies inside its box, so it is at least as far as the box is;
            # skipping it there keeps long unions (fur, manes) cheap.
            dx = bx0 - x if x < bx0 else (x - bx1 if x > bx1 else 0.0)
            dy = by0 - y if y < by0 else (y - by1 if y > by1 else 0.0)
            if (dx or dy) and sqrt(dx * dx + dy * dy) >= d:
                return d
            e = g(x, y)
            return d if d < e else e

        return Shape(fn, (min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3])))

    def __sub__(self, other):
        f, g = self.fn, other.fn
        return Shape(lambda x, y: max(f(x, y), -g(x, y)), self.box)

    def __and__(self, other):
        f, g = self.fn, other.fn
        a, b = self.box, other.box
        return Shape(lambda x, y: max(f(x, y), g(x, y)),
                     (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3])))


def circle(cx, cy, r):
    sqrt = math.sqrt
    return Shape(lambda x, y: sqrt((x - cx) ** 2 + (y - cy) ** 2) - r,
                 (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry, angle=0.0):
    """Ellipse, `angle` in degrees (clockwise on screen). Distance is a first-order estimate,
    exact enough for a one-pixel edge."""
    if abs(rx - ry) < 1e-9:
        return circle(cx, cy, rx)
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    irx2, iry2 = 1.0 / (rx * rx), 1.0 / (ry * ry)
    sqrt = math.sqrt

    def fn(x, y):
        dx, dy = x - cx, y - cy
        u = dx * ca + dy * sa
        v = -dx * sa + dy * ca
        k = sqrt(u * u * irx2 + v * v * iry2)
        if k < 1e-9:
            return -min(rx, ry)
        g = sqrt((u * irx2) ** 2 + (v * iry2) ** 2) / k
        return (k - 1.0) / g

    ext = max(rx, ry)
    return Shape(fn, (cx - ext, cy - ext, cx + ext, cy + ext))


def rrect(cx, cy, hw, hh, r=0.0, angle=0.0):
    """Rectangle of half sizes hw, hh with corner radius r, rotated by `angle` degrees."""
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    r = min(r, hw, hh)
    bx, by = hw - r, hh - r
    sqrt = math.sqrt

    def fn(x, y):
        dx, dy = x - cx, y - cy
        u = abs(dx * ca + dy * sa) - bx
        v = abs(-dx * sa + dy * ca) - by
        outside = sqrt(max(u, 0.0) ** 2 + max(v, 0.0) ** 2)
        return outside + min(max(u, v), 0.0) - r

    ext = sqrt(hw * hw + hh * hh) if angle else 0.0
    if angle:
        return Shape(fn, (cx - ext, cy - ext, cx + ext, cy + ext))
    return Shape(fn, (cx - hw, cy - hh, cx + hw, cy + hh))


def capsule(x0, y0, x1, y1, r):
    """A thick line with round ends."""
    dx, dy = x1 - x0, y1 - y0
    ll = dx * dx + dy * dy or 1e-9
    sqrt = math.sqrt

    def fn(x, y):
        px, py = x - x0, y - y0
        t = max(0.0, min(1.0, (px * dx + py * dy) / ll))
        return sqrt((px - t * dx) ** 2 + (py - t * dy) ** 2) - r

    return Shape(fn, (min(x0, x1) - r, min(y0, y1) - r, max(x0, x1) + r, max(y0, y1) + r))


def polygon(points, round_by=0.0):
    """Filled polygon; `round_by` rounds the corners (the shape grows by that much)."""
    pts = [(float(x), float(y)) for x, y in points]
    n = len(pts)
    edges = []
    for i in range(n):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % n]
        ex, ey = bx - ax, by - ay
        edges.append((ax, ay, bx, by, ex, ey, (ex * ex + ey * ey) or 1e-9))
    sqrt = math.sqrt

    def fn(x, y):
        best = 1e18
        inside = False
        for ax, ay, bx, by, ex, ey, ll in edges:
            px, py = x - ax, y - ay
            t = (px * ex + py * ey) / ll
            t = 0.0 if t < 0.0 else (1.0 if t > 1.0 else t)
            qx, qy = px - t * ex, py - t * ey
            d = qx * qx + qy * qy
            if d < best:
                best = d
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / (ey or 1e-18):
                inside = not inside
        dist = sqrt(best)
        return (-dist if inside else dist) - round_by

    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return Shape(fn, (min(xs) - round_by, min(ys) - round_by, max(xs) + round_by,
                      max(ys) + round_by))


def arc(cx, cy, radius, thick, a0, a1):
    """A stroke along a circle from angle a0 to a1 (degrees, 0 = right, 90 = down, a0 < a1)."""
    sqrt = math.sqrt
    p0 = (cx + radius * math.cos(math.radians(a0)), cy + radius * math.sin(math.radians(a0)))
    p1 = (cx + radius * math.cos(math.radians(a1)), cy + radius * math.sin(math.radians(a1)))
    mid = math.radians((a0 + a1) / 2.0)
    mx, my = math.cos(mid), math.sin(mid)
    half = math.radians((a1 - a0) / 2.0)
    cos_half = math.cos(half)

    def fn(x, y):
        dx, dy = x - cx, y - cy
        ll = sqrt(dx * dx + dy * dy)
        if ll > 1e-9 and (dx * mx + dy * my) / ll >= cos_half:
            return abs(ll - radius) - thick
        d0 = sqrt((x - p0[0]) ** 2 + (y - p0[1]) ** 2)
        d1 = sqrt((x - p1[0]) ** 2 + (y - p1[1]) ** 2)
        return min(d0, d1) - thick

    e = radius + thick
    return Shape(fn, (cx - e, cy - e, cx + e, cy + e))


def star_points(cx, cy, r_out, r_in, n=5, rotate=-90.0):
    pts = []
    for i in range(2 * n):
        a = math.radians(rotate + i * 180.0 / n)
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def _zoomed(shape, s, ox, oy, tx, ty):
    """The shape scaled by s about (ox, oy), which lands on (tx, ty)."""
    fn = shape.fn
    inv = 1.0 / s
    x0, y0, x1, y1 = shape.box
    return Shape(lambda x, y: fn(ox + (x - tx) * inv, oy + (y - ty) * inv) * s,
                 (tx + (x0 - ox) * s, ty + (y0 - oy) * s, tx + (x1 - ox) * s, ty + (y1 - oy) * s))


class Canvas:
    """RGBA picture held as premultiplied floats in 0..1."""

    def __init__(self, width, height, background=None):
        self.w, self.h = width, height
        self.px = [0.0] * (width * height * 4)
        self.zoom = None  # (scale, ox, oy, tx, ty): see _zoomed
        if background is not None:
            r, g, b = (v / 255.0 for v in hex_rgb(background))
            for i in range(0, len(self.px), 4):
                self.px[i:i + 4] = (r, g, b, 1.0)

    def fill(self, shape, color, alpha=1.0):
        """Paint `shape` over the picture. `color` is a colour or a function (x, y) -> colour."""
        if self.zoom is not None:
            shape = _zoomed(shape, *self.zoom)
            if callable(color):
                s, ox, oy, tx, ty = self.zoom
                paint = color
                color = lambda x, y: paint(ox + (x - tx) / s, oy + (y - ty) / s)  # noqa: E731
        x0, y0, x1, y1 = shape.box
        xa, ya = max(0, int(math.floor(x0)) - 1), max(0, int(math.floor(y0)) - 1)
        xb, yb = min(self.w, int(math.ceil(x1)) + 2), min(self.h, int(math.ceil(y1)) + 2)
        if xa >= xb or ya >= yb:
            return
        fn = shape.fn
        px = self.px
        w = self.w
        shader = color if callable(color) else None
        if shader is None:
            cr, cg, cb = (v / 255.0 for v in hex_rgb(color))
        for y in range(ya, yb):
            fy = y + 0.5
            base = (y * w) * 4
            for x in range(xa, xb):
                d = fn(x + 0.5, fy)
                if d >= 0.5:
                    continue
                a = alpha if d <= -0.5 else (0.5 - d) * alpha
                if shader is not None:
                    cr, cg, cb = (v / 255.0 for v in hex_rgb(shader(x + 0.5, fy)))
                i = base + x * 4
                k = 1.0 - a
                px[i] = cr * a + px[i] * k
                px[i + 1] = cg * a + px[i + 1] * k
                px[i + 2] = cb * a + px[i + 2] * k
                px[i + 3] = a + px[i + 3] * k

    def part(self, shape, color, outline=6.0, line=None):
        """A cartoon part: dark outline around a flat fill."""
        if outline:
            self.fill(shape.grow(outline), line if line is not None else darker(color))
        self.fill(shape, color)

    def text(self, string, cx, cy, size, colors, outline=0, line=(40, 28, 36)):
        """Draw `string` centred on (cx, cy) in Andika Bold, `size` pixels high, with an
        outline `outline` pixels wide. `colors` is one colour, or one per character."""
        font, size = _font(size), size
        if self.zoom is not None:
            s, ox, oy, tx, ty = self.zoom
            cx, cy, size, outline = tx + (cx - ox) * s, ty + (cy - oy) * s, size * s, outline * s
            font = _font(size)
        if not isinstance(colors, list):
            colors = [colors] * len(string)
        if len(colors) != len(string):
            raise ValueError(f"{len(colors)} colours for the {len(string)} characters of "
                             f"{string!r}")
        width = font.getlength(string)
        x0 = cx - width / 2
        if outline:
            self._coverage(font, string, x0, cy, line, round(outline))
        for i, (ch, color) in enumerate(zip(string, colors)):
            if not ch.isspace():
                self._coverage(font, ch, x0 + font.getlength(string[:i]), cy, color, 0)

    def _coverage(self, font, string, x, cy, color, stroke):
        """Paint the glyphs' coverage; (x, cy) is the left end of the text's middle line."""
        from PIL import Image, ImageDraw
        mask = Image.new("L", (self.w, self.h), 0)
        ImageDraw.Draw(mask).text((x, cy), string, font=font, fill=255, anchor="lm",
                                  stroke_width=stroke, stroke_fill=255)
        box = mask.getbbox()
        if box is None:
            return
        cr, cg, cb = (v / 255.0 for v in hex_rgb(color))
        px, w = self.px, self.w
        xa, ya, xb, yb = box
        data = mask.load()
        for y in range(ya, yb):
            base = y * w * 4
            for x_ in range(xa, xb):
                m = data[x_, y]
                if not m:
                    continue
                a = m / 255.0
                k = 1.0 - a
                i = base + x_ * 4
                px[i] = cr * a + px[i] * k
                px[i + 1] = cg * a + px[i + 1] * k
                px[i + 2] = cb * a + px[i + 2] * k
                px[i + 3] = a + px[i + 3] * k

    def grey(self, lift=0.35, fade=1.0):
        """A desaturated copy: luminance pulled towards light grey, so a still-to-find icon reads
        as a silhouette with its details but without its colour."""
        out = Canvas(self.w, self.h)
        src, dst = self.px, out.px
        for i in range(0, len(src), 4):
            a = src[i + 3]
            if a <= 0.0:
                continue
            lum = (0.299 * src[i] + 0.587 * src[i + 1] + 0.114 * src[i + 2]) / a
            g = (lum * (1.0 - lift) + lift * 0.8) * a * fade
            dst[i] = dst[i + 1] = dst[i + 2] = g
            dst[i + 3] = a * fade
        return out

    def faded(self, amount, lift=0.2):
        """A copy partly desaturated (amount 0 = unchanged, 1 = fully grey)."""
        g = self.grey(lift)
        out = Canvas(self.w, self.h)
        out.px = [a + (b - a) * amount for a, b in zip(self.px, g.px)]
        return out

    def blit(self, src, x, y, shrink=1):
        """Paint `src` with its top left at (x, y), shrunk by a whole factor (box filter)."""
        f = shrink
        sw, sh = src.w // f, src.h // f
        norm = 1.0 / (f * f)
        sp, dp = src.px, self.px
        for yy in range(sh):
            ty = y + yy
            if ty < 0 or ty >= self.h:
                continue
            for xx in range(sw):
                tx = x + xx
                if tx < 0 or tx >= self.w:
                    continue
                acc = [0.0, 0.0, 0.0, 0.0]
                for dy in range(f):
                    row = ((yy * f + dy) * src.w + xx * f) * 4
                    for dx in range(f):
                        i = row + dx * 4
                        acc[0] += sp[i]
                        acc[1] += sp[i + 1]
                        acc[2] += sp[i + 2]
                        acc[3] += sp[i + 3]
                a = acc[3] * norm
                if a <= 0.0:
                    continue
                j = (ty * self.w + tx) * 4
                k = 1.0 - a
                dp[j] = acc[0] * norm + dp[j] * k
                dp[j + 1] = acc[1] * norm + dp[j + 1] * k
                dp[j + 2] = acc[2] * norm + dp[j + 2] * k
                dp[j + 3] = a + dp[j + 3] * k

    def tinted(self, factor):
        """A copy with colours scaled towards black (a pressed or inactive look)."""
        out = Canvas(self.w, self.h)
        out.px = [v * factor if (i & 3) != 3 else v for i, v in enumerate(self.px)]
        return out

    def rgba_bytes(self):
        out = bytearray(self.w * self.h * 4)
        px = self.px
        for i in range(0, len(px), 4):
            a = px[i + 3]
            if a <= 0.0:
                continue
            if a > 1.0:
                a = 1.0
            inv = 1.0 / a
            for k in range(3):
                v = int(px[i + k] * inv * 255.0 + 0.5)
                out[i + k] = 255 if v > 255 else (0 if v < 0 else v)
            out[i + 3] = int(a * 255.0 + 0.5)
        return bytes(out)

    def png(self):
        return encode_png(self.w, self.h, self.rgba_bytes(), alpha=True)
