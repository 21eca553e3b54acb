"""The menu scene: splash, privacy notice, level buttons with their marks, the greeter, the
language panel, the settings object and the two layouts; and the animations it alone uses."""

from . import strings
from .common import CANVAS_H, CANVAS_W, STRETCH, at, backdrop, call, comp, image, num, obj
from .parts import gate, loading, rate_window

# The localization codes by the manifest's language keys, and the greeter's clip fields.
FLAG_ORDER = ("en", "ru", "es", "it", "zh", "de")
LANGUAGE_NAME = {"en": "English", "ru": "Russian", "es": "Spanish", "it": "Italian",
                 "zh": "Chinese", "de": "German"}
# The Chinese field's C is the Cyrillic Es (U+0421), as the greeter spells it.
HELLO_FIELDS = {"ru": "hello", "en": "helloEng", "es": "helloSpanish", "it": "helloItalian",
                "zh": "hello\u0421hina", "de": "helloGermany"}

SPLASH_SORTING = 90
PRIVACY_SORTING = 80
TAB_SIZE = (480, 110)
SETTINGS_PANEL_SORTING = 70
SETTINGS_SORTING = -1     # below every level's canvas: the settings show in the menu only
BACKGROUND_SORTING = -10  # the menu's background, below the settings

LEVEL_ROWS = (660, 330)   # canvas y of the two rows of level buttons
PANEL_OPEN = (960, 70)    # the language panel, out and put away (below the screen)
PANEL_CLOSED = (960, -140)
PANEL_SCALE = 0.72        # out, it stays below the second row's level names
TOGGLE_AT = (1820, 100)
SETTINGS_AT = (1820, 980)
GREETER_AT = (150, 215)

CLICK = [call("#menu", "Menu", "ClickSound")]


def label(id_, key, size, font, color="#4A3A6AFF", point=None, anchor=None):
    rect = {"sizeDelta": list(size)}
    if point is not None:
        rect["anchoredPosition"] = list(point)
    if anchor:
        rect.update(anchor)
    return obj(id_, id_[0].upper() + id_[1:], rect=rect, components=[
        comp("Text", fontSize=font, alignment="MiddleCenter", color=color, raycastTarget=False),
        comp("LocalizedText", key=key),
    ])


# --- pieces ------------------------------------------------------------------------------------

def level_buttons(manifest):
    buttons = []
    for level in manifest["levels"]:
        n = level["number"]
        column, row = (n - 1) % 4, (n - 1) // 4
        point = (960 - 510 + 340 * column, LEVEL_ROWS[row])
        w, h = manifest["sprites"][level["menuButton"]]
        buttons.append(obj(f"levelButton{n}", f"Level{n}Button", rect=at(point, (w, h)),
                           components=[
                               image(level["menuButton"]),
                               comp("Button"),
                               comp("StartSceneButton", _sceneType=f"Level{n}", _menu="#menu"),
                           ], children=[
                               obj(f"levelMark{n}", "Mark",
                                   rect={"anchoredPosition": [num(w / 2 - 30), num(h / 2 - 30)],
                                         "sizeDelta": [110, 110]},
                                   components=[
                                       image(manifest["menu"]["markIncomplete"], raycast=False),
                                       comp("CheckComplete",
                                            Complete=manifest["menu"]["markComplete"],
                                            UnComplete=manifest["menu"]["markIncomplete"],
                                            LvlNumber=n)]),
                               label(f"levelName{n}", strings.level_key(n), (320, 60), 38,
                                     "#FFFFFFFF", (0, num(-h / 2 - 34))),
                           ]))
    return buttons


def greeter(manifest):
    voice = manifest["guide"]["lines"]["menuHello"][0]["voice"]
    fields = {"animator": "#greeter"}
    fields.update({HELLO_FIELDS[lang]: voice[lang] for lang in FLAG_ORDER})
    return obj("greeter", "Pomsy", rect=at(GREETER_AT, (300, 360)), components=[
        image(manifest["guide"]["figures"]["idle"], raycast=False),
        comp("Animator", controller="anim/MenuPomsy.controller.json"),
        comp("PomsyController", **fields),
    ])


