"""What makes a level a picture to explore: scenery in front of and behind the items, the things
a tap opens or pushes aside to find what hides there, and the props that switch, shake, drum and
go about by themselves. `group_children` turns one picture's table (in layouts.py) into the
objects of its group; `prop_files` makes the animation files the props use.

Points are canvas units from the lower-left corner, y up, as in level.py. Everything in a group
is drawn in list order: scenery behind, what an opening shows, the items, what covers them, the
scenery in front, then the props and the creatures."""

from .common import at, call, clip_file, comp, fail, image, obj, rotation_curve, scale_curves

# --- the things that hide an item ------------------------------------------------------------

def _opening(name, size, sound, lift):
    """A cover with a closed and an open picture (sprites/props/NAME_closed.png, NAME_open.png)."""
    return {"sprite": f"sprites/props/{name}_closed.png", "size": size,
            "open": f"sprites/props/{name}_open.png", "sound": sound, "lift": lift}


def _pushed(picture, size, aside, sound, lift):
    """A cover whose one picture is pushed aside by `aside` of its width."""
    return {"sprite": f"sprites/props/{picture}.png", "size": size, "aside": aside,
            "sound": sound, "lift": lift}


# Each: the closed picture and its size; what a tap leaves (an open picture in the same place,
# or the same picture pushed aside by `aside` of its width, a little smaller); the tap's sound;
# and how much bigger than the item the cover is drawn, so that the item is out of sight (or
# only peeps out at the edges, as a tail would).
COVERS = {
    "door": _opening("door", (210, 336), "squeak", 60),
    "chest": _opening("chest", (276, 240), "chime", -20),
    "box": _opening("box", (264, 228), "boing", -24),
    "curtain": _opening("curtain", (270, 312), "whoosh", 30),
    "bush": _pushed("bush", (330, 194), 0.72, "whoosh", -26),
    "hay": _pushed("haystack", (300, 230), 0.75, "whoosh", -8),
    "log": _pushed("log", (380, 190), 0.6, "boing", -34),
    "drift": _pushed("snowdrift", (340, 188), 0.7, "whoosh", -30),
    "pad": _pushed("lilypad", (300, 160), 0.75, "splash", -30),
    "rock": _pushed("rock", (280, 183), 0.75, "boing", -30),
    "cloud": _pushed("cloud", (330, 184), 0.85, "whoosh", -10),
    "crate": _pushed("crate", (236, 236), 0.8, "boing", 0),
    "reeds": _pushed("reeds", (190, 330), 0.9, "splash", 40),
    "fir": _pushed("fir_snow", (240, 384), 0.75, "whoosh", 60),
}

HIDDEN_SIZE = 150  # an item inside something is drawn a little smaller than one in view


def sound(manifest, name):
    try:
        return manifest["sounds"][name]
    except KeyError:
        fail(f"items.json: no sound '{name}' for the props")


# --- building blocks -------------------------------------------------------------------------

class Behind(dict):
    """A prop's object that is drawn with the scenery behind the items."""

def picture(id_, sprite, point, size, active=True, raycast=False, mirror=False, extra=()):
    rect = at(point, size)
    if mirror:
        rect["localScale"] = [-1, 1, 1]
    return obj(id_, id_[0].upper() + id_[1:], active=active, rect=rect,
               components=[image(sprite, raycast=raycast), *extra])


def finder(item, point, size, voice_fields):
    return obj(item["id"], item["id"], rect=at(point, (size, size)), components=[
        image(item["picture"]),
        comp("AnimalClick", AnimalName=item["id"], **voice_fields(item["voice"])),
    ])


def holder(id_, point, size, components, body_sprite, body_size=None, raycast=False,
           body_components=()):
    """An animated thing: the holder stands still and carries the animator; its "Body" child
    is the picture the clips move (clips write local positions, which the holder keeps)."""
    body = obj(id_ + "Body", "Body", rect={"sizeDelta": list(body_size or size)},
               components=[image(body_sprite, raycast=raycast), *body_components])
    return obj(id_, id_[0].upper() + id_[1:], rect=at(point, size), components=components,
               children=[body])


# --- the pieces of a picture -----------------------------------------------------------------

