"""Pictures of the items to find: one small cartoon per item, 256 x 256 with transparency.

Every picture is built from a few outlined parts (head, ears, muzzle...) in a colour of its own,
so that the grey panel icon still shows a recognisable silhouette.
"""

import math

from .canvas import (Canvas, arc, capsule, circle, darker, ellipse, lighter, polygon, rrect,
                     star_points)

SIZE = 256   # panel icons and scene pictures
LARGE = 512  # the picture shown in the find popup
INK = (45, 32, 42)
WHITE = (255, 255, 255)
PINK = (255, 150, 170)
OUT = 6.0


# --- faces -----------------------------------------------------------------------------------

def eye(c, x, y, r=9.0, ry=None):
    c.fill(ellipse(x, y, r, ry or r * 1.2), INK)
    c.fill(circle(x + r * 0.35, y - r * 0.45, r * 0.38), WHITE)


def eyes(c, cx, y, gap, r=9.0):
    eye(c, cx - gap, y, r)
    eye(c, cx + gap, y, r)


def big_eye(c, x, y, r, iris=INK):
    """An eye with white around it, for dark faces."""
    c.part(circle(x, y, r), WHITE, 3.0, INK)
    c.fill(circle(x, y + r * 0.15, r * 0.6), iris)
    if iris != INK:
        c.fill(circle(x, y + r * 0.15, r * 0.32), INK)
    c.fill(circle(x + r * 0.22, y - r * 0.15, r * 0.2), WHITE)


def smile(c, cx, cy, r=16.0, t=3.2, color=INK):
    c.fill(arc(cx, cy - r * 0.5, r, t, 35, 145), color)


def cheeks(c, cx, cy, gap, r=11.0):
    c.fill(ellipse(cx - gap, cy, r, r * 0.7), PINK, 0.55)
    c.fill(ellipse(cx + gap, cy, r, r * 0.7), PINK, 0.55)


def nostrils(c, cx, cy, gap, r=5.0, color=None):
    col = color or darker(PINK, 0.5)
    c.fill(ellipse(cx - gap, cy, r, r * 1.3), col)
    c.fill(ellipse(cx + gap, cy, r, r * 1.3), col)


def whiskers(c, cx, cy, spread=52.0, color=INK):
    for side in (-1, 1):
        for dy in (-8, 4):
            c.fill(capsule(cx + side * 18, cy + dy * 0.5, cx + side * spread, cy + dy * 1.4, 1.6),
                   color)


def highlight(c, x, y, rx, ry, angle=-30.0, alpha=0.45):
    c.fill(ellipse(x, y, rx, ry, angle), WHITE, alpha)


# --- farm ------------------------------------------------------------------------------------

def draw_cow(c):
    body = (246, 242, 234)
    c.part(capsule(92, 62, 74, 36, 9), (232, 206, 150))
    c.part(capsule(164, 62, 182, 36, 9), (232, 206, 150))
    c.part(ellipse(50, 98, 30, 15, -25), body)
    c.part(ellipse(206, 98, 30, 15, 25), body)
    head = ellipse(128, 122, 74, 70)
    c.part(head, body)
    c.fill(head & ellipse(92, 92, 30, 24, 20), INK)
    c.fill(head & ellipse(178, 138, 22, 30, -10), INK)
    c.part(ellipse(128, 178, 56, 38), (250, 180, 190))
    nostrils(c, 128, 178, 20, 6, (190, 90, 110))
    eyes(c, 128, 118, 30)


def draw_pig(c):
    pink = (248, 170, 188)
    c.part(polygon([(48, 92), (66, 32), (108, 70)], 6), pink)
    c.part(polygon([(208, 92), (190, 32), (148, 70)], 6), pink)
    c.part(ellipse(128, 138, 86, 78), pink)
    c.part(ellipse(128, 160, 36, 26), (240, 138, 162))
    nostrils(c, 128, 160, 12, 5, (190, 80, 110))
    eyes(c, 128, 116, 34)
    cheeks(c, 128, 150, 60)
    smile(c, 128, 200, 14)


def draw_sheep(c):
    wool = (250, 250, 244)
    for i in range(10):
        a = math.radians(i * 36)
        c.part(circle(128 + 78 * math.cos(a), 126 + 74 * math.sin(a), 30), wool, 5.0)
    c.fill(circle(128, 126, 80), wool)
    c.part(ellipse(60, 132, 26, 13, 20), (92, 80, 96))
    c.part(ellipse(196, 132, 26, 13, -20), (92, 80, 96))
    c.part(ellipse(128, 144, 46, 58), (92, 80, 96))
    for x, y in ((104, 92), (128, 84), (152, 92)):
        c.part(circle(x, y, 20), wool, 4.0)
    big_eye(c, 108, 134, 11)
    big_eye(c, 148, 134, 11)
    smile(c, 128, 182, 12, 3.0, (240, 220, 230))


def draw_horse(c):
    brown = (190, 124, 72)
    mane = (96, 58, 30)
    c.part(polygon([(86, 74), (92, 20), (120, 60)], 5), brown)
    c.part(polygon([(170, 74), (164, 20), (136, 60)], 5), brown)
    c.part(ellipse(128, 128, 62, 88), brown)
    c.part(ellipse(128, 56, 30, 24), mane)
    c.part(ellipse(128, 188, 54, 40), (226, 176, 128))
    nostrils(c, 128, 192, 20, 6, (120, 70, 40))
    c.fill(ellipse(128, 100, 10, 20), (250, 240, 226))
    eyes(c, 128, 118, 30)


def draw_hen(c):
    red = (230, 50, 50)
    brown = (222, 132, 76)
    for x, y, r in ((104, 64, 18), (128, 52, 21), (152, 64, 18)):
        c.part(circle(x, y, r), red)
    c.part(ellipse(128, 142, 76, 80), brown)
    c.part(ellipse(70, 176, 30, 40, 20), darker(brown, 0.25))
    c.part(ellipse(186, 176, 30, 40, -20), darker(brown, 0.25))
    c.part(ellipse(128, 186, 12, 18), red)
    c.part(polygon([(108, 140), (148, 140), (128, 172)], 4), (255, 190, 40))
    eyes(c, 128, 118, 28)


def draw_goat(c):
    fur = (222, 212, 198)
    horn = (150, 138, 124)
    c.part(arc(80, 70, 34, 8, 200, 300), horn)
    c.part(arc(176, 70, 34, 8, 240, 340), horn)
    c.part(ellipse(56, 114, 32, 13, 25), fur)
    c.part(ellipse(200, 114, 32, 13, -25), fur)
    c.part(polygon([(108, 190), (148, 190), (128, 246)], 6), (196, 184, 168))
    c.part(ellipse(128, 128, 64, 80), fur)
    c.part(ellipse(128, 180, 42, 28), (244, 200, 200))
    nostrils(c, 128, 180, 14, 5, (170, 100, 110))
    eyes(c, 128, 118, 28)


def draw_dog(c):
    fur = (206, 150, 92)
    ear = (120, 80, 48)
    c.part(ellipse(58, 128, 26, 56, 18), ear)
    c.part(ellipse(198, 128, 26, 56, -18), ear)
    c.part(circle(128, 132, 78), fur)
    c.fill(circle(128, 132, 78) & ellipse(160, 104, 26, 24), darker(fur, 0.2))
    c.part(ellipse(128, 170, 46, 34), (246, 226, 200))
    c.part(rrect(128, 204, 12, 14, 10), (240, 100, 120), 3.0)
    c.part(ellipse(128, 156, 17, 12), INK, 2.0)
    smile(c, 128, 186, 12)
    eyes(c, 128, 114, 30)


