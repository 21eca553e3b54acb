"""Pictures around the items: the guide, buttons and panels, flags, mini-game pieces, props,
end-of-level objects and particle textures. Each entry of SPRITES makes one picture."""

import math

from . import items_art
from .canvas import (Canvas, arc, capsule, circle, darker, ellipse, lighter, polygon, rrect,
                     star_points)
from .items_art import INK, WHITE, big_eye, cheeks, eyes, smile

GREEN = (76, 175, 80)
BLUE = (66, 133, 244)
ORANGE = (255, 152, 0)
RED = (229, 57, 53)
GOLD = (255, 200, 40)
CREAM = (255, 250, 236)

# Theme colour per level, used by the level buttons and the end-of-level balloons.
LEVEL_COLOURS = {1: (139, 195, 74), 2: (240, 98, 146), 3: (38, 166, 154), 4: (67, 160, 71),
                 5: (30, 136, 229), 6: (255, 167, 38), 7: (255, 202, 40), 8: (100, 181, 246)}
# The item shown on each level button.
LEVEL_BUTTON_ITEM = {1: "cow", 2: "butterfly", 3: "frog", 4: "fox", 5: "whale", 6: "teddy",
                     7: "lion", 8: "penguin"}
SINGER_COLOURS = [(110, 196, 76), (66, 165, 245), (255, 183, 77), (240, 98, 146),
                  (171, 71, 188)]


def label(c, text, cx, cy, size, color=WHITE, outline=3):
    """Centred text, `size` pixels high."""
    c.text(text, cx, cy, size, color, outline)


def card(w, h, color, radius=40, border=8, line=None, alpha=1.0):
    c = Canvas(w, h)
    shape = rrect(w / 2, h / 2, w / 2 - border - 2, h / 2 - border - 2, radius)
    c.fill(shape.grow(border), line if line is not None else darker(color, 0.3), alpha)
    c.fill(shape, color, alpha)
    return c


def round_button(size, color, glyph=None):
    c = Canvas(size, size)
    r = size / 2 - 8
    c.fill(circle(size / 2, size / 2 + 4, r), darker(color, 0.45))
    c.part(circle(size / 2, size / 2, r), color, 5.0)
    c.fill(ellipse(size / 2, size / 2 - r * 0.45, r * 0.6, r * 0.28), WHITE, 0.3)
    if glyph:
        glyph(c, size / 2, size / 2, r)
    return c


# --- the guide -------------------------------------------------------------------------------

POMSY = (186, 148, 246)


def pomsy(pose):
    """Pomsy, a round fluffy guide. Poses: idle, hello, what, way, clap."""
    c = Canvas(400, 480)
    cx, cy = 200, 270
    fur = POMSY
    # Arms that hang behind the body come first.
    if pose in ("idle", "what"):
        c.part(capsule(70, 300, 40, 370, 20), fur)
    if pose == "idle":
        c.part(capsule(330, 300, 360, 370, 20), fur)
    c.part(ellipse(140, 440, 44, 24), darker(fur, 0.2))
    c.part(ellipse(260, 440, 44, 24), darker(fur, 0.2))
    body = circle(cx, cy, 146)
    for i in range(18):
        a = math.radians(i * 20)
        body = body | circle(cx + 142 * math.cos(a), cy + 138 * math.sin(a), 24)
    for dx, ang in ((-22, -25), (0, 0), (22, 25)):
        body = body | ellipse(cx + dx, 112, 12, 34, ang)
    c.part(body, fur)
    c.fill(ellipse(cx, cy + 60, 90, 70), lighter(fur, 0.45))
    # Face.
    look = {"what": (-8, -6), "way": (0, -4)}.get(pose, (0, 0))
    for ex in (150, 250):
        c.part(ellipse(ex, 232, 32, 38), WHITE, 5.0, INK)
        c.fill(circle(ex + look[0] + 4, 240 + look[1], 18), INK)
        c.fill(circle(ex + look[0] + 10, 230 + look[1], 6), WHITE)
    cheeks(c, cx, 290, 86, 18)
    if pose in ("way", "clap"):
        mouth = ellipse(cx, 300, 40, 34) & rrect(cx, 318, 44, 20)
        c.fill(mouth.grow(4), INK)
        c.fill(mouth, (220, 70, 100))
        c.fill(ellipse(cx, 326, 18, 8), (255, 140, 160))
    elif pose == "what":
        c.fill(circle(cx + 10, 306, 12).grow(4), INK)
        c.fill(circle(cx + 10, 306, 12), (220, 70, 100))
    else:
        smile(c, cx, 304, 30, 5)
    # Arms in front.
    if pose == "hello":
        c.part(capsule(64, 300, 34, 360, 20), fur)
        c.part(capsule(330, 250, 372, 130, 20), fur)
        c.part(circle(376, 116, 26), fur)
        for r in (52, 72):
            c.fill(arc(376, 116, r, 3.5, -150, -100), darker(fur, 0.3))
    elif pose == "what":
        c.part(capsule(330, 310, 290, 350, 20), fur)
        c.part(circle(282, 350, 24), fur)
        c.part(circle(340, 60, 46), WHITE, 5.0, darker(fur, 0.4))
        label(c, "?", 340, 62, 84, (120, 80, 200), 0)
    elif pose == "way":
        c.part(capsule(80, 250, 30, 120, 20), fur)
        c.part(capsule(320, 250, 370, 120, 20), fur)
        c.part(circle(28, 108, 26), fur)
        c.part(circle(372, 108, 26), fur)
        for x, y, r in ((90, 40, 22), (310, 36, 18), (200, 24, 14)):
            c.part(polygon(star_points(x, y, r, r * 0.45), 2), GOLD, 4.0)
    elif pose == "clap":
        c.part(capsule(90, 310, 180, 360, 20), fur)
        c.part(capsule(310, 310, 220, 360, 20), fur)
        c.part(ellipse(200, 356, 30, 24), fur)
        for a in (-60, -90, -120):
            ra = math.radians(a)
            c.fill(capsule(200 + 50 * math.cos(ra), 340 + 50 * math.sin(ra) - 40,
                           200 + 76 * math.cos(ra), 340 + 76 * math.sin(ra) - 40, 4), GOLD)
    return c