def hidden_item(ctx, spot):
    """An item inside or behind something a tap opens; returns (behind, item, cover)."""
    item = ctx.item(spot["item"])
    kind = COVERS.get(spot["cover"])
    if kind is None:
        fail(f"level {ctx.number}: unknown cover '{spot['cover']}'")
    x, y = spot["at"]
    size = spot.get("size", HIDDEN_SIZE)
    w, h = kind["size"]
    k = spot.get("scale", 1.0)
    w, h = round(w * k), round(h * k)
    cover_at = (x, y + kind["lift"] * k)
    cid = f"{item['id']}{spot['cover'].capitalize()}"
    if "open" in kind:
        opened = picture(cid + "Open", kind["open"], cover_at, (w, h), active=False)
    else:
        side = spot.get("side", 1)
        opened = picture(cid + "Aside", kind["sprite"],
                         (cover_at[0] + side * w * kind["aside"], cover_at[1] - h * 0.06),
                         (round(w * 0.82), round(h * 0.82)), active=False,
                         mirror=side < 0)
    cover = picture(cid, kind["sprite"], cover_at, (w, h), raycast=True, extra=[
        comp("ShowOtherObject", NewGameObject="#" + opened["id"], AudioLoop=False,
             playClip=sound(ctx.manifest, kind["sound"])),
    ])
    ctx.hidden.append(item["id"])
    return opened, finder(item, (x, y), size, ctx.voice_fields), cover


def peeping_item(ctx, spot):
    """An item partly behind scenery that does not take taps: the child sees a part of it and
    a tap anywhere on it, covered or not, finds it."""
    item = ctx.item(spot["item"])
    fx, fy, fw, fh = spot["front"]
    found = finder(item, spot["at"], spot.get("size", ctx.item_size(item["id"])),
                   ctx.voice_fields)
    front = picture(f"{item['id']}Front", spot["sprite"], (fx, fy), (fw, fh),
                    mirror=spot.get("mirror", False))
    ctx.peeping.append(item["id"])
    return found, front


def lantern(ctx, spot):
    """A toggle: the lantern's glow fades in and sparks show; the next tap fades it out."""
    x, y = spot["at"]
    pid = spot.get("id", "lantern")
    glow = picture(pid + "Glow", "sprites/props/glow.png", (x, y - 10), (300, 300))
    sparks = picture(pid + "Sparks", "sprites/fx/spark.png", (x + 40, y + 90), (64, 64),
                     active=False)
    lamp = picture(pid, "sprites/props/lantern.png", (x, y), (128, 208), raycast=True, extra=[
        comp("ShowOtherObject", NewGameObject="#" + sparks["id"], IsToggle=True,
             IsHideMainObject=False, AudioLoop=False, EnableOtherObjects=["#" + glow["id"]],
             playClip=sound(ctx.manifest, "sparkle")),
    ])
    parts = [glow, lamp, sparks]
    if spot.get("post"):
        # Standing in the grass rather than hanging in the air.
        length = spot["post"]
        parts.insert(1, obj(pid + "Post", "Post", rect=at((x, y - 100 - length / 2), (12, length)),
                            components=[image(color="#6D4C41FF", raycast=False)]))
    return parts


def switch(ctx, spot):
    """A ShowDisableObject: each tap shows or hides one picture (a rainbow, the night)."""
    sx, sy, sw, sh = spot["target"]
    pid = spot.get("id", "switch")
    target = picture(pid + "Shown", spot["shows"], (sx, sy), (sw, sh), active=False)
    tapped = picture(pid, spot["sprite"], spot["at"], spot["size"], raycast=True, extra=[
        comp("ShowDisableObject", showDisableObject="#" + target["id"]),
    ])
    # What it shows belongs to the background (a rainbow, the night in a window).
    return [Behind(target), tapped]


def shaker(ctx, spot):
    """A StartAnimationByClick: a tap wobbles the thing a moment later."""
    pid = spot["id"]
    return [holder(pid, spot["at"], spot["size"], [
        comp("Button"),
        comp("Animator", controller="anim/PropShake.controller.json"),
        comp("StartAnimationByClick", _delay=0.15),
    ], spot["sprite"], raycast=True)]


def drum(ctx, spot):
    drums = ctx.manifest["level"]["drums"]
    lengths = spot.get("lengths", [0.35, 0.35, 0.5, 0.7])
    pid = spot.get("id", "drum")
    return [holder(pid, spot["at"], (190, 190), [
        comp("Button"),
        comp("Animator", controller="anim/PropDrum.controller.json"),
        comp("AudioSource"),
        # Nothing else regulates the drum's source: it follows the sounds volume.
        comp("VolumeRegulator", TypeSound="Sounds"),
        comp("DrumAnimation", _delay=0.05,
             _audioClips=[{"audioClip": c, "length": n} for c, n in zip(drums, lengths)]),
    ], "sprites/props/drum.png", raycast=True)]


