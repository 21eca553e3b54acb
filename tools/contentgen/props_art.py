"""Scenery that hides and lives in the level pictures: things a tap opens or pushes aside (a
box, curtains, a haystack, a hollow log, a snowdrift, a lily pad, a crate), things that switch
(a lantern and its glow, a rainbow), toys that move (a pinwheel) and the small animals that go
about their business in the pictures (a mouse, a worm, a songbird, bubbles, a dragonfly).

None of them is an item to find: they are drawn plainer than the items, without the item's
big friendly face, so that a child tells a prop from a find."""

import math

from .canvas import Canvas, capsule, circle, darker, ellipse, lighter, polygon, rrect
from .items_art import WHITE, big_eye

CARDBOARD = (205, 160, 105)
WOOD = (160, 108, 62)
HAY = (238, 200, 90)
LEAF = (86, 170, 80)


def box(open_):
    c = Canvas(300, 260)
    if open_:
        # The flaps stand up and the inside shows dark.
        c.part(polygon([(40, 96), (12, 30), (86, 56), (100, 104)], 6), lighter(CARDBOARD, 0.1))
        c.part(polygon([(260, 96), (288, 30), (214, 56), (200, 104)], 6), lighter(CARDBOARD, 0.1))
        c.part(rrect(150, 104, 112, 18, 6), darker(CARDBOARD, 0.55))
    c.part(rrect(150, 178, 120, 74, 8), CARDBOARD)
    if not open_:
        c.part(rrect(150, 100, 128, 18, 6), lighter(CARDBOARD, 0.12))
        c.fill(rrect(150, 100, 22, 18), (220, 200, 160))
    c.fill(rrect(150, 178, 22, 74), (225, 205, 165))
    c.fill(rrect(96, 200, 30, 14, 4), darker(CARDBOARD, 0.25))
    return c


def curtain(open_):
    c = Canvas(380, 440)
    red = (200, 60, 80)
    c.part(rrect(190, 24, 184, 12, 6), WOOD, 4.0)
    if open_:
        for x, s in ((40, 1), (340, -1)):
            c.part(polygon([(x - 34 * s, 36), (x + 34 * s, 36), (x + 20 * s, 250),
                            (x + 40 * s, 430), (x - 34 * s, 430)], 10), red)
            c.fill(rrect(x + 10 * s, 250, 34, 10, 5), (255, 200, 40))
    else:
        c.part(rrect(190, 232, 176, 198, 10), red)
        for k in range(1, 8):
            x = 14 + k * 44
            c.fill(capsule(x, 50, x, 420, 4), darker(red, 0.2))
        c.fill(rrect(190, 232, 3, 198), darker(red, 0.45))
    return c


def haystack():
    c = Canvas(340, 260)
    c.part(polygon([(50, 214), (84, 120), (134, 80), (206, 80), (256, 120), (290, 214)], 36), HAY)
    for x0, y0, x1, y1 in ((80, 120, 110, 200), (150, 70, 170, 150), (220, 110, 250, 210),
                           (120, 190, 140, 240), (260, 170, 280, 230)):
        c.fill(capsule(x0, y0, x1, y1, 3), darker(HAY, 0.25))
    return c


def log():
    c = Canvas(440, 220)
    bark = (130, 86, 52)
    c.part(rrect(230, 120, 190, 74, 40), bark)
    for x in (150, 230, 310):
        c.fill(capsule(x, 70, x + 20, 170, 4), darker(bark, 0.25))
    c.part(ellipse(56, 120, 46, 80), (200, 160, 110))
    c.fill(ellipse(56, 120, 26, 52), (70, 46, 30))
    c.part(circle(330, 58, 22) | circle(360, 62, 18), LEAF, 4.0)
    return c


def snowdrift():
    c = Canvas(400, 220)
    shape = circle(110, 150, 80) | circle(210, 110, 100) | circle(310, 150, 80) | \
        rrect(200, 180, 190, 36, 20)
    c.part(shape, (245, 250, 255), 5.0, (170, 200, 230))
    c.fill(ellipse(170, 80, 50, 14, -15), WHITE, 0.8)
    return c


def lilypad():
    c = Canvas(320, 170)
    pad = ellipse(160, 96, 150, 64) - polygon([(160, 96), (250, 40), (290, 70)])
    c.part(pad, (70, 160, 90))
    c.fill(capsule(160, 96, 60, 120, 3) | capsule(160, 96, 100, 50, 3) |
           capsule(160, 96, 230, 140, 3), darker((70, 160, 90), 0.2))
    c.part(circle(90, 70, 20) | circle(110, 60, 18) | circle(80, 52, 16), (250, 170, 200), 3.0)
    return c


def crate():
    c = Canvas(300, 300)
    c.part(rrect(150, 150, 130, 130, 6), WOOD)
    for y in (60, 150, 240):
        c.fill(rrect(150, y, 124, 12), darker(WOOD, 0.2))
    c.fill(capsule(40, 40, 260, 260, 10), darker(WOOD, 0.3))
    return c


