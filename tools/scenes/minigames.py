"""The two mini games that end levels 6 and 3: the tongue catch and the pond choir, with the
animation files they need. `add_mini_game` wires a level's game into its scene; `files` gives
the animation files (frog, singers, the conductor's wobble)."""

from .common import (CANVAS_W, STRETCH, at, backdrop, call, clip_file, comp, fail, image, obj,
                     scale_curves)

# --- the tongue catch ----------------------------------------------------------------------------
#
# Canvas points from the lower-left corner (world units are canvas units). The tongue goes
# straight up from the frog's mouth to END_Y; dragonflies cross the room between FLY_LOW and
# FLY_HIGH. Speeds are for 60 frames a second: the tongue is out in 0.5 s and back in 0.67 s,
# a dragonfly crosses the room in about seven seconds.
FROG_AT = (960, 215)
FROG_SIZE = (360, 300)
MOUTH = (960, 200)
END_Y = 900
DRAGONFLIES = 5  # to catch
DRAGONFLY_SIZE = 170
DRAGONFLY_SPEED = 270
# Where they come in: right and left edges in turn. The first one's |x| bounds the band that
# counts as in view, so it is the right edge, past the canvas.
SPAWNS = [(CANVAS_W + 110, 760), (-110, 560), (CANVAS_W + 110, 480), (-110, 820)]
PARKED_X = 3200  # out of the band until sent in
COUNTER_AT = (960, 1010)


def tongue_catch(manifest, level_id="level"):
    art = manifest["miniGames"]["tongueCatch"]
    voice = manifest["lines"]["tongueCatch"][0]["voice"]
    mouth = (MOUTH[0] - FROG_AT[0], MOUTH[1] - FROG_AT[1])
    frog = obj("tcFrog", "Frog", rect=at(FROG_AT, FROG_SIZE), components=[
        image(art["frog"], raycast=False),
        comp("Animator", controller="anim/TongueFrog.controller.json"),
    ], children=[
        # The open mouth shows while the tongue is out (the animator fades it in).
        obj("tcFrogOpen", "Open", rect=STRETCH,
            components=[image(art["frogTongueOut"], raycast=False, color=[1, 1, 1, 0])]),
        obj("tcMouth", "Mouth", rect={"anchoredPosition": list(mouth), "sizeDelta": [0, 0]},
            children=[
                # The body grows up from the mouth to the tip: its height is the tip's y.
                obj("tcTongue", "Tongue", active=False, rect={
                    "pivot": [0.5, 0], "sizeDelta": [50, 0]},
                    components=[image(art["tongue"], raycast=False)]),
                obj("tcTip", "Tip", active=False, rect={"sizeDelta": [72, 72]}, components=[
                    image(art["tongueTip"], raycast=False),
                    comp("Rigidbody2D", bodyType="Kinematic"),
                    comp("BoxCollider2D", size=[72, 72]),
                    comp("TriggerTongue"),
                ]),
            ]),
    ])
    flies = [obj(f"tcDragonfly{i + 1}", f"Dragonfly{i + 1}", active=False,
                 rect=at((PARKED_X, 700), (DRAGONFLY_SIZE, DRAGONFLY_SIZE)), components=[
                     image(art["dragonfly"], raycast=False),
                     comp("BoxCollider2D", isTrigger=True, size=[130, 100]),
                     comp("Dragonfly"),
                 ]) for i in range(DRAGONFLIES)]
    spawns = [obj(f"tcSpawn{i + 1}", f"Spawn{i + 1}", rect=at(p, (0, 0)))
              for i, p in enumerate(SPAWNS)]
    end_point = obj("tcEnd", "EndPoint", rect=at((MOUTH[0], END_Y), (0, 0)))
    counter = obj("tcCounter", "Counter", rect=at(COUNTER_AT, (300, 120)), components=[
        image("sprites/ui/button_blue.png", raycast=False),
    ], children=[
        obj("tcCounterIcon", "Icon", rect={"anchoredPosition": [-70, 0], "sizeDelta": [110, 110]},
            components=[image(art["dragonfly"], raycast=False)]),
        obj("tcCounterText", "Count", rect={"anchoredPosition": [60, 0], "sizeDelta": [140, 110]},
            components=[comp("Text", text=str(DRAGONFLIES), fontSize=84,
                             alignment="MiddleCenter", color="#FFFFFFFF",
                             raycastTarget=False)]),
    ])
    game = comp("MiniGameForBothroom",
                _level=f"#{level_id}", _hideObjects=["#scenery", "#panel"],
                _activateOjects=["#tongueGame"],
                _frog="#tcFrog:Animator", _speed=2, _speedReturn=1.5,
                _endTongue="#tcTip", _tongue="#tcTongue", _endPoint="#tcEnd",
                _dragonflies=[f"#tcDragonfly{i + 1}" for i in range(DRAGONFLIES)],
                _speedDragonfly=DRAGONFLY_SPEED,
                _spawnPoints=[f"#tcSpawn{i + 1}" for i in range(len(SPAWNS))],
                _countText="#tcCounterText")
    return obj("tongueGame", "TongueCatch", active=False,
               rect=backdrop(manifest, art["background"]), components=[
        image(art["background"], raycast=False),
        comp("AudioSource", clip=art["tongueSound"]),
        comp("VolumeRegulator", TypeSound="Sounds"),
        game,
        spoken(voice),
    ], children=[frog, *flies, *spawns, end_point, counter]), "#tongueGame:MiniGameForBothroom"