def draw_cat(c):
    fur = (244, 160, 64)
    c.part(polygon([(50, 120), (58, 36), (112, 78)], 5), fur)
    c.part(polygon([(206, 120), (198, 36), (144, 78)], 5), fur)
    c.fill(polygon([(64, 100), (66, 58), (96, 82)]), PINK)
    c.fill(polygon([(192, 100), (190, 58), (160, 82)]), PINK)
    head = ellipse(128, 142, 84, 74)
    c.part(head, fur)
    for dx in (-18, 0, 18):
        c.fill(head & capsule(128 + dx, 66, 128 + dx * 1.2, 92, 5), darker(fur, 0.3))
    c.part(polygon([(118, 150), (138, 150), (128, 161)], 2), (240, 110, 130), 2.0)
    c.fill(arc(119, 164, 9, 2.6, 20, 160), INK)
    c.fill(arc(137, 164, 9, 2.6, 20, 160), INK)
    whiskers(c, 128, 160, 70)
    eye(c, 98, 124, 9, 13)
    eye(c, 158, 124, 9, 13)


# --- garden ----------------------------------------------------------------------------------

def draw_butterfly(c):
    top, low = (255, 120, 180), (255, 176, 72)
    c.part(ellipse(78, 88, 52, 44, -25), top)
    c.part(ellipse(178, 88, 52, 44, 25), top)
    c.part(ellipse(88, 168, 38, 34, 20), low)
    c.part(ellipse(168, 168, 38, 34, -20), low)
    for x, y, r in ((70, 84, 16), (186, 84, 16), (92, 170, 10), (164, 170, 10)):
        c.fill(circle(x, y, r), lighter(top, 0.6))
    c.part(capsule(110, 40, 96, 14, 2.5), INK, 0)
    c.part(capsule(146, 40, 160, 14, 2.5), INK, 0)
    c.fill(circle(96, 14, 6), INK)
    c.fill(circle(160, 14, 6), INK)
    c.part(capsule(128, 70, 128, 200, 13), (110, 84, 130))
    c.part(circle(128, 58, 22), (110, 84, 130))
    eye(c, 120, 56, 4.5)
    eye(c, 136, 56, 4.5)


def draw_ladybug(c):
    red = (232, 52, 48)
    for side in (-1, 1):
        for y in (110, 150, 190):
            c.fill(capsule(128 + side * 60, y, 128 + side * 104, y + 10, 5), INK)
    c.part(circle(128, 70, 46), INK)
    shell = circle(128, 146, 80)
    c.part(shell, red)
    c.fill(shell & rrect(128, 146, 3, 90), INK)
    for x, y, r in ((92, 118, 14), (164, 118, 14), (84, 170, 12), (172, 170, 12),
                    (110, 204, 10), (146, 204, 10)):
        c.fill(shell & circle(x, y, r), INK)
    highlight(c, 90, 96, 22, 10)
    big_eye(c, 110, 52, 10)
    big_eye(c, 146, 52, 10)


def draw_snail(c):
    body = (206, 220, 110)
    shell = (232, 150, 70)
    c.part(capsule(24, 214, 226, 214, 18), body)
    c.part(capsule(56, 210, 48, 128, 22), body)
    c.part(capsule(40, 116, 28, 72, 3), INK, 0)
    c.part(capsule(58, 114, 66, 70, 3), INK, 0)
    c.fill(circle(28, 70, 8), INK)
    c.fill(circle(66, 68, 8), INK)
    c.part(circle(152, 140, 72), shell)
    for r in (52, 34, 16):
        c.fill(arc(152 + (52 - r) * 0.2, 140, r, 4, -60, 250), darker(shell, 0.35))
    eye(c, 42, 138, 5)
    eye(c, 62, 138, 5)
    smile(c, 52, 166, 9, 2.5)


def draw_bee(c):
    yellow = (255, 210, 60)
    c.fill(ellipse(122, 70, 30, 44, -20), (200, 235, 255), 0.9)
    c.fill(ellipse(170, 74, 28, 40, 20), (200, 235, 255), 0.9)
    c.fill(ellipse(122, 70, 30, 44, -20).grow(3) - ellipse(122, 70, 30, 44, -20), (90, 130, 170))
    c.fill(ellipse(170, 74, 28, 40, 20).grow(3) - ellipse(170, 74, 28, 40, 20), (90, 130, 170))
    c.part(polygon([(226, 150), (248, 156), (226, 166)], 2), INK, 0)
    body = ellipse(146, 150, 84, 60)
    c.part(body, yellow)
    for x in (130, 170, 206):
        c.fill(body & rrect(x, 150, 10, 70), INK)
    c.part(capsule(52, 96, 36, 60, 3), INK, 0)
    c.part(capsule(74, 92, 84, 54, 3), INK, 0)
    c.fill(circle(36, 58, 7), INK)
    c.fill(circle(84, 52, 7), INK)
    c.part(circle(64, 142, 44), yellow)
    eyes(c, 64, 134, 16, 7)
    smile(c, 64, 160, 10, 2.6)
    cheeks(c, 64, 152, 28, 7)


def draw_flower(c):
    green = (90, 180, 80)
    c.part(capsule(128, 120, 128, 240, 8), green)
    c.part(ellipse(92, 200, 32, 14, -30), green)
    c.part(ellipse(164, 184, 32, 14, 30), green)
    petal = (255, 130, 200)
    for i in range(6):
        a = math.radians(i * 60 - 90)
        c.part(circle(128 + 50 * math.cos(a), 100 + 50 * math.sin(a), 32), petal)
    c.part(circle(128, 100, 34), (255, 214, 64))
    eyes(c, 128, 94, 12, 5)
    smile(c, 128, 112, 10, 2.6)


def draw_apple(c):
    red = (230, 60, 60)
    c.part(capsule(130, 60, 140, 24, 6), (120, 80, 50))
    c.part(ellipse(170, 34, 30, 14, -25), (100, 190, 80))
    c.part(circle(100, 140, 68) | circle(156, 140, 68) | ellipse(128, 172, 84, 62), red)
    highlight(c, 86, 112, 20, 32, 20, 0.5)


def draw_carrot(c):
    green = (90, 180, 80)
    for ang, x in ((-25, 104), (0, 128), (25, 152)):
        c.part(ellipse(x, 44, 14, 34, ang), green)
    orange = (255, 140, 42)
    c.part(polygon([(84, 78), (172, 78), (128, 242)], 16), orange)
    for y, w in ((112, 24), (146, 18), (180, 12)):
        c.fill(capsule(128 - w, y, 128 - w + 18, y + 4, 3), darker(orange, 0.3))
    c.fill(capsule(132, 128, 150, 132, 3), darker(orange, 0.3))


def draw_bird(c):
    blue = (80, 160, 230)
    c.part(capsule(112, 222, 106, 244, 4), (255, 160, 40), 3.0)
    c.part(capsule(144, 222, 150, 244, 4), (255, 160, 40), 3.0)
    for ang in (-30, -10, 10):
        c.part(ellipse(128 + ang, 42, 8, 22, ang), blue)
    c.part(circle(128, 138, 84), blue)
    c.part(ellipse(128, 172, 54, 44), (255, 240, 200))
    c.part(ellipse(50, 150, 22, 42, 20), darker(blue, 0.2))
    c.part(ellipse(206, 150, 22, 42, -20), darker(blue, 0.2))
    c.part(polygon([(114, 128), (142, 128), (128, 150)], 3), (255, 170, 40))
    eyes(c, 128, 106, 28)


