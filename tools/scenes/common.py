"""What every generated scene shares: canvas geometry, the scene-file building blocks, the
JSON layout of the files and a generator of numbers that is the same in every Python version."""

import json
import sys

CANVAS_W, CANVAS_H = 1920, 1080
LANGS = ("ru", "en", "es", "it", "zh", "de")

HOME = (90, 990)           # the button back to the menu
HOME_SIZE = 140
ARROW_SIZE = (260, 190)     # the next-level arrow, right above the panel
MORE_AT = (1790, 950)       # the more-games button, top right
MORE_SIZE = 200
GUIDE_SIZE = (300, 360)     # the guide's box; its figures are drawn at 260 x 312
FIGURE_SIZE = (260, 312)
POPUP_SIZE = 658            # 1080 / 1.64: the level scales the popup to about 1
FINAL_COLLIDER = (130, 150)  # an end-of-level object's collider: what meets the walls
FINAL_STEP = 10             # the furthest it moves in one physics step (260 x 1.42 x 0.02)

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


# --- animation files ---------------------------------------------------------------------------

def clip_file(files, name, length, curves=(), events=(), loop=False):
    """Adds anim/NAME.clip.json to `files` and gives its content path."""
    c = {"name": name, "length": length}
    if loop:
        c["loop"] = True
    if curves:
        c["curves"] = list(curves)
    if events:
        c["events"] = list(events)
    files[f"anim/{name}.clip.json"] = c
    return f"anim/{name}.clip.json"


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


def backdrop(manifest, sprite):
    """The rect of an object whose image is full-screen scenery, in a parent that fills the
    canvas: the picture is drawn one unit a pixel with the canvas in its middle, so what it
    shows past the canvas fills wider and taller screens. The object's children stay where
    they were (their anchors are the middle, which does not move)."""
    if sprite not in manifest["sprites"]:
        fail(f"{sprite} is not in the manifest")
    w, h = manifest["sprites"][sprite]
    if w < CANVAS_W or h < CANVAS_H or (w - CANVAS_W) % 2 or (h - CANVAS_H) % 2:
        fail(f"{sprite} is {w} x {h}: scenery covers the {CANVAS_W} x {CANVAS_H} canvas "
             "with an even margin round it")
    return dict(STRETCH, sizeDelta=[w - CANVAS_W, h - CANVAS_H])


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



def overlaps(a, b, gap=0):
    return a[0] < b[2] + gap and b[0] < a[2] + gap and a[1] < b[3] + gap and b[1] < a[3] + gap


def box(point, size):
    h = size / 2
    return (point[0] - h, point[1] - h, point[0] + h, point[1] + h)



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

