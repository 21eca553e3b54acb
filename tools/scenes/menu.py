"""The menu scene."""

from .common import STRETCH, at, call, comp, image, num, obj
from .parts import rate_window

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
