"""Full-screen scenery, opaque, drawn past the 1920 x 1080 reference area.

Every picture is 2520 x 1440 with the reference area in its middle: 300 more units at each side
cover a 21:9 screen and 180 more at the top and the foot cover a 4:3 one, so the scenery reaches
the screen's edges with its own art instead of a mirror image. Coordinates are the reference
area's throughout (x from -300 to 2220, y from -180 to 1260), so the items the scenes place over
it stay where they were. What stands on the ground runs on into the margins; nothing in them looks
like a thing to find (the items always lie inside the reference area).

Built from flat colour bands and a few shapes, which keeps each file small: rows of runs filter
to almost nothing before compression.
"""

import math

from .canvas import (capsule, circle, ellipse, hex_rgb, lighter, mix, polygon, rrect,
                     star_points)
from .png import encode_png

W, H = 1920, 1080          # the reference area
MARGIN_X, MARGIN_Y = 300, 180
LEFT, RIGHT = -MARGIN_X, W + MARGIN_X
TOP, FOOT = -MARGIN_Y, H + MARGIN_Y


def across(step, start=0):
    """x positions start + k * step (k any whole number) that lie across the whole picture."""
    first = start - math.ceil((start - LEFT) / step) * step
    return range(int(first), RIGHT, step)


class Scenery:
    """An opaque RGB picture held as bytes, fast enough for full-screen fills. Drawing calls take
    reference-area coordinates; the picture reaches MARGIN_X / MARGIN_Y past that area."""

    def __init__(self):
        self.ox, self.oy = MARGIN_X, MARGIN_Y
        self.w, self.h = W + 2 * MARGIN_X, H + 2 * MARGIN_Y
        self.buf = bytearray(self.w * self.h * 3)

    def rows(self, y0, y1, top, bottom=None, steps=64, above=False, below=False):
        """Fill rows [y0, y1) with a vertical gradient, quantised to `steps` bands so that the
        picture compresses to runs. `above` / `below` carry the end colours on to the picture's
        top / foot (a sky over the margin, a floor under it)."""
        top = hex_rgb(top)
        bottom = hex_rgb(bottom) if bottom is not None else top
        span = max(1, int(y1) - int(y0))
        first = TOP if above else int(y0)
        last = FOOT if below else int(y1)
        for y in range(max(TOP, first), min(FOOT, last)):
            t = int((y - int(y0)) / span * steps) / max(1, steps - 1) if steps > 1 else 0.0
            row = bytes(mix(top, bottom, min(1.0, max(0.0, t)))) * self.w
            py = y + self.oy
            self.buf[py * self.w * 3:(py + 1) * self.w * 3] = row

    def ground(self, height_at, color, bottom=None):
        """Fill below a curve y = height_at(x) (down to `bottom`, default the picture's foot),
        with a soft one-pixel edge."""
        r, g, b = hex_rgb(color)
        w3 = self.w * 3
        buf = self.buf
        for px in range(self.w):
            x = px - self.ox
            y = height_at(x + 0.5) + self.oy
            yb = self.h if bottom is None else min(self.h, math.floor(bottom(x + 0.5)) + self.oy)
            yi = int(math.floor(y))
            frac = 1.0 - (y - yi)
            if 0 <= yi < self.h and yi < yb:
                i = yi * w3 + px * 3
                buf[i] = int(buf[i] + (r - buf[i]) * frac + 0.5)
                buf[i + 1] = int(buf[i + 1] + (g - buf[i + 1]) * frac + 0.5)
                buf[i + 2] = int(buf[i + 2] + (b - buf[i + 2]) * frac + 0.5)
            start = max(0, yi + 1)
            if start >= yb:
                continue
            n = yb - start
            base = start * w3 + px * 3
            end = base + (n - 1) * w3 + 1
            buf[base:end:w3] = bytes([r]) * n
            buf[base + 1:end + 1:w3] = bytes([g]) * n
            buf[base + 2:end + 2:w3] = bytes([b]) * n

    def columns(self, x0, x1, y0, y1, color):
        """A plain rectangle (whole pixels)."""
        x0, x1 = max(0, math.floor(x0) + self.ox), min(self.w, math.floor(x1) + self.ox)
        y0, y1 = max(0, math.floor(y0) + self.oy), min(self.h, math.floor(y1) + self.oy)
        if x0 >= x1:
            return
        row = bytes(hex_rgb(color)) * (x1 - x0)
        for y in range(y0, y1):
            i = (y * self.w + x0) * 3
            self.buf[i:i + len(row)] = row

    def row_pixels(self, y, row):
        """Replace the whole row at reference y with `row` (RGB bytes, the picture's width)."""
        py = y + self.oy
        self.buf[py * self.w * 3:(py + 1) * self.w * 3] = row

    def fill(self, shape, color, alpha=1.0):
        r, g, b = hex_rgb(color)
        x0, y0, x1, y1 = shape.box
        ox, oy = self.ox, self.oy
        xa, ya = max(0, math.floor(x0) - 1 + ox), max(0, math.floor(y0) - 1 + oy)
        xb, yb = min(self.w, math.floor(x1) + 2 + ox), min(self.h, math.floor(y1) + 2 + oy)
        fn = shape.fn
        buf = self.buf
        for y in range(ya, yb):
            fy = y - oy + 0.5
            base = y * self.w * 3
            for x in range(xa, xb):
                d = fn(x - ox + 0.5, fy)
                if d >= 0.5:
                    continue
                a = alpha if d <= -0.5 else (0.5 - d) * alpha
                i = base + x * 3
                if a >= 1.0:
                    buf[i], buf[i + 1], buf[i + 2] = r, g, b
                else:
                    buf[i] = int(buf[i] + (r - buf[i]) * a + 0.5)
                    buf[i + 1] = int(buf[i + 1] + (g - buf[i + 1]) * a + 0.5)
                    buf[i + 2] = int(buf[i + 2] + (b - buf[i + 2]) * a + 0.5)

    def png(self):
        return encode_png(self.w, self.h, bytes(self.buf), alpha=False, fast=True)