# --- buttons and marks -----------------------------------------------------------------------

def glyph_arrow(c, x, y, r, color=WHITE):
    c.part(polygon([(x - r * 0.55, y - r * 0.2), (x, y - r * 0.2), (x, y - r * 0.6),
                    (x + r * 0.6, y), (x, y + r * 0.6), (x, y + r * 0.2),
                    (x - r * 0.55, y + r * 0.2)], 4), color, 4.0, INK)


def glyph_cross(c, x, y, r, color=WHITE):
    d = r * 0.42
    shape = capsule(x - d, y - d, x + d, y + d, r * 0.13) | capsule(x - d, y + d, x + d, y - d,
                                                                       r * 0.13)
    c.part(shape, color, 4.0, INK)


def glyph_check(c, x, y, r, color=WHITE):
    shape = capsule(x - r * 0.45, y, x - r * 0.12, y + r * 0.35, r * 0.13) | \
        capsule(x - r * 0.12, y + r * 0.35, x + r * 0.5, y - r * 0.35, r * 0.13)
    c.part(shape, color, 4.0, INK)


def glyph_home(c, x, y, r, color=WHITE):
    c.part(polygon([(x, y - r * 0.6), (x + r * 0.6, y - r * 0.02), (x + r * 0.42, y - r * 0.02),
                    (x + r * 0.42, y + r * 0.5), (x - r * 0.42, y + r * 0.5),
                    (x - r * 0.42, y - r * 0.02), (x - r * 0.6, y - r * 0.02)], 3), color, 4.0,
           INK)
    c.fill(rrect(x, y + r * 0.3, r * 0.12, r * 0.2, 3), darker(BLUE, 0.2))


def glyph_gear(c, x, y, r, color=WHITE):
    gear = circle(x, y, r * 0.46)
    for k in range(8):
        a = k * 45.0
        ra = math.radians(a)
        gear = gear | rrect(x + r * 0.5 * math.cos(ra), y + r * 0.5 * math.sin(ra), r * 0.14,
                            r * 0.11, 3, a)
    c.part(gear - circle(x, y, r * 0.2), color, 4.0, INK)


def glyph_speaker(c, x, y, r, waves=True, color=WHITE):
    c.part(polygon([(x - r * 0.55, y - r * 0.2), (x - r * 0.3, y - r * 0.2), (x, y - r * 0.5),
                    (x, y + r * 0.5), (x - r * 0.3, y + r * 0.2), (x - r * 0.55, y + r * 0.2)],
                   3), color, 4.0, INK)
    if waves:
        for rr in (0.28, 0.5):
            c.part(arc(x + r * 0.05, y, r * rr, r * 0.05, -45, 45), color, 3.0, INK)


def glyph_note(c, x, y, r, color=WHITE):
    shape = ellipse(x - r * 0.3, y + r * 0.32, r * 0.2, r * 0.15, -20) | \
        ellipse(x + r * 0.32, y + r * 0.22, r * 0.2, r * 0.15, -20) | \
        rrect(x - r * 0.13, y - r * 0.1, r * 0.05, r * 0.42) | \
        rrect(x + r * 0.49, y - r * 0.2, r * 0.05, r * 0.42) | \
        polygon([(x - r * 0.18, y - r * 0.5), (x + r * 0.54, y - r * 0.62),
                 (x + r * 0.54, y - r * 0.45), (x - r * 0.18, y - r * 0.33)])
    c.part(shape, color, 4.0, INK)


def slash(c, x, y, r):
    c.part(capsule(x - r * 0.6, y + r * 0.6, x + r * 0.6, y - r * 0.6, r * 0.1), RED, 4.0,
           WHITE)


