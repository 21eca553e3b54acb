"""The level scenes: where each picture lets items stand, how they are spread over it, and the
scene around them (panel, popup, arrow, more-games button, end-of-level area)."""

import math

from .common import (ARROW_SIZE, CANVAS_H, CANVAS_W, FIREWORKS, HOME, HOME_SIZE, ICON,
                     ICON_STEP, MORE_AT, MORE_SIZE, PANEL_MARGIN, POPUP_SIZE, POS_Y, STRETCH,
                     Lcg, at, box, call, camel, comp, fail, image, num, obj, overlaps)
from .minigames import add_mini_game
from .parts import final_area, gate, guide, loading, music, rate_window, voice_fields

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



def panel_rows(number):
    if number == 5:
        return [POS_Y, ICON - 25]
    return [POS_Y - 7.5] if number == 4 else [POS_Y + 3.5]


# --- placing the items ---------------------------------------------------------------------------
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
        "_isThereMiniGame": False,  # add_mini_game turns it on for the levels with a game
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

    level_children = [scenery, panel, home, popup, final_area(panel_top), arrow, more, more_gate]
    add_mini_game(manifest, level, level_fields, level_children)
    level_object = obj("level", "Level", rect=STRETCH,
                       components=[comp("Level", **level_fields)], children=level_children)
    canvas = obj("canvas", "Canvas", rect={}, components=[comp("Canvas", sortingOrder=0)],
                 children=[level_object, guide_object, more_gate_window, loading()])
    return {"name": level["scene"], "objects": [canvas, music(manifest["level"]["music"]),
                                                rate_window(manifest)]}
