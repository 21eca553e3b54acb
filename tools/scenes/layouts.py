"""Where everything stands in each level's picture, group by group (the first group, then the
one that follows it). Points are canvas units from the lower-left corner, y up.

An item entry is one of:
    {"item": id, "at": (x, y)}                               in plain view
    {"item": id, "at": (x, y), "cover": kind, ...}           inside or behind something a tap
                                                             opens or pushes aside (pictures.py
                                                             COVERS; "scale", "side")
    {"item": id, "at": (x, y), "sprite": s, "front": (x, y, w, h)}
                                                             peeping out from behind scenery
"back" and "front" are scenery pictures behind and in front of the items; "props" the things
that switch, shake, drum, spin and live in the picture.

The panel (its top at about y 210, 224 in the forest, 330 by the sea), the guide's corner
(x < 350, y < 570) and the home button (top left) stay clear of anything a child should tap."""

SUN = "sprites/props/sun.png"
RAINBOW = "sprites/props/rainbow.png"
TREE = "sprites/props/tree.png"
FIR = "sprites/props/fir.png"
FIR_SNOW = "sprites/props/fir_snow.png"
BUSH = "sprites/props/bush.png"
FENCE = "sprites/props/fence.png"
ROCK = "sprites/props/rock.png"
REEDS = "sprites/props/reeds.png"
DRIFT = "sprites/props/snowdrift.png"
NIGHT = "sprites/props/window_night.png"


def sun_switch(x, y, rainbow, size=200):
    return {"type": "switch", "id": "sun", "sprite": SUN, "at": (x, y), "size": (size, size),
            "shows": RAINBOW, "target": rainbow}