def glyph_globe(c, x, y, r, color=WHITE):
    c.part(circle(x, y, r * 0.6), (100, 190, 250), 4.0, INK)
    for shape in (ellipse(x - r * 0.2, y - r * 0.12, r * 0.22, r * 0.3, 20),
                  ellipse(x + r * 0.25, y + r * 0.2, r * 0.2, r * 0.18, -20)):
        c.fill(shape & circle(x, y, r * 0.6), GREEN)
    c.fill(ellipse(x - r * 0.2, y - r * 0.32, r * 0.2, r * 0.08), WHITE, 0.5)


def glyph_lock(c, x, y, r, color=GOLD):
    c.part(arc(x, y - r * 0.15, r * 0.3, r * 0.08, 180, 360) |
           capsule(x - r * 0.3, y - r * 0.15, x - r * 0.3, y, r * 0.08) |
           capsule(x + r * 0.3, y - r * 0.15, x + r * 0.3, y, r * 0.08), (190, 196, 210), 4.0,
           INK)
    c.part(rrect(x, y + r * 0.2, r * 0.45, r * 0.32, 8), color, 4.0, INK)
    c.fill(circle(x, y + r * 0.16, r * 0.08) | rrect(x, y + r * 0.3, r * 0.03, r * 0.1), INK)


def mark(done):
    c = Canvas(110, 110)
    shape = polygon(star_points(55, 58, 50, 24), 5)
    if done:
        c.part(shape, GOLD, 5.0)
        glyph_check(c, 55, 58, 46, WHITE)
    else:
        c.fill(shape.grow(5), (150, 150, 160), 0.8)
        c.fill(shape, (225, 225, 232), 0.8)
    return c


def level_button(n):
    col = LEVEL_COLOURS[n]
    c = card(300, 260, lighter(col, 0.55), 46, 8, darker(col, 0.3))
    c.fill(circle(150, 100, 76), col, 0.6)
    c.blit(items_art.render_item(LEVEL_BUTTON_ITEM[n]), 86, 32, 2)
    label(c, str(n), 150, 210, 72, WHITE, 5)
    return c


def wide_button(color, w=380, h=120):
    c = Canvas(w, h)
    shape = rrect(w / 2, h / 2 - 4, w / 2 - 12, h / 2 - 14, 40)
    c.fill(rrect(w / 2, h / 2 + 4, w / 2 - 12, h / 2 - 14, 40), darker(color, 0.45))
    c.part(shape, color, 5.0)
    # The shine stays along the top edge, above any label's letters.
    c.fill(rrect(w / 2, 22, w / 2 - 40, 5, 5), WHITE, 0.35)
    return c


def arrow_next():
    c = Canvas(260, 190)
    shape = polygon([(24, 68), (140, 68), (140, 22), (236, 95), (140, 168), (140, 122),
                     (24, 122)], 14)
    c.fill(shape.grow(6), darker(GREEN, 0.45))
    c.fill(shape, GREEN)
    c.fill(polygon([(40, 80), (150, 80), (150, 50), (200, 90), (40, 90)], 4), WHITE, 0.3)
    return c


def more_games():
    c = round_button(220, (255, 112, 67))
    for (x, y), col in zip(((82, 82), (138, 82), (82, 138), (138, 138)),
                           (GOLD, (102, 187, 106), (66, 165, 245), (236, 64, 122))):
        c.part(rrect(x, y, 22, 22, 8), col, 4.0, INK)
    return c


def loading():
    c = Canvas(240, 240)
    for k in range(10):
        a = math.radians(k * 36 - 90)
        c.fill(circle(120 + 84 * math.cos(a), 120 + 84 * math.sin(a), 10 + k * 1.2), WHITE,
               0.25 + 0.075 * k)
    return c


# --- panels ----------------------------------------------------------------------------------

def item_panel(h, color, line):
    return card(1800, h, color, 60, 8, line, 0.85)


def popup_frame():
    c = Canvas(640, 640)
    glow = circle(320, 320, 310)
    c.fill(glow, (255, 236, 150), 0.5)
    for k in range(16):
        a0 = math.radians(k * 22.5)
        a1 = math.radians(k * 22.5 + 11)
        c.fill(polygon([(320, 320), (320 + 330 * math.cos(a0), 320 + 330 * math.sin(a0)),
                        (320 + 330 * math.cos(a1), 320 + 330 * math.sin(a1))]) & glow,
               (255, 250, 210), 0.6)
    # Room round the picture, so that wide ones (the crab, the ladybug) stay on the card even
    # while the popup tilts.
    card_shape = rrect(320, 320, 256, 256, 64)
    c.fill(card_shape.grow(14), (255, 170, 40))
    c.fill(card_shape.grow(6), WHITE)
    c.fill(card_shape, CREAM)
    return c


def slider(color, w=520, h=48):
    c = Canvas(w, h)
    c.part(capsule(h / 2, h / 2, w - h / 2, h / 2, h / 2 - 6), color, 4.0)
    return c


def slider_knob():
    c = Canvas(88, 88)
    c.fill(circle(44, 48, 36), (0, 0, 0), 0.25)
    c.part(circle(44, 44, 34), WHITE, 6.0, (255, 170, 40))
    c.fill(circle(44, 44, 12), (255, 200, 100))
    return c


# --- flags -----------------------------------------------------------------------------------

