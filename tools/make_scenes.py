#!/usr/bin/env python3
"""Make the default content pack's level scenes, the temporary menu and the files they share
(animation controllers and clips, the end-of-level object template) from content/items.json.

The same manifest gives the same bytes on every run, so a re-run only rewrites what changed.
Standard library only.

    tools/make_scenes.py              write into content/
    tools/make_scenes.py --check      compare with what is there, write nothing
"""

import argparse
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

CANVAS_W, CANVAS_H = 1920, 1080
LANGS = ("ru", "en", "es", "it", "zh", "de")

# --- where things stand ------------------------------------------------------------------------
#
# Points are canvas units from the lower-left corner, y up; scene files want them relative to
# the centre, which `centred` does. Zones give the rectangle (x0, y0, x1, y1) an item's centre
# may take; `clear` lists rectangles no item may overlap (a sun, a window). Every zone keeps
# clear of the panel, the guide's corner and the home button by its own numbers; `place_items`
# checks that anyway and fails loudly, so a table change cannot slip an item under the panel.

SCENERY = {
    "sprites/backgrounds/level1.png": {
        "zones": {"ground": (430, 330, 1800, 600), "sky": (420, 720, 1460, 980)},
        "clear": [(1520, 760, 1800, 1040)],
    },
    "sprites/backgrounds/level2.png": {
        "zones": {"ground": (430, 320, 1800, 500), "sky": (500, 700, 1300, 980),
                  "tree": (1450, 700, 1740, 880)},
        "clear": [(150, 800, 420, 1060)],
    },
    "sprites/backgrounds/level3.png": {
        "zones": {"water": (400, 320, 1540, 500), "bank": (1620, 360, 1820, 600),
                  "sky": (420, 720, 1300, 980)},
        "clear": [],
    },
    "sprites/backgrounds/level4.png": {
        "zones": {"ground": (430, 310, 1600, 560), "trees": (430, 660, 1560, 800)},
        "clear": [(1620, 780, 1880, 1040)],
    },
    "sprites/backgrounds/level4_night.png": {
        "zones": {"ground": (430, 310, 1600, 520), "trees": (430, 620, 1560, 760),
                  "sky": (380, 860, 1480, 985)},
        "clear": [(1580, 760, 1820, 1010)],
    },
    "sprites/backgrounds/level5.png": {
        "zones": {"water": (400, 400, 1820, 610), "horizon": (500, 775, 1400, 785),
                  "sky": (620, 880, 1800, 985)},
        "clear": [(80, 820, 350, 1060)],
    },
    "sprites/backgrounds/level6.png": {
        "zones": {"floor": (430, 300, 1400, 380), "wall": (430, 500, 1400, 980),
                  "tub": (1620, 330, 1760, 400), "shelf": (1590, 560, 1810, 960)},
        "clear": [(710, 650, 1110, 1010)],
    },
    "sprites/backgrounds/level7.png": {
        "zones": {"ground": (430, 310, 1800, 560), "tree": (1130, 650, 1380, 760),
                  "sky": (420, 720, 1000, 980)},
        "clear": [(560, 740, 900, 1080)],
    },
    "sprites/backgrounds/level8.png": {
        "zones": {"ground": (430, 300, 1800, 540), "trees": (430, 600, 1800, 720)},
        "clear": [],
    },
    "sprites/backgrounds/level8_holiday.png": {
        "zones": {"floor": (700, 300, 1800, 420), "wall": (700, 520, 1240, 960),
                  "mantel": (220, 790, 560, 800), "window": (1400, 800, 1700, 920)},
        "clear": [],
    },
}

# Items that do not stand on the ground; the rest take the zone "ground" (or the first zone of
# a picture that has none, such as the pond's water).
ZONE_OF = {
    "butterfly": "sky", "bee": "sky", "bird": "sky", "apple": "tree",
    "duck": "water", "fish": "water", "turtle": "water", "swan": "water", "boat": "water",
    "frog": "bank", "dragonfly": "sky",
    "squirrel": "trees",
    "owl": "trees", "bat": "sky", "moon": "sky", "star": "sky",
    "whale": "water", "dolphin": "water", "crab": "water", "octopus": "water",
    "starfish": "water", "shell": "water", "seahorse": "water", "jellyfish": "water",
    "ship": "horizon", "seagull": "sky",
    "ball": "floor", "teddy": "floor", "cup": "floor", "clock": "wall", "lamp": "wall",
    "bathtub": "tub", "soap": "shelf", "toothbrush": "shelf",
    "monkey": "tree", "parrot": "sky",
    "scarf": "trees",
    "firtree": "floor", "gift": "floor", "skates": "floor", "bell": "wall", "candle": "mantel",
    "snowflake": "window",
}

