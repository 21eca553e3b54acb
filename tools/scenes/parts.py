"""Pieces several scenes carry: the guide, a parental gate, the rate prompt, the loading
overlay, the end-of-level area and a music player."""

from .common import (CANVAS_H, CANVAS_W, FIGURE_SIZE, FINAL_COLLIDER, FINAL_STEP, GUIDE_SIZE,
                     LANGS, STRETCH, at, call, camel, comp, fail, image, num, obj)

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


# The gate's layout, in canvas units. On the smallest phones a canvas unit is about a third
# of a point, so every control is at least 130 units (44 pt) across and the text is 56 units
# (about 20 pt). The text keeps clear of the close button's column.
GATE_PANEL = (1500, 900)
GATE_CLOSE = 140
GATE_KEY = (160, 150)
GATE_FONT = 56


def click_source(prefix, manifest):
    """The button click of a piece that lives outside the menu (the gate, the rate prompt),
    at the sounds volume like the menu's own."""
    return obj(f"{prefix}Click", "Click", transform={}, components=[
        comp("AudioSource", clip=manifest["menu"]["click"]),
        comp("VolumeRegulator", TypeSound="Sounds"),
    ])


def click_call(prefix):
    return call(f"#{prefix}Click", "AudioSource", "Play")


def gate(prefix, manifest, on_passed, sorting):
    """A parental gate: the gate itself (an active object with no picture) and its window,
    inactive until opened: the grown-ups line and task, ten numbers and a close button."""
    voice = manifest["lines"]["parentGate"][0]["voice"]
    panel_w, panel_h = GATE_PANEL
    close_x = panel_w / 2 - 30 - GATE_CLOSE / 2
    close_y = panel_h / 2 - 30 - GATE_CLOSE / 2
    text_w = 2 * (close_x - GATE_CLOSE / 2 - 30)
    click = [click_call(prefix)]
    pad = []
    for n in range(10):
        column, row = n % 5, n // 5
        pad.append(obj(f"{prefix}Number{n}", f"Number{n}",
                       rect={"anchoredPosition": [-380 + 190 * column, -90 - 180 * row],
                             "sizeDelta": list(GATE_KEY)},
                       components=[image("sprites/ui/gate_key.png"),
                                   comp("Button", onClick=click,
                                        pressedTint=[0.62, 0.62, 0.72, 1])],
                       children=[obj(f"{prefix}Number{n}Label", "Label", rect=STRETCH,
                                     components=[comp("Text", text=str(n), fontSize=76,
                                                      alignment="MiddleCenter",
                                                      color="#FFFFFFFF", raycastTarget=False)])]))
    window = obj(f"{prefix}Window", "GateWindow", active=False, rect=STRETCH, components=[
        comp("Canvas", overrideSorting=True, sortingOrder=sorting),
        image(color=[0, 0, 0, 0.55]),
    ], children=[
        obj(f"{prefix}Panel", "Panel", rect={"sizeDelta": list(GATE_PANEL)},
            components=[image("sprites/ui/gate_panel.png")], children=[
                obj(f"{prefix}Instruction", "Instruction",
                    rect={"anchoredPosition": [0, 245], "sizeDelta": [text_w, 370]},
                    components=[comp("Text", fontSize=GATE_FONT, alignment="MiddleCenter",
                                     color="#4A3B6BFF", raycastTarget=False)]),
                *pad,
                obj(f"{prefix}Close", "Close",
                    rect={"anchoredPosition": [close_x, close_y],
                          "sizeDelta": [GATE_CLOSE, GATE_CLOSE]},
                    components=[image("sprites/ui/close.png"),
                                comp("Button", onClick=click,
                                     pressedTint=[0.7, 0.7, 0.7, 1])]),
            ]),
    ])
    fields = {"window": f"#{prefix}Window", "instruction": f"#{prefix}Instruction",
              "numberButtons": [f"#{prefix}Number{n}" for n in range(10)],
              "closeButton": f"#{prefix}Close",
              "voice": voice["ru"], "voiceEn": voice["en"], "voiceEs": voice["es"],
              "voiceIt": voice["it"], "voiceZh": voice["zh"], "voiceDe": voice["de"],
              "onPassed": on_passed}
    return obj(prefix, "ParentalGate", rect={"sizeDelta": [0, 0]},
               components=[comp("ParentalGate", **fields)],
               children=[click_source(prefix, manifest)]), window