def pinwheel(ctx, spot):
    """A PlayOtherAnimation: the spinning pinwheel stops and the balloon sets off."""
    bx, by = spot["balloon"]
    balloon = holder("floatBalloon", (bx, by), (110, 165), [
        comp("Animator", controller="anim/PropFloat.controller.json", speed=0),
    ], spot.get("balloonSprite", "sprites/final/balloon_2.png"))
    wheel = holder("pinwheel", spot["at"], (150, 150), [
        comp("Animator", controller="anim/PropSpin.controller.json"),
        comp("PlayOtherAnimation", OtherAnimation="#floatBalloon:Animator"),
        comp("Button", onClick=[call("#pinwheel", "PlayOtherAnimation",
                                     "OnPlayOtherAnimation")]),
    ], "sprites/props/pinwheel.png", raycast=True)
    stick = obj("pinwheelStick", "Stick", rect=at((spot["at"][0], spot["at"][1] - 90), (10, 130)),
                components=[image(color="#8D6E63FF", raycast=False)])
    return [stick, wheel, balloon]


AMBIENT = {
    # sprite, size, controller, pause range, sound
    "mouse": ("sprites/props/mouse.png", (150, 108), "PropPeek", (4, 7), "squeak"),
    "worm": ("sprites/props/worm.png", (140, 78), "PropHop", (3, 6), "boing"),
    "songbird": ("sprites/props/songbird.png", (130, 114), "PropHop", (3, 5), "chime"),
    "bubbles": ("sprites/props/bubbles.png", (90, 150), "PropRise", (2.5, 5), "splash"),
    "cloud": ("sprites/props/cloud.png", (300, 166), "PropWobble", (5, 9), "whoosh"),
    "frog": ("sprites/minigames/frog.png", (140, 120), "PropHop", (4, 8), "croak"),
}


def ambient(ctx, spot):
    """An AnimationDelay: it moves by itself now and then, with its sound."""
    sprite, size, controller, (lo, hi), clip = AMBIENT[spot["kind"]]
    pid = spot["id"]
    return [holder(pid, spot["at"], size, [
        comp("Animator", controller=f"anim/{controller}.controller.json"),
        comp("AnimationDelay", FromDelay=lo, ToDelay=hi, playClip=sound(ctx.manifest, clip)),
    ], sprite, body_components=())]


def dragonflies(ctx, spot):
    """Level 1's dragonflies hover; a tap sends one on a flight (layer 1 of its animator) that
    its clip ends. One switches the layer by name, the other by a weight list."""
    x, y = spot["at"]
    one = holder("dragonfly1", (x, y), (150, 112), [
        comp("Animator", controller="anim/Dragonfly.controller.json"),
        comp("Level1Dragofly"),
        comp("Button", onClick=[call("#dragonfly1", "Level1Dragofly", "StartFly")]),
    ], "sprites/props/dragonfly.png", raycast=True)
    two = holder("dragonfly2", (x + 260, y - 60), (130, 98), [
        comp("Animator", controller="anim/DragonflyWeights.controller.json"),
        comp("WeightAnimationControl"),
        comp("Button", onClick=[call("#dragonfly2", "WeightAnimationControl", "SetWeight",
                                     "1,1")]),
    ], "sprites/props/dragonfly.png", raycast=True)
    return [one, two]


def mantis(ctx, spot):
    return [holder("mantis", spot["at"], (170, 204), [
        comp("Button"),
        comp("Animator", controller="anim/Mantis.controller.json"),
        comp("Level2Bogomol"),
    ], "sprites/props/mantis.png", raycast=True)]


def spider(ctx, spot):
    x, y = spot["at"]
    web = picture("spiderWeb", "sprites/props/web_small.png", (x, y + 40), (200, 200))
    return [web, holder("spider", (x, y), (120, 138), [
        comp("Button"),
        comp("Animator", controller="anim/Spider.controller.json"),
        comp("Level2Spider"),
    ], "sprites/props/spider.png", raycast=True)]


def scenery(ctx, spot):
    return [picture(spot["id"], spot["sprite"], spot["at"], spot["size"],
                    mirror=spot.get("mirror", False))]