def language_panel(manifest):
    buttons = manifest["menu"]["languageButtons"]
    flags = []
    for k, lang in enumerate(FLAG_ORDER):
        flags.append(obj(f"flag_{lang}", f"Flag{LANGUAGE_NAME[lang]}",
                         rect={"anchoredPosition": [-500 + 200 * k, 0], "sizeDelta": [180, 124]},
                         components=[
                             image(buttons[lang]["inactive"]),
                             comp("Button", onClick=CLICK),
                             comp("LanguageButton", activeSprite=buttons[lang]["active"],
                                  deActiveSprite=buttons[lang]["inactive"],
                                  gameLanguage=LANGUAGE_NAME[lang]),
                         ]))
    marker = lambda id_, point: obj(id_, id_[0].upper() + id_[1:],  # noqa: E731
                                    rect=at(point, (0, 0)))
    return obj("languages", "Languages", rect=STRETCH, components=[
        comp("LanguagePanelController", backImage="#languagePanel",
             openPosition="#languageOpen:Transform", closePosition="#languageClosed:Transform",
             changePositionButton="#languageToggle"),
    ], children=[
        marker("languageOpen", PANEL_OPEN),
        marker("languageClosed", PANEL_CLOSED),
        obj("languagePanel", "LanguagePanel",
            rect={**at(PANEL_CLOSED, (1240, 180)), "localScale": [PANEL_SCALE, PANEL_SCALE, 1]},
            components=[image("sprites/ui/language_panel.png")], children=flags),
        obj("languageToggle", "LanguageToggle", rect=at(TOGGLE_AT, (160, 160)),
            components=[image("sprites/ui/language_toggle.png"), comp("Button", onClick=CLICK)]),
    ])


def layouts(manifest):
    """The logo of the two layouts: the roomier one (taller screens) shows it larger."""
    logo = manifest["menu"]["logo"]
    lw, lh = manifest["sprites"][logo]
    compact = obj("layoutCompact", "LayoutCompact", rect=STRETCH, children=[
        obj("logoCompact", "Logo", rect=at((960, 900), (num(lw * 0.6), num(lh * 0.6))),
            components=[image(logo, raycast=False)])])
    roomy = obj("layoutRoomy", "LayoutRoomy", rect=STRETCH, active=False, children=[
        obj("logoRoomy", "Logo", rect=at((960, 905), (num(lw * 0.68), num(lh * 0.68))),
            components=[image(logo, raycast=False)])])
    return [compact, roomy]


def splash(manifest):
    logo = manifest["menu"]["logo"]
    lw, lh = manifest["sprites"][logo]
    return obj("splash", "Zastavka", active=False,
               rect=backdrop(manifest, manifest["menu"]["splash"]), components=[
        comp("Canvas", sortingOrder=SPLASH_SORTING),
        image(manifest["menu"]["splash"]),
    ], children=[obj("splashLogo", "Logo", rect=at((960, 600), (lw, lh)),
                     components=[image(logo, raycast=False)])])