# The size an item is drawn at in the scene (its pictures are square).
ITEM_SIZE = 196
BIG = {"cow", "horse", "bear", "deer", "whale", "elephant", "giraffe", "hippo", "polarbear",
       "snowman", "firtree", "bathtub", "ship"}
SMALL = {"ladybug", "bee", "snail", "mushroom", "hedgehog", "star", "moon", "shell", "starfish",
         "soap", "bell", "candle", "snowflake", "dragonfly", "butterfly", "apple", "cup", "bat"}
# The sea level has ten items and a taller panel: everything a little smaller.
LEVEL_SCALE = {5: 0.85}

CANDIDATES = 12  # valid points tried per item
GAP = 12  # the least room between two items' squares, so that each tap has one owner

HOME = (90, 990)           # the button back to the menu
HOME_SIZE = 140
ARROW_SIZE = (260, 190)     # the next-level arrow, right above the panel
MORE_AT = (1790, 950)       # the more-games button, top right
MORE_SIZE = 200
GUIDE_SIZE = (300, 360)     # the guide's box; its figures are drawn at 260 x 312
FIGURE_SIZE = (260, 312)
POPUP_SIZE = 658            # 1080 / 1.64: the level scales the popup to about 1

# Fireworks over the sky, in canvas units, with their colours.
FIREWORKS = [((520, 860), "#FFD54FFF"), ((900, 960), "#FF6FA8FF"),
             ((1280, 880), "#6FE3FFFF"), ((1560, 760), "#A5FF6FFF")]

# The item panel of each layout: its sprite's size, and where the level lays out its rows
# (Level's defaults: one row at PosY + 3.5, level 4 at PosY - 7.5, level 5 at PosY and at
# ItemSize.y + ItemMarginY). The panel's pivot centres those rows on the sprite.
ICON = 152
ICON_STEP = ICON + 20  # ItemSize.x + ItemMargin
POS_Y = 3.5
PANEL_MARGIN = 10


def panel_rows(number):
    if number == 5:
        return [POS_Y, ICON - 25]
    return [POS_Y - 7.5] if number == 4 else [POS_Y + 3.5]


# --- small helpers -------------------------------------------------------------------------------

def fail(message):
    sys.exit("make_scenes: " + message)


def num(x):
    """A number as scene files show it: whole numbers without a fraction."""
    x = round(x, 2)
    return int(x) if x == int(x) else x


def centred(point):
    return [num(point[0] - CANVAS_W / 2), num(point[1] - CANVAS_H / 2)]


def obj(id_, name=None, rect=None, components=(), children=(), active=True, transform=None):
    o = {"id": id_, "name": name or id_}
    if not active:
        o["active"] = False
    if transform is not None:
        o["transform"] = transform
    elif rect is not None:
        o["rect"] = rect
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(type_, **fields):
    return {"type": type_, "fields": fields}


def call(target, type_, op, arg=None):
    c = {"target": target, "type": type_, "op": op}
    if arg is not None:
        c["arg"] = arg
    return c


STRETCH = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def at(point, size):
    """A rect centred on a canvas point, in a parent that fills the canvas."""
    return {"anchoredPosition": centred(point), "sizeDelta": list(size)}


def image(sprite=None, raycast=True, color=None):
    fields = {}
    if sprite:
        fields["sprite"] = sprite
    if color:
        fields["color"] = color
    if not raycast:
        fields["raycastTarget"] = False
    return comp("Image", **fields)


def camel(text):
    return "".join(part[:1].upper() + part[1:] for part in text.replace("-", "_").split("_"))


class Lcg:
    """A 64-bit linear congruential generator: the same numbers in every Python version."""

    def __init__(self, seed):
        self.state = (seed * 0x9E3779B97F4A7C15 + 1) & 0xFFFFFFFFFFFFFFFF

    def uniform(self, lo, hi):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) \
            & 0xFFFFFFFFFFFFFFFF
        return lo + (hi - lo) * ((self.state >> 11) / float(1 << 53))


# --- JSON text -----------------------------------------------------------------------------------