PROPS = {"lantern": lantern, "switch": switch, "shaker": shaker, "drum": drum,
         "pinwheel": pinwheel, "ambient": ambient, "dragonflies": dragonflies,
         "mantis": mantis, "spider": spider}


class Context:
    def __init__(self, manifest, number, group, voice_fields, item_size):
        self.manifest = manifest
        self.number = number
        self.items = {i["id"]: i for i in group["items"]}
        self.voice_fields = voice_fields
        self.item_size = lambda item_id: item_size(number, item_id)
        self.hidden, self.peeping, self.placed = [], [], []

    def item(self, item_id):
        if item_id not in self.items:
            fail(f"level {self.number}: the picture places '{item_id}', which is not an item "
                 f"of its group")
        if item_id in self.placed:
            fail(f"level {self.number}: '{item_id}' is placed twice")
        self.placed.append(item_id)
        return self.items[item_id]


def group_children(manifest, number, group, layout, voice_fields, item_size):
    """The objects of one picture, in drawing order, from its layout table."""
    ctx = Context(manifest, number, group, voice_fields, item_size)
    back = [o for s in layout.get("back", []) for o in scenery(ctx, s)]
    behind, items, covers, fronts = [], [], [], []
    for spot in layout["items"]:
        if "cover" in spot:
            opened, found, cover = hidden_item(ctx, spot)
            behind.append(opened)
            items.append(found)
            covers.append(cover)
        elif "front" in spot:
            found, front = peeping_item(ctx, spot)
            items.append(found)
            fronts.append(front)
        else:
            item = ctx.item(spot["item"])
            items.append(finder(item, spot["at"], spot.get("size", ctx.item_size(item["id"])),
                                voice_fields))
    missing = [i for i in ctx.items if i not in ctx.placed]
    if missing:
        fail(f"level {number}: the picture does not place {', '.join(missing)}")
    if 3 * len(ctx.hidden) < len(ctx.items):
        fail(f"level {number}: only {len(ctx.hidden)} of {len(ctx.items)} items are hidden "
             f"behind something a tap opens; a third at least should be")
    front = [o for s in layout.get("front", []) for o in scenery(ctx, s)]
    props = []
    for spot in layout.get("props", []):
        make = PROPS.get(spot["type"])
        if make is None:
            fail(f"level {number}: unknown prop type '{spot['type']}'")
        for o in make(ctx, spot):
            (back if isinstance(o, Behind) else props).append(dict(o))
    return back + behind + items + covers + fronts + front + props


# --- the animation files of the props --------------------------------------------------------