def _stripes(c, shape, colours, vertical):
    n = len(colours)
    w, h = c.w, c.h
    for k, col in enumerate(colours):
        if vertical:
            band = rrect(w * (k + 0.5) / n, h / 2, w / (2 * n) + 0.5, h)
        else:
            band = rrect(w / 2, h * (k + 0.5) / n, w, h / (2 * n) + 0.5)
        c.fill(shape & band, col)


def flag(lang, active):
    w, h = 180, 124
    c = Canvas(w, h)
    shape = rrect(w / 2, h / 2, w / 2 - 12, h / 2 - 12, 14)
    if active:
        c.fill(shape.grow(11), GOLD)
    c.fill(shape.grow(4), INK)
    if lang == "en":
        c.fill(shape, (1, 33, 105))
        x0, y0, x1, y1 = 12, 12, w - 12, h - 12
        for a, b in (((x0, y0), (x1, y1)), ((x0, y1), (x1, y0))):
            c.fill(shape & capsule(a[0], a[1], b[0], b[1], 12), WHITE)
            c.fill(shape & capsule(a[0], a[1], b[0], b[1], 5), (200, 16, 46))
        c.fill(shape & (rrect(w / 2, h / 2, 16, h) | rrect(w / 2, h / 2, w, 16)), WHITE)
        c.fill(shape & (rrect(w / 2, h / 2, 9, h) | rrect(w / 2, h / 2, w, 9)), (200, 16, 46))
    elif lang == "ru":
        _stripes(c, shape, [WHITE, (0, 57, 166), (213, 43, 30)], False)
    elif lang == "es":
        c.fill(shape, (198, 11, 30))
        c.fill(shape & rrect(w / 2, h / 2, w, (h - 24) / 4), (255, 196, 0))
    elif lang == "it":
        _stripes(c, shape, [(0, 146, 70), WHITE, (206, 43, 55)], True)
    elif lang == "zh":
        c.fill(shape, (222, 41, 16))
        c.fill(polygon(star_points(44, 44, 20, 8)), (255, 222, 0))
        for x, y in ((74, 24), (84, 36), (84, 52), (74, 64)):
            c.fill(polygon(star_points(x, y, 6, 2.5)), (255, 222, 0))
    elif lang == "de":
        _stripes(c, shape, [(20, 20, 20), (221, 0, 0), (255, 206, 0)], False)
    else:
        raise ValueError(f"no flag is drawn for language {lang!r}")
    c.fill(shape & rrect(w / 2, 26, w / 2 - 24, 8, 8), WHITE, 0.25)
    return c if active else c.faded(0.55)


def language_label(lang):
    c = card(360, 140, CREAM, 36, 6, (120, 100, 160))
    f = flag(lang, True)
    c.blit(f, 14, 8, 1)
    label(c, lang.upper(), 270, 70, 80, (120, 80, 200), 0)
    return c


# --- mini games ------------------------------------------------------------------------------

def frog_big(open_mouth):
    """The tongue-catch frog, seen from the front, looking up."""
    c = Canvas(360, 300)
    green = (110, 196, 76)
    c.part(ellipse(70, 262, 56, 26), darker(green, 0.1))
    c.part(ellipse(290, 262, 56, 26), darker(green, 0.1))
    c.part(ellipse(180, 200, 140, 88), green)
    c.fill(ellipse(180, 236, 90, 50), lighter(green, 0.5))
    for x in (110, 250):
        c.part(circle(x, 96, 46), green)
        big_eye(c, x, 88, 30)
    if open_mouth:
        mouth = ellipse(180, 168, 48, 34)
        c.fill(mouth.grow(5), INK)
        c.fill(mouth, (200, 50, 80))
        c.fill(ellipse(180, 182, 26, 14), (255, 130, 160))
    else:
        c.fill(arc(180, 132, 70, 5, 35, 145), INK)
    cheeks(c, 180, 180, 100, 18)
    return c


def tongue():
    c = Canvas(50, 64)
    c.fill(rrect(25, 32, 20, 40), (236, 92, 130))
    c.fill(rrect(25, 32, 3, 40), (200, 60, 100))
    return c


def tongue_tip():
    c = Canvas(72, 72)
    c.part(circle(36, 36, 28), (236, 92, 130), 4.0, (170, 40, 80))
    c.fill(ellipse(28, 26, 10, 6, -30), WHITE, 0.5)
    return c


def singer(k, croaking):
    col = SINGER_COLOURS[k]
    c = Canvas(240, 220)
    c.part(ellipse(120, 150, 100, 64), col)
    for x in (74, 166):
        c.part(circle(x, 70, 34), col)
        big_eye(c, x, 64, 22)
    if croaking:
        c.part(circle(120, 176, 40), lighter(col, 0.55), 4.0)
        mouth = ellipse(120, 122, 34, 20)
        c.fill(mouth.grow(4), INK)
        c.fill(mouth, (200, 50, 80))
    else:
        c.fill(arc(120, 100, 44, 4, 35, 145), INK)
    cheeks(c, 120, 136, 70, 12)
    return c