# --- pond ------------------------------------------------------------------------------------

def draw_duck(c):
    yellow = (255, 214, 70)
    c.part(ellipse(128, 196, 92, 50), yellow)
    c.part(ellipse(170, 196, 40, 24, -15), darker(yellow, 0.15))
    c.part(circle(128, 108, 66), yellow)
    c.part(ellipse(128, 54, 10, 20, 15), yellow)
    c.part(ellipse(128, 138, 40, 16), (255, 150, 40))
    c.fill(capsule(96, 138, 160, 138, 1.5), darker((255, 150, 40), 0.4))
    eyes(c, 128, 98, 26)
    cheeks(c, 128, 118, 46, 9)


def draw_fish(c):
    orange = (255, 150, 60)
    c.part(polygon([(186, 128), (246, 80), (236, 128), (246, 176)], 8), darker(orange, 0.1))
    c.part(polygon([(110, 90), (150, 52), (160, 96)], 6), darker(orange, 0.1))
    body = ellipse(118, 132, 92, 62)
    c.part(body, orange)
    for x in (130, 158):
        c.fill(body & arc(x - 30, 132, 40, 3, -40, 40), darker(orange, 0.25))
    c.part(ellipse(116, 174, 20, 10, 20), darker(orange, 0.1), 4.0)
    big_eye(c, 74, 118, 16)
    smile(c, 58, 156, 12, 3)


def draw_turtle(c):
    skin = (160, 206, 100)
    c.part(ellipse(72, 200, 20, 16), skin)
    c.part(ellipse(190, 200, 20, 16), skin)
    c.part(polygon([(214, 172), (246, 180), (214, 188)], 4), skin)
    c.part(circle(44, 138, 32), skin)
    shell = ellipse(140, 148, 82, 62)
    c.part(shell, (76, 170, 80))
    c.fill(shell & ellipse(140, 210, 90, 18), darker((76, 170, 80), 0.25))
    for x, y in ((140, 118), (104, 142), (176, 142), (140, 164)):
        c.fill(shell & circle(x, y, 16), lighter((76, 170, 80), 0.35))
    eye(c, 36, 130, 7)
    smile(c, 36, 152, 10, 2.6)


def draw_swan(c):
    white = (250, 250, 252)
    line = (150, 160, 180)
    c.part(ellipse(150, 184, 88, 44), white, line=line)
    c.part(ellipse(168, 168, 50, 28, -15), (236, 238, 244), line=line)
    c.part(capsule(94, 184, 88, 86, 16), white, line=line)
    c.part(circle(100, 70, 28), white, line=line)
    c.part(polygon([(78, 64), (36, 84), (80, 84)], 4), (255, 140, 40))
    c.fill(circle(80, 72, 8), INK)
    eye(c, 104, 64, 6)


def draw_boat(c):
    c.part(capsule(128, 40, 128, 160, 5), (140, 90, 50))
    c.part(polygon([(136, 42), (136, 140), (206, 140)], 4), (255, 240, 200))
    c.part(polygon([(120, 60), (120, 140), (64, 140)], 4), (255, 200, 90))
    c.part(polygon([(130, 30), (162, 38), (130, 46)], 2), (230, 60, 60), 3.0)
    hull = polygon([(24, 156), (232, 156), (200, 214), (56, 214)], 8)
    c.part(hull, (220, 70, 60))
    c.fill(hull & rrect(128, 170, 120, 6), WHITE)
    for x in (84, 128, 172):
        c.part(circle(x, 192, 8), (180, 230, 255), 3.0)


def draw_frog(c):
    green = (110, 196, 76)
    c.part(circle(82, 84, 34), green)
    c.part(circle(174, 84, 34), green)
    c.part(ellipse(128, 156, 96, 70), green)
    big_eye(c, 82, 80, 20)
    big_eye(c, 174, 80, 20)
    c.fill(arc(128, 124, 52, 4, 30, 150), INK)
    cheeks(c, 128, 168, 70, 13)
    c.fill(circle(116, 132, 3), INK)
    c.fill(circle(140, 132, 3), INK)


def draw_dragonfly(c):
    wing = (190, 232, 255)
    edge = (80, 140, 190)
    for cx, cy, rx, ry, ang in ((104, 74, 64, 18, -25), (120, 78, 56, 16, -50),
                                (104, 176, 64, 18, 25), (120, 172, 56, 16, 50)):
        c.part(ellipse(cx, cy, rx, ry, ang), wing, 3.0, edge)
    teal = (40, 180, 190)
    c.part(capsule(96, 125, 236, 128, 9), teal)
    for x in (132, 160, 188, 214):
        c.fill(rrect(x, 126, 2.5, 9), darker(teal, 0.3))
    c.part(ellipse(90, 125, 26, 18), teal)
    c.part(circle(50, 124, 24), teal)
    big_eye(c, 44, 110, 12, (60, 120, 200))
    big_eye(c, 44, 140, 12, (60, 120, 200))


# --- forest by day ---------------------------------------------------------------------------

def bear_face(c, fur, inner, muzzle):
    c.part(circle(62, 70, 30), fur)
    c.part(circle(194, 70, 30), fur)
    c.fill(circle(62, 70, 16), inner)
    c.fill(circle(194, 70, 16), inner)
    c.part(circle(128, 140, 84), fur)
    c.part(ellipse(128, 172, 44, 34), muzzle)
    c.part(ellipse(128, 156, 16, 11), INK, 2.0)
    smile(c, 128, 186, 12)
    eyes(c, 128, 118, 32)


def draw_bear(c):
    bear_face(c, (164, 104, 62), (220, 170, 130), (232, 190, 150))


def draw_fox(c):
    orange = (240, 122, 42)
    c.part(polygon([(40, 112), (52, 24), (108, 70)], 6), orange)
    c.part(polygon([(216, 112), (204, 24), (148, 70)], 6), orange)
    c.fill(polygon([(56, 92), (60, 44), (92, 72)]), INK)
    c.fill(polygon([(200, 92), (196, 44), (164, 72)]), INK)
    head = polygon([(46, 112), (128, 76), (210, 112), (128, 200)], 30)
    c.part(head, orange)
    c.fill(head & (circle(92, 178, 42) | circle(164, 178, 42)), (255, 248, 240))
    c.part(ellipse(128, 196, 14, 10), INK, 2.0)
    eye(c, 96, 132, 8, 11)
    eye(c, 160, 132, 8, 11)


def draw_rabbit(c):
    fur = (222, 216, 236)
    c.part(ellipse(96, 66, 22, 58, -10), fur)
    c.part(ellipse(160, 66, 22, 58, 10), fur)
    c.fill(ellipse(96, 68, 10, 42, -10), PINK)
    c.fill(ellipse(160, 68, 10, 42, 10), PINK)
    c.part(circle(128, 162, 72), fur)
    c.part(rrect(128, 204, 14, 12, 4), WHITE, 3.0, INK)
    c.fill(rrect(128, 204, 1.2, 12), INK)
    c.part(ellipse(128, 180, 30, 20), WHITE, 0)
    c.part(polygon([(118, 172), (138, 172), (128, 182)], 3), (240, 110, 140), 2.0)
    whiskers(c, 128, 184, 66)
    eyes(c, 128, 150, 28)
    cheeks(c, 128, 178, 50, 10)