def rate_window(manifest):
    """The rate prompt: one for the whole run (the copies in later scenes remove themselves).
    Rating opens a store page, so it waits behind a parental gate of its own."""
    rate_gate, rate_gate_window = gate("rateGate", manifest,
                                       [call("#rate", "RateWindow", "Rate")], 65)
    def answer(id_, name, sprite, x, key, calls):
        return obj(id_, name, rect={"anchoredPosition": [x, -220], "sizeDelta": [380, 130]},
                   components=[image(sprite),
                               comp("Button", onClick=[click_call("rate")] + calls,
                                    pressedTint=[0.7, 0.7, 0.7, 1])],
                   children=[obj(id_ + "Label", "Label", rect=STRETCH, components=[
                       comp("Text", fontSize=50, alignment="MiddleCenter", color="#FFFFFFFF",
                            raycastTarget=False),
                       comp("LocalizedText", key=key)])])
    # Worded for the parent: what the stars mean, and two answers in words.
    window = obj("rateWindow", "Window", rect=STRETCH, components=[
        image(color=[0, 0, 0, 0.55]),
    ], children=[
        obj("ratePanel", "Panel", rect={"sizeDelta": [1200, 720]},
            components=[image("sprites/ui/rate_window.png")], children=[
                obj("rateText", "Question", rect={"anchoredPosition": [0, 25],
                                                  "sizeDelta": [1060, 270]},
                    components=[comp("Text", fontSize=48, alignment="MiddleCenter",
                                     color="#4A3A6AFF", raycastTarget=False),
                                comp("LocalizedText", key="rate.text")]),
                answer("rateOk", "Rate", "sprites/ui/button_green.png", -220, "rate.yes",
                       [call("#rateGate", "ParentalGate", "Open")]),
                answer("rateLater", "Later", "sprites/ui/button_blue.png", 220, "rate.later",
                       [call("#rate", "RateWindow", "Close")]),
            ]),
    ])
    return obj("rate", "RateWindow", rect={}, components=[
        comp("Canvas", sortingOrder=60),
        # After the applause (a second's wait, the clip, a second to hide) and the first
        # flight of the end-of-level objects.
        comp("RateWindow", window="#rateWindow", links="settings/Links.json", showDelay=4),
    ], children=[window, click_source("rate", manifest), rate_gate, rate_gate_window])


def loading():
    return obj("loading", "Loading", active=False, rect=STRETCH, components=[
        comp("Canvas", overrideSorting=True, sortingOrder=100),
        image(color=[0.08, 0.1, 0.18, 0.85]),
    ], children=[obj("loadingSpinner", "Spinner", rect={"sizeDelta": [240, 240]},
                     components=[image("sprites/ui/loading.png", raycast=False)]),
                 obj("loadingLabel", "Label", rect={"anchoredPosition": [0, -190],
                                                    "sizeDelta": [800, 80]},
                     components=[comp("Text", fontSize=48, alignment="MiddleCenter",
                                      color="#FFFFFFFF", raycastTarget=False),
                                 comp("LocalizedText", key="menu.loading")])])


def final_area(panel_top, right_limit, top_limit):
    """Where the end-of-level objects wander. The walls: "CollBottom" is the upper one and
    "CollDown" the lower, as the movers name them; the lower wall stands on the panel, so the
    catch happens over the picture. The right wall keeps every object's centre left of
    `right_limit`, so that none wanders over the arrow or the more-games button; the upper
    one keeps it below `top_limit`, so that none wanders over the home button."""
    right_wall = right_limit + FINAL_COLLIDER[0] / 2 - FINAL_STEP + 20
    if right_wall > CANVAS_W:
        fail(f"final area: its right wall at x {right_wall} is off the canvas")
    top_wall = top_limit + FINAL_COLLIDER[1] / 2 - FINAL_STEP + 20
    if top_wall > CANVAS_H or top_wall - 20 <= panel_top + 20:
        fail(f"final area: its upper wall at y {top_wall} leaves no room above the panel")
    def wall(id_, name, anchor_min, anchor_max, size, collider, position=(0, 0)):
        return obj(id_, name, rect={"anchorMin": anchor_min, "anchorMax": anchor_max,
                                    "anchoredPosition": list(position),
                                    "sizeDelta": size},
                   components=[comp("BoxCollider2D", isTrigger=True, size=collider)])
    return obj("finalArea", "FinalArea", rect=dict(STRETCH, pivot=[0, 0]), children=[
        wall("collLeft", "CollLeft", [0, 0], [0, 1], [40, 0], [40, CANVAS_H]),
        wall("collRight", "CollRight", [1, 0], [1, 1], [40, 0], [40, CANVAS_H],
             (num(right_wall - CANVAS_W), 0)),
        wall("collDown", "CollDown", [0, 0], [1, 0], [0, 40], [CANVAS_W, 40], (0, panel_top)),
        wall("collBottom", "CollBottom", [0, 1], [1, 1], [0, 40], [CANVAS_W, 40],
             (0, num(top_wall - CANVAS_H))),
    ])


def music(path):
    return obj("music", "Music", transform={}, components=[
        comp("AudioSource", clip=path, loop=True, playOnAwake=True),
        comp("VolumeRegulator", TypeSound="Music"),
    ])
