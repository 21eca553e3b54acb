"""The level scenes: each group's picture (layouts.py, built by pictures.py) and the scene
around it (panel, popup, arrow, more-games button, end-of-level area)."""

from .common import (ARROW_SIZE, CANVAS_H, CANVAS_W, FIREWORKS, HOME, HOME_SIZE, ICON,
                     ICON_STEP, MORE_AT, MORE_SIZE, PANEL_MARGIN, POPUP_SIZE, POS_Y, STRETCH,
                     Lcg, at, backdrop, box, call, camel, comp, fail, image, num, obj, overlaps)
from .layouts import LAYOUTS
from .minigames import add_mini_game
from .parts import final_area, gate, guide, loading, music, rate_window, voice_fields
from .pictures import group_children

# How far the end-of-level corners keep clear round the arrow and the more-games button.
CORNER_MARGIN = 20
# The size an item is drawn at in the scene (its pictures are square).
ITEM_SIZE = 196
BIG = {"cow", "horse", "bear", "deer", "whale", "elephant", "giraffe", "hippo", "polarbear",
       "snowman", "firtree", "bathtub", "ship"}
SMALL = {"ladybug", "bee", "snail", "mushroom", "hedgehog", "star", "moon", "shell", "starfish",
         "soap", "bell", "candle", "snowflake", "dragonfly", "butterfly", "apple", "cup", "bat"}
# The sea level has ten items and a taller panel: everything a little smaller.
LEVEL_SCALE = {5: 0.85}


def tappable_boxes(objects):
    """(id, box) of everything in a picture that takes taps, in canvas units."""
    for o in objects:
        rect = o.get("rect", {})
        taps = any(c["type"] in ("AnimalClick", "ShowOtherObject", "ShowDisableObject", "Button")
                   for c in o.get("components", []))
        if taps and "anchoredPosition" in rect:
            x, y = rect["anchoredPosition"]
            w, h = rect["sizeDelta"]
            cx, cy = x + CANVAS_W / 2, y + CANVAS_H / 2
            yield o["id"], (cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2)


def end_corners(panel_top):
    """Where the next-level arrow and the more-games button appear when the level ends: the
    right-hand corners, the arrow just above the panel and the button at the top. Each is kept
    free, with a margin, of everything a child taps and of the wandering end-of-level objects,
    so neither ever covers something to find."""
    arrow_at = (CANVAS_W - ARROW_SIZE[0] / 2 - 30, panel_top + ARROW_SIZE[1] / 2 + 30)
    arrow = (arrow_at[0] - ARROW_SIZE[0] / 2, arrow_at[1] - ARROW_SIZE[1] / 2,
             arrow_at[0] + ARROW_SIZE[0] / 2, arrow_at[1] + ARROW_SIZE[1] / 2)
    return arrow_at, {"the arrow's corner": grown(arrow, CORNER_MARGIN),
                      "the more-games corner": grown(box(MORE_AT, MORE_SIZE), CORNER_MARGIN)}


def grown(b, margin):
    return (b[0] - margin, b[1] - margin, b[2] + margin, b[3] + margin)


def check_clear(number, objects, keep_clear, what=""):
    """Nothing a child should tap may sit under the panel, the guide, the home button or the
    end-of-level corners (`keep_clear`: what each area is, and its box). `what` names the part
    of the level the objects are in, when it is not its picture."""
    problems = []
    for id_, b in tappable_boxes(objects):
        where = f"'{id_}' at {tuple(round(v) for v in b)}"
        if b[0] < 0 or b[1] < 0 or b[2] > CANVAS_W or b[3] > CANVAS_H:
            problems.append(f"{where} sticks out of the picture")
            continue
        under = [name for name, area in keep_clear.items() if overlaps(b, area)]
        if under:
            problems.append(f"{where} lies in {' and '.join(under)}")
    if problems:
        fail(f"level {number}{what}: " + "; ".join(problems))


def panel_rows(number):
    if number == 5:
        return [POS_Y, ICON - 25]
    return [POS_Y - 7.5] if number == 4 else [POS_Y + 3.5]


# --- placing the items ---------------------------------------------------------------------------
def item_size(number, item_id):
    base = 226 if item_id in BIG else 164 if item_id in SMALL else ITEM_SIZE
    return round(base * LEVEL_SCALE.get(number, 1))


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
    arrow_at, corners = end_corners(panel_top)
    keep_clear = {"the panel": (0, 0, CANVAS_W, panel_top + 20), "the guide's corner": guide_box,
                  "the home button's corner": box(HOME, HOME_SIZE + 40), **corners}

    group_objects = []
    for index, group in enumerate(groups):
        layout = LAYOUTS.get(number)
        if layout is None or len(layout) != len(groups):
            fail(f"level {number}: layouts.py needs one picture for each of its "
                 f"{len(groups)} groups")
        children = group_children(manifest, number, group, layout[index], voice_fields,
                                  item_size)
        check_clear(number, children, keep_clear)
        group_objects.append(obj(f"group{index + 1}", camel(group["id"]), active=index == 0,
                                 rect=backdrop(manifest, group["background"]),
                                 components=[image(group["background"], raycast=False)],
                                 children=children))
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

    # The end-of-level objects turn before their pictures, however they spin, reach a corner
    # or the home button.
    for sprite in level["finalObjects"]:
        if sprite not in manifest["sprites"]:
            fail(f"level {number}: end-of-level picture '{sprite}' is not in the manifest")
    reach = max((max(manifest["sprites"][s]) for s in level["finalObjects"]), default=0) / 2
    right_limit = min(area[0] for area in corners.values()) - reach
    top_limit = grown(box(HOME, HOME_SIZE), CORNER_MARGIN)[1] - reach
    level_children = [scenery, panel, home, popup,
                      final_area(panel_top, right_limit, top_limit), arrow,
                      more, more_gate]
    # A mini game covers the picture and the panel, and the level ends on its screen: what it
    # offers to tap keeps clear of the end corners too.
    game = add_mini_game(manifest, level, level_fields, level_children)
    if game is not None:
        check_clear(number, game.get("children", []), corners, ", its mini game")
    level_object = obj("level", "Level", rect=STRETCH,
                       components=[comp("Level", **level_fields)], children=level_children)
    canvas = obj("canvas", "Canvas", rect={}, components=[comp("Canvas", sortingOrder=0)],
                 children=[level_object, guide_object, more_gate_window, loading()])
    return {"name": level["scene"], "objects": [canvas, music(manifest["level"]["music"]),
                                                rate_window(manifest)]}