def conductor():
    c = Canvas(320, 400)
    green = (86, 170, 70)
    c.part(capsule(250, 250, 300, 120, 8), (120, 80, 40))
    c.fill(circle(300, 118, 8), WHITE)
    c.part(ellipse(160, 290, 120, 96), green)
    c.fill(ellipse(160, 320, 80, 56), lighter(green, 0.5))
    for x in (104, 216):
        c.part(circle(x, 170, 40), green)
        big_eye(c, x, 164, 26)
    c.fill(arc(160, 196, 60, 5, 35, 145), INK)
    cheeks(c, 160, 236, 86, 14)
    c.part(rrect(160, 112, 76, 10, 5), INK, 0)
    c.part(rrect(160, 66, 48, 46, 6), INK, 0)
    c.fill(rrect(160, 100, 48, 8), RED)
    c.part(polygon([(160, 262), (126, 244), (126, 280)], 3), RED, 4.0)
    c.part(polygon([(160, 262), (194, 244), (194, 280)], 3), RED, 4.0)
    c.part(circle(160, 262, 9), RED, 4.0)
    c.part(capsule(252, 250, 230, 290, 20), green)
    return c


def note(color):
    c = Canvas(96, 128)
    shape = ellipse(36, 100, 26, 20, -20) | rrect(58, 56, 6, 46) | \
        polygon([(52, 12), (88, 30), (88, 50), (60, 36)], 3)
    c.part(shape, color, 5.0, INK)
    return c


def lily_pad():
    c = Canvas(320, 130)
    pad = ellipse(160, 66, 150, 56) - polygon([(160, 66), (300, 24), (310, 60)])
    c.part(pad, (96, 170, 80))
    for k in range(5):
        a = math.radians(180 + k * 30)
        c.fill(capsule(160, 66, 160 + 120 * math.cos(a), 66 + 44 * math.sin(a), 2),
               darker((96, 170, 80), 0.25))
    return c


# --- end of level, particles -----------------------------------------------------------------

def balloon(color):
    c = Canvas(160, 240)
    c.fill(capsule(80, 170, 86, 236, 1.8), (120, 120, 130))
    c.part(polygon([(70, 172), (90, 172), (80, 158)], 2), color, 3.0)
    c.part(ellipse(80, 86, 64, 76), color)
    c.fill(ellipse(56, 56, 14, 24, 25), WHITE, 0.5)
    return c


def menu_star():
    c = Canvas(160, 160)
    c.part(polygon(star_points(80, 84, 72, 34), 8), GOLD)
    eyes(c, 80, 78, 14, 6)
    smile(c, 80, 98, 10, 2.6)
    return c


def final_star():
    # A four-pointed sky-blue sparkle without a face: level 4 has a yellow five-pointed star
    # with a face among its items, and a child must not take one for the other.
    c = Canvas(160, 160)
    c.fill(circle(80, 80, 40), (200, 240, 255), 0.5)
    c.part(polygon(star_points(80, 80, 74, 20, 4, -90), 6), (110, 205, 250), 5.0)
    c.fill(circle(68, 66, 9), WHITE, 0.8)
    for x, y, r in ((132, 30, 12), (30, 128, 10)):
        c.part(polygon(star_points(x, y, r, r * 0.35, 4, -90), 2), (180, 230, 255), 2.5)
    return c


def final_heart():
    c = Canvas(160, 160)
    heart = circle(56, 62, 36) | circle(104, 62, 36) | polygon([(24, 76), (136, 76), (80, 140)],
                                                               4)
    c.part(heart, (240, 80, 120))
    c.fill(ellipse(50, 50, 12, 8, -30), WHITE, 0.5)
    return c


def spark():
    c = Canvas(64, 64)
    for r, a in ((30, 0.12), (22, 0.2), (14, 0.35), (8, 0.6), (4, 1.0)):
        c.fill(circle(32, 32, r), WHITE, a)
    return c


def burst():
    c = Canvas(128, 128)
    for k in range(12):
        a = math.radians(k * 30)
        c.fill(capsule(64 + 14 * math.cos(a), 64 + 14 * math.sin(a), 64 + 56 * math.cos(a),
                       64 + 56 * math.sin(a), 4), WHITE, 0.9)
    c.fill(circle(64, 64, 12), WHITE)
    return c


def confetti():
    c = Canvas(32, 20)
    c.fill(rrect(16, 10, 13, 7, 3), WHITE)
    return c


# --- props -----------------------------------------------------------------------------------

def prop_cloud():
    c = Canvas(360, 200)
    shape = circle(110, 120, 56) | circle(180, 90, 70) | circle(256, 118, 54) | \
        rrect(180, 140, 130, 36, 36)
    c.part(shape, WHITE, 5.0, (180, 200, 226))
    return c


def prop_sun():
    c = Canvas(300, 300)
    for k in range(12):
        a = math.radians(k * 30)
        c.part(capsule(150 + 96 * math.cos(a), 150 + 96 * math.sin(a), 150 + 130 * math.cos(a),
                       150 + 130 * math.sin(a), 10), (255, 190, 40), 4.0)
    c.part(circle(150, 150, 84), (255, 214, 64))
    eyes(c, 150, 138, 26, 9)
    smile(c, 150, 170, 20, 4)
    cheeks(c, 150, 164, 48, 12)
    return c