def hills(base, amp, period, phase=0.0, amp2=0.0, period2=1.0):
    return lambda x: base - amp * math.sin(x / period + phase) - amp2 * math.sin(x / period2)


def cloud(s, x, y, k=1.0, color=(255, 255, 255)):
    s.fill(circle(x, y, 60 * k) | circle(x + 70 * k, y - 30 * k, 76 * k) |
           circle(x + 150 * k, y, 56 * k) | rrect(x + 70 * k, y + 20 * k, 120 * k, 36 * k,
                                                   36 * k), color)


def sun(s, x, y, r=90):
    s.fill(circle(x, y, r * 1.6), (255, 244, 190), 0.5)
    s.fill(circle(x, y, r), (255, 214, 64))


def fir(s, x, y, h, color, snow=None):
    for k in range(3):
        top = y - h + k * h * 0.28
        half = h * (0.22 + k * 0.1)
        tri = polygon([(x, top), (x + half, top + h * 0.42), (x - half, top + h * 0.42)], 6)
        s.fill(tri, color)
        if snow:
            s.fill(tri & rrect(x, top + h * 0.08, half, h * 0.07), snow)
    s.columns(x - h * 0.05, x + h * 0.05, y - h * 0.04, y + h * 0.08,
              mix(color, (90, 60, 30), 0.5))


def round_tree(s, x, y, r, crown, trunk=(130, 86, 50)):
    s.columns(x - r * 0.16, x + r * 0.16, y - r * 0.2, y + r * 1.3, trunk)
    s.fill(circle(x, y - r * 0.4, r) | circle(x - r * 0.7, y + r * 0.1, r * 0.7) |
           circle(x + r * 0.7, y + r * 0.1, r * 0.7), crown)


def stars(s, seed, n, y_max, color=(255, 246, 200)):
    # A fixed little generator: the sky looks random but is the same every run.
    v = seed
    for _ in range(n):
        v = (v * 1103515245 + 12345) & 0x7FFFFFFF
        x = LEFT + v % (RIGHT - LEFT)
        v = (v * 1103515245 + 12345) & 0x7FFFFFFF
        y = TOP + v % int(y_max - TOP)
        v = (v * 1103515245 + 12345) & 0x7FFFFFFF
        r = 5 + v % 8
        s.fill(polygon(star_points(x, y, r, r * 0.45)), color)


def twinkles(s, seed, n, y_max, color=(255, 246, 200), x0=LEFT, x1=RIGHT, y0=TOP):
    """Round specks of light with a faint halo: a night sky (or falling snow) with nothing in
    it shaped like the stars and flakes a child looks for among the items."""
    v = seed
    for _ in range(n):
        v = (v * 1103515245 + 12345) & 0x7FFFFFFF
        x = x0 + v % max(1, int(x1 - x0))
        v = (v * 1103515245 + 12345) & 0x7FFFFFFF
        y = y0 + v % max(1, int(y_max - y0))
        v = (v * 1103515245 + 12345) & 0x7FFFFFFF
        r = 2 + v % 4
        s.fill(circle(x, y, r * 2.0), color, 0.1)
        s.fill(circle(x, y, r), color)