def privacy_panel(manifest):
    # Tabs wide enough for the longest title in the six languages (Russian
    # "Конфиденциальность" is about 420 units at this size), clear of the close button.
    def tab(id_, key, x):
        return obj(id_, id_[0].upper() + id_[1:], rect={"anchoredPosition": [x, 330],
                                                       "sizeDelta": list(TAB_SIZE)},
                   components=[image("sprites/ui/privacy_tab.png"), comp("Button", onClick=CLICK)],
                   children=[label(id_ + "Label", key, (TAB_SIZE[0] - 24, 90), 40)])

    def page(id_, key, children=()):
        return obj(id_, id_[0].upper() + id_[1:],
                   rect={"anchoredPosition": [0, 20], "sizeDelta": [1120, 420]},
                   children=[label(id_ + "Text", key, (1120, 380), 38, point=(0, 20)),
                             *children])

    privacy_gate, privacy_gate_window = gate(
        "privacyGate", manifest, [call("#privacy", "PrivacyPolicyPanel", "OpenLinkPolice")],
        PRIVACY_SORTING + 5)
    link = obj("privacyLink", "PolicyLink", rect={"anchoredPosition": [0, -196],
                                                 "sizeDelta": [640, 100]},
               components=[image("sprites/ui/link_button.png"),
                           comp("Button", onClick=CLICK + [call("#privacyGate", "ParentalGate",
                                                                "Open")])],
               children=[label("privacyLinkLabel", "privacy.policy.link", (580, 80), 34,
                               "#FFFFFFFF")])
    panel = obj("privacyPanel", "Panel", rect={"sizeDelta": [1300, 820]},
                components=[image("sprites/ui/privacy_panel.png")], children=[
                    tab("dearParentTab", "privacy.tab.parents", -250),
                    tab("privacyTab", "privacy.tab.policy", 250),
                    page("dearParent", "privacy.parents.text"),
                    page("privacyPolicy", "privacy.policy.text", [link]),
                    obj("privacyAgree", "Agree", rect={"anchoredPosition": [0, -320],
                                                      "sizeDelta": [380, 120]},
                        components=[image("sprites/ui/button_green.png"), comp("Button")],
                        children=[label("privacyAgreeLabel", "privacy.agree", (360, 100), 46,
                                        "#FFFFFFFF")]),
                    obj("privacyClose", "Close", rect={"anchoredPosition": [590, 350],
                                                      "sizeDelta": [120, 120]},
                        components=[image("sprites/ui/close.png"), comp("Button")]),
                ])
    fields = {"agreeButton": "#privacyAgree", "close": "#privacyClose",
              "privacyButton": "#privacyTab", "dearParentButton": "#dearParentTab",
              "privacySelectImage": "#privacyTab", "dearParentSelectImage": "#dearParentTab",
              "privacyPolicy": "#privacyPolicy", "dearParent": "#dearParent",
              "selectColor": "#FFE082FF", "deselectColor": "#FFFFFFFF",
              "links": "settings/Links.json"}
    # Inactive as authored: the notice counts as shown for this version only once it is up.
    return obj("privacy", "PrivacyPolicy", active=False, rect=STRETCH, components=[
        comp("Canvas", sortingOrder=PRIVACY_SORTING),
        image(color=[0, 0, 0, 0.55]),
        comp("PrivacyPolicyPanel", **fields),
    ], children=[panel, privacy_gate, privacy_gate_window])


def volume_row(kind, y, sound_type, manifest):
    """An on/off picture, a caption and a slider that drags."""
    icon = f"{kind}Icon"
    return [
        obj(icon, icon[0].upper() + icon[1:], rect={"anchoredPosition": [-270, y],
                                                    "sizeDelta": [120, 120]},
            components=[image(f"sprites/ui/{kind}_on.png", raycast=False)]),
        label(f"{kind}Caption", f"settings.{'music' if kind == 'music' else 'sounds'}",
              (300, 50), 34, point=(60, y + 66)),
        obj(f"{kind}Slider", f"{kind.capitalize()}Slider",
            rect={"anchoredPosition": [60, y - 12], "sizeDelta": [460, 48]},
            components=[
                image("sprites/ui/slider_back.png"),
                comp("Slider", fillRect=f"#{kind}Fill", handleRect=f"#{kind}Knob",
                     onValueChanged=[call(f"#{kind}Slider", "SliderRegulator", "Change")]),
                comp("SliderRegulator", _typeSound=sound_type, _image=f"#{icon}",
                     _spriteOn=f"sprites/ui/{kind}_on.png",
                     _spriteOff=f"sprites/ui/{kind}_off.png"),
            ], children=[
                obj(f"{kind}FillArea", "FillArea", rect=STRETCH, children=[
                    obj(f"{kind}Fill", "Fill", rect=dict(STRETCH, anchorMax=[0.5, 1]),
                        components=[image("sprites/ui/slider_fill.png", raycast=False)])]),
                # The slider spans the knob over the track's height: 48 + 40 makes it round.
                obj(f"{kind}HandleArea", "HandleArea", rect=STRETCH, children=[
                    obj(f"{kind}Knob", "Knob", rect={"anchorMin": [0.5, 0.5],
                                                     "anchorMax": [0.5, 0.5],
                                                     "sizeDelta": [88, 40]},
                        components=[image("sprites/ui/slider_knob.png")])]),
            ]),
    ]