LAYOUTS = {
    1: [{
        "back": [
            {"id": "farTree", "sprite": TREE, "at": (1000, 700), "size": (220, 293)},
        ],
        "items": [
            {"item": "horse", "at": (1512, 440), "cover": "door", "scale": 0.72},
            {"item": "hen", "at": (800, 372), "cover": "hay", "side": -1},
            {"item": "cat", "at": (1780, 590), "cover": "bush", "side": -1, "scale": 0.75},
            {"item": "dog", "at": (1130, 420), "sprite": FENCE, "front": (1130, 330, 440, 170)},
            {"item": "pig", "at": (1290, 392), "sprite": ROCK, "front": (1320, 300, 190, 112)},
            {"item": "cow", "at": (640, 470)},
            {"item": "sheep", "at": (980, 590)},
            {"item": "goat", "at": (1250, 650)},
        ],
        "props": [
            sun_switch(1540, 915, (1170, 900, 620, 330)),
            {"type": "shaker", "id": "appleTree", "sprite": TREE, "at": (470, 745),
             "size": (240, 320)},
            {"type": "drum", "at": (480, 330)},
            {"type": "lantern", "at": (1370, 560)},
            {"type": "pinwheel", "at": (1000, 318), "balloon": (820, 880)},
            {"type": "ambient", "id": "mouse", "kind": "mouse", "at": (1560, 270)},
            {"type": "ambient", "id": "cloudDrift", "kind": "cloud", "at": (480, 965)},
            {"type": "dragonflies", "at": (700, 790)},
        ],
    }],
    2: [{
        "items": [
            {"item": "bird", "at": (1080, 900), "cover": "cloud"},
            {"item": "snail", "at": (720, 382), "cover": "bush"},
            {"item": "ladybug", "at": (1190, 372), "cover": "rock", "size": 130},
            {"item": "carrot", "at": (1480, 370), "cover": "crate", "scale": 0.85},
            {"item": "flower", "at": (960, 360), "sprite": FENCE, "front": (960, 290, 360, 140)},
            {"item": "apple", "at": (1560, 770)},
            {"item": "butterfly", "at": (800, 760)},
            {"item": "bee", "at": (560, 660)},
        ],
        "props": [
            sun_switch(262, 916, (720, 930, 560, 300), 160),
            {"type": "shaker", "id": "bushShake", "sprite": BUSH, "at": (1250, 560),
             "size": (260, 153)},
            {"type": "drum", "at": (480, 330)},
            {"type": "lantern", "at": (420, 640), "post": 110},
            {"type": "pinwheel", "at": (1560, 560), "balloon": (480, 890)},
            {"type": "ambient", "id": "worm", "kind": "worm", "at": (1330, 250)},
            {"type": "ambient", "id": "cloudDrift", "kind": "cloud", "at": (1330, 960)},
            {"type": "mantis", "at": (1790, 600)},
            {"type": "spider", "at": (1390, 660)},
        ],
    }],
    3: [{
        "items": [
            {"item": "frog", "at": (1530, 580), "cover": "reeds", "side": -1},
            {"item": "turtle", "at": (1150, 430), "cover": "pad"},
            {"item": "fish", "at": (640, 372), "cover": "pad", "side": -1},
            {"item": "dragonfly", "at": (470, 660), "cover": "reeds"},
            {"item": "boat", "at": (800, 360), "sprite": ROCK, "front": (850, 292, 200, 100)},
            {"item": "duck", "at": (1010, 580)},
            {"item": "swan", "at": (1400, 340)},
        ],
        "props": [
            sun_switch(1500, 950, (960, 880, 620, 330)),
            {"type": "shaker", "id": "reedShake", "sprite": REEDS, "at": (1250, 640),
             "size": (120, 240)},
            {"type": "drum", "at": (1790, 560)},
            {"type": "lantern", "at": (1380, 740), "post": 150},
            {"type": "pinwheel", "at": (560, 790), "balloon": (1150, 930)},
            {"type": "ambient", "id": "bubbles", "kind": "bubbles", "at": (1080, 270)},
            {"type": "ambient", "id": "songbird", "kind": "songbird", "at": (760, 780)},
        ],
    }],
    4: [{
        "items": [
            {"item": "rabbit", "at": (820, 392), "cover": "bush"},
            {"item": "fox", "at": (1360, 400), "cover": "log", "side": -1},
            {"item": "mushroom", "at": (1060, 345), "cover": "rock", "size": 110, "scale": 0.75},
            {"item": "squirrel", "at": (1590, 720), "sprite": TREE,
             "front": (1560, 600, 260, 347)},
            {"item": "bear", "at": (560, 470)},
            {"item": "deer", "at": (1080, 540)},
        ],
        "props": [
            {"type": "shaker", "id": "firShake", "sprite": FIR, "at": (1280, 720),
             "size": (170, 272)},
            {"type": "drum", "at": (480, 340)},
            {"type": "lantern", "at": (420, 700), "post": 150},
            {"type": "pinwheel", "at": (1790, 600), "balloon": (760, 900)},
            sun_switch(1560, 930, (1060, 900, 600, 320), 170),
            {"type": "ambient", "id": "songbird", "kind": "songbird", "at": (900, 780)},
            {"type": "ambient", "id": "mouse", "kind": "mouse", "at": (1530, 260)},
        ],
    }, {
        "items": [
            {"item": "moon", "at": (1320, 920), "cover": "cloud"},
            {"item": "hedgehog", "at": (900, 392), "cover": "bush", "size": 140},
            {"item": "owl", "at": (600, 740), "sprite": TREE, "front": (600, 620, 260, 347)},
            {"item": "wolf", "at": (1320, 450)},
            {"item": "star", "at": (860, 960)},
            {"item": "bat", "at": (1080, 780)},
        ],
        "props": [
            {"type": "lantern", "id": "nightLantern", "at": (1650, 640), "post": 190},
            {"type": "ambient", "id": "nightMouse", "kind": "mouse", "at": (1560, 270)},
        ],
    }],
    5: [{
        "items": [
            {"item": "crab", "at": (1290, 482), "cover": "rock"},
            {"item": "shell", "at": (800, 482), "cover": "chest", "scale": 0.9},
            {"item": "seahorse", "at": (1500, 482), "cover": "reeds"},
            {"item": "seagull", "at": (1250, 950), "cover": "cloud", "side": -1},
            {"item": "starfish", "at": (1040, 452), "sprite": ROCK,
             "front": (1070, 420, 200, 120)},
            {"item": "whale", "at": (620, 632)},
            {"item": "dolphin", "at": (1050, 600)},
            {"item": "jellyfish", "at": (1260, 640), "size": 150},
            {"item": "octopus", "at": (850, 648), "size": 150},
            {"item": "ship", "at": (1430, 740), "size": 180},
        ],
        "props": [
            sun_switch(300, 930, (760, 900, 600, 320)),
            {"type": "shaker", "id": "rockShake", "sprite": ROCK, "at": (1700, 700),
             "size": (180, 118)},
            {"type": "drum", "at": (455, 450)},
            {"type": "lantern", "at": (530, 850), "post": 60},
            {"type": "pinwheel", "at": (1595, 840), "balloon": (720, 960)},
            {"type": "ambient", "id": "bubbles", "kind": "bubbles", "at": (1180, 460)},
            {"type": "ambient", "id": "bubbles2", "kind": "bubbles", "at": (620, 400)},
        ],
    }],
    6: [{
        "back": [],
        "items": [
            {"item": "clock", "at": (960, 740), "cover": "curtain"},
            {"item": "teddy", "at": (600, 410), "cover": "box"},
            {"item": "ball", "at": (1170, 400), "cover": "chest", "size": 140},
            {"item": "cup", "at": (1330, 470), "cover": "door", "scale": 0.78, "size": 130},
            {"item": "soap", "at": (1640, 660), "sprite": "sprites/props/bubbles.png",
             "front": (1660, 650, 120, 200)},
            {"item": "lamp", "at": (500, 760)},
            {"item": "bathtub", "at": (1515, 380), "size": 190},
            {"item": "toothbrush", "at": (1820, 620)},
        ],
        "props": [
            {"type": "switch", "id": "windowSun", "sprite": SUN, "at": (760, 900),
             "size": (110, 110), "shows": NIGHT, "target": (960, 740, 540, 470)},
            {"type": "drum", "at": (880, 360)},
            {"type": "lantern", "at": (1280, 800)},
            {"type": "pinwheel", "at": (440, 470), "balloon": (1140, 960)},
            {"type": "shaker", "id": "plant", "sprite": BUSH, "at": (1560, 930),
             "size": (200, 118)},
            {"type": "ambient", "id": "mouse", "kind": "mouse", "at": (1060, 250)},
            {"type": "ambient", "id": "bubbles", "kind": "bubbles", "at": (1560, 500)},
        ],
    }],
    7: [{
        "items": [
            {"item": "lion", "at": (620, 470), "cover": "door", "scale": 0.8},
            {"item": "crocodile", "at": (1080, 382), "cover": "bush"},
            {"item": "parrot", "at": (1500, 565), "cover": "crate", "scale": 0.9},
            {"item": "giraffe", "at": (1760, 575), "sprite": TREE, "size": 226,
             "front": (1770, 465, 230, 307)},
            {"item": "monkey", "at": (1250, 760)},
            {"item": "elephant", "at": (880, 520)},
            {"item": "hippo", "at": (1420, 360)},
            {"item": "zebra", "at": (560, 800)},
        ],
        "props": [
            sun_switch(960, 884, (1420, 900, 560, 300), 170),
            {"type": "shaker", "id": "bushShake", "sprite": BUSH, "at": (1120, 610),
             "size": (200, 118)},
            {"type": "drum", "at": (480, 330)},
            {"type": "lantern", "at": (1590, 820)},
            {"type": "pinwheel", "at": (780, 310), "balloon": (1440, 960)},
            {"type": "ambient", "id": "cloudDrift", "kind": "cloud", "at": (1380, 990)},
            {"type": "ambient", "id": "mouse", "kind": "mouse", "at": (1780, 260)},
        ],
    }],
    8: [{
        "items": [
            {"item": "seal", "at": (820, 382), "cover": "drift"},
            {"item": "penguin", "at": (1420, 470), "cover": "fir", "scale": 0.8, "side": -1},
            {"item": "scarf", "at": (1200, 330), "sprite": DRIFT, "front": (1210, 280, 260, 140)},
            {"item": "polarbear", "at": (560, 480)},
            {"item": "snowman", "at": (1040, 560)},
            {"item": "sled", "at": (1540, 300), "size": 140},
        ],
        "props": [
            sun_switch(1560, 930, (1100, 900, 600, 320), 170),
            {"type": "shaker", "id": "firShake", "sprite": FIR_SNOW, "at": (1760, 620),
             "size": (170, 272)},
            {"type": "drum", "at": (480, 330)},
            {"type": "lantern", "at": (420, 700), "post": 150},
            {"type": "pinwheel", "at": (1230, 700), "balloon": (760, 900)},
            {"type": "ambient", "id": "songbird", "kind": "songbird", "at": (880, 780)},
        ],
    }, {
        "items": [
            {"item": "skates", "at": (1000, 390), "cover": "chest", "size": 140},
            {"item": "snowflake", "at": (1520, 760), "cover": "curtain", "scale": 1.1},
            {"item": "gift", "at": (1290, 390), "cover": "crate", "scale": 0.85, "size": 140},
            {"item": "bell", "at": (300, 780)},
            {"item": "candle", "at": (560, 790)},
            {"item": "firtree", "at": (1500, 420), "size": 200},
        ],
        "props": [
            {"type": "lantern", "id": "hallLantern", "at": (780, 820)},
            {"type": "drum", "id": "hallDrum", "at": (700, 380)},
            {"type": "ambient", "id": "hallMouse", "kind": "mouse", "at": (1120, 260)},
        ],
    }],
}