def prop_tree():
    c = Canvas(360, 480)
    c.part(rrect(180, 380, 34, 100, 12), (140, 92, 52))
    crown = circle(180, 150, 110) | circle(96, 220, 80) | circle(264, 220, 80) | \
        circle(180, 250, 90)
    c.part(crown, (86, 170, 80))
    for x, y in ((130, 140), (220, 200), (160, 250), (250, 130)):
        c.fill(circle(x, y, 16), lighter((86, 170, 80), 0.3))
    return c


def prop_fir(snow=False):
    c = Canvas(300, 480)
    c.part(rrect(150, 440, 24, 36, 6), (120, 80, 46))
    green = (46, 125, 80)
    for top, bottom, half in ((30, 170, 80), (100, 290, 112), (190, 410, 140)):
        tri = polygon([(150, top), (150 + half, bottom), (150 - half, bottom)], 10)
        c.part(tri, green)
        if snow:
            c.fill(tri & rrect(150, top + 30, 60, 30), WHITE)
    return c


def prop_bush():
    c = Canvas(340, 200)
    shape = circle(90, 130, 66) | circle(170, 96, 80) | circle(254, 130, 66) | \
        rrect(170, 160, 140, 34, 30)
    c.part(shape, (102, 176, 70))
    for x, y, col in ((110, 110, (255, 110, 150)), (200, 80, (255, 230, 90)),
                      (250, 140, (255, 110, 150)), (160, 150, (255, 255, 255))):
        c.part(circle(x, y, 9), col, 3.0)
    return c


def prop_rock():
    c = Canvas(260, 170)
    c.part(polygon([(34, 136), (54, 70), (110, 36), (186, 48), (226, 104), (222, 136)], 24),
           (150, 150, 162))
    c.fill(ellipse(110, 70, 40, 16, -20), WHITE, 0.3)
    return c


def prop_fence():
    c = Canvas(520, 200)
    wood = (214, 170, 110)
    c.part(rrect(260, 90, 250, 12, 6), wood)
    c.part(rrect(260, 150, 250, 12, 6), wood)
    for k in range(6):
        x = 44 + k * 86
        c.part(polygon([(x - 26, 190), (x - 26, 40), (x, 14), (x + 26, 40), (x + 26, 190)], 6),
               wood)
    return c


def prop_reeds():
    c = Canvas(200, 400)
    for x, top, lean in ((60, 60, -20), (100, 30, 0), (140, 80, 20)):
        c.part(capsule(x, 400, x + lean, top + 70, 5), (90, 150, 60), 3.0)
        c.part(capsule(x + lean, top + 70, x + lean * 1.1, top, 12), (140, 90, 50), 4.0)
    return c


def prop_mantis():
    c = Canvas(300, 360)
    green = (130, 200, 80)
    for x0, y0, x1, y1 in ((150, 250, 90, 340), (150, 250, 210, 340), (150, 210, 100, 300),
                           (150, 210, 200, 300)):
        c.part(capsule(x0, y0, x1, y1, 6), green, 4.0)
    c.part(ellipse(150, 250, 40, 80, 10), green)
    c.part(capsule(140, 180, 150, 110, 14), green)
    for s in (-1, 1):
        c.part(capsule(150 + s * 10, 150, 150 + s * 60, 170, 9), green, 4.0)
        c.part(capsule(150 + s * 60, 170, 150 + s * 50, 110, 8), green, 4.0)
    c.part(polygon([(110, 70), (190, 70), (150, 120)], 10), green)
    c.part(capsule(128, 64, 90, 10, 2.5), INK, 0)
    c.part(capsule(172, 64, 210, 10, 2.5), INK, 0)
    big_eye(c, 120, 70, 14)
    big_eye(c, 180, 70, 14)
    return c


def prop_spider():
    c = Canvas(260, 300)
    c.fill(capsule(130, 0, 130, 120, 1.5), (200, 200, 210))
    dark = (70, 60, 80)
    for s in (-1, 1):
        for k in range(4):
            y = 150 + k * 22
            c.part(capsule(130, y, 130 + s * 70, y - 30 + k * 12, 5) |
                   capsule(130 + s * 70, y - 30 + k * 12, 130 + s * 110, y + 30 + k * 8, 4),
                   dark, 3.0)
    c.part(circle(130, 200, 52), dark)
    c.part(circle(130, 140, 32), dark)
    big_eye(c, 116, 136, 11)
    big_eye(c, 144, 136, 11)
    smile(c, 130, 166, 10, 2.6, WHITE)
    return c


def prop_web():
    c = Canvas(300, 300)
    grey = (235, 238, 246)
    for k in range(8):
        a = math.radians(k * 45)
        c.fill(capsule(150, 150, 150 + 140 * math.cos(a), 150 + 140 * math.sin(a), 1.6), grey)
    for r in (30, 60, 90, 120):
        pts = [(150 + r * math.cos(math.radians(k * 45)), 150 + r * math.sin(math.radians(k * 45)))
               for k in range(8)]
        for i in range(8):
            a, b = pts[i], pts[(i + 1) % 8]
            c.fill(capsule(a[0], a[1], b[0], b[1], 1.6), grey)
    return c