def draw_squirrel(c):
    tail = (214, 120, 58)
    c.part(ellipse(196, 120, 52, 96, 15), tail)
    c.fill(ellipse(200, 110, 26, 64, 15), lighter(tail, 0.3))
    fur = (196, 100, 45)
    c.part(polygon([(58, 100), (62, 36), (96, 80)], 5), fur)
    c.part(polygon([(166, 100), (162, 36), (128, 80)], 5), fur)
    c.part(circle(112, 150, 72), fur)
    c.part(ellipse(112, 182, 40, 28), (250, 226, 196))
    c.part(ellipse(112, 166, 10, 7), INK, 2.0)
    smile(c, 112, 190, 10)
    eyes(c, 112, 132, 28)


def draw_deer(c):
    antler = (140, 92, 46)
    for s in (-1, 1):
        c.part(capsule(128 + s * 30, 80, 128 + s * 60, 20, 6), antler, 4.0)
        c.part(capsule(128 + s * 46, 50, 128 + s * 84, 44, 5), antler, 4.0)
        c.part(capsule(128 + s * 56, 32, 128 + s * 40, 8, 5), antler, 4.0)
    fur = (206, 142, 82)
    c.part(ellipse(56, 112, 32, 14, 20), fur)
    c.part(ellipse(200, 112, 32, 14, -20), fur)
    head = ellipse(128, 148, 60, 78)
    c.part(head, fur)
    c.part(ellipse(128, 196, 40, 30), (250, 230, 206))
    c.part(ellipse(128, 184, 14, 10), INK, 2.0)
    for x, y in ((110, 96), (146, 96), (128, 84)):
        c.fill(head & circle(x, y, 6), (250, 230, 206))
    eyes(c, 128, 140, 26)


def draw_mushroom(c):
    cream = (246, 232, 204)
    c.part(rrect(128, 184, 40, 56, 24), cream)
    cap = ellipse(128, 110, 108, 70) & rrect(128, 90, 110, 56)
    c.part(cap, (230, 60, 60))
    for x, y, r in ((88, 74, 14), (150, 62, 12), (184, 96, 12), (64, 108, 10), (126, 100, 10)):
        c.fill(cap & circle(x, y, r), WHITE)
    eyes(c, 128, 176, 14, 6)
    smile(c, 128, 198, 9, 2.5)


# --- forest by night -------------------------------------------------------------------------

def draw_owl(c):
    brown = (150, 112, 92)
    c.part(polygon([(54, 70), (64, 20), (96, 52)], 4), brown)
    c.part(polygon([(202, 70), (192, 20), (160, 52)], 4), brown)
    c.part(ellipse(128, 140, 86, 96), brown)
    c.part(ellipse(52, 160, 24, 52, 15), darker(brown, 0.2))
    c.part(ellipse(204, 160, 24, 52, -15), darker(brown, 0.2))
    c.fill(ellipse(128, 186, 48, 46), lighter(brown, 0.45))
    for y in (170, 196):
        for x in (108, 128, 148):
            c.fill(arc(x, y, 8, 2, 20, 160), darker(brown, 0.2))
    c.fill(circle(96, 108, 36) | circle(160, 108, 36), (236, 222, 206))
    big_eye(c, 96, 108, 24, (255, 200, 60))
    big_eye(c, 160, 108, 24, (255, 200, 60))
    c.part(polygon([(118, 132), (138, 132), (128, 152)], 3), (255, 160, 40), 3.0)


def draw_bat(c):
    wing = (100, 84, 140)
    for s in (-1, 1):
        pts = [(128 + s * 30, 100), (128 + s * 80, 62), (128 + s * 122, 86),
               (128 + s * 110, 130), (128 + s * 88, 120), (128 + s * 72, 150),
               (128 + s * 52, 132), (128 + s * 34, 160)]
        c.part(polygon(pts, 4), wing)
    c.part(polygon([(92, 96), (96, 40), (122, 84)], 4), wing)
    c.part(polygon([(164, 96), (160, 40), (134, 84)], 4), wing)
    c.part(circle(128, 128, 48), wing)
    c.fill(ellipse(128, 150, 26, 22), lighter(wing, 0.35))
    big_eye(c, 110, 118, 12)
    big_eye(c, 146, 118, 12)
    c.fill(polygon([(116, 150), (124, 150), (120, 162)]), WHITE)
    c.fill(polygon([(132, 150), (140, 150), (136, 162)]), WHITE)


def draw_wolf(c):
    grey = (140, 150, 170)
    c.part(polygon([(44, 100), (56, 20), (106, 66)], 6), grey)
    c.part(polygon([(212, 100), (200, 20), (150, 66)], 6), grey)
    c.fill(polygon([(60, 84), (64, 40), (92, 66)]), PINK)
    c.fill(polygon([(196, 84), (192, 40), (164, 66)]), PINK)
    c.part(polygon([(24, 150), (50, 120), (44, 176)], 4), grey)
    c.part(polygon([(232, 150), (206, 120), (212, 176)], 4), grey)
    head = ellipse(128, 140, 86, 82)
    c.part(head, grey)
    c.fill(head & ellipse(128, 196, 54, 48), (232, 236, 242))
    c.part(ellipse(128, 174, 16, 11), INK, 2.0)
    smile(c, 128, 200, 12)
    eye(c, 94, 128, 9, 11)
    eye(c, 162, 128, 9, 11)


def draw_hedgehog(c):
    # The spikes run on round the rump and end under the body, so the back has no straight
    # edge.
    spikes = []
    for i in range(21):
        a = math.radians(185 + i * (185 / 20.0))
        r = 108 if i % 2 == 0 else 84
        spikes.append((134 + r * math.cos(a), 182 + r * math.sin(a)))
    spikes += [(214, 212), (60, 204)]
    c.part(polygon(spikes, 4), (120, 88, 62))
    c.part(ellipse(140, 190, 92, 40), (150, 112, 80), 0)
    c.part(ellipse(78, 188, 58, 40, -10), (236, 204, 164))
    c.part(circle(24, 198, 10), INK, 0)
    c.part(ellipse(110, 228, 16, 10), (236, 204, 164), 4.0)
    c.part(ellipse(176, 228, 16, 10), (236, 204, 164), 4.0)
    eye(c, 64, 178, 7)
    cheeks(c, 76, 200, 0, 9)


def draw_moon(c):
    yellow = (255, 226, 100)
    crescent = circle(120, 128, 100) - circle(176, 100, 86)
    c.part(crescent, yellow)
    c.fill(arc(60, 118, 10, 3, 20, 160), INK)
    smile(c, 64, 160, 12)
    cheeks(c, 64, 142, 0, 9)
    for x, y, r in ((196, 180, 16), (220, 120, 10), (174, 224, 9)):
        c.part(polygon(star_points(x, y, r, r * 0.45), 1.5), (255, 240, 170), 3.0)


def draw_star(c):
    yellow = (255, 212, 60)
    c.part(polygon(star_points(128, 138, 118, 54), 10), yellow)
    eyes(c, 128, 126, 22, 8)
    smile(c, 128, 156, 14)
    cheeks(c, 128, 150, 44, 9)