def farm():
    s = Scenery()
    s.rows(0, 700, (120, 200, 250), (200, 236, 255), above=True)
    sun(s, 1650, 170)
    cloud(s, 260, 180, 1.0)
    cloud(s, 900, 120, 0.8)
    cloud(s, -260, 220, 0.7)
    cloud(s, 2010, 130, 0.6)
    s.ground(hills(560, 40, 260, 1.0), (150, 210, 110))
    # A knoll beside the barn, so that the goat is on the grass, not in the sky.
    s.fill(ellipse(1220, 580, 250, 116), (140, 204, 100))
    s.fill(ellipse(1205, 566, 200, 90), (158, 216, 116))
    for x, y in ((1060, 520), (1360, 512), (1130, 482)):
        for dx in (-8, 0, 8):
            s.fill(polygon([(x + dx - 4, y), (x + dx * 1.6, y - 22), (x + dx + 4, y)]),
                   (110, 180, 80))
    s.ground(hills(700, 30, 330, 0.3), (110, 190, 80))
    # barn
    s.columns(1320, 1700, 420, 720, (200, 60, 50))
    s.fill(polygon([(1290, 430), (1510, 280), (1730, 430)], 6), (150, 40, 40))
    s.columns(1450, 1570, 560, 720, (250, 240, 230))
    s.columns(1462, 1558, 572, 720, (160, 50, 45))
    s.ground(hills(760, 14, 200, 2.0), (120, 200, 90))
    s.ground(lambda x: 900 + 40 * math.sin(x / 300.0), (214, 180, 120),
             lambda x: 960 + 40 * math.sin(x / 300.0))
    return s


def garden():
    s = Scenery()
    s.rows(0, 600, (140, 210, 255), (220, 240, 255), above=True)
    sun(s, 220, 160, 80)
    cloud(s, 1300, 150, 0.9)
    cloud(s, 2010, 120, 0.6)
    s.ground(lambda x: 470 - 30 * abs(math.sin(x / 70.0)), (70, 150, 70))
    s.ground(hills(640, 16, 240), (130, 205, 90))
    for k in range(-3, 19):
        x = 60 + k * 120
        col = [(255, 110, 150), (255, 220, 80), (200, 120, 240), (255, 255, 255)][k % 4]
        s.fill(circle(x, 610 + 14 * math.sin(k), 16), col)
    s.ground(lambda x: 860 + 10 * math.sin(x / 90.0), (150, 110, 70),
             lambda x: 960 + 10 * math.sin(x / 90.0))
    round_tree(s, 1650, 420, 160, (86, 160, 70))
    return s


def pond():
    s = Scenery()
    s.rows(0, 520, (130, 200, 250), (210, 240, 255), above=True)
    cloud(s, 300, 140, 0.8)
    cloud(s, 1400, 100, 1.0)
    for k in range(-2, 12):
        round_tree(s, 80 + k * 200, 440, 90 + 20 * (k % 3), (70, 140 + 10 * (k % 3), 70))
    s.ground(hills(500, 14, 180), (120, 196, 90))
    s.fill(ellipse(960, 760, 820, 240), (70, 160, 210))
    s.fill(ellipse(960, 760, 820, 240) & ellipse(960, 700, 760, 150), (100, 185, 230))
    for x, y in ((600, 700), (1250, 820), (900, 860)):
        s.fill(ellipse(x, y, 90, 16) - ellipse(x, y - 6, 80, 12), (200, 236, 255))
    for x, y in ((420, 800), (1500, 700), (1150, 640)):
        s.fill(ellipse(x, y, 80, 30) - polygon([(x, y), (x + 90, y - 30), (x + 90, y)]),
               (96, 170, 80))
    return s