def prop_drum():
    c = Canvas(280, 280)
    c.part(capsule(40, 40, 120, 110, 6), (200, 160, 110), 4.0)
    c.part(circle(36, 36, 12), (240, 240, 240), 4.0)
    body = rrect(140, 180, 110, 70, 20)
    c.part(body, RED)
    for k in range(5):
        x = 50 + k * 45
        c.fill(body & capsule(x, 120, x + 22, 240, 3), GOLD)
    c.part(ellipse(140, 116, 110, 30), (250, 246, 232))
    c.part(rrect(140, 246, 112, 8, 6), GOLD, 3.0)
    return c


def prop_door(open_):
    c = Canvas(300, 480)
    c.part(rrect(150, 250, 130, 226, 16), (150, 100, 60))
    if open_:
        c.fill(rrect(150, 256, 112, 216, 6), (60, 40, 40))
        c.part(polygon([(40, 30), (96, 60), (96, 452), (40, 476)], 6), (190, 130, 80))
    else:
        c.part(rrect(150, 256, 112, 216, 10), (190, 130, 80))
        for y in (140, 340):
            c.fill(rrect(150, y, 80, 70, 10), darker((190, 130, 80), 0.15))
        c.part(circle(232, 256, 12), GOLD, 4.0)
    return c


def prop_chest(open_):
    c = Canvas(300, 260)
    wood = (170, 110, 60)
    if open_:
        c.part(rrect(150, 70, 120, 50, 30), darker(wood, 0.1))
        for x, y, col in ((110, 120, GOLD), (150, 110, (255, 110, 150)), (190, 122, GOLD)):
            c.part(circle(x, y, 20), col, 4.0)
    c.part(rrect(150, 180, 130, 66, 14), wood)
    if not open_:
        c.part(rrect(150, 100, 130, 34, 30), wood)
    c.fill(rrect(150, 180, 130, 6), darker(wood, 0.3))
    c.part(rrect(150, 160, 16, 22, 4), GOLD, 4.0)
    return c


def prop_window(night):
    c = Canvas(360, 320)
    sky = (40, 50, 110) if night else (150, 210, 250)
    c.part(rrect(180, 160, 160, 140, 16), WHITE, 8.0, (150, 110, 80))
    c.fill(rrect(180, 160, 140, 120, 6), sky)
    if night:
        c.fill(circle(250, 90, 26) - circle(264, 80, 24), (255, 236, 150))
        for x, y in ((90, 80), (140, 120), (230, 200), (100, 220)):
            c.fill(polygon(star_points(x, y, 8, 3)), (255, 240, 190))
    else:
        c.fill(circle(110, 90, 30), (255, 214, 64))
        c.fill(circle(230, 200, 30) | circle(270, 190, 36) | circle(300, 210, 26), WHITE)
    c.fill(rrect(180, 160, 6, 130), WHITE)
    c.fill(rrect(180, 160, 150, 6), WHITE)
    return c


# --- the registry ----------------------------------------------------------------------------