def dump(value, indent=0, lead=0, width=100):
    """JSON with short lists and objects on one line, the rest one entry a line. `lead` is how
    much of the line before the value is taken (a key)."""
    flat = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if indent + lead + len(flat) <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        entries = []
        for k, v in value.items():
            key = json.dumps(k, ensure_ascii=False) + ": "
            entries.append(pad + key + dump(v, indent + 2, len(key), width))
    else:
        entries = [pad + dump(v, indent + 2, 0, width) for v in value]
    close = "}" if isinstance(value, dict) else "]"
    return ("{" if close == "}" else "[") + "\n" + ",\n".join(entries) + "\n" + \
        " " * indent + close


# --- placing the items ---------------------------------------------------------------------------

def overlaps(a, b, gap=0):
    return a[0] < b[2] + gap and b[0] < a[2] + gap and a[1] < b[3] + gap and b[1] < a[3] + gap


def box(point, size):
    h = size / 2
    return (point[0] - h, point[1] - h, point[0] + h, point[1] + h)


def item_size(number, item_id):
    base = 226 if item_id in BIG else 164 if item_id in SMALL else ITEM_SIZE
    return round(base * LEVEL_SCALE.get(number, 1))


def place_items(number, group_index, group, keep_clear):
    """Spread a group's items over its picture: best-candidate sampling (each item takes the
    candidate point farthest from the items already placed), seeded by level and group."""
    scenery = SCENERY.get(group["background"])
    if scenery is None:
        fail(f"level {number}: no placing table for '{group['background']}'")
    zones = scenery["zones"]
    blocked = list(keep_clear) + [tuple(r) for r in scenery["clear"]]
    rng = Lcg(number * 100 + group_index)
    placed = []  # (id, point, size)
    for item in group["items"]:
        zone_name = ZONE_OF.get(item["id"], "ground" if "ground" in zones else next(iter(zones)))
        if zone_name not in zones:
            fail(f"level {number}: item '{item['id']}' wants zone '{zone_name}', which "
                 f"'{group['background']}' does not have")
        x0, y0, x1, y1 = zones[zone_name]
        size = item_size(number, item["id"])
        # A few candidates spread the items; many would push them all to the zones' edges.
        best, best_score, candidates = None, -1.0, 0
        for _ in range(3000):
            p = (round(rng.uniform(x0, x1)), round(rng.uniform(y0, y1)))
            b = box(p, size)
            if b[0] < 0 or b[1] < 0 or b[2] > CANVAS_W or b[3] > CANVAS_H:
                continue
            if any(overlaps(b, r) for r in blocked):
                continue
            if any(overlaps(b, box(q, s), GAP) for _, q, s in placed):
                continue
            score = min((math.dist(p, q) - (size + s) / 2 for _, q, s in placed), default=0.0)
            if best is None or score > best_score:
                best, best_score = p, score
            candidates += 1
            if candidates == CANDIDATES:
                break
        if best is None:
            fail(f"level {number}: no room for item '{item['id']}' in zone '{zone_name}' of "
                 f"'{group['background']}'; widen the zone or shrink its items")
        placed.append((item["id"], best, size))
    return placed


# --- the shared files ----------------------------------------------------------------------------

def scale_curves(path, keys):
    """localScale.x and .y following the same (time, value) keys."""
    curve = {"keys": [{"time": t, "value": v} for t, v in keys]}
    return [{"path": path, "property": "localScale.x", "curve": curve},
            {"path": path, "property": "localScale.y", "curve": curve}]


def rotation_curve(path, keys, loop=False):
    curve = {"keys": [{"time": t, "value": v} for t, v in keys]}
    if loop:
        curve["postWrapMode"] = "Loop"
    return {"path": path, "property": "localEulerAngles.z", "curve": curve}