# --- sea -------------------------------------------------------------------------------------

def draw_whale(c):
    blue = (76, 144, 217)
    for x, y, r in ((94, 42, 10), (110, 24, 8), (78, 26, 8)):
        c.fill(circle(x, y, r), (170, 220, 255))
    c.part(capsule(94, 76, 94, 50, 6), (170, 220, 255), 3.0, (90, 150, 200))
    c.part(polygon([(196, 140), (250, 92), (234, 140), (250, 186)], 8), blue)
    body = ellipse(116, 150, 102, 66)
    c.part(body, blue)
    c.fill(body & ellipse(110, 206, 100, 40), (200, 230, 250))
    c.part(ellipse(128, 184, 26, 12, 30), darker(blue, 0.2), 4.0)
    eye(c, 60, 136, 8)
    smile(c, 50, 164, 14)


def draw_dolphin(c):
    grey = (110, 168, 220)
    c.part(polygon([(118, 78), (160, 36), (150, 88)], 6), grey)
    c.part(polygon([(206, 140), (246, 112), (238, 150), (246, 186)], 6), grey)
    body = ellipse(128, 132, 92, 44, 12)
    c.part(body | capsule(40, 120, 10, 132, 10), grey)
    c.fill(body & ellipse(118, 170, 80, 30, 12), (226, 240, 252))
    c.part(ellipse(130, 168, 24, 10, 40), darker(grey, 0.15), 4.0)
    eye(c, 60, 112, 7)
    smile(c, 40, 136, 10, 2.6)


def draw_crab(c):
    red = (244, 90, 50)
    for s in (-1, 1):
        for k in range(3):
            y = 164 + k * 20
            c.part(capsule(128 + s * 60, y, 128 + s * 108, y + 24, 6), red, 4.0)
        c.part(capsule(128 + s * 50, 140, 128 + s * 80, 96, 9), red, 4.0)
        claw = circle(128 + s * 84, 78, 32) - polygon([(128 + s * 84, 78), (128 + s * 130, 40),
                                                        (128 + s * 130, 70)])
        c.part(claw, red)
    c.part(capsule(108, 120, 104, 78, 5), red, 4.0)
    c.part(capsule(148, 120, 152, 78, 5), red, 4.0)
    big_eye(c, 104, 72, 13)
    big_eye(c, 152, 72, 13)
    c.part(ellipse(128, 164, 74, 50), red)
    smile(c, 128, 176, 16)
    cheeks(c, 128, 164, 44, 10)


def draw_octopus(c):
    purple = (176, 106, 179)
    for k in range(6):
        x = 58 + k * 28
        bend = 14 if k % 2 == 0 else -14
        c.part(capsule(x, 140, x + bend, 196, 13) | capsule(x + bend, 196, x - bend * 0.5, 236, 10),
               purple)
    for k in range(6):
        x = 58 + k * 28
        bend = 14 if k % 2 == 0 else -14
        c.fill(circle(x + bend * 0.7, 200, 4), lighter(purple, 0.5))
    head = ellipse(128, 100, 80, 76)
    c.part(head, purple)
    highlight(c, 94, 64, 22, 12)
    big_eye(c, 100, 104, 16)
    big_eye(c, 156, 104, 16)
    smile(c, 128, 140, 14)
    cheeks(c, 128, 130, 52, 10)


def draw_starfish(c):
    pink = (255, 138, 101)
    shape = polygon(star_points(128, 136, 122, 56, 5, -90), 16)
    c.part(shape, pink)
    for i in range(5):
        a = math.radians(-90 + i * 72)
        for d in (54, 80):
            c.fill(shape & circle(128 + d * math.cos(a), 136 + d * math.sin(a), 5),
                   lighter(pink, 0.5))
    eyes(c, 128, 124, 16, 7)
    smile(c, 128, 150, 12)


def draw_shell(c):
    peach = (255, 186, 170)
    c.part(rrect(128, 214, 36, 18, 8), darker(peach, 0.1))
    fan = circle(128, 150, 96) & rrect(128, 130, 110, 82)
    c.part(fan, peach)
    for k in range(-4, 5):
        a = math.radians(-90 + k * 19)
        c.fill(fan & capsule(128, 212, 128 + 100 * math.cos(a), 212 + 160 * math.sin(a), 3),
               darker(peach, 0.3))
    highlight(c, 96, 86, 22, 10)


def draw_seahorse(c):
    yellow = (255, 180, 40)
    c.part(arc(140, 200, 26, 9, -20, 250), yellow)
    c.part(polygon([(176, 96), (210, 120), (182, 150)], 6), darker(yellow, 0.15))
    c.part(ellipse(146, 138, 40, 58, 8), yellow)
    c.part(capsule(118, 62, 66, 72, 13), yellow)
    for x in (150, 164, 176):
        c.part(polygon([(x - 8, 44), (x + 4, 16), (x + 8, 48)], 2), darker(yellow, 0.15), 3.0)
    c.part(circle(140, 64, 34), yellow)
    c.fill(ellipse(132, 150, 20, 36, 8), lighter(yellow, 0.45))
    for y in (128, 148, 168):
        c.fill(capsule(118, y, 146, y + 2, 2), darker(yellow, 0.2))
    eye(c, 140, 58, 7)


def draw_jellyfish(c):
    pink = (250, 160, 210)
    for k in range(5):
        x = 72 + k * 28
        pts = [(x, 140), (x - 10, 170), (x + 6, 196), (x - 8, 224)]
        for i in range(3):
            c.part(capsule(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], 4), pink, 3.0)
    dome = ellipse(128, 112, 92, 78) & rrect(128, 90, 100, 56)
    skirt = dome
    for k in range(7):
        skirt = skirt | circle(44 + k * 28, 144, 16)
    c.part(skirt, pink)
    highlight(c, 92, 70, 26, 12, -25, 0.55)
    eyes(c, 128, 110, 24, 8)
    smile(c, 128, 134, 12)
    cheeks(c, 128, 128, 46, 10)


def draw_ship(c):
    for x, y, r in ((190, 40, 18), (216, 22, 14), (166, 24, 12)):
        c.fill(circle(x, y, r), (220, 224, 232))
    c.part(rrect(170, 86, 20, 32, 4), (230, 60, 60))
    c.fill(rrect(170, 62, 20, 8), INK)
    c.part(rrect(118, 124, 70, 30, 8), WHITE)
    for x in (78, 108, 138):
        c.part(circle(x, 124, 9), (150, 210, 250), 3.0)
    hull = polygon([(12, 150), (244, 150), (214, 222), (42, 222)], 10)
    c.part(hull, (40, 70, 140))
    c.fill(hull & rrect(128, 164, 130, 7), (230, 60, 60))
    c.part(circle(200, 190, 14), WHITE, 4.0, (230, 60, 60))


def draw_seagull(c):
    white = (250, 250, 252)
    wing = (176, 190, 204)
    c.part(polygon([(120, 130), (60, 64), (10, 92), (50, 110), (96, 150)], 8), wing)
    c.part(polygon([(136, 130), (196, 64), (246, 92), (206, 110), (160, 150)], 8), wing)
    c.fill(polygon([(10, 92), (34, 76), (46, 104)], 4), INK)
    c.fill(polygon([(246, 92), (222, 76), (210, 104)], 4), INK)
    c.part(ellipse(136, 160, 56, 38), white, line=(150, 160, 180))
    c.part(polygon([(186, 150), (226, 144), (190, 176)], 4), white, line=(150, 160, 180))
    c.part(circle(96, 136, 30), white, line=(150, 160, 180))
    c.part(polygon([(70, 136), (34, 144), (70, 152)], 3), (255, 200, 40))
    c.fill(circle(52, 146, 3.5), (230, 60, 60))
    eye(c, 92, 128, 6)


