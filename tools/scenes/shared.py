"""Files the scenes share: animation controllers and clips, the end-of-level object template."""

from .common import (FINAL_COLLIDER, call, clip_file, comp, image, obj, rotation_curve,
                     scale_curves)

# --- the shared files ----------------------------------------------------------------------------
def shared_files():
    files = {}

    def clip(name, length, curves=(), events=(), loop=False):
        return clip_file(files, name, length, curves, events, loop)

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
            comp("BoxCollider2D", size=list(FINAL_COLLIDER)),
            comp("MoveScript", minspeed=120, maxspeed=260),
            comp("Button", onClick=[call("#final", "MoveScript", "OnObjectClick")]),
        ])]}
    return files