def shared_files():
    files = {}

    def clip(name, length, curves=(), events=(), loop=False):
        c = {"name": name, "length": length}
        if loop:
            c["loop"] = True
        if curves:
            c["curves"] = list(curves)
        if events:
            c["events"] = list(events)
        files[f"anim/{name}.clip.json"] = c
        return f"anim/{name}.clip.json"

    def controller(name, parameters, states, default, any_state=()):
        layer = {"name": "Base", "defaultState": default, "states": states}
        if any_state:
            layer["anyStateTransitions"] = list(any_state)
        files[f"anim/{name}.controller.json"] = {
            "name": name, "parameters": parameters, "layers": [layer]}

    trigger = lambda name: {"name": name, "type": "Trigger"}  # noqa: E731
    when = lambda to, p: {"to": to, "conditions": [{"mode": "If", "parameter": p}]}  # noqa: E731

    # Panel icons: grey until found, then a little jump as they turn coloured.
    controller("Icon", [trigger("Start")], [
        {"name": "Grey", "transitions": [when("Found", "Start")]},
        {"name": "Found", "clip": clip("IconFound", 0.4, scale_curves(
            "", [(0, 1), (0.2, 1.25), (0.4, 1)]))},
    ], "Grey")

    # The find popup pops up, and on "Start" shrinks while it flies into its icon: the flight
    # begins with StartAnimPopUp and the popup goes with DestroyPopUp.
    controller("Popup", [trigger("Start")], [
        {"name": "Shown", "clip": clip("PopupShow", 0.3, scale_curves(
            "", [(0, 0.4), (0.2, 1.06), (0.3, 1)])),
         "transitions": [when("Close", "Start")]},
        {"name": "Close", "clip": clip("PopupClose", 1.4, scale_curves(
            "", [(0, 1), (0.2, 1), (1.2, 0.24), (1.4, 0.24)]),
            [{"time": 0.2, "op": "StartAnimPopUp"}, {"time": 1.3, "op": "DestroyPopUp"}])},
    ], "Shown")

    # The guide's figures: pop in, wobble while prompting, shrink away on "Hide". Every clip
    # sets the scale and the turn, so no state leans on what the one before left behind.
    controller("Figure", [trigger("Hide")], [
        {"name": "Shown", "clip": clip("FigureShow", 0.35, scale_curves(
            "", [(0, 0), (0.25, 1.08), (0.35, 1)]) + [rotation_curve("", [(0, 0)])])},
        {"name": "PomsyMove", "clip": clip("FigureMove", 1.2, scale_curves(
            "", [(0, 1)]) + [rotation_curve("", [(0, 0), (0.3, 6), (0.9, -6), (1.2, 0)], True)],
            loop=True)},
        {"name": "Hidden", "clip": clip("FigureHide", 0.3, scale_curves(
            "", [(0, 1), (0.3, 0)]) + [rotation_curve("", [(0, 0)])])},
    ], "Shown", [dict(when("Hidden", "Hide"), canTransitionToSelf=False)])

    # The next-level arrow beats gently to be noticed.
    controller("Arrow", [], [
        {"name": "Pulse", "clip": clip("ArrowPulse", 1.0, scale_curves(
            "", [(0, 1), (0.5, 1.12), (1.0, 1)]), loop=True)},
    ], "Pulse")

    # The more-games button pops in at the end of the level and sets off the fireworks it
    # carries (StartSaluts of its Salut).
    controller("EndShow", [], [
        {"name": "Appear", "clip": clip("EndShowAppear", 0.6, scale_curves(
            "", [(0, 0), (0.3, 1.1), (0.4, 1)]), [{"time": 0.5, "op": "StartSaluts"}])},
    ], "Appear")

    # One end-of-level object, cloned by the level for each of its final items. The walls it
    # bounces off are in each scene's FinalArea.
    files["templates/FinalObject.json"] = {"name": "FinalObject", "objects": [obj(
        "final", "FinalObject", rect={"sizeDelta": [160, 240]}, components=[
            image(),
            comp("Rigidbody2D", bodyType="Kinematic"),
            comp("BoxCollider2D", size=[130, 150]),
            comp("MoveScript", minspeed=120, maxspeed=260),
            comp("Button", onClick=[call("#final", "MoveScript", "OnObjectClick")]),
        ])]}
    return files


# --- pieces of a scene -------------------------------------------------------------------------

def voice_fields(voice, prefix="playClips", names=("", "Eng", "Spanish", "Italian", "China",
                                                   "German")):
    return {prefix + suffix: [voice[lang]] for suffix, lang in zip(names, LANGS)}


def guide_fields(manifest):
    lines = manifest["guide"]["lines"]
    fields = {}
    suffixes = ("", "Eng", "Spanish", "Italian", "Chinese", "German")
    for kind in ("hello", "way", "what"):
        if not lines.get(kind):
            fail(f"items.json: the guide has no '{kind}' lines")
        for suffix, lang in zip(suffixes, LANGS):
            fields[kind + "Clips" + suffix] = [ln["voice"][lang] for ln in lines[kind]]
    fields["applause"] = manifest["guide"]["applause"]
    fields.update(helloAnimator="#helloFigure", wayAnimator="#wayFigure",
                  whatAnimator="#whatFigure", waitSeconds=15)
    return fields