def settings(manifest):
    """The one settings object of the run: its button opens the panel through PanelScript."""
    click = [call("#settingsClick", "AudioSource", "Play")]
    hide = click + [call("#settingsPopup", "Animator", "SetTrigger", "Hide")]
    # The popup scales in and out as a whole: a dim backdrop over the screen, which closes it
    # (so no level starts behind an open panel), and the panel itself.
    popup = obj("settingsPopup", "SettingsPopup", rect=at((960, 540), (760, 560)), components=[
        comp("Canvas", overrideSorting=True, sortingOrder=SETTINGS_PANEL_SORTING),
        comp("Animator", controller="anim/SettingsPanel.controller.json"),
    ], children=[
        obj("settingsBackdrop", "Backdrop", rect={"sizeDelta": [CANVAS_W, CANVAS_H]},
            components=[image(color=[0, 0, 0, 0.35]), comp("Button", onClick=hide)]),
        obj("settingsPanel", "SettingsPanel", rect=STRETCH,
            components=[image("sprites/ui/settings_panel.png")], children=[
                label("settingsTitle", "settings.title", (600, 80), 54, point=(0, 210)),
                *volume_row("music", 60, "Music", manifest),
                *volume_row("sound", -130, "Sounds", manifest),
                obj("settingsClose", "Close", rect={"anchoredPosition": [330, 230],
                                                   "sizeDelta": [110, 110]},
                    components=[image("sprites/ui/close.png"), comp("Button", onClick=hide)]),
            ]),
    ])
    return obj("settings", "Settings", rect={}, components=[
        comp("Canvas", sortingOrder=SETTINGS_SORTING),
        comp("SettingsManager", _settingsImage="#settingsButton"),
    ], children=[
        obj("settingsButton", "SettingsButton", rect=at(SETTINGS_AT, (160, 160)), components=[
            image("sprites/ui/settings_button.png"),
            comp("Button", onClick=click + [call("#settingsButton", "PanelScript", "StartAnim")]),
            comp("PanelScript", PanelAnimator="#settingsPopup"),
        ]),
        popup,
        obj("settingsClick", "Click", transform={}, components=[
            comp("AudioSource", clip=manifest["menu"]["click"]),
            comp("VolumeRegulator", TypeSound="Sounds"),
        ]),
    ])


# --- the scene ---------------------------------------------------------------------------------

def menu_scene(manifest):
    back = obj("back", "Back", rect={}, components=[comp("Canvas", sortingOrder=BACKGROUND_SORTING)],
               children=[obj("background", "Background",
                             rect=backdrop(manifest, manifest["menu"]["background"]),
                             components=[image(manifest["menu"]["background"], raycast=False)])])
    canvas = obj("canvas", "Canvas", rect={}, components=[comp("Canvas", sortingOrder=0)],
                 children=[
                     *layouts(manifest),
                     *level_buttons(manifest),
                     greeter(manifest),
                     language_panel(manifest),
                     loading(),
                 ])
    menu = obj("menu", "Menu", transform={}, components=[
        comp("AudioSource"),
        comp("VolumeRegulator", TypeSound="Sounds"),
        comp("Menu", LoadObject="#loading", click=manifest["menu"]["click"],
             Zastavka_obj="#splash", agreePolice="#privacy",
             curve_transperence="anim/SplashFade.curve.json"),
        comp("ResolutionCheck", oldObjectsPositions=["#layoutCompact"],
             newObjectsPositions=["#layoutRoomy"]),
    ])
    menu_music = obj("music", "Music", transform={}, components=[
        comp("AudioSource", clip=manifest["menu"]["music"], loop=True, playOnAwake=True),
        comp("VolumeRegulator", TypeSound="Music"),
        comp("MusicController"),
    ])
    return {"name": "Menu", "objects": [back, canvas, splash(manifest), privacy_panel(manifest),
                                        settings(manifest), menu, menu_music,
                                        rate_window(manifest)]}