def forest(night):
    s = Scenery()
    if night:
        # No moon and no pointed stars here: both are items of this picture.
        s.rows(0, 700, (20, 24, 70), (60, 60, 130), above=True)
        twinkles(s, 7, 160, 520)
        far, mid, near, soil = (30, 60, 70), (24, 50, 56), (18, 40, 44), (40, 50, 60)
    else:
        s.rows(0, 700, (150, 215, 255), (220, 244, 255), above=True)
        sun(s, 1600, 150, 80)
        far, mid, near, soil = (110, 170, 110), (70, 140, 80), (46, 110, 66), (120, 170, 80)
    for k in range(-3, 17):
        fir(s, 40 + k * 145, 600, 300 + 40 * (k % 3), far)
    s.ground(hills(585, 8, 150), mix(far, soil, 0.5))
    for k in range(-2, 10):
        fir(s, 110 + k * 230, 700, 420 + 50 * (k % 2), mid)
    s.ground(hills(720, 20, 260, 1.3), soil)
    for x in (-230, 60, 1860, 2150):
        fir(s, x, 980, 700, near)
    return s


def sea():
    s = Scenery()
    s.rows(0, 380, (120, 200, 255), (210, 240, 255), above=True)
    sun(s, 300, 150, 80)
    cloud(s, 1200, 120, 0.9)
    # A low sandy shore along the horizon, with dunes and tufts of grass: what stands in the
    # picture (a pinwheel, a lantern on its post) stands on it instead of on the water.
    s.ground(lambda x: 356 - 22 * max(0.0, math.sin(x / 150.0)) - 10 * math.sin(x / 53.0),
             (226, 206, 150))
    s.ground(lambda x: 372 - 6 * math.sin(x / 70.0), (240, 222, 168))
    for k in range(-3, 17):
        x = 70 + k * 137 + (k * 53) % 40
        for dx in (-10, 0, 10):
            s.fill(polygon([(x + dx - 4, 372), (x + dx * 1.8, 348), (x + dx + 4, 372)]),
                   (120, 170, 90))
    s.ground(lambda x: 402 + 5 * math.sin(x / 40.0), (60, 150, 220))
    s.rows(440, 980, (40, 130, 200), (20, 70, 150))
    s.ground(lambda x: 440 + 10 * math.sin(x / 50.0 + 1.0), (40, 130, 200),
             lambda x: 470)
    for k in range(-1, 8):
        s.fill(ellipse(200 + k * 320, 560 + 40 * (k % 2), 120, 12), (70, 160, 220), 0.6)
    s.ground(lambda x: 960 - 30 * math.sin(x / 260.0), (240, 214, 150))
    for x, h in ((160, 220), (1760, 260), (1500, 160)):
        for dx in (-20, 0, 24):
            s.fill(ellipse(x + dx, 960 - h / 2, 14, h / 2, dx), (60, 160, 90))
    return s


def house():
    s = Scenery()
    s.rows(0, 760, (255, 236, 200), above=True)
    for k in across(120):
        s.columns(k, k + 50, TOP, 760, (255, 226, 186))
    s.columns(LEFT, RIGHT, 740, 770, (200, 150, 100))
    s.rows(770, H, (190, 130, 80), (160, 104, 60), steps=6, below=True)
    for k in across(240):
        s.columns(k, k + 6, 770, FOOT, (140, 90, 50))
    # window
    s.columns(700, 1220, 120, 560, (255, 255, 255))
    s.columns(724, 1196, 144, 536, (150, 210, 250))
    s.fill(circle(840, 260, 50), (255, 214, 64))
    cloud(s, 980, 300, 0.5)
    s.columns(955, 965, 144, 536, (255, 255, 255))
    s.columns(724, 1196, 335, 345, (255, 255, 255))
    s.fill(ellipse(960, 940, 520, 80), (120, 180, 220))
    s.fill(ellipse(960, 940, 440, 60), (160, 210, 240))
    # a bathroom corner with tiles on the right
    for y in range(-240, 760, 80):
        for x in range(1480, RIGHT, 80):
            s.columns(x + 3, x + 77, y + 3, y + 77, (200, 236, 246))
    return s


def zoo():
    s = Scenery()
    s.rows(0, 640, (255, 214, 150), (255, 244, 210), above=True)
    sun(s, 960, 200, 110)
    s.ground(hills(580, 20, 300), (214, 190, 110))
    s.ground(hills(700, 24, 220, 2.0), (190, 170, 80))
    # acacia
    s.columns(1580, 1620, 380, 700, (120, 80, 50))
    s.fill(ellipse(1600, 370, 220, 50) | ellipse(1520, 340, 120, 40) | ellipse(1690, 340, 130,
                                                                              40),
           (100, 150, 60))
    s.ground(lambda x: 880 + 12 * math.sin(x / 120.0), (170, 150, 70))
    for k in across(90):
        s.columns(k, k + 14, 820, 1000, (140, 100, 60))
    s.columns(LEFT, RIGHT, 860, 874, (140, 100, 60))
    s.columns(LEFT, RIGHT, 930, 944, (140, 100, 60))
    return s