def lantern():
    c = Canvas(160, 260)
    c.fill(capsule(80, 0, 80, 40, 3), (90, 80, 80))
    c.part(rrect(80, 48, 46, 10, 4), (80, 80, 90), 3.0)
    c.part(rrect(80, 140, 52, 86, 14), (255, 236, 170), 6.0, (80, 80, 90))
    c.fill(ellipse(80, 150, 18, 30), (255, 190, 60))
    c.part(rrect(80, 236, 56, 12, 4), (80, 80, 90), 3.0)
    return c


def glow():
    c = Canvas(300, 300)
    for r, a in ((150, 0.18), (115, 0.22), (80, 0.3)):
        c.fill(circle(150, 150, r), (255, 230, 120), a)
    return c


def rainbow():
    c = Canvas(600, 320)
    colours = [(240, 80, 80), (255, 160, 60), (255, 220, 80), (110, 200, 100), (80, 150, 240),
               (150, 100, 220)]
    for k, col in enumerate(colours):
        r = 290 - k * 24
        c.fill(circle(300, 320, r) - circle(300, 320, r - 24), col, 0.9)
    return c


def pinwheel():
    c = Canvas(240, 240)
    colours = [(240, 80, 80), (255, 200, 60), (80, 150, 240), (110, 200, 100)]
    for k, col in enumerate(colours):
        a = math.radians(90 * k)
        b = math.radians(90 * k + 70)
        c.part(polygon([(120, 120), (120 + 100 * math.cos(a), 120 + 100 * math.sin(a)),
                        (120 + 70 * math.cos(b), 120 + 70 * math.sin(b))], 6), col, 4.0)
    c.part(circle(120, 120, 14), WHITE, 4.0)
    return c


def mouse():
    c = Canvas(180, 130)
    grey = (170, 160, 170)
    c.fill(capsule(30, 100, 4, 70, 4), darker(grey, 0.3))
    c.part(ellipse(90, 90, 56, 34), grey)
    c.part(circle(138, 66, 26), grey)
    c.part(circle(128, 36, 16), (240, 180, 190), 4.0, darker(grey))
    big_eye(c, 146, 62, 6)
    c.fill(circle(164, 72, 5), (240, 120, 140))
    return c


def worm():
    c = Canvas(180, 100)
    pink = (240, 150, 160)
    c.part(capsule(20, 80, 60, 60, 14) | capsule(60, 60, 100, 76, 14) |
           capsule(100, 76, 140, 50, 14), pink)
    big_eye(c, 146, 44, 7)
    return c


def songbird():
    c = Canvas(160, 140)
    blue = (90, 160, 230)
    c.part(polygon([(20, 60), (50, 80), (24, 96)], 4), darker(blue, 0.2), 3.0)
    c.part(ellipse(80, 82, 50, 36), blue)
    c.part(circle(116, 54, 26), blue)
    c.part(polygon([(138, 50), (158, 58), (138, 64)], 2), (255, 170, 40), 3.0)
    big_eye(c, 120, 48, 7)
    c.fill(capsule(74, 118, 70, 136, 3) | capsule(92, 118, 96, 136, 3), (230, 140, 40))
    return c


def bubbles():
    c = Canvas(120, 200)
    for x, y, r in ((60, 170, 24), (40, 110, 16), (74, 64, 12), (52, 24, 8)):
        c.fill(circle(x, y, r) - circle(x, y, r - 4), (220, 240, 255), 0.9)
        c.fill(circle(x - r / 3, y - r / 3, r / 4), WHITE, 0.8)
    return c


def dragonfly():
    c = Canvas(200, 150)
    body = (60, 170, 200)
    for y, lean in ((56, -1), (86, 1)):
        c.fill(ellipse(70, y, 52, 16, 20 * lean), (210, 240, 255), 0.75)
        c.fill(ellipse(130, y, 52, 16, -20 * lean), (210, 240, 255), 0.75)
    c.part(capsule(20, 72, 150, 72, 8), body, 3.0)
    c.part(circle(164, 72, 16), body, 3.0)
    big_eye(c, 170, 66, 6)
    return c


def web():
    c = Canvas(200, 200)
    for k in range(8):
        a = math.radians(k * 45)
        c.fill(capsule(100, 100, 100 + 96 * math.cos(a), 100 + 96 * math.sin(a), 1.5),
               (235, 235, 245))
    for r in (30, 55, 80):
        c.fill(circle(100, 100, r) - circle(100, 100, r - 2.5), (235, 235, 245))
    return c


SPRITES = {
    "props/box_closed": lambda: box(False),
    "props/box_open": lambda: box(True),
    "props/curtain_closed": lambda: curtain(False),
    "props/curtain_open": lambda: curtain(True),
    "props/haystack": haystack,
    "props/log": log,
    "props/snowdrift": snowdrift,
    "props/lilypad": lilypad,
    "props/crate": crate,
    "props/lantern": lantern,
    "props/glow": glow,
    "props/rainbow": rainbow,
    "props/pinwheel": pinwheel,
    "props/mouse": mouse,
    "props/worm": worm,
    "props/songbird": songbird,
    "props/bubbles": bubbles,
    "props/dragonfly": dragonfly,
    "props/web_small": web,
}