# --- house -----------------------------------------------------------------------------------

def draw_ball(c):
    ball = circle(128, 132, 100)
    c.part(ball, (230, 60, 60))
    c.fill(ball & ellipse(128, 132, 62, 110), (255, 214, 64))
    c.fill(ball & ellipse(128, 132, 26, 110), (70, 150, 230))
    c.fill(circle(128, 132, 100).grow(1) - circle(128, 132, 100).grow(-2), darker((230, 60, 60)))
    c.part(polygon(star_points(128, 132, 30, 13), 2), WHITE, 3.0, INK)
    highlight(c, 74, 80, 26, 14, -40, 0.55)


def draw_teddy(c):
    fur = (206, 140, 76)
    c.part(ellipse(128, 196, 64, 52), fur)
    c.part(ellipse(60, 180, 20, 32, 30), fur)
    c.part(ellipse(196, 180, 20, 32, -30), fur)
    c.part(ellipse(90, 236, 26, 16), fur)
    c.part(ellipse(166, 236, 26, 16), fur)
    c.fill(ellipse(128, 204, 36, 30), lighter(fur, 0.45))
    c.part(circle(80, 44, 22), fur)
    c.part(circle(176, 44, 22), fur)
    c.part(circle(128, 92, 60), fur)
    c.part(ellipse(128, 114, 30, 22), lighter(fur, 0.45))
    c.part(ellipse(128, 104, 11, 8), INK, 2.0)
    smile(c, 128, 124, 9, 2.6)
    eyes(c, 128, 80, 22, 7)
    c.part(polygon([(128, 150), (96, 136), (96, 164)], 3), (60, 130, 220), 4.0)
    c.part(polygon([(128, 150), (160, 136), (160, 164)], 3), (60, 130, 220), 4.0)
    c.part(circle(128, 150, 8), (60, 130, 220), 4.0)


def draw_clock(c):
    red = (230, 70, 70)
    c.part(capsule(70, 200, 52, 234, 8), red)
    c.part(capsule(186, 200, 204, 234, 8), red)
    c.part(circle(72, 48, 26), (255, 200, 60))
    c.part(circle(184, 48, 26), (255, 200, 60))
    c.part(circle(128, 138, 94), red)
    c.part(circle(128, 138, 72), WHITE, 4.0)
    for k in range(12):
        a = math.radians(k * 30)
        r = 5.0 if k % 3 == 0 else 3.0
        c.fill(circle(128 + 60 * math.cos(a), 138 + 60 * math.sin(a), r), INK)
    c.fill(capsule(128, 138, 128, 94, 5), INK)
    c.fill(capsule(128, 138, 160, 150, 5), INK)
    c.fill(circle(128, 138, 8), red)


def draw_lamp(c):
    c.part(ellipse(128, 226, 64, 16), (120, 90, 160))
    c.part(rrect(128, 170, 10, 56, 4), (150, 120, 190))
    c.fill(circle(128, 120, 90), (255, 240, 150), 0.25)
    c.part(polygon([(80, 36), (176, 36), (212, 126), (44, 126)], 10), (255, 200, 60))
    c.fill(rrect(128, 80, 80, 5), (255, 160, 40))
    c.part(capsule(170, 126, 170, 168, 2), INK, 0)
    c.part(circle(170, 170, 6), (255, 160, 40), 3.0)


def draw_cup(c):
    blue = (70, 160, 240)
    for x in (100, 132):
        c.fill(arc(x, 46, 14, 4, 100, 260), (190, 200, 214))
        c.fill(arc(x + 14, 20, 14, 4, -80, 80), (190, 200, 214))
    c.part(arc(186, 148, 34, 11, -90, 90), blue)
    c.part(rrect(112, 148, 76, 80, 24), blue)
    c.fill(ellipse(112, 74, 70, 12), darker(blue, 0.35))
    for x, y in ((84, 130), (136, 120), (110, 176), (150, 184)):
        c.fill(circle(x, y, 10), WHITE)


def draw_bathtub(c):
    for x, y, r in ((72, 92, 26), (108, 76, 30), (150, 80, 28), (186, 96, 24), (128, 100, 26)):
        c.part(circle(x, y, r), (236, 246, 255), 3.0, (150, 180, 210))
        c.fill(circle(x - r * 0.3, y - r * 0.35, r * 0.2), WHITE)
    c.part(capsule(66, 200, 56, 232, 8), (200, 170, 80))
    c.part(capsule(190, 200, 200, 232, 8), (200, 170, 80))
    tub = rrect(128, 160, 112, 56, 50) & rrect(128, 184, 120, 80)
    c.part(tub, (250, 252, 255), line=(120, 150, 190))
    c.part(rrect(128, 110, 118, 10, 8), (220, 232, 246), line=(120, 150, 190))
    c.part(capsule(224, 100, 224, 50, 7), (180, 190, 200))
    c.part(capsule(224, 50, 200, 50, 7), (180, 190, 200))


def draw_soap(c):
    pink = (255, 158, 200)
    c.part(rrect(124, 158, 96, 56, 34), pink)
    c.fill(rrect(124, 140, 70, 22, 18), lighter(pink, 0.4))
    for x, y, r in ((62, 72, 22), (112, 48, 16), (186, 62, 28), (206, 124, 14), (40, 120, 12)):
        c.part(circle(x, y, r), (230, 244, 255), 3.0, (140, 170, 210))
        c.fill(circle(x - r * 0.35, y - r * 0.35, r * 0.25), WHITE)


def draw_toothbrush(c):
    c.part(capsule(56, 226, 168, 84, 15), (40, 190, 210))
    c.fill(capsule(70, 208, 120, 146, 5), lighter((40, 190, 210), 0.5))
    c.part(rrect(186, 60, 22, 36, 12, 38), (40, 190, 210))
    for k in range(5):
        t = k / 4.0
        x, y = 160 + 44 * t, 28 + 34 * t
        c.part(rrect(x - 14, y - 14, 8, 16, 5, 38), WHITE, 3.0, (120, 150, 190))
    c.part(ellipse(150, 22, 22, 12, -30), (120, 200, 255), 3.0, (60, 120, 190))


# --- zoo -------------------------------------------------------------------------------------

def draw_lion(c):
    mane = (214, 120, 40)
    for i in range(14):
        a = math.radians(i * (360 / 14.0))
        c.part(circle(128 + 82 * math.cos(a), 132 + 82 * math.sin(a), 32), mane)
    c.fill(circle(128, 132, 96), mane)
    c.part(circle(80, 76, 18), (247, 197, 72))
    c.part(circle(176, 76, 18), (247, 197, 72))
    c.part(circle(128, 136, 66), (247, 197, 72))
    c.part(ellipse(128, 164, 38, 26), (255, 236, 190))
    c.part(polygon([(116, 150), (140, 150), (128, 162)], 3), (130, 70, 40), 3.0)
    smile(c, 128, 178, 10)
    for x, y in ((108, 166), (100, 174), (148, 166), (156, 174)):
        c.fill(circle(x, y, 2.5), INK)
    eyes(c, 128, 124, 26)