def _registry():
    s = {}
    for pose in ("idle", "hello", "what", "way", "clap"):
        s[f"guide/pomsy_{pose}"] = (lambda p=pose: pomsy(p))
    s["ui/button_green"] = lambda: wide_button(GREEN)
    s["ui/button_blue"] = lambda: wide_button(BLUE)
    s["ui/link_button"] = lambda: wide_button(BLUE, 640, 100)
    s["ui/button_orange"] = lambda: wide_button(ORANGE)
    for n in range(1, 9):
        s[f"ui/level_button_{n}"] = (lambda k=n: level_button(k))
    s["ui/mark_complete"] = lambda: mark(True)
    s["ui/mark_incomplete"] = lambda: mark(False)
    s["ui/arrow_next"] = arrow_next
    s["ui/more_games"] = more_games
    s["ui/home"] = lambda: round_button(140, BLUE, glyph_home)
    s["ui/close"] = lambda: round_button(120, RED, glyph_cross)
    s["ui/ok"] = lambda: round_button(120, GREEN, glyph_check)
    s["ui/skip"] = lambda: round_button(120, ORANGE, glyph_arrow)
    s["ui/settings_button"] = lambda: round_button(160, (120, 144, 156), glyph_gear)
    s["ui/language_toggle"] = lambda: round_button(160, (255, 213, 79), glyph_globe)
    s["ui/lock"] = lambda: round_button(160, (126, 87, 194), glyph_lock)
    s["ui/sound_on"] = lambda: round_button(140, GREEN, glyph_speaker)
    s["ui/sound_off"] = lambda: _off(round_button(140, (158, 158, 158),
                                                  lambda c, x, y, r: glyph_speaker(c, x, y, r,
                                                                                   False)))
    s["ui/music_on"] = lambda: round_button(140, GREEN, glyph_note)
    s["ui/music_off"] = lambda: _off(round_button(140, (158, 158, 158), glyph_note))
    s["ui/slider_back"] = lambda: slider((207, 216, 220))
    s["ui/slider_fill"] = lambda: slider((129, 199, 132))
    s["ui/slider_knob"] = slider_knob
    s["ui/panel_row"] = lambda: item_panel(200, (255, 253, 240), (200, 170, 110))
    s["ui/panel_row_low"] = lambda: item_panel(214, (214, 232, 206), (70, 110, 80))
    s["ui/panel_two_rows"] = lambda: item_panel(320, (230, 246, 255), (90, 150, 200))
    s["ui/popup_frame"] = popup_frame
    s["ui/settings_panel"] = lambda: card(760, 560, CREAM, 50, 10, (120, 100, 160))
    s["ui/privacy_panel"] = lambda: card(1300, 820, CREAM, 56, 10, (120, 100, 160))
    s["ui/privacy_tab"] = lambda: card(480, 110, WHITE, 36, 6, (170, 170, 180))
    s["ui/rate_window"] = _rate_window
    s["ui/star"] = menu_star
    s["ui/language_panel"] = lambda: card(1240, 180, (255, 255, 255), 60, 8, (120, 100, 160),
                                          0.85)
    s["ui/gate_panel"] = lambda: card(1500, 960, CREAM, 60, 10, (126, 87, 194))
    s["ui/gate_key"] = lambda: wide_button(BLUE, 160, 150)
    s["ui/gate_slot"] = lambda: card(100, 90, WHITE, 24, 6, (126, 87, 194))
    s["ui/loading"] = loading
    for lang in ("en", "ru", "es", "it", "zh", "de"):
        s[f"ui/flag_{lang}"] = (lambda l=lang: flag(l, True))
        s[f"ui/flag_{lang}_off"] = (lambda l=lang: flag(l, False))
        s[f"ui/label_{lang}"] = (lambda l=lang: language_label(l))
    s["menu/logo"] = _logo
    s["minigames/frog"] = lambda: frog_big(False)
    s["minigames/frog_tongue"] = lambda: frog_big(True)
    s["minigames/tongue"] = tongue
    s["minigames/tongue_tip"] = tongue_tip
    s["minigames/dragonfly"] = lambda: items_art.render_item("dragonfly")
    for k in range(len(SINGER_COLOURS)):
        s[f"minigames/singer_{k + 1}"] = (lambda i=k: singer(i, False))
        s[f"minigames/singer_{k + 1}_croak"] = (lambda i=k: singer(i, True))
        s[f"minigames/note_{k + 1}"] = (lambda i=k: note(SINGER_COLOURS[i]))
    s["minigames/note_grey"] = lambda: note((200, 200, 206))
    s["minigames/conductor"] = conductor
    s["minigames/lily_pad"] = lily_pad
    for k, col in enumerate([(239, 83, 80), (66, 165, 245), (255, 202, 40), (102, 187, 106),
                             (171, 71, 188)]):
        s[f"final/balloon_{k + 1}"] = (lambda cc=col: balloon(cc))
    s["final/star"] = final_star
    s["final/heart"] = final_heart
    s["fx/spark"] = spark
    s["fx/burst"] = burst
    s["fx/confetti"] = confetti
    s["props/cloud"] = prop_cloud
    s["props/sun"] = prop_sun
    s["props/tree"] = prop_tree
    s["props/fir"] = prop_fir
    s["props/fir_snow"] = lambda: prop_fir(True)
    s["props/bush"] = prop_bush
    s["props/rock"] = prop_rock
    s["props/fence"] = prop_fence
    s["props/reeds"] = prop_reeds
    s["props/mantis"] = prop_mantis
    s["props/spider"] = prop_spider
    s["props/web"] = prop_web
    s["props/drum"] = prop_drum
    s["props/door_closed"] = lambda: prop_door(False)
    s["props/door_open"] = lambda: prop_door(True)
    s["props/chest_closed"] = lambda: prop_chest(False)
    s["props/chest_open"] = lambda: prop_chest(True)
    s["props/window_day"] = lambda: prop_window(False)
    s["props/window_night"] = lambda: prop_window(True)
    return s


def _off(c):
    r = c.w / 2 - 8
    slash(c, c.w / 2, c.h / 2, r)
    return c


def _rate_window():
    # Stars along the top; the question and the two answers go below them.
    c = card(1200, 720, CREAM, 56, 10, (255, 170, 40))
    for k in range(5):
        x = 360 + k * 120
        c.part(polygon(star_points(x, 125, 50, 23), 5), GOLD, 5.0)
    return c


def _logo():
    text = "Seek & Find"
    c = Canvas(1200, 360)
    c.fill(rrect(600, 180, 580, 160, 80).grow(10), (120, 80, 200))
    c.fill(rrect(600, 180, 580, 160, 80), (255, 250, 236))
    colours = [RED, ORANGE, GOLD, GREEN, WHITE, (255, 112, 67), WHITE, BLUE, (171, 71, 188),
               (236, 64, 122), (38, 166, 154)]
    c.text(text, 600, 172, 190, colours, 6)
    return c


SPRITES = _registry()