def menu_animations():
    """The greeter's wave and idle sway, the settings panel's pop, the splash's fade."""
    files = {}
    keys = lambda pairs: {"keys": [{"time": a, "value": b} for a, b in pairs]}  # noqa: E731
    scale = lambda pairs: [{"path": "", "property": p, "curve": keys(pairs)}  # noqa: E731
                           for p in ("localScale.x", "localScale.y")]
    turn = lambda pairs, loop=False: {"path": "", "property": "localEulerAngles.z",  # noqa: E731
                                      "curve": dict(keys(pairs),
                                                    **({"postWrapMode": "Loop"} if loop else {}))}
    files["anim/MenuPomsyIdle.clip.json"] = {
        "name": "MenuPomsyIdle", "length": 2.4, "loop": True,
        "curves": scale([(0, 1)]) + [turn([(0, 0), (0.6, 3), (1.8, -3), (2.4, 0)], True)]}
    files["anim/MenuPomsyStart.clip.json"] = {
        "name": "MenuPomsyStart", "length": 1.0,
        "curves": scale([(0, 1), (0.25, 1.12), (0.5, 0.96), (0.75, 1.06), (1.0, 1)]) +
        [turn([(0, 0), (0.25, -8), (0.5, 8), (0.75, -5), (1.0, 0)])]}
    files["anim/MenuPomsyTalk.clip.json"] = {
        "name": "MenuPomsyTalk", "length": 0.8, "loop": True,
        "curves": scale([(0, 1), (0.4, 1.04), (0.8, 1)]) + [turn([(0, 0)])]}
    # Start: a wave, then talking while the greeting plays, until "Idle".
    files["anim/MenuPomsy.controller.json"] = {
        "name": "MenuPomsy",
        "parameters": [{"name": "Start", "type": "Trigger"}, {"name": "Idle", "type": "Trigger"}],
        "layers": [{"name": "Base", "defaultState": "Idle", "states": [
            {"name": "Idle", "clip": "anim/MenuPomsyIdle.clip.json"},
            {"name": "Start", "clip": "anim/MenuPomsyStart.clip.json", "transitions": [
                {"to": "Talk", "hasExitTime": True, "exitTime": 1}]},
            {"name": "Talk", "clip": "anim/MenuPomsyTalk.clip.json"},
        ], "anyStateTransitions": [
            {"to": "Start", "conditions": [{"mode": "If", "parameter": "Start"}]},
            {"to": "Idle", "conditions": [{"mode": "If", "parameter": "Idle"}],
             "canTransitionToSelf": False},
        ]}]}
    files["anim/SettingsPanelShow.clip.json"] = {
        "name": "SettingsPanelShow", "length": 0.3,
        "curves": scale([(0, 0.2), (0.2, 1.05), (0.3, 1)])}
    files["anim/SettingsPanelHide.clip.json"] = {
        "name": "SettingsPanelHide", "length": 0.2, "curves": scale([(0, 1), (0.2, 0)])}
    files["anim/SettingsPanelHidden.clip.json"] = {
        "name": "SettingsPanelHidden", "length": 0.1, "curves": scale([(0, 0)])}
    files["anim/SettingsPanel.controller.json"] = {
        "name": "SettingsPanel",
        "parameters": [{"name": "Show", "type": "Trigger"}, {"name": "Hide", "type": "Trigger"}],
        "layers": [{"name": "Base", "defaultState": "Hidden", "states": [
            {"name": "Hidden", "clip": "anim/SettingsPanelHidden.clip.json"},
            {"name": "Shown", "clip": "anim/SettingsPanelShow.clip.json"},
            {"name": "Closing", "clip": "anim/SettingsPanelHide.clip.json"},
        ], "anyStateTransitions": [
            {"to": "Shown", "conditions": [{"mode": "If", "parameter": "Show"}],
             "canTransitionToSelf": False},
            {"to": "Closing", "conditions": [{"mode": "If", "parameter": "Hide"}],
             "canTransitionToSelf": False},
        ]}]}
    # The splash's alpha over the fade time left: opaque at 1, gone at 0 (and below).
    files["anim/SplashFade.curve.json"] = {"keys": [
        {"time": -0.1, "value": 0}, {"time": 0, "value": 0}, {"time": 0.5, "value": 0.55},
        {"time": 1, "value": 1}]}
    return files


def menu_files(manifest):
    files = {"scenes/Menu.json": menu_scene(manifest)}
    files.update(menu_animations())
    files.update(strings.files(manifest))
    return files