def guide(manifest, panel_top):
    figures = manifest["guide"]["figures"]
    centre = (230, panel_top + 195)
    children = [obj(f"{kind}Figure", f"{camel(kind)}Figure", active=False,
                    rect={"sizeDelta": list(FIGURE_SIZE)},
                    components=[image(figures[kind], raycast=False),
                                comp("Animator", controller="anim/Figure.controller.json")])
                for kind in ("hello", "way", "what")]
    return obj("guide", "Guide", rect=at(centre, GUIDE_SIZE),
               components=[comp("PomsyGameController", **guide_fields(manifest))],
               children=children), (0, 0, centre[0] + 120, centre[1] + 175)


def gate(prefix, manifest, on_passed, sorting):
    """A parental gate: the gate itself (an active object with no picture) and its window,
    inactive until opened: the grown-ups line and task, ten numbers and a close button."""
    voice = manifest["lines"]["parentGate"][0]["voice"]
    pad = []
    for n in range(10):
        column, row = n % 5, n // 5
        pad.append(obj(f"{prefix}Number{n}", f"Number{n}",
                       rect={"anchoredPosition": [-320 + 160 * column, -20 - 150 * row],
                             "sizeDelta": [130, 120]},
                       components=[image(color="#5B8DEFFF"), comp("Button")],
                       children=[obj(f"{prefix}Number{n}Label", "Label", rect=STRETCH,
                                     components=[comp("Text", text=str(n), fontSize=64,
                                                      alignment="MiddleCenter",
                                                      color="#FFFFFFFF", raycastTarget=False)])]))
    window = obj(f"{prefix}Window", "GateWindow", active=False, rect=STRETCH, components=[
        comp("Canvas", overrideSorting=True, sortingOrder=sorting),
        image(color=[0, 0, 0, 0.55]),
    ], children=[
        obj(f"{prefix}Panel", "Panel", rect={"sizeDelta": [900, 600]},
            components=[image("sprites/ui/gate_panel.png")], children=[
                obj(f"{prefix}Instruction", "Instruction",
                    rect={"anchoredPosition": [0, 180], "sizeDelta": [800, 180]},
                    components=[comp("Text", fontSize=34, alignment="MiddleCenter",
                                     raycastTarget=False)]),
                *pad,
                obj(f"{prefix}Close", "Close",
                    rect={"anchoredPosition": [410, 260], "sizeDelta": [110, 110]},
                    components=[image("sprites/ui/close.png"), comp("Button")]),
            ]),
    ])
    fields = {"window": f"#{prefix}Window", "instruction": f"#{prefix}Instruction",
              "numberButtons": [f"#{prefix}Number{n}" for n in range(10)],
              "closeButton": f"#{prefix}Close",
              "voice": voice["ru"], "voiceEn": voice["en"], "voiceEs": voice["es"],
              "voiceIt": voice["it"], "voiceZh": voice["zh"], "voiceDe": voice["de"],
              "onPassed": on_passed}
    return obj(prefix, "ParentalGate", rect={"sizeDelta": [0, 0]},
               components=[comp("ParentalGate", **fields)]), window


def rate_window(manifest):
    """The rate prompt: one for the whole run (the copies in later scenes remove themselves).
    Rating opens a store page, so it waits behind a parental gate of its own."""
    rate_gate, rate_gate_window = gate("rateGate", manifest,
                                       [call("#rate", "RateWindow", "Rate")], 65)
    window = obj("rateWindow", "Window", rect=STRETCH, components=[
        image(color=[0, 0, 0, 0.55]),
    ], children=[
        obj("ratePanel", "Panel", rect={"sizeDelta": [900, 600]},
            components=[image("sprites/ui/rate_window.png")], children=[
                obj("rateOk", "Rate", rect={"anchoredPosition": [-150, -170],
                                            "sizeDelta": [150, 150]},
                    components=[image("sprites/ui/ok.png"), comp("Button", onClick=[
                        call("#rateGate", "ParentalGate", "Open")])]),
                obj("rateLater", "Later", rect={"anchoredPosition": [150, -170],
                                                "sizeDelta": [150, 150]},
                    components=[image("sprites/ui/close.png"), comp("Button", onClick=[
                        call("#rate", "RateWindow", "Close")])]),
            ]),
    ])
    return obj("rate", "RateWindow", rect={}, components=[
        comp("Canvas", sortingOrder=60),
        comp("RateWindow", window="#rateWindow", links="settings/Links.json"),
    ], children=[window, rate_gate, rate_gate_window])