# --- the pond choir ------------------------------------------------------------------------------
#
# Five singers on lily pads, low to high from left to right (their croaks rise in pitch the
# same way); the note row above shows each croak in its singer's colour and at its singer's
# height on a staff. The conductor on the right bank sings first and wobbles when nobody has
# croaked for a while; tapping it sings the melody again.
# Clear of the corner where the next-level arrow appears once the song is sung.
SINGER_X = [440, 690, 940, 1190, 1440]
SINGER_Y = 250
SINGER_SIZE = (220, 200)
PAD_SIZE = (260, 110)
CONDUCTOR_AT = (1700, 640)
CONDUCTOR_SIZE = (256, 320)
STAFF_AT = (860, 840)
STAFF_SIZE = (820, 300)
NOTE_SIZE = (84, 112)
NOTE_X = [-240, -80, 80, 240]
NOTE_Y = [-72, -36, 0, 36, 72]  # by frog: the higher the croak, the higher the note
# Every melody has one croak per note.
MELODIES = [[0, 2, 4, 2], [4, 3, 2, 1], [1, 3, 2, 4], [2, 0, 1, 3], [3, 4, 1, 0]]


def pond_choir(manifest, level_id="level"):
    art = manifest["miniGames"]["pondChoir"]
    voice = manifest["lines"]["pondChoir"][0]["voice"]
    singers = art["singers"]
    if len(singers) != len(SINGER_X):
        fail(f"items.json: {len(singers)} singers for {len(SINGER_X)} places in the pond")
    for melody in MELODIES:
        if len(melody) != len(NOTE_X) or not all(0 <= f < len(singers) for f in melody):
            fail(f"pond choir: melody {melody} does not fit {len(NOTE_X)} notes and "
                 f"{len(singers)} frogs")
    frogs = []
    for k, (x, singer) in enumerate(zip(SINGER_X, singers)):
        frogs.append(obj(f"pcPad{k + 1}", f"Pad{k + 1}",
                         rect=at((x, SINGER_Y - 80), PAD_SIZE),
                         components=[image(art["lilyPad"], raycast=False)]))
        frogs.append(obj(f"pcFrog{k + 1}", f"Frog{k + 1}", rect=at((x, SINGER_Y), SINGER_SIZE),
                         components=[
                             image(singer["picture"]),
                             comp("Button"),
                             comp("Animator", controller="anim/Singer.controller.json"),
                             comp("FrogSinger", _index=k, _clip=singer["croak"]),
                         ], children=[
                             obj(f"pcFrog{k + 1}Croak", "Croaking", rect=STRETCH, components=[
                                 image(singer["croaking"], raycast=False, color=[1, 1, 1, 0])]),
                         ]))
    lines = [obj(f"pcLine{i + 1}", f"Line{i + 1}",
                 rect={"anchoredPosition": [0, -72 + 36 * i], "sizeDelta": [STAFF_SIZE[0] - 60, 5]},
                 components=[image(color=[0.24, 0.2, 0.35, 0.55], raycast=False)])
             for i in range(5)]
    notes = [obj(f"pcNote{i + 1}", f"Note{i + 1}",
                 rect={"anchoredPosition": [x, 0], "sizeDelta": list(NOTE_SIZE)},
                 components=[image(art["noteGrey"], raycast=False),
                             comp("Note", _greySprite=art["noteGrey"],
                                  _sprites=[s["note"] for s in singers],
                                  _positionsY=NOTE_Y)])
             for i, x in enumerate(NOTE_X)]
    staff = obj("pcStaff", "NoteRow", rect=at(STAFF_AT, STAFF_SIZE), components=[
        image(color=[1, 1, 1, 0.6], raycast=False),
    ], children=lines + notes)
    conductor = obj("pcConductor", "Conductor", rect=at(CONDUCTOR_AT, CONDUCTOR_SIZE), components=[
        image(art["conductor"]),
        comp("Button", onClick=[call("#pondGame", "PondMiniGame", "PlayConductor")]),
        comp("JellyAnimation", _curve="anim/ConductorWobble.curve.json"),
    ])
    game = comp("PondMiniGame",
                _level=f"#{level_id}", _hideObjects=["#scenery", "#panel"],
                _activateOjects=["#pondGame"],
                _croakSequences=[{"sequence": m} for m in MELODIES],
                _timer=1.5, _conductor="#pcConductor", _singConductorTimer=1.5, _promtTimer=5,
                _frogs=[f"#pcFrog{k + 1}" for k in range(len(singers))],
                _notes=[f"#pcNote{i + 1}" for i in range(len(NOTE_X))])
    return obj("pondGame", "PondChoir", active=False,
               rect=backdrop(manifest, art["background"]), components=[
        image(art["background"], raycast=False),
        comp("AudioSource"),
        comp("VolumeRegulator", TypeSound="Sounds"),
        game,
        spoken(voice),
    ], children=[*frogs, staff, conductor]), "#pondGame:PondMiniGame"