def draw_elephant(c):
    grey = (160, 180, 204)
    c.part(ellipse(52, 118, 48, 64, -10), grey)
    c.part(ellipse(204, 118, 48, 64, 10), grey)
    c.fill(ellipse(54, 120, 30, 44, -10), (240, 190, 200))
    c.fill(ellipse(202, 120, 30, 44, 10), (240, 190, 200))
    c.part(circle(128, 110, 64), grey)
    c.part(polygon([(100, 160), (92, 190), (108, 192)], 4), WHITE, 3.0)
    c.part(polygon([(156, 160), (164, 190), (148, 192)], 4), WHITE, 3.0)
    trunk = capsule(128, 130, 128, 196, 20) | capsule(128, 196, 156, 228, 16)
    c.part(trunk, grey)
    for y in (170, 186, 200):
        c.fill(capsule(116, y, 140, y, 1.6), darker(grey, 0.3))
    eyes(c, 128, 100, 30)
    cheeks(c, 128, 124, 46, 9)


def draw_giraffe(c):
    yellow = (246, 196, 83)
    spot = (180, 110, 50)
    c.part(rrect(128, 196, 30, 52, 14), yellow)
    for x, y in ((118, 180), (138, 214)):
        c.fill(rrect(x, y, 9, 9, 4), spot)
    c.part(capsule(106, 56, 100, 24, 6), yellow, 4.0)
    c.part(capsule(150, 56, 156, 24, 6), yellow, 4.0)
    c.fill(circle(100, 22, 9), spot)
    c.fill(circle(156, 22, 9), spot)
    c.part(ellipse(70, 78, 26, 12, -25), yellow)
    c.part(ellipse(186, 78, 26, 12, 25), yellow)
    head = ellipse(128, 100, 52, 50)
    c.part(head, yellow)
    for x, y, r in ((96, 76, 8), (160, 76, 8), (128, 62, 7)):
        c.fill(head & circle(x, y, r), spot)
    c.part(ellipse(128, 134, 40, 26), (250, 226, 170))
    nostrils(c, 128, 134, 14, 4, spot)
    eyes(c, 128, 96, 22, 8)


def draw_zebra(c):
    c.part(polygon([(88, 70), (94, 18), (118, 56)], 5), WHITE)
    c.part(polygon([(168, 70), (162, 18), (138, 56)], 5), WHITE)
    for x in (110, 128, 146):
        c.part(ellipse(x, 48, 10, 20), INK, 3.0)
    head = ellipse(128, 128, 62, 88)
    c.part(head, WHITE, line=INK)
    for y in (76, 104, 132):
        c.fill(head & (capsule(60, y, 100, y + 10, 6) | capsule(196, y, 156, y + 10, 6)), INK)
    c.fill(head & capsule(128, 44, 128, 70, 6), INK)
    c.part(ellipse(128, 188, 54, 40), (120, 120, 130))
    nostrils(c, 128, 192, 20, 6, INK)
    eyes(c, 128, 118, 30)


def draw_monkey(c):
    brown = (141, 90, 59)
    tan = (240, 200, 160)
    c.part(circle(48, 130, 30), brown)
    c.part(circle(208, 130, 30), brown)
    c.fill(circle(48, 130, 16), tan)
    c.fill(circle(208, 130, 16), tan)
    c.part(circle(128, 128, 82), brown)
    c.fill(circle(104, 116, 32) | circle(152, 116, 32) | ellipse(128, 164, 52, 38), tan)
    nostrils(c, 128, 154, 8, 3.5, INK)
    smile(c, 128, 182, 16)
    eyes(c, 128, 114, 24)


def draw_hippo(c):
    purple = (162, 146, 190)
    c.part(circle(80, 52, 16), purple)
    c.part(circle(176, 52, 16), purple)
    c.part(ellipse(128, 96, 66, 56), purple)
    c.part(ellipse(128, 172, 92, 62), purple)
    c.fill(ellipse(128, 172, 92, 62) & ellipse(128, 196, 80, 40), lighter(purple, 0.25))
    nostrils(c, 128, 150, 30, 8, darker(purple, 0.45))
    c.part(rrect(104, 218, 8, 10, 3), WHITE, 3.0, INK)
    c.part(rrect(152, 218, 8, 10, 3), WHITE, 3.0, INK)
    smile(c, 128, 210, 30)
    eyes(c, 128, 90, 28)


def draw_crocodile(c):
    green = (90, 172, 78)
    c.part(circle(74, 88, 26), green)
    c.part(circle(126, 88, 26), green)
    jaw = rrect(134, 150, 112, 40, 32)
    c.part(jaw, green)
    for x in range(60, 236, 24):
        c.fill(polygon([(x, 150), (x + 12, 150), (x + 6, 164)]), WHITE)
    c.fill(capsule(40, 150, 238, 150, 2.2), INK)
    nostrils(c, 220, 124, 9, 4, INK)
    for x, y in ((100, 178), (150, 176), (60, 130)):
        c.fill(jaw & circle(x, y, 8), darker(green, 0.2))
    big_eye(c, 74, 86, 14)
    big_eye(c, 126, 86, 14)


def draw_parrot(c):
    red = (229, 57, 53)
    c.part(ellipse(120, 222, 14, 32, 10), (40, 110, 220))
    c.part(ellipse(142, 222, 14, 32, -10), (255, 200, 40))
    c.part(ellipse(128, 156, 58, 76), red)
    c.part(ellipse(80, 162, 22, 56, 15), (40, 110, 220))
    c.part(ellipse(176, 162, 22, 56, -15), (40, 110, 220))
    c.fill(ellipse(80, 192, 16, 22, 15), (255, 200, 40))
    c.fill(ellipse(176, 192, 16, 22, -15), (255, 200, 40))
    c.part(circle(128, 82, 50), red)
    c.part(polygon([(120, 96), (156, 92), (150, 134), (136, 120)], 5), (250, 220, 120))
    c.fill(circle(104, 76, 14), WHITE)
    eye(c, 104, 76, 6)


# --- winter ----------------------------------------------------------------------------------

def draw_penguin(c):
    navy = (47, 58, 79)
    c.part(ellipse(104, 236, 26, 12), (255, 150, 40))
    c.part(ellipse(152, 236, 26, 12), (255, 150, 40))
    c.part(ellipse(44, 156, 18, 50, 20), navy)
    c.part(ellipse(212, 156, 18, 50, -20), navy)
    c.part(ellipse(128, 140, 76, 98), navy)
    c.fill(ellipse(128, 170, 52, 66) | circle(106, 100, 28) | circle(150, 100, 28),
           (250, 250, 252))
    c.part(polygon([(116, 116), (140, 116), (128, 134)], 3), (255, 150, 40), 3.0)
    eyes(c, 128, 96, 22, 7)
    cheeks(c, 128, 122, 38, 9)


def draw_polarbear(c):
    bear_face(c, (244, 244, 240), (230, 214, 220), (252, 252, 252))


def draw_seal(c):
    grey = (154, 165, 177)
    c.part(ellipse(70, 224, 34, 14, -15), grey)
    c.part(ellipse(186, 224, 34, 14, 15), grey)
    c.part(ellipse(128, 140, 90, 84), grey)
    c.part(circle(110, 166, 22) | circle(146, 166, 22), (222, 228, 234))
    c.part(ellipse(128, 150, 14, 10), INK, 2.0)
    for x, y in ((100, 162), (96, 172), (156, 162), (160, 172)):
        c.fill(circle(x, y, 2.5), INK)
    big_eye(c, 96, 116, 15)
    big_eye(c, 160, 116, 15)