def loading():
    return obj("loading", "Loading", active=False, rect=STRETCH, components=[
        comp("Canvas", overrideSorting=True, sortingOrder=100),
        image(color=[0.08, 0.1, 0.18, 0.85]),
    ], children=[obj("loadingSpinner", "Spinner", rect={"sizeDelta": [240, 240]},
                     components=[image("sprites/ui/loading.png", raycast=False)])])


def final_area(panel_top):
    # The walls: "CollBottom" is the upper one and "CollDown" the lower, as the movers name
    # them; the lower wall stands on the panel, so the catch happens over the picture.
    def wall(id_, name, anchor_min, anchor_max, size, collider, position=(0, 0)):
        return obj(id_, name, rect={"anchorMin": anchor_min, "anchorMax": anchor_max,
                                    "anchoredPosition": list(position),
                                    "sizeDelta": size},
                   components=[comp("BoxCollider2D", isTrigger=True, size=collider)])
    return obj("finalArea", "FinalArea", rect=dict(STRETCH, pivot=[0, 0]), children=[
        wall("collLeft", "CollLeft", [0, 0], [0, 1], [40, 0], [40, CANVAS_H]),
        wall("collRight", "CollRight", [1, 0], [1, 1], [40, 0], [40, CANVAS_H]),
        wall("collDown", "CollDown", [0, 0], [1, 0], [0, 40], [CANVAS_W, 40], (0, panel_top)),
        wall("collBottom", "CollBottom", [0, 1], [1, 1], [0, 40], [CANVAS_W, 40]),
    ])


def music(path):
    return obj("music", "Music", transform={}, components=[
        comp("AudioSource", clip=path, loop=True, playOnAwake=True),
        comp("VolumeRegulator", TypeSound="Music"),
    ])


# --- a level -------------------------------------------------------------------------------------

def animal_object(item):
    return {"AnimalName": item["id"], "AnimalSprite": item["picture"],
            "AnimalSpriteBlackAndWhite": item["greyIcon"], "Icon": item["popupPicture"]}