def spoken(voice):
    return comp("SpokenInstruction", voice=voice["ru"], voiceEn=voice["en"], voiceEs=voice["es"],
                voiceIt=voice["it"], voiceZh=voice["zh"], voiceDe=voice["de"])


GAMES = {"tongueCatch": tongue_catch, "pondChoir": pond_choir}


def add_mini_game(manifest, level, level_fields, level_children):
    """Puts the level's mini game (if the manifest names one) over its scenery, inactive until
    the level starts it, and turns the level's mini game on. Gives the game's object (None
    for a level without one)."""
    kind = level.get("miniGame")
    if not kind:
        return None
    if kind not in GAMES:
        fail(f"level {level['number']}: unknown mini game '{kind}'")
    game, reference = GAMES[kind](manifest)
    ids = [child["id"] for child in level_children]
    level_children.insert(ids.index("scenery") + 1, game)
    level_fields["_isThereMiniGame"] = True
    level_fields["_miniGameManager"] = reference
    return game


# --- animation files -----------------------------------------------------------------------------

def files():
    out = {}

    def clip(name, length, curves, loop=False):
        return clip_file(out, name, length, curves, loop=loop)

    def alpha(path, keys):
        return {"path": path, "property": "alpha",
                "curve": {"keys": [{"time": t, "value": v} for t, v in keys]}}

    def bool_param(name):
        return {"name": name, "type": "Bool"}

    def when(to, parameter, mode="If", **extra):
        return dict({"to": to, "conditions": [{"mode": mode, "parameter": parameter}]}, **extra)

    # The tongue-catch frog: mouth open and a little stretch while "Tongue" is on.
    out["anim/TongueFrog.controller.json"] = {
        "name": "TongueFrog", "parameters": [bool_param("Tongue")], "layers": [{
            "name": "Base", "defaultState": "Idle", "states": [
                {"name": "Idle", "clip": clip("TongueFrogIdle", 1.6, [
                    alpha("Open", [(0, 0)]),
                    *scale_curves("", [(0, 1), (0.8, 1.03), (1.6, 1)])], loop=True),
                 "transitions": [when("Out", "Tongue")]},
                {"name": "Out", "clip": clip("TongueFrogOut", 0.15, [
                    alpha("Open", [(0, 1)]),
                    *scale_curves("", [(0, 1), (0.15, 1.08)])]),
                 "transitions": [when("Idle", "Tongue", "IfNot")]},
            ]}]}

    # A singer: on "croak" its mouth opens and it puffs up for a moment.
    out["anim/Singer.controller.json"] = {
        "name": "Singer", "parameters": [bool_param("croak")], "layers": [{
            "name": "Base", "defaultState": "Idle", "states": [
                {"name": "Idle", "clip": clip("SingerIdle", 0.1, [
                    alpha("Croaking", [(0, 0)]), *scale_curves("", [(0, 1)])])},
                {"name": "Croak", "clip": clip("SingerCroak", 0.45, [
                    alpha("Croaking", [(0, 1), (0.38, 1), (0.45, 0)]),
                    *scale_curves("", [(0, 1), (0.12, 1.18), (0.3, 0.96), (0.45, 1)])]),
                 "transitions": [{"to": "Idle", "hasExitTime": True, "exitTime": 1}]},
            ],
            "anyStateTransitions": [when("Croak", "croak", canTransitionToSelf=True)]}]}

    # The conductor's wobble: a squash and stretch that repeats, a jelly saying "tap me".
    out["anim/ConductorWobble.curve.json"] = {
        "keys": [{"time": t, "value": v} for t, v in
                 [(0, 1), (0.18, 1.14), (0.38, 0.92), (0.56, 1.07), (0.72, 0.98), (0.85, 1),
                  (1.4, 1)]],
        "postWrapMode": "Loop"}
    return out