def winter(indoors):
    if indoors:
        return holiday_room()
    s = Scenery()
    s.rows(0, 640, (170, 210, 240), (230, 244, 255), above=True)
    cloud(s, 300, 160, 0.9, (250, 252, 255))
    s.ground(hills(520, 40, 300, 0.5), (230, 240, 250))
    for k in range(-2, 9):
        fir(s, 120 + k * 250, 620, 300 + 40 * (k % 2), (50, 120, 90), (250, 252, 255))
    s.ground(hills(700, 30, 280, 2.0), (245, 250, 255))
    twinkles(s, 11, 105, FOOT - 80, (255, 255, 255))
    return s


# --- the holiday room --------------------------------------------------------------------------
#
# A living room at night, lit by the fire on the left and the snowy window on the right. The
# mantel (its top at y 380) is where the bell and the candle stand; the window (1300-1800,
# 120-560) is behind the curtain that hides the snowflake; the lantern hangs from the string of
# lights at (780, 150). Nothing here is shaped like a fir tree, a present, a bell, a candle, a
# snowflake or a skate: those are the things to find.

WALL_TOP, WALL_FOOT = (238, 208, 178), (255, 236, 212)
FLOOR_Y = 770
VANISH = (960, 330)  # where the floorboards meet, above the middle of the room