def level_scene(manifest, level):
    number = level["number"]
    groups = level["groups"]
    if not 1 <= len(groups) <= 2:
        fail(f"level {number}: {len(groups)} groups; a scene has one or two (day and night)")
    if level["panel"] not in manifest["sprites"]:
        fail(f"level {number}: panel sprite '{level['panel']}' is not in the manifest")

    # The panel, and the rows the level lays its icons out in.
    panel_w, panel_h = manifest["sprites"][level["panel"]]
    rows = panel_rows(number)
    middle = (min(rows) + max(rows)) / 2
    pivot_y = 0.5 - middle / panel_h
    panel_y = PANEL_MARGIN + pivot_y * panel_h
    panel_top = PANEL_MARGIN + panel_h
    for row in rows:
        if panel_y + row - ICON / 2 < PANEL_MARGIN or panel_y + row + ICON / 2 > panel_top:
            fail(f"level {number}: an icon row sticks out of the panel")
    longest = max(len(g["items"]) for g in groups)
    pos_x = -(longest * ICON_STEP - 20) / 2 + ICON / 2
    if -pos_x + ICON / 2 > panel_w / 2:
        fail(f"level {number}: {longest} icons do not fit on the panel")

    guide_object, guide_box = guide(manifest, panel_top)
    keep_clear = [(0, 0, CANVAS_W, panel_top + 20), guide_box,
                  box(HOME, HOME_SIZE + 40)]

    group_objects = []
    for index, group in enumerate(groups):
        finders = []
        for item_id, point, size in place_items(number, index, group, keep_clear):
            item = next(i for i in group["items"] if i["id"] == item_id)
            finders.append(obj(item_id, item_id, rect=at(point, (size, size)), components=[
                image(item["picture"]),
                comp("AnimalClick", AnimalName=item_id, **voice_fields(item["voice"])),
            ]))
        group_objects.append(obj(f"group{index + 1}", camel(group["id"]), active=index == 0,
                                 rect=STRETCH,
                                 components=[image(group["background"], raycast=False)],
                                 children=finders))
    scenery_components = []
    if len(groups) == 2:
        scenery_components.append(comp("Level4", Day="#group1", Night="#group2"))
    scenery = obj("scenery", "Scenery", rect=STRETCH, components=scenery_components,
                  children=group_objects)

    level_fields = {
        "LevelNumber": number,
        "PanelItems": [animal_object(i) for i in groups[0]["items"]],
        "Panel": "#panel",
        "PosX": num(pos_x),
        "IconPopupController": "#popup",
        "MoreGames": "#more",
        "NextArrow": "#arrow",
        "LoadObject": "#loading",
        # Levels 3 and 6 end in a mini game once the games exist; until then they end as the
        # others do.
        "_isThereMiniGame": False,
        "PrefabFinalAnim": "templates/FinalObject.json",
        "ParentFinalAnim": "#finalArea",
        "FinalItems": [{"ObjectSprite": s} for s in level["finalObjects"]],
        "FotoShot": manifest["level"]["shutter"],
        "DestroySound": manifest["level"]["finalObjectCaught"],
        "_animIcon": "anim/Icon.controller.json",
        "links": "settings/Links.json",
    }
    if len(groups) == 2:
        level_fields["CategorizedAnimals"] = [
            {"Categories": [animal_object(i) for i in groups[1]["items"]]}]
        level_fields["LevelHandler"] = [call("#scenery", "Level4", "OnNight")]

    panel = obj("panel", "Panel", rect={
        "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, round(pivot_y, 4)],
        "anchoredPosition": [0, num(panel_y)], "sizeDelta": [panel_w, panel_h]},
        components=[image(level["panel"], raycast=False)])

    popup = obj("popup", "Popup", active=False,
                rect={"sizeDelta": [POPUP_SIZE, POPUP_SIZE]}, components=[
                    comp("Canvas", overrideSorting=True, sortingOrder=31),
                    image(),
                    comp("Button"),
                    comp("Animator", controller="anim/Popup.controller.json"),
                    comp("IconPopupController", skipButton="#popup:Button"),
                ], children=[
                    # Behind the picture (a lower order): the frame takes taps for the popup.
                    obj("popupFrame", "Frame", rect={"sizeDelta": [860, 860]}, components=[
                        comp("Canvas", overrideSorting=True, sortingOrder=30),
                        image(manifest["level"]["popupFrame"]),
                    ]),
                ])

    home = obj("home", "HomeButton", rect=at(HOME, (HOME_SIZE, HOME_SIZE)), components=[
        image("sprites/ui/home.png"),
        comp("Button", onClick=[call("#level", "Level", "GoMenu")]),
    ])
    arrow_at = (CANVAS_W - ARROW_SIZE[0] / 2 - 30, panel_top + ARROW_SIZE[1] / 2 + 30)
    arrow = obj("arrow", "NextArrow", active=False, rect=at(arrow_at, ARROW_SIZE), components=[
        image(manifest["level"]["nextArrow"]),
        comp("Button", onClick=[call("#level", "Level", "NextLevelArrow")]),
        comp("Animator", controller="anim/Arrow.controller.json"),
    ])
    more_gate, more_gate_window = gate("moreGate", manifest,
                                       [call("#level", "Level", "More")], 70)
    fireworks = [obj(f"firework{i + 1}", f"Firework{i + 1}",
                     rect={"anchoredPosition": [p[0] - MORE_AT[0], p[1] - MORE_AT[1]],
                           "sizeDelta": [10, 10]},
                     components=[comp("ParticleSystem", duration=1, startLifetime=1.2,
                                      startSpeed=380, startSpeedRandomness=0.5, startSize=24,
                                      startColor=colour, burstCount=60, gravityModifier=14)])
                 for i, (p, colour) in enumerate(FIREWORKS)]
    more = obj("more", "MoreGames", active=False, rect=at(MORE_AT, (MORE_SIZE, MORE_SIZE)),
               components=[
                   image(manifest["level"]["moreGames"]),
                   comp("Button", onClick=[call("#moreGate", "ParentalGate", "Open")]),
                   comp("Animator", controller="anim/EndShow.controller.json"),
                   comp("Salut", timeSalut=3, playClip=manifest["level"]["fireworksBang"]),
               ], children=fireworks)

    level_object = obj("level", "Level", rect=STRETCH,
                       components=[comp("Level", **level_fields)],
                       children=[scenery, panel, home, popup, final_area(panel_top), arrow,
                                 more, more_gate])
    canvas = obj("canvas", "Canvas", rect={}, components=[comp("Canvas", sortingOrder=0)],
                 children=[level_object, guide_object, more_gate_window, loading()])
    return {"name": level["scene"], "objects": [canvas, music(manifest["level"]["music"]),
                                                rate_window(manifest)]}