def draw_snowman(c):
    snow = (250, 252, 255)
    line = (130, 160, 200)
    c.part(capsule(70, 160, 26, 128, 4), (130, 90, 50), 3.0)
    c.part(capsule(186, 160, 230, 128, 4), (130, 90, 50), 3.0)
    c.part(circle(128, 190, 58), snow, line=line)
    c.part(circle(128, 104, 44), snow, line=line)
    for y in (168, 194, 220):
        c.fill(circle(128, y, 6), INK)
    c.part(rrect(128, 146, 52, 10, 8), (230, 60, 60))
    c.part(rrect(150, 166, 10, 22, 6), (230, 60, 60))
    c.part(rrect(128, 62, 54, 7, 3), INK, 0)
    c.part(rrect(128, 36, 34, 26, 4), INK, 0)
    c.fill(rrect(128, 54, 34, 5), (230, 60, 60))
    c.part(polygon([(126, 106), (126, 118), (166, 114)], 3), (255, 140, 40), 3.0)
    eyes(c, 128, 94, 16, 5)
    smile(c, 128, 132, 12, 2.6)


def draw_sled(c):
    red = (220, 60, 60)
    c.part(capsule(40, 196, 210, 196, 7), red)
    c.part(arc(210, 170, 26, 7, -90, 90), red)
    for x in (80, 170):
        c.part(capsule(x, 196, x, 160, 6), red, 4.0)
    for y in (128, 158):
        c.part(rrect(124, y, 100, 12, 6), (200, 140, 80))


def draw_scarf(c):
    def stripes(x, y):
        return (230, 60, 60) if int((x + y) // 22) % 2 == 0 else (250, 250, 250)
    neck = arc(128, 60, 70, 22, 20, 160)
    c.fill(neck.grow(6), darker((230, 60, 60)))
    c.fill(neck, stripes)
    for x, ang in ((100, 8), (150, -6)):
        end = rrect(x, 176, 22, 52, 8, ang)
        c.fill(end.grow(6), darker((230, 60, 60)))
        c.fill(end, stripes)
        for k in range(-2, 3):
            c.part(capsule(x + k * 9 - ang * 0.9, 228, x + k * 9 - ang * 1.2, 246, 3),
                   (230, 60, 60), 2.0)


def draw_firtree(c):
    green = (60, 160, 90)
    c.part(rrect(128, 226, 18, 20, 4), (140, 90, 50))
    for top, bottom, half in ((30, 110, 60), (66, 160, 84), (104, 212, 108)):
        c.part(polygon([(128, top), (128 + half, bottom), (128 - half, bottom)], 8), green)
    for x, y, col in ((110, 100, (230, 60, 60)), (150, 140, (60, 130, 230)),
                      (96, 190, (255, 200, 40)), (170, 196, (230, 60, 60)),
                      (124, 160, (255, 255, 255))):
        c.part(circle(x, y, 10), col, 3.0)
    c.part(polygon(star_points(128, 28, 26, 12), 2), (255, 212, 60), 4.0)


def draw_gift(c):
    red = (229, 57, 53)
    gold = (255, 210, 60)
    c.part(ellipse(100, 52, 32, 20, 25), gold)
    c.part(ellipse(156, 52, 32, 20, -25), gold)
    box = rrect(128, 166, 92, 72, 10)
    c.part(box, red)
    c.fill(box & rrect(128, 166, 16, 80), gold)
    c.part(rrect(128, 88, 104, 20, 8), red)
    c.fill(rrect(128, 88, 16, 20), gold)
    c.part(circle(128, 64, 12), gold, 4.0)


def draw_bell(c):
    gold = (255, 200, 61)
    c.part(circle(128, 236, 16), darker(gold, 0.2))
    body = circle(128, 104, 60) | polygon([(68, 104), (188, 104), (220, 216), (36, 216)], 10)
    c.part(body, gold)
    c.part(rrect(128, 214, 100, 12, 10), darker(gold, 0.15))
    highlight(c, 100, 100, 14, 40, 15, 0.45)
    c.part(polygon([(128, 42), (90, 24), (90, 58)], 4), (229, 57, 53), 4.0)
    c.part(polygon([(128, 42), (166, 24), (166, 58)], 4), (229, 57, 53), 4.0)
    c.part(circle(128, 42, 10), (229, 57, 53), 4.0)


def draw_candle(c):
    c.fill(circle(128, 60, 56), (255, 220, 120), 0.3)
    c.part(circle(128, 74, 18) | polygon([(112, 70), (144, 70), (128, 24)]), (255, 170, 40))
    c.fill(circle(128, 78, 9) | polygon([(120, 76), (136, 76), (128, 50)]), (255, 240, 150))
    body = rrect(128, 164, 34, 66, 8)
    c.part(body, (239, 83, 80))
    for y in (128, 160, 192):
        c.fill(body & capsule(90, y, 170, y - 16, 5), WHITE)
    c.part(ellipse(128, 232, 70, 16), (255, 200, 61))


def draw_snowflake(c):
    blue = (110, 200, 250)
    shape = circle(128, 128, 22)
    for k in range(6):
        a = math.radians(k * 60 - 90)
        ex, ey = 128 + 104 * math.cos(a), 128 + 104 * math.sin(a)
        shape = shape | capsule(128, 128, ex, ey, 9)
        for d, l in ((52, 30), (80, 20)):
            bx, by = 128 + d * math.cos(a), 128 + d * math.sin(a)
            for s in (-1, 1):
                b = a + s * math.radians(50)
                shape = shape | capsule(bx, by, bx + l * math.cos(b), by + l * math.sin(b), 7)
    c.part(shape, blue)
    eyes(c, 128, 124, 9, 4)


def draw_skates(c):
    boot = polygon([(64, 40), (140, 40), (144, 140), (212, 156), (214, 196), (64, 196)], 16)
    c.part(capsule(54, 226, 214, 226, 5), (180, 190, 204), 4.0, (90, 100, 120))
    c.part(capsule(90, 200, 90, 224, 5), (180, 190, 204), 4.0, (90, 100, 120))
    c.part(capsule(184, 200, 184, 224, 5), (180, 190, 204), 4.0, (90, 100, 120))
    c.part(boot, (244, 143, 177))
    c.fill(boot & rrect(128, 190, 100, 12), WHITE)
    for y in (70, 100, 130):
        c.fill(capsule(116, y - 8, 140, y + 8, 3), INK)
        c.fill(capsule(116, y + 8, 140, y - 8, 3), INK)


DRAW = {name[5:]: fn for name, fn in dict(globals()).items() if name.startswith("draw_")}


def render_item(item_id, size=SIZE):
    """The item's picture at `size` pixels square (drawn crisply, not resampled)."""
    fn = DRAW.get(item_id)
    if fn is None:
        raise KeyError(f"no picture is drawn for item {item_id!r}; add draw_{item_id} to "
                       f"items_art.py")
    c = Canvas(size, size)
    # The drawings use the whole square; a slight zoom out keeps outlines off the border.
    c.zoom = (0.88 * size / SIZE, SIZE / 2.0, SIZE / 2.0, size / 2.0, size / 2.0)
    fn(c)
    return c