def _wallpaper(s):
    """Stripes and small diamonds, a shade darker towards the ceiling."""
    for y in range(TOP, 560):
        t = min(1.0, max(0.0, y / 520.0))
        base = mix(WALL_TOP, WALL_FOOT, int(t * 24) / 24.0)
        stripe = mix(base, (214, 150, 120), 0.16)
        row = bytearray(bytes(base) * s.w)
        for x0 in across(120):
            a, b = x0 + s.ox, min(s.w, x0 + s.ox + 44)
            row[a * 3:b * 3] = bytes(stripe) * (b - a)
        s.row_pixels(y, row)
    for y in range(-120, 560, 90):
        for x in across(120, 82):
            s.fill(rrect(x, y + (45 if (x // 120) % 2 else 0), 6, 6, 1, 45), (232, 184, 154))


def _wainscot(s):
    s.rows(556, 740, (196, 132, 92), (176, 114, 78), steps=8)
    s.columns(LEFT, RIGHT, 548, 560, (226, 172, 124))
    s.columns(LEFT, RIGHT, 560, 566, (150, 96, 62))
    for x in across(200, 20):
        s.fill(rrect(x + 80, 652, 80, 64, 6) - rrect(x + 80, 652, 72, 56, 4), (160, 102, 68))
        s.fill(rrect(x + 80, 652, 72, 56, 4) - rrect(x + 84, 656, 72, 56, 4), (214, 152, 108))
    s.columns(LEFT, RIGHT, 734, 770, (214, 160, 108))
    s.columns(LEFT, RIGHT, 734, 740, (238, 190, 140))
    s.columns(LEFT, RIGHT, 764, 770, (140, 88, 54))


def _floor(s):
    """Boards that run away from the viewer to a point above the room, lighter near the fire."""
    s.rows(FLOOR_Y, H, (172, 110, 66), (132, 82, 50), steps=10, below=True)
    vx, vy = VANISH
    edges = [vx + k * 150 for k in range(-12, 13)]
    for y in range(FLOOR_Y, FOOT):
        t = (y - vy) / (FLOOR_Y - vy)
        xs = [vx + (e - vx) * t for e in edges]
        for i in range(0, len(xs) - 1, 2):
            shade = mix((160, 100, 60), (120, 74, 44), min(1.0, (y - FLOOR_Y) / (H - FLOOR_Y)))
            s.columns(xs[i], xs[i + 1], y, y + 1, shade)
        for x in xs:
            s.columns(x - 1, x + 2, y, y + 1, (110, 66, 40))
    # A few joints across the boards, staggered.
    for j, y in enumerate((812, 880, 968, 1084, 1226)):
        t = (y - vy) / (FLOOR_Y - vy)
        for i in range(j % 2, len(edges) - 1, 2):
            x0 = vx + (edges[i] - vx) * t
            x1 = vx + (edges[i + 1] - vx) * t
            s.columns(x0, x1, y, y + 3, (112, 68, 42))


def _glow(s, x, y, r, color, alpha, rings=5):
    for k in range(rings):
        s.fill(circle(x, y, r * (1.0 - k / rings)), color, alpha)


def _light_string(s):
    def y_at(x):
        return 40 + 110 * abs(math.sin(math.pi * x / 1560.0))

    for x in across(3):
        s.columns(x, x + 3, y_at(x) - 1.5, y_at(x) + 1.5, (90, 70, 60))
    colours = [(239, 83, 80), (255, 202, 40), (102, 187, 106), (66, 165, 245), (171, 71, 188)]
    for x in across(96, 40):
        k = (x - 40) // 96
        if abs(x - 780) < 60:
            continue  # the lantern hangs there
        y = y_at(x) + 14
        c = colours[k % len(colours)]
        s.fill(circle(x, y, 22), c, 0.22)
        s.fill(rrect(x, y - 10, 5, 5, 1), (90, 80, 80))
        s.fill(ellipse(x, y + 4, 9, 13), c)
        s.fill(circle(x - 3, y, 3), lighter(c, 0.6))


def _fireplace(s):
    # Glow on the wall and the floor first, so the stones and the hearth sit in it.
    _glow(s, 400, 700, 560, (255, 170, 80), 0.022, rings=12)
    s.fill(ellipse(400, 830, 420, 60), (255, 190, 110), 0.18)
    # The stone front: bricks in rows, each row offset by half a brick.
    s.fill(rrect(400, 600, 250, 200, 12), (168, 84, 66))
    for row, y in enumerate(range(420, 800, 38)):
        for x in range(150 - (row % 2) * 40, 660, 80):
            brick = rrect(x + 40, y + 19, 36, 15, 4) & rrect(400, 600, 244, 196, 10)
            s.fill(brick, mix((186, 96, 74), (150, 72, 58), ((x // 80 + row) % 3) / 2.0))
    # The opening, an arch with a dark inside, the logs and the flames.
    opening = rrect(400, 690, 160, 120, 20) | circle(400, 620, 160) & rrect(400, 640, 160, 120)
    s.fill(opening.grow(14), (120, 60, 48))
    s.fill(opening, (54, 30, 30))
    s.fill(ellipse(400, 760, 150, 30), (255, 140, 40), 0.35)
    s.fill(capsule(300, 770, 500, 750, 18), (120, 76, 44))
    s.fill(capsule(300, 750, 500, 772, 18), (138, 88, 52))
    flames = [(330, 690, 40, 0.9), (400, 660, 56, 1.0), (470, 690, 40, 0.9)]
    for fx, fy, fr, k in flames:
        tongue = circle(fx, fy + fr * 0.6, fr) | polygon(
            [(fx - fr * 0.92, fy + fr * 0.3), (fx, fy - fr * 1.6 * k), (fx + fr * 0.92,
                                                                         fy + fr * 0.3)])
        s.fill(tongue, (255, 120, 40))
        inner = circle(fx, fy + fr * 0.8, fr * 0.55) | polygon(
            [(fx - fr * 0.5, fy + fr * 0.7), (fx, fy - fr * 0.6 * k), (fx + fr * 0.5,
                                                                        fy + fr * 0.7)])
        s.fill(inner, (255, 214, 80))
    # The mantel shelf and the hearth stone in front.
    s.fill(rrect(400, 400, 306, 20, 6), (122, 78, 50))
    s.columns(100, 700, 380, 386, (160, 108, 70))
    s.fill(rrect(400, 430, 280, 10, 4), (98, 60, 40))
    s.fill(rrect(400, 808, 290, 14, 6), (150, 130, 120))
    s.columns(112, 688, 796, 800, (186, 170, 160))


def _window(s):
    x0, y0, x1, y1 = 1300, 120, 1800, 560
    # The night outside: a deep sky, a round moon, snowy hills with two little houses.
    s.fill(rrect(1550, 340, 250, 220), (36, 48, 110))
    inside = rrect(1550, 340, 226, 196)
    for k in range(6):
        band = rrect(1550, 144 + 40 * k + 20, 226, 20) & inside
        s.fill(band, mix((28, 36, 96), (70, 80, 150), k / 5.0))
    s.fill(circle(1720, 210, 70) & inside, (90, 100, 170), 0.35)
    s.fill(circle(1720, 210, 40) & inside, (250, 246, 226))
    s.fill(ellipse(1440, 560, 260, 120) & inside, (210, 224, 246))
    s.fill(ellipse(1700, 580, 240, 140) & inside, (230, 238, 252))
    for hx, hy in ((1420, 470), (1660, 470)):
        s.fill(rrect(hx, hy, 34, 26) & inside, (120, 80, 90))
        s.fill(polygon([(hx - 44, hy - 24), (hx, hy - 58), (hx + 44, hy - 24)]) & inside,
               (240, 244, 252))
        s.fill(rrect(hx, hy + 2, 10, 10, 2) & inside, (255, 214, 100))
    twinkles(s, 19, 40, 530, (255, 255, 255), x0=1330, x1=1770, y0=150)
    # The frame: white wood, a cross of glazing bars and a deep sill that throws a shadow.
    frame = rrect(1550, 340, 250, 220, 6) - rrect(1550, 340, 226, 196)
    s.fill(frame.grow(4), (200, 170, 150))
    s.fill(frame, (250, 246, 240))
    s.fill(rrect(1550, 340, 7, 196) | rrect(1550, 340, 226, 7), (250, 246, 240))
    s.fill(rrect(1550, 580, 280, 10, 3), (150, 110, 90), 0.4)
    s.fill(rrect(1550, 566, 276, 14, 4), (244, 236, 226))
    s.columns(1274, 1826, 576, 580, (200, 180, 166))
    # Moonlight on the floor below.
    s.fill(polygon([(1320, FLOOR_Y), (1780, FLOOR_Y), (1700, 1080), (1100, 1080)]),
           (200, 214, 255), 0.1)


def _wall_things(s):
    # A painting of hills and a sun over the shelf of books.
    s.fill(rrect(1040, 286, 130, 92, 6).grow(3), (110, 70, 44))
    s.fill(rrect(1040, 286, 130, 92, 6), (150, 100, 60))
    art = rrect(1040, 286, 114, 76, 2)
    s.fill(art, (196, 226, 244))
    s.fill(circle(1096, 250, 22) & art, (255, 210, 90))
    s.fill(ellipse(990, 378, 140, 80) & art, (130, 190, 110))
    s.fill(ellipse(1110, 388, 120, 70) & art, (100, 170, 96))
    # The shelf and its books, leaning a little at the end.
    s.fill(rrect(1040, 490, 150, 10, 3), (122, 78, 50))
    s.fill(rrect(1040, 502, 150, 4), (90, 56, 36), 0.5)
    x = 904
    colours = [(66, 165, 245), (239, 83, 80), (102, 187, 106), (255, 183, 77), (149, 117, 205),
               (77, 182, 172), (240, 98, 146), (255, 213, 79)]
    for k in range(14):
        w = 16 + (k * 7) % 10
        h = 60 + (k * 13) % 28
        c = colours[k % len(colours)]
        s.fill(rrect(x + w / 2, 480 - h / 2, w / 2, h / 2, 2), c)
        s.columns(x + 3, x + w - 3, 480 - h + 10, 480 - h + 14, lighter(c, 0.5))
        x += w + 3
    s.fill(rrect(x + 12, 450, 10, 33, 2, 20), (121, 134, 203))


def _shadows(s):
    """Darker corners and a soft ceiling shadow give the room its depth."""
    for k in range(8):
        a = 0.035
        s.fill(rrect(LEFT, 540, 300 + 40 * k, 900), (60, 30, 30), a)
        s.fill(rrect(RIGHT, 540, 300 + 40 * k, 900), (40, 40, 80), a)
    s.columns(LEFT, RIGHT, TOP, TOP + 22, (176, 120, 86))
    s.columns(LEFT, RIGHT, TOP + 22, TOP + 30, (220, 180, 140))


def holiday_room():
    s = Scenery()
    _wallpaper(s)
    _wainscot(s)
    _floor(s)
    s.fill(ellipse(1010, 866, 560, 92), (150, 50, 60))
    s.fill(ellipse(1010, 866, 530, 80), (196, 70, 76))
    s.fill(ellipse(1010, 866, 440, 60) - ellipse(1010, 866, 420, 54), (250, 210, 120))
    s.fill(ellipse(1010, 866, 300, 38) - ellipse(1010, 866, 284, 33), (250, 210, 120))
    _window(s)
    _wall_things(s)
    _fireplace(s)
    _light_string(s)
    _shadows(s)
    return s


def menu():
    s = Scenery()
    s.rows(0, H, (180, 150, 240), (255, 210, 240), above=True, below=True)
    for k, col in enumerate([(239, 83, 80), (255, 167, 38), (255, 235, 59), (102, 187, 106),
                             (66, 165, 245), (171, 71, 188)]):
        r = 900 - k * 40
        s.fill(circle(960, 1000, r) - circle(960, 1000, r - 40), col)
    s.fill(circle(960, 1000, 660), (200, 170, 245))
    cloud(s, 150, 760, 1.3)
    cloud(s, 1480, 760, 1.3)
    s.ground(hills(900, 30, 260), (130, 200, 100))
    return s


def splash():
    s = Scenery()
    s.rows(0, H, (110, 80, 200), (200, 120, 220), above=True, below=True)
    stars(s, 5, 70, FOOT, (255, 240, 255))
    s.fill(circle(960, 540, 420), (255, 255, 255), 0.15)
    s.fill(circle(960, 540, 300), (255, 255, 255), 0.15)
    return s


def choir():
    s = Scenery()
    s.rows(0, 500, (255, 170, 120), (255, 220, 170), above=True)
    s.fill(circle(960, 500, 180), (255, 200, 90))
    s.rows(500, H, (60, 130, 170), (30, 80, 130), below=True)
    for k in across(200):
        s.fill(ellipse(k + 60, 520, 70, 8), (255, 200, 140), 0.6)
    for x in (-170, 120, 1800, 2090):
        for dx in (-30, 0, 30):
            s.fill(rrect(x + dx, 560, 8, 200, 6), (70, 120, 50))
            s.fill(rrect(x + dx, 380, 16, 50, 14), (140, 90, 50))
    return s


def bathroom():
    # The tub runs straight off the foot of the picture, so a screen wider than 21:9 or taller
    # than 4:3, which shows the picture mirrored past its edges, only sees it deeper.
    s = Scenery()
    s.rows(0, H, (190, 230, 244), above=True, below=True)
    for y in range(TOP, 820, 90):
        for x in across(90):
            s.columns(x + 4, x + 86, y + 4, y + 86, (220, 244, 252))
    s.rows(820, H, (120, 170, 200), (100, 150, 180), steps=4, below=True)
    s.columns(LEFT, RIGHT, 812, 824, (150, 196, 220))
    # A window with a view of the sky, and a round mirror with a towel rail.
    s.fill(rrect(1380, 360, 170, 130, 16), (255, 255, 255))
    s.fill(rrect(1380, 360, 150, 110, 8), (150, 210, 250))
    s.fill(circle(1440, 320, 30), (255, 236, 150))
    s.fill(rrect(1380, 360, 6, 110) | rrect(1380, 360, 150, 6), (255, 255, 255))
    s.fill(rrect(1380, 496, 190, 12, 6), (236, 246, 252))
    s.fill(circle(560, 380, 130), (200, 210, 220))
    s.fill(circle(560, 380, 116), (214, 236, 248))
    s.fill(ellipse(520, 340, 40, 60, -30), (240, 250, 255))
    s.fill(capsule(430, 620, 690, 620, 8), (170, 180, 190))
    s.fill(rrect(560, 690, 90, 70, 10), (255, 183, 77))
    s.fill(rrect(560, 690, 90, 10) , (255, 224, 178))
    # The tub: a rim and a deep front that runs off the foot of the picture.
    body = rrect(960, 1200, 640, 420, 110) & rrect(960, 1240, 700, 440)
    s.fill(body, (255, 255, 255))
    s.fill(rrect(960, 1200, 600, 420, 90) & rrect(960, 1340, 700, 440), (236, 244, 250))
    s.fill(rrect(960, 790, 664, 24, 20), (230, 240, 250))
    s.fill(rrect(960, 784, 650, 10, 8), (250, 252, 255))
    return s


BACKGROUNDS = {
    "backgrounds/level1": farm,
    "backgrounds/level2": garden,
    "backgrounds/level3": pond,
    "backgrounds/level4": lambda: forest(False),
    "backgrounds/level4_night": lambda: forest(True),
    "backgrounds/level5": sea,
    "backgrounds/level6": house,
    "backgrounds/level7": zoo,
    "backgrounds/level8": lambda: winter(False),
    "backgrounds/level8_holiday": lambda: winter(True),
    "backgrounds/menu": menu,
    "backgrounds/choir": choir,
    "backgrounds/bathroom": bathroom,
    "menu/splash": splash,
}