# --- the temporary menu ------------------------------------------------------------------------

def menu_scene(manifest):
    """Until the real menu comes: the title and one button per level."""
    buttons = []
    for level in manifest["levels"]:
        n = level["number"]
        column, row = (n - 1) % 4, (n - 1) // 4
        point = (960 - 510 + 340 * column, 560 - 300 * row)
        w, h = manifest["sprites"][level["menuButton"]]
        buttons.append(obj(f"levelButton{n}", f"Level{n}Button", rect=at(point, (w, h)),
                           components=[
                               image(level["menuButton"]),
                               # Build index = level number + 1 (start-up and menu first).
                               comp("Button", onClick=[call("#loader", "LevelButtonLoader",
                                                            "Load", n + 1)]),
                           ]))
    logo = manifest["menu"]["logo"]
    lw, lh = manifest["sprites"][logo]
    canvas = obj("canvas", "Canvas", rect={}, components=[comp("Canvas", sortingOrder=0)],
                 children=[
                     obj("background", "Background", rect=STRETCH,
                         components=[image(manifest["menu"]["background"], raycast=False)]),
                     obj("title", "Title", rect=at((960, 880), (num(lw * 0.75), num(lh * 0.75))),
                         components=[image(logo, raycast=False)]),
                     *buttons,
                 ])
    menu_music = obj("music", "Music", transform={}, components=[
        comp("AudioSource", clip=manifest["menu"]["music"], loop=True, playOnAwake=True),
        comp("VolumeRegulator", TypeSound="Music"),
        comp("MusicController"),
    ])
    loader = obj("loader", "LevelLoader", transform={}, components=[comp("LevelButtonLoader")])
    return {"name": "Menu", "objects": [canvas, loader, menu_music, rate_window(manifest)]}


# --- files ---------------------------------------------------------------------------------------

def all_files(manifest):
    files = shared_files()
    files["scenes/Menu.json"] = menu_scene(manifest)
    for level in manifest["levels"]:
        files[f"scenes/{level['scene']}.json"] = level_scene(manifest, level)
    return {path: dump(value) + "\n" for path, value in sorted(files.items())}


def check_assets(content, files):
    """Every asset path a generated file names must exist in the content folder."""
    missing = set()

    def walk(node):
        if isinstance(node, dict):
            for v in node.values():
                walk(v)
        elif isinstance(node, list):
            for v in node:
                walk(v)
        elif isinstance(node, str) and node.split("#")[0].endswith((".png", ".ogg", ".wav")):
            if not os.path.isfile(os.path.join(content, node.split("#")[0])):
                missing.add(node)

    for text in files.values():
        walk(json.loads(text))
    if missing:
        fail("missing assets: " + ", ".join(sorted(missing)))


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--content", default=os.path.join(os.path.dirname(HERE), "content"),
                        help="content folder to read items.json from and write into")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; exit 1 if any file would change")
    args = parser.parse_args(argv)
    content = os.path.abspath(args.content)
    manifest_path = os.path.join(content, "items.json")
    try:
        with open(manifest_path, encoding="utf-8") as f:
            manifest = json.load(f)
    except (OSError, ValueError) as e:
        fail(f"cannot read {manifest_path}: {e}")

    try:
        files = all_files(manifest)
    except KeyError as e:
        fail(f"{manifest_path}: a field the scenes need is missing: {e}")
    except (TypeError, ValueError, IndexError) as e:
        fail(f"{manifest_path}: a field has the wrong form: {e}")
    check_assets(content, files)
    changed = []
    for rel, text in files.items():
        path = os.path.join(content, rel)
        try:
            with open(path, encoding="utf-8") as f:
                if f.read() == text:
                    continue
        except OSError:
            pass
        changed.append(rel)
        if not args.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
    verb = "would change" if args.check else "wrote"
    print(f"make_scenes: {len(files)} files, {verb} {len(changed)}"
          + ("".join("\n  " + c for c in changed) if changed else ""))
    return 1 if args.check and changed else 0


if __name__ == "__main__":
    sys.exit(main())