def prop_files():
    files = {}

    def clip(name, length, curves=(), events=(), loop=False):
        return clip_file(files, name, length, curves, events, loop)

    def curve(path, prop, keys, loop=False):
        c = {"keys": [{"time": t, "value": v} for t, v in keys]}
        if loop:
            c["postWrapMode"] = "Loop"
        return {"path": path, "property": prop, "curve": c}

    def controller(name, parameters, layers):
        files[f"anim/{name}.controller.json"] = {"name": name, "parameters": parameters,
                                                 "layers": layers}

    trigger = {"name": "Show", "type": "Trigger"}
    show = {"to": "Play", "conditions": [{"mode": "If", "parameter": "Show"}]}
    back = {"to": "Idle", "hasExitTime": True, "exitTime": 1}

    def replay(name, clip_path):
        controller(name, [trigger], [{"name": "Base", "defaultState": "Idle", "states": [
            {"name": "Idle", "clip": rest, "transitions": [show]},
            {"name": "Play", "clip": clip_path, "transitions": [back]},
        ]}])

    rest = clip("PropRest", 1, [curve("Body", "localPosition.x", [(0, 0)]),
                                curve("Body", "localPosition.y", [(0, 0)])]
                + scale_curves("Body", [(0, 1)]) + [rotation_curve("Body", [(0, 0)])])

    # A quick wobble (trees and bushes that a tap shakes, ambient clouds).
    replay("PropShake", clip("PropShakeClip", 0.7, [rotation_curve(
        "Body", [(0, 0), (0.12, 7), (0.3, -6), (0.48, 4), (0.7, 0)])]))
    replay("PropWobble", clip("PropWobbleClip", 2.4, scale_curves(
        "Body", [(0, 1), (0.6, 1.06), (1.2, 0.97), (1.8, 1.04), (2.4, 1)])))
    # A creature's hop: two bounces, the second smaller (longer than a second: the pause
    # starts after it).
    replay("PropHop", clip("PropHopClip", 1.4, [
        curve("Body", "localPosition.y", [(0, 0), (0.25, 46), (0.5, 0), (0.75, 22), (1.0, 0),
                                          (1.4, 0)]),
        rotation_curve("Body", [(0, 0), (0.25, 8), (0.5, 0), (0.75, -6), (1.0, 0)])]))
    # A mouse runs out from its corner and back.
    replay("PropPeek", clip("PropPeekClip", 2.6, [
        curve("Body", "localPosition.x", [(0, 0), (0.6, 120), (1.8, 120), (2.6, 0)])]))
    # Bubbles rise and shrink away.
    replay("PropRise", clip("PropRiseClip", 1.6, [
        curve("Body", "localPosition.y", [(0, -40), (1.6, 90)])]
        + scale_curves("Body", [(0, 0.6), (0.8, 1.1), (1.6, 0.2)])))

    # The drum beats while its "Play" flag is on.
    controller("PropDrum", [{"name": "Play", "type": "Bool"}], [
        {"name": "Base", "defaultState": "Idle", "states": [
            {"name": "Idle", "clip": rest, "transitions": [
                {"to": "Beat", "conditions": [{"mode": "If", "parameter": "Play"}]}]},
            {"name": "Beat", "clip": clip("PropDrumBeat", 0.3, scale_curves(
                "Body", [(0, 1), (0.08, 1.14), (0.3, 1)]), loop=True), "transitions": [
                {"to": "Idle", "conditions": [{"mode": "IfNot", "parameter": "Play"}]}]},
        ]}])

    # The pinwheel spins on its own; the balloon floats once its animator is started.
    controller("PropSpin", [], [{"name": "Base", "states": [
        {"name": "Spin", "clip": clip("PropSpinClip", 3, [rotation_curve(
            "Body", [(0, 0), (3, -360)], True)], loop=True)}]}])
    controller("PropFloat", [], [{"name": "Base", "states": [
        {"name": "Float", "clip": clip("PropFloatClip", 6, [
            curve("Body", "localPosition.y", [(0, 0), (1.5, 60), (3, 0), (4.5, -40), (6, 0)],
                  True),
            curve("Body", "localPosition.x", [(0, 0), (3, 140), (6, 0)], True)], loop=True)}]}])

    # Dragonflies: hovering on the base layer, a flight on layer 1 while its weight is up.
    # The flight clip brings its layer down again at its end, by name or by a weight list.
    hover = clip("DragonflyHover", 1.2, [curve("Body", "localPosition.y",
                                               [(0, 0), (0.6, 14), (1.2, 0)], True)]
                 + [curve("Body", "localPosition.x", [(0, 0)])], loop=True)
    path = [curve("Body", "localPosition.x", [(0, 0), (1, 220), (2, 360), (3, 160), (4, 0)]),
            curve("Body", "localPosition.y", [(0, 0), (1, 140), (2, 40), (3, 180), (4, 0)])]
    for name, op, arg in (("Dragonfly", "StopFly", None), ("DragonflyWeights", "SetWeight",
                                                            "1,0")):
        event = {"time": 4, "op": op}
        if arg is not None:
            event["arg"] = arg
        controller(name, [], [
            {"name": "Base", "states": [{"name": "Hover", "clip": hover}]},
            {"name": "Flight", "defaultWeight": 0, "states": [
                {"name": "Fly", "clip": clip(name + "Flight", 4, path, [event], loop=True)}]},
        ])

    # The mantis sways until a tap stops it in its pose; the spider lets itself down.
    controller("Mantis", [], [{"name": "Base", "defaultState": "Sway", "states": [
        {"name": "Sway", "clip": clip("MantisSway", 2, [rotation_curve(
            "Body", [(0, 0), (0.5, 5), (1.5, -5), (2, 0)], True)], loop=True)},
        {"name": "BogomolStop", "clip": clip("MantisStop", 0.6, [rotation_curve(
            "Body", [(0, 0), (0.3, -12), (0.6, -10)])] + scale_curves(
            "Body", [(0, 1), (0.3, 1.1), (0.6, 1.05)]))},
    ]}])
    controller("Spider", [], [{"name": "Base", "defaultState": "Wait", "states": [
        {"name": "Wait", "clip": rest},
        {"name": "Spider", "clip": clip("SpiderDrop", 1.5, [curve(
            "Body", "localPosition.y", [(0, 0), (0.9, -150), (1.2, -130), (1.5, -140)])])},
    ]}])
    return files
