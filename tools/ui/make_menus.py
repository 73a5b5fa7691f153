#!/usr/bin/env python3
"""Writes the menu scenes and their dog model template:

    assets/scenes/GameScene.json     the main menu: the garden stage, the area carousel, the
                                     dog store, settings, rate and share
    assets/scenes/SelectScene.json   the scene selection: the dog's card, the area gallery
    assets/templates/Menu/DogModel.json   the dog of the menus (the town dog's look and
                                     animator, nothing that moves it)

    python3 tools/ui/make_menus.py           # rewrite the files after an edit
    python3 tools/ui/make_menus.py --check   # exit 1 when a committed file is out of date

The area pictures (assets/sprites/Areas/<Scene>.png) are rendered by tools/areas/render_cards.py.
Layout units are those of the 1280x720 reference screen (y up); colours are the theme's.
"""

import argparse
import copy
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_explore_hud as hud  # noqa: E402  (the HUD's building blocks and look)
from make_explore_hud import (ACCENT, COIN, DANGER, GOOD, PANEL, PANEL_SHADE, SCRIM,  # noqa: E402
                              TEXT, WATER, WHITE, button, call, coin_icon, image, label, obj,
                              placed, ref, shadow, stretch, text)

ROOT = hud.ROOT
SCENES = os.path.join(ROOT, "assets", "scenes")
DOG_MODEL = os.path.join(ROOT, "assets", "templates", "Menu", "DogModel.json")

AREAS = [("Town", "Town", 0), ("Farm", "Farm", 100), ("Beach", "Beach", 500),
         ("Snowfield", "Snowfield", 1000), ("Meadow", "Meadow", 2000)]
DOGS = [("Biscuit", 0), ("Shadow", 100), ("Domino", 300), ("Frost", 600), ("Honey", 900),
        ("Cocoa", 1200), ("Latte", 1500)]
CARD = (520, 320)  # an area page
CAROUSEL = (260, 70)  # its centre, sideways
CAROUSEL_UPRIGHT = (0, 330)


def menu(method, arg=None):
    return call("menu", "GameSceneUI", method, arg)


def select(method, arg=None):
    return call("select", "SelectSceneUI", method, arg)


def open_panel(ident):
    return call(ident, "HudPanel", "Open")


def close_panel(ident):
    return call(ident, "HudPanel", "Close")


def pill_button(name, title, colour, anchor, pos, size, calls, ident=None, active=True,
                ink=WHITE, extra=(), title_pos=(0, 0), title_size=34):
    return obj(name, [placed(anchor, pos, (size[0], size[1] + 12)),
                      image([1, 1, 1, 0.001], raycast=True)] + button(*calls), [
        shadow(size, size[1] / 2, (0, -5)),
        obj("Face", [placed((0.5, 0.5), (0, 0), size), image(colour, size[1] / 2)]),
        label("Title", title, title_size, ink, pos=title_pos, box=(size[0], 60)),
    ] + list(extra), ident=ident, active=active)


def icon_button(name, x, glyph, colour, calls, ident=None):
    return obj(name, [placed((1, 1), (x, 0), (96, 96), pivot=(1, 1)),
                      image([1, 1, 1, 0.001], raycast=True)] + button(*calls), [
        shadow((88, 88), 28, (0, -4)),
        obj("Face", [placed((0.5, 0.5), (0, 0), (88, 88)), image(PANEL, 28)]),
        obj("Glyph", [placed((0.5, 0.5), (0, 0), (64, 64)), image(colour, 32)]),
        label("Mark", glyph, 36, WHITE, box=(64, 64)),
    ], ident=ident)


def upright(position=None, anchor=None, size=None, position3=None, euler=None):
    """Where an object goes on an upright screen (PortraitLayout)."""
    f = {}
    if anchor is not None:
        f["anchor"] = list(anchor)
    if position is not None:
        f["position"] = list(position)
    if size is not None:
        f["size"] = list(size)
    if position3 is not None:
        f["position3"] = list(position3)
    if euler is not None:
        f["euler"] = list(euler)
        f["keepRotation"] = False
    return {"type": "PortraitLayout", "fields": f}


def moved(o, **where):
    o["components"].append(upright(**where))
    return o


def ui_position(x, corner):
    return {"type": "UIPosition", "fields": {
        "CurrentUIType": 1, "UIWidth": 720, "Offset": [x, -16, 0],
        "ContainerCanvas": {"ref": corner, "component": "RectTransform"}}}


def top_left(calls_plus, ident_coins="coinText"):
    plus = obj("CoinButton", [placed((1, 0.5), (-6, 0), (88, 88), pivot=(1, 0.5)),
                              image([1, 1, 1, 0.001], raycast=True)] + button(*calls_plus), [
        obj("Disc", [placed((0.5, 0.5), (0, 0), (58, 58)), image(GOOD, 29)]),
        label("Plus", "+", 44, WHITE, pos=(0, 3), box=(58, 58)),
    ], ident="addCoin", active=False)
    return [obj("Shadow", [placed((0, 1), (0, -4), (262, 80), pivot=(0, 1)),
                           image(hud.SHADOW, 40)]),
            obj("Pill", [placed((0, 1), (0, 0), (262, 80), pivot=(0, 1)), image(PANEL, 40)]),
            coin_icon("CoinIcon", 58, (42, -40), anchor=(0, 1)),
            obj("CoinText", [placed((0, 1), (82, -40), (110, 60), pivot=(0, 0.5)),
                             text("200", 36, TEXT, True, 3)], ident=ident_coins),
            dict(plus, components=[placed((0, 1), (256, -40), (88, 88), pivot=(1, 0.5))] +
                 plus["components"][1:])]


def corner(name, anchor, x, children, ident):
    return obj(name, [placed(anchor, (0, 0), (420, 100), pivot=anchor), ui_position(x, ident)],
               children, ident=ident)


def canvas_components(order=0):
    return [{"type": "Canvas", "fields": {"renderMode": 0, "sortingOrder": order}},
            # The short side is 720 units whichever way the phone is held.
            {"type": "CanvasScaler", "fields": {"uiScaleMode": 1,
                                                "referenceResolution": [720, 720],
                                                "screenMatchMode": 1}},
            {"type": "RectTransform"}]


def panel(name, ident, title, body, buttons, extra=(), height=390, width=660):
    p = hud.panel(name, ident, title, body, buttons, extra, height)
    if width != 660:
        card = p["children"][0]
        card["components"][0]["fields"]["sizeDelta"] = [width, height]
        card["children"][0]["components"][0]["fields"]["sizeDelta"] = [width, height]
    return p


def video_panel(ident, watch_calls, closes_with_banner=None):
    later = [close_panel(ident)] + ([closes_with_banner] if closes_with_banner else [])
    return panel("VideoPanel", ident, "Free coins!", "Watch a short video and get 50 coins.",
                 [hud.panel_button("Later", "Later", False, (-150, 30), later),
                  hud.panel_button("Watch", "\u25B6  Watch", True, (150, 30),
                                   watch_calls + [close_panel(ident)])],
                 [coin_icon("Coin", 56, (-40, 168), anchor=(0.5, 0)),
                  obj("Amount", [placed((0.5, 0), (34, 168), (100, 56)), text("+50", 38, GOOD)])])


def no_coins_panel(ident, ok_calls=()):
    return panel("NoEnoughCoinPanel", ident, "Not enough coins",
                 "Play in the town to earn more: quests, bones and games all pay coins.",
                 [hud.panel_button("Ok", "OK", True, (0, 30), [close_panel(ident)] +
                                   list(ok_calls))], height=340)


# --- area cards ---------------------------------------------------------------------------------

def padlock(size):
    """A padlock drawn of boxes: the shackle over the body."""
    s = size / 84.0
    return [obj("Shackle", [placed((0.5, 0.5), (0, 12 * s), (34 * s, 40 * s)),
                            image(WHITE, 17 * s)],
                [obj("Hole", [placed((0.5, 0.5), (0, -2 * s), (18 * s, 26 * s)),
                              image([0.227, 0.247, 0.345, 1], 9 * s)])]),
            obj("Body", [placed((0.5, 0.5), (0, -10 * s), (46 * s, 34 * s)), image(WHITE, 7 * s)],
                [obj("Keyhole", [placed((0.5, 0.5), (0, 0), (8 * s, 14 * s)),
                                 image([0.227, 0.247, 0.345, 1], 4 * s)])])]


def area_card(i, name, scene, price, x=0, size=CARD, root_name=None):
    w, h = size
    badge = obj("Lock", [placed((1, 1), (-22, -22), (84, 84), pivot=(1, 1)),
                         image([0.227, 0.247, 0.345, 0.78], 42)], padlock(84),
                ident="lock%d" % i)
    soon = obj("ComingSoon", [stretch(), image([0.227, 0.247, 0.345, 0.55], 26)], [
        obj("Ribbon", [placed((0.5, 0.5), (0, 10), (w - 80, 84)), image(ACCENT, 42)],
            [label("Text", "Coming soon", 40, WHITE, box=(w - 80, 70))]),
    ], ident="soon%d" % i, active=False)
    name_bar = obj("NameBar", [placed((0.5, 0), (0, 0), (w, 74), pivot=(0.5, 0)),
                               image([1, 0.973, 0.925, 0.92], 0)],
                   [obj("Name", [placed((0, 0.5), (26, 0), (w - 200, 60), pivot=(0, 0.5)),
                                 text(name, 40, TEXT, True, 3)]),
                    obj("Price", [placed((1, 0.5), (-22, 0), (170, 56), pivot=(1, 0.5))], [
                        coin_icon("Coin", 40, (0, 0), anchor=(0, 0.5)),
                        obj("Amount", [placed((0, 0.5), (48, 0), (120, 50), pivot=(0, 0.5)),
                                       text("Free" if price == 0 else str(price), 32, TEXT,
                                            True, 3)])])])
    return obj(root_name or ("Area%d" % i), [
        placed((0, 1), (x, 0), size, pivot=(0, 1)) if root_name is None else
        placed((0.5, 0.5), (0, 0), size),
        {"type": "AreaCard", "fields": {"areaIndex": i, "sceneName": scene,
                                        "lockBadge": ref("lock%d" % i),
                                        "comingSoon": ref("soon%d" % i)}}], [
        shadow((w - 16, h - 8), 26, (0, -8)),
        obj("Frame", [stretch(), image(PANEL, 26)]),
        obj("Picture", [stretch(10), image([1, 1, 1, 1], 18,
                                            sprite="sprites/Areas/%s.png" % scene)]),
        name_bar, badge, soon])


# --- the main menu ------------------------------------------------------------------------------

def carousel():
    pages = obj("Pages", [{"type": "RectTransform", "fields": {
        "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [0, 0],
        "sizeDelta": [CARD[0] * len(AREAS), 0]}}],
        [area_card(i, n, s, p, x=CARD[0] * i) for i, (n, s, p) in enumerate(AREAS)],
        ident="pages")
    viewport = obj("Viewport", [stretch(), {"type": "RectMask2D"}], [pages], ident="viewport")
    return obj("Carousel", [
        placed((0.5, 0.5), CAROUSEL, CARD),
        image([1, 1, 1, 0.001], raycast=True),
        upright(position=CAROUSEL_UPRIGHT),
        {"type": "ScrollRect", "fields": {
            "content": ref("pages", "RectTransform"), "viewport": ref("viewport", "RectTransform"),
            "horizontal": True, "vertical": False, "movementType": 2, "inertia": False}},
        {"type": "UICenterOnChild", "fields": {
            "UIGrid": ref("pages", "Transform"),
            "onCenterChildrenCallback": [menu("ChangeCurrentPage")]}},
    ], [viewport], ident="carousel")


def arrow(name, glyph, dx, method, ident):
    x, y = CAROUSEL
    ux, uy = CAROUSEL_UPRIGHT
    return obj(name, [placed((0.5, 0.5), (x + dx, y), (96, 120)),
                      upright(position=(ux + dx, uy)),
                      image([1, 1, 1, 0.001], raycast=True)] +
               button(call("carousel", "UICenterOnChild", method)), [
        shadow((76, 76), 38, (0, -4)),
        obj("Face", [placed((0.5, 0.5), (0, 0), (76, 76)), image(PANEL, 38)]),
        label("Glyph", glyph, 40, ACCENT, box=(76, 76)),
    ], ident=ident)


def page_dots():
    dots = []
    for i in range(len(AREAS)):
        x = (i - (len(AREAS) - 1) / 2) * 30
        dots.append(obj("Dot%d" % i, [placed((0.5, 0.5), (x, 0), (18, 18)),
                                      image([0.227, 0.247, 0.345, 0.3], 9)],
                        [obj("On", [placed((0.5, 0.5), (0, 0), (18, 18)), image(ACCENT, 9)],
                             ident="dot%d" % i, active=i == 0)]))
    return obj("PageDots", [placed((0.5, 0.5), (CAROUSEL[0], -122), (200, 24)),
                            upright(position=(0, 130))], dots)


def slider(name, ident, y):
    fill = obj("Fill", [stretch(), image(WATER, 12)], ident=ident + "Fill")
    knob = obj("Handle", [placed((0.5, 0.5), (0, 0), (48, 48)), image(ACCENT, 24)],
               ident=ident + "Handle")
    track = obj("Track", [placed((0.5, 0.5), (0, 0), (300, 26)), image(PANEL_SHADE, 13)],
                [obj("Fill Area", [stretch()], [fill])])
    # The whole row is the slider's to press, the track is what it shows.
    return obj(name, [placed((0.5, 1), (50, y), (320, 84)),
                      image([1, 1, 1, 0.001], raycast=True),
                      {"type": "Slider", "fields": {
                          "fillRect": ref(ident + "Fill", "RectTransform"),
                          "handleRect": ref(ident + "Handle", "RectTransform"),
                          "minValue": 0, "maxValue": 1, "value": 1}}],
               [track, obj("Handle Slide Area", [placed((0.5, 0.5), (0, 0), (300, 84))], [knob])],
               ident=ident)


def toggle(name, ident, y, glyph, calls):
    check = obj("On", [placed((0.5, 0.5), (0, 0), (64, 64)), image(GOOD, 32)],
                [label("Glyph", glyph, 34, WHITE, box=(64, 64), bold=False)],
                ident=ident + "On")
    return obj(name, [placed((0.5, 1), (-210, y), (84, 84)),
                      image(PANEL_SHADE, 42, raycast=True),
                      {"type": "Toggle", "fields": {"isOn": True,
                                                    "graphic": ref(ident + "On", "Image"),
                                                    "onValueChanged": calls}},
                      {"type": "ButtonSound"}],
               [label("Off", glyph, 34, TEXT, box=(64, 64), bold=False), check], ident=ident)


def settings_panel():
    rows = [
        obj("MusicLabel", [placed((0.5, 1), (50, -100), (300, 36)), text("Music", 28, TEXT)]),
        toggle("MusicToggle", "musicToggle", -128, "\u266B", [menu("OnMusicToggleChange")]),
        slider("MusicSlider", "musicSlider", -128),
        obj("SoundLabel", [placed((0.5, 1), (50, -222), (300, 36)), text("Sound", 28, TEXT)]),
        toggle("SoundToggle", "soundToggle", -250, "\u266A", [menu("OnSoundToggleChange")]),
        slider("SoundSlider", "soundSlider", -250),
    ]
    return panel("Settings", "settings", "Settings", "",
                 [hud.panel_button("Close", "Done", True, (0, 30), [close_panel("settings")])],
                 rows, height=470)


def dog_entry(i, name, price):
    w = 150

    def small_button(name_, colour, calls, kids, ident):
        return obj(name_, [placed((0.5, 0), (0, 6), (140, 84), pivot=(0.5, 0)),
                           image([1, 1, 1, 0.001], raycast=bool(calls))] +
                   (button(*calls) if calls else []),
                   [obj("Face", [placed((0.5, 0.5), (0, 0), (140, 66)), image(colour, 33)])] +
                   kids, ident=ident)

    unlock = small_button("UnlockBtn", ACCENT,
                          [call("item%d" % i, "PlayerStoreItem", "UnlockPlayer")], [
                              coin_icon("Coin", 30, (16, 0), anchor=(0, 0.5)),
                              obj("Price", [placed((0, 0.5), (52, 0), (84, 44), pivot=(0, 0.5)),
                                            text(str(price), 26, WHITE, True, 3)],
                                  ident="price%d" % i)], "unlock%d" % i)
    choose = small_button("SelectBtn", WATER,
                          [call("item%d" % i, "PlayerStoreItem", "SelectPlayer")],
                          [label("Title", "Choose", 26, WHITE, box=(140, 50))], "choose%d" % i)
    chosen = small_button("Chosen", GOOD, None,
                          [label("Title", "\u2713 Playing", 24, WHITE, box=(140, 50))],
                          "chosen%d" % i)
    lock = obj("Lock", [placed((1, 1), (-6, -6), (48, 48), pivot=(1, 1)),
                        image([0.227, 0.247, 0.345, 0.78], 24)], padlock(48),
               ident="dogLock%d" % i)
    x = (i - (len(DOGS) - 1) / 2) * (w + 12)
    row, col = divmod(i, 4)
    ux = (col - (1.5 if row == 0 else 1.0)) * (w + 12)
    return obj("Item%d" % i, [
        placed((0.5, 0.5), (x, 0), (w, 260)),
        upright(position=(ux, 135 - row * 280)),
        {"type": "PlayerStoreItem", "fields": {
            "SelectBtn": ref("choose%d" % i), "UnlockBtn": ref("unlock%d" % i),
            "SelectSprite": ref("chosen%d" % i), "lockSprite": ref("dogLock%d" % i),
            "priceText": ref("price%d" % i, "Text"), "dogId": i, "dogCoins": price}}], [
        obj("Face", [stretch(), image(PANEL, 22)]),
        obj("Portrait", [placed((0.5, 1), (0, -10), (112, 112), pivot=(0.5, 1)),
                         image([1, 1, 1, 1], sprite="sprites/OutDoor/Player%d.png" % i)]),
        obj("Name", [placed((0.5, 1), (0, -126), (w, 40), pivot=(0.5, 1)), text(name, 28, TEXT)]),
        unlock, choose, chosen, lock], ident="item%d" % i)


def dog_store():
    size, upright_size = (1190, 440), (700, 760)
    card = obj("Card", [placed((0.5, 0.5), (0, 30), size), upright(position=(0, 30),
                                                                     size=upright_size),
                        {"type": "PopIn"}], [
        moved(shadow(size, 30, (0, -8)), position=(0, -8), size=upright_size),
        obj("Face", [stretch(), image(PANEL_SHADE, 30)]),
        obj("Title", [placed((0.5, 1), (0, -26), (600, 60), pivot=(0.5, 1)),
                      text("Dogs", 44, TEXT)]),
        obj("List", [placed((0.5, 0.5), (0, -24), (1160, 260)),
                     upright(position=(0, -40), size=(680, 560))],
            [dog_entry(i, n, p) for i, (n, p) in enumerate(DOGS)]),
        obj("CloseButton", [placed((1, 1), (-8, -8), (96, 96), pivot=(1, 1)),
                            image([1, 1, 1, 0.001], raycast=True)] +
            button(close_panel("storePanel"), call("store", "PlayerStore", "Back")), [
            obj("Face", [placed((0.5, 0.5), (0, 0), (68, 68)), image(DANGER, 34)]),
            label("Glyph", "\u2715", 34, WHITE, box=(68, 68))]),
    ])
    store_panel = obj("Panel", [stretch(), image(SCRIM, raycast=True), {"type": "HudPanel"}],
                      [card], ident="storePanel", active=False)
    fields = {"dogs": [ref("dog%d" % i) for i in range(len(DOGS))],
              "coinText": ref("coinText", "Text"),
              "VideoPanel": ref("storeVideo"), "NoEnoughCoinPanel": ref("storeNoCoins"),
              "dogChip": "Audio/Bark", "buttonChip": "Audio/Click",
              "AudioSet": {"path": "AudioManager/Effects", "component": "AudioSource"}}
    return obj("DogStore", [stretch(), {"type": "PlayerStore", "fields": fields}], [
        store_panel,
        video_panel("storeVideo", [call("store", "PlayerStore", "ShowVideo")]),
        no_coins_panel("storeNoCoins")], ident="store")


def bottom_bar():
    soon = obj("PuzzleSoon", [placed((0.5, 0.5), (220, 0), (200, 84)),
                              image([0.227, 0.247, 0.345, 0.35], 42)],
               [label("Title", "Puzzle soon", 26, WHITE, box=(200, 60))],
               ident="puzzleSoon", active=False)
    return obj("BottomBar", [placed((0.5, 0), (-300, 118), (660, 96), pivot=(0.5, 0)),
                             upright(position=(0, 118)), {"type": "SafeArea"},
                             {"type": "SceneGate", "fields": {
                                 "sceneName": "PuzzleMenu",
                                 "whenAvailable": [ref("puzzleButton")],
                                 "whenMissing": [ref("puzzleSoon")]}}], [
        pill_button("DogsButton", "Dogs", WATER, (0.5, 0.5), (-220, 0), (200, 84),
                    [open_panel("storePanel")], title_size=32),
        pill_button("PlacesButton", "Places", GOOD, (0.5, 0.5), (0, 0), (200, 84),
                    [menu("SelectScene")], title_size=32),
        pill_button("PuzzleButton", "Puzzle", ACCENT, (0.5, 0.5), (220, 0), (200, 84),
                    [menu("PuzzleGameScene")], ident="puzzleButton", title_size=32),
        soon])


def main_canvas():
    x, y = CAROUSEL[0], -190
    unlock = moved(pill_button("UnlockButton", "Unlock", ACCENT, (0.5, 0.5), (x, y), (300, 84),
                               [menu("BuyButtonClick")], ident="unlock", title_pos=(-60, 0),
                               extra=[coin_icon("Coin", 40, (44, 0), anchor=(0.5, 0.5)),
                                      obj("Price", [placed((0.5, 0.5), (100, 0), (100, 50)),
                                                    text("100", 32, WHITE, True, 3)],
                                          ident="price")]), position=(0, 60))
    play = moved(pill_button("PlayButton", "\u25B6  Play", GOOD, (0.5, 0.5), (x, y), (300, 84),
                             [menu("PlayButtonClick")], ident="play", title_size=38),
                 position=(0, 60))
    stage_touch = obj("StageTouch", [placed((0, 0), (0, 120), (560, 480), pivot=(0, 0)),
                                     upright(anchor=(0.5, 0), position=(0, 240), size=(720, 460)),
                                     image([1, 1, 1, 0.001], raycast=True),
                                     {"type": "MenuDogStage", "fields": {
                                         "dogs": [{"path": "Stage/Dogs/Dog%d" % i}
                                                  for i in range(len(DOGS))],
                                         "turntable": {"path": "Stage/Turntable",
                                                       "component": "Transform"},
                                         "barkClip": "Audio/Bark",
                                         "audioSource": {"path": "AudioManager/Effects",
                                                         "component": "AudioSource"}}}])
    fields = {
        "musicToggle": ref("musicToggle", "Toggle"), "soundToggle": ref("soundToggle", "Toggle"),
        "musicSlider": ref("musicSlider", "Slider"), "soundSlider": ref("soundSlider", "Slider"),
        "pageSelectObj": [ref("dot%d" % i) for i in range(len(AREAS))],
        "centerChild": ref("carousel", "UICenterOnChild"),
        "coinText": ref("coinText", "Text"), "addCoinButton": ref("addCoin"),
        "maxPage": len(AREAS), "leftBtn": ref("left"), "rightBtn": ref("right"),
        "playBtn": ref("play"), "unlockSceneBtn": ref("unlock"),
        "unlockDogBtn": None, "selectDogBtn": None,
        "prices": [p for _, _, p in AREAS], "priceText": ref("price", "Text"),
        "NoEnoughCoinPanel": ref("noCoins"), "VideoPanel": ref("video"),
        "mixer": "Mixer", "musicMixerParameter": "MusicVolume",
        "soundMixerParameter": "SoundVolume", "maxAttenuation": 0, "minAttenuation": -80,
        "backgroundClip": "Music/Menu", "sceneNames": [s for _, s, _ in AREAS], "Dogs": [],
    }
    return obj("Canvas", canvas_components() + [{"type": "GameSceneUI", "fields": fields}], [
        stage_touch, carousel(),
        arrow("LeftArrow", "\u276E", -310, "ToLeft", "left"),
        arrow("RightArrow", "\u276F", 310, "ToRight", "right"),
        page_dots(), unlock, play,
        corner("TopLeft", (0, 1), 16, top_left([menu("ShowVideoPanel")]), "topLeft"),
        corner("TopRight", (1, 1), -16, [
            icon_button("SettingsButton", 0, "\u2699", WATER, [open_panel("settings")]),
            icon_button("RateButton", -106, "\u2605", COIN, [menu("RateButtonClick")]),
            icon_button("ShareButton", -212, "\u21AA", GOOD, [menu("ShareButtonClick")]),
        ], "topRight"),
        bottom_bar(), settings_panel(),
        video_panel("video", [menu("ShowVideo")]),
        no_coins_panel("noCoins", [menu("ShowBannerAds")]),
        dog_store(),
    ], ident="menu")


# --- the 3D garden stage ------------------------------------------------------------------------

def mesh(name, shape, colour, pos, scale, euler=None):
    o = {"name": name, "position": list(pos), "scale": list(scale),
         "components": [{"type": "MeshRenderer", "fields": {"mesh": shape,
                                                            "material": {"color": colour}}}]}
    if euler:
        o["euler"] = list(euler)
    return o


def environment(hour_colour="#FFF1DA"):
    return {"name": "Environment", "components": [{"type": "SceneEnvironment", "fields": {
        "fog": True, "fogColor": "#CFE6EE", "fogStartDistance": 18, "fogEndDistance": 60,
        "skyTopColor": "#5FA8E6", "skyHorizonColor": "#D6EEF5", "skyGroundColor": "#BFD9B0",
        "ambientSkyColor": "#B9CDE6", "ambientGroundColor": "#8A7F6A", "ambientIntensity": 1.05,
        "sunTint": "#FFF4E0", "shadowStrength": 0.4}}],
        "children": [{"name": "Sun", "euler": [48, 150, 0], "components": [
            {"type": "Light", "fields": {"type": 1, "color": hour_colour, "intensity": 1.05,
                                         "shadows": True}}]}]}


def garden(extra=()):
    props = [
        {"name": "Hedge", "template": "Town/Bush", "position": [-4.2, 0, 5.5]},
        {"name": "Hedge2", "template": "Town/Bush", "position": [3.6, 0, 6.5]},
        {"name": "Tree", "template": "Town/TreeRound", "position": [-7.5, 0, 9]},
        {"name": "Tree2", "template": "Town/TreeRound", "position": [8, 0, 11]},
        {"name": "Flowers", "template": "Town/Flowers", "position": [-2.2, 0, 3.2]},
        {"name": "Flowers2", "template": "Town/Flowers", "position": [1.8, 0, 4.2]},
    ] + [{"name": "Fence%d" % i, "template": "Town/Fence",
          "position": [-9 + i * 3.0, 0, 8]} for i in range(7)]
    return [mesh("Lawn", "Plane", "#8CCB5E", (0, 0, 4), (4, 1, 3)),
            mesh("Path", "Plane", "#E8D7B0", (0, 0.01, -1.6), (0.25, 1, 0.12))] + props + list(extra)


def stage():
    dogs = [{"name": "Dog%d" % i, "id": "dog%d" % i, "template": "Menu/DogModel",
             "active": i == 0,
             "components": [{"type": "ChangeMaterials", "fields": {"fixedLook": i}}]}
            for i in range(len(DOGS))]
    turntable = {"name": "Turntable", "position": [0, 0, 0], "children": [
        mesh("Base", "Cylinder", "#FFF8EC", (0, 0.06, 0), (2.2, 0.06, 2.2)),
        mesh("Rim", "Cylinder", "#FF8A3D", (0, 0.03, 0), (2.4, 0.03, 2.4)),
    ]}
    return {"name": "Stage", "children": garden([turntable, {"name": "Dogs", "position": [0, 0.12, 0],
                                                             "children": dogs}])}


def camera(pos, euler, fov=38):
    return {"name": "Main Camera", "tag": "MainCamera", "position": list(pos),
            "euler": list(euler),
            "components": [{"type": "Camera", "fields": {"fieldOfView": fov, "clearFlags": 1}},
                           {"type": "AudioListener", "fields": {}}]}


def audio_manager():
    def source(name, ident, clip, loop, group, volume, play=False):
        return {"name": name, "id": ident, "components": [{"type": "AudioSource", "fields": {
            "clip": clip, "loop": loop, "playOnAwake": play, "outputAudioMixerGroup": group,
            "volume": volume}}]}
    return {"name": "AudioManager", "components": [{"type": "AudioManager", "fields": {
        "backgroundSource": ref("audioMusic", "AudioSource"),
        "uiSource": ref("audioEffects", "AudioSource"),
        "buttonSource": ref("audioClick", "AudioSource"),
        "levelUpClip": "Audio/LevelUp", "coinsClip": "Audio/Coins"}}],
        "children": [source("Music", "audioMusic", "Music/Menu", True, "Music", 0.8, True),
                     source("Effects", "audioEffects", None, False, "SFX", 1.0),
                     source("Click", "audioClick", "Audio/Click", False, "UI", 1.0)]}


def promo_canvas():
    """The more-games corner, moved clear of the menu's own buttons: the button beside the
    coins and the three games under them (sideways), both over the bottom bar (upright)."""
    def place(path, anchor, pos, upright_anchor, upright_pos):
        return {"path": path, "components": [
            {"type": "RectTransform", "fields": {"anchorMin": list(anchor),
                                                 "anchorMax": list(anchor),
                                                 "pivot": list(anchor),
                                                 "anchoredPosition": list(pos)}},
            upright(anchor=upright_anchor, position=upright_pos)]}
    return {"name": "CrossPromoCanvas", "template": "Ads/CrossPromoCanvas", "overrides": [
        place("MoreAppsButton", (0, 1), (470, -24), (0.5, 0), (0, 440)),
        place("MoreGames", (0, 1), (24, -120), (0.5, 0), (0, 250))]}


def game_scene():
    return {"comment": "The main menu, written by tools/ui/make_menus.py: edit the script, not "
                       "this file.",
            "objects": [moved(camera((2.3, 1.9, -9.0), (6, 0, 0)),
                              position3=(0, 2.9, -9.5), euler=(12, 0, 0)), environment(),
                        {"name": "MobileAdsManager", "template": "Ads/MobileAdsManager"},
                        # The cross-promotion pop-up and the menu's more-games corner.
                        {"name": "CrossPromo", "template": "Ads/CrossPromo"},
                        promo_canvas(),
                        audio_manager(), stage(), main_canvas()]}


# --- the scene selection ------------------------------------------------------------------------

def select_top_left():
    """The dog's card as the HUD shows it, and the coins under it: TopLeft/Portrait, Level,
    HealthBar, ExpBar, CoinText."""
    def at(o, dy):
        o = copy.deepcopy(o)
        f = o["components"][0]["fields"]
        f["anchorMin"] = f["anchorMax"] = [0, 1]
        f["anchoredPosition"] = [f["anchoredPosition"][0], f["anchoredPosition"][1] + dy]
        return o
    parts = {c["name"]: c for c in hud.player_card()["children"]}
    badge = copy.deepcopy(parts["LevelBadge"])
    level = [c for c in badge["children"] if c["name"] == "Level"][0]
    badge["children"] = [c for c in badge["children"] if c["name"] != "Level"]
    level = dict(level, components=[placed((0, 0.5), (100, -38), (46, 46)),
                                    level["components"][1]])
    return [obj("CardShadow", [placed((0, 1), (0, -5), (372, 120), pivot=(0, 1)),
                               image(hud.SHADOW, 60)]),
            obj("Card", [placed((0, 1), (0, 0), (372, 120), pivot=(0, 1)), image(PANEL, 60)]),
            at(parts["Portrait"], -60), at(badge, -60), at(level, -60),
            at(parts["HealthBar"], -60), at(parts["ExpBar"], -60)] + [
        at(c, -132) for c in top_left([select("ShowVideoPanel")])]


def select_canvas():
    gy, uy = 10, 250  # the gallery's centre, sideways and upright
    gallery_items = [area_card(i, n, s, p, root_name="Area%d" % i) for i, (n, s, p) in
                     enumerate(AREAS)]
    gallery = obj("Gallery", [placed((0.5, 0.5), (0, gy), (1280, 360)),
                              upright(position=(0, uy)),
                              image([1, 1, 1, 0.001], raycast=True),
                              {"type": "GallerySelector", "fields": {"itemSpacing": 470}}],
                  gallery_items, ident="gallery")
    unlock = moved(pill_button("UnlockButton", "Unlock", ACCENT, (0.5, 0.5), (0, -190), (300, 84),
                               [select("BuyButtonClick")], ident="unlock", title_pos=(-60, 0),
                               active=False, extra=[
                                   coin_icon("Coin", 40, (44, 0), anchor=(0.5, 0.5)),
                                   obj("Price", [placed((0.5, 0.5), (100, 0), (100, 50)),
                                                 text("0", 32, WHITE, True, 3)],
                                       ident="price")]), position=(0, 30))
    play = moved(pill_button("PlayButton", "\u25B6  Play", GOOD, (0.5, 0.5), (0, -190),
                             (300, 84), [select("PlayButtonClick")], ident="play", title_size=38),
                 position=(0, 30))

    def side(name, glyph, x, method):
        return obj(name, [placed((0.5, 0.5), (x, gy), (96, 120)),
                          upright(position=(x * 300 / 330, uy)),
                          image([1, 1, 1, 0.001], raycast=True)] +
                   button(call("gallery", "GallerySelector", method)), [
            shadow((76, 76), 38, (0, -4)),
            obj("Face", [placed((0.5, 0.5), (0, 0), (76, 76)), image(PANEL, 38)]),
            label("Glyph", glyph, 40, ACCENT, box=(76, 76))])

    fields = {
        "playerIcon": ref("portrait", "Image"), "playerLevel": ref("level", "Text"),
        "healthSlider": ref("health", "Slider"), "LevelExpSlider": ref("exp", "Slider"),
        "selectManager": ref("gallery", "GallerySelector"),
        "sceneNames": [s for _, s, _ in AREAS], "playBtn": ref("play"),
        "unlockSceneBtn": ref("unlock"), "priceText": ref("price", "Text"),
        "prices": [p for _, _, p in AREAS],
        "NoEnoughCoinPanel": ref("noCoins"), "VideoPanel": ref("video"),
        "coinText": ref("coinText", "Text"), "addCoinButton": ref("addCoin"),
    }
    back = moved(pill_button("BackButton", "\u276E  Menu", WATER, (0.5, 0), (-420, 118),
                             (240, 84), [select("BackGameScene")], title_size=32),
                 position=(-170, 118))
    puzzle = moved(pill_button("PuzzleButton", "Puzzle", ACCENT, (0.5, 0), (420, 118), (240, 84),
                               [select("PuzzleGameScene")], ident="puzzleButton", title_size=32),
                   position=(170, 118))
    soon = obj("PuzzleSoon", [placed((0.5, 0), (420, 124), (240, 84)),
                              upright(position=(170, 124)),
                              image([0.227, 0.247, 0.345, 0.35], 42)],
               [label("Title", "Puzzle soon", 28, WHITE, box=(240, 60))],
               ident="puzzleSoon", active=False)
    return obj("Canvas", canvas_components() + [
        {"type": "SelectSceneUI", "fields": fields},
        {"type": "SceneGate", "fields": {"sceneName": "PuzzleMenu",
                                         "whenAvailable": [ref("puzzleButton")],
                                         "whenMissing": [ref("puzzleSoon")]}}], [
        gallery, side("LeftArrow", "\u276E", -330, "Previous"),
        side("RightArrow", "\u276F", 330, "Next"), unlock, play,
        obj("TopLeft", [placed((0, 1), (0, 0), (372, 212), pivot=(0, 1)),
                        ui_position(16, "topLeft")], select_top_left(), ident="topLeft"),
        corner("TopRight", (1, 1), -16, [
            icon_button("HomeButton", 0, "\u2302", WATER, [select("BackGameScene")]),
        ], "topRight"),
        back, puzzle, soon,
        video_panel("video", [select("ShowVideo")],
                    closes_with_banner=select("HideVideoPanel")),
        no_coins_panel("noCoins"),
    ], ident="select")


def chase():
    """The pup that chases a ball rolling round the lawn."""
    ball = {"name": "BallPath", "position": [0, 0, -0.4], "components": [
        {"type": "Animation", "fields": {"clips": "Props", "clip": "Spin"}}],
        "children": [{"name": "Ball", "id": "ball", "position": [1.7, 0.22, 0],
                      "scale": [0.44, 0.44, 0.44], "components": [
                          {"type": "MeshRenderer", "fields": {
                              "mesh": "Sphere", "material": {"color": "#FF5A4E"}}}]}]}
    pup = {"name": "Pup", "template": "Menu/DogModel", "position": [-1.2, 0, -0.4],
           "scale": [0.5, 0.5, 0.5],
           "components": [{"type": "ChangeMaterials", "fields": {"fixedLook": 2}},
                          {"type": "NavMeshAgent", "fields": {
                              "speed": 2.6, "acceleration": 10, "angularSpeed": 360,
                              "stoppingDistance": 0.6, "radius": 0.4, "height": 1}},
                          {"type": "TestNav", "fields": {
                              "agent": ref("pup", "NavMeshAgent"),
                              "target": ref("ball", "Transform")}}], "id": "pup"}
    floor = {"name": "Ground", "position": [0, -0.5, 1], "components": [
        {"type": "BoxCollider", "fields": {"size": [16, 1, 12]}},
        {"type": "NavMeshSurface", "fields": {"agentRadius": 0.4, "agentHeight": 1}}]}
    return [floor, ball, pup]


def select_scene():
    return {"comment": "The scene selection, written by tools/ui/make_menus.py: edit the script, "
                       "not this file.",
            "objects": [camera((0, 3.2, -4.5), (22, 0, 0), 45), environment(),
                        {"name": "MobileAdsManager", "template": "Ads/MobileAdsManager"},
                        audio_manager(), {"name": "Garden", "children": garden(chase())},
                        select_canvas()]}


# --- the dog of the menus -----------------------------------------------------------------------

# What the menu's dog keeps of the town dog: how it looks and its animator.
KEEP = {"Animator", "AnimalAnimator", "ChangeMaterials", "ContactShadow", "MeshRenderer",
        "SkinnedMeshRenderer", "Pivots"}
DROP_CHILDREN = {"BallAudio", "MouthTrigger"}


def strip(o):
    o = copy.deepcopy(o)
    o["components"] = [c for c in o.get("components", []) if c["type"] in KEEP]
    if "children" in o:
        o["children"] = [strip(c) for c in o["children"] if c.get("name") not in DROP_CHILDREN]
    return o


def dog_model():
    with open(os.path.join(ROOT, "assets", "templates", "OutDoor", "Animal.json"),
              encoding="utf-8") as f:
        animal = json.load(f)["object"]
    model = strip(animal)
    model["name"] = "DogModel"
    for c in model.get("components", []):
        if c["type"] == "ChangeMaterials":
            c.setdefault("fields", {})["fixedLook"] = 0
    model.pop("tag", None)
    model.pop("layer", None)
    return {"comment": "The dog of the menus, written by tools/ui/make_menus.py from "
                       "OutDoor/Animal: its look and animator only.", "object": model}


def outputs():
    dump = lambda d: json.dumps(d, indent=1, ensure_ascii=False) + "\n"  # noqa: E731
    return {os.path.join(SCENES, "GameScene.json"): dump(game_scene()),
            os.path.join(SCENES, "SelectScene.json"): dump(select_scene()),
            DOG_MODEL: dump(dog_model())}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    stale = []
    for path, data in outputs().items():
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != data:
                        stale.append(path)
            except OSError:
                stale.append(path)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(data)
        print("wrote " + os.path.relpath(path, ROOT))
    if stale:
        print("out of date: %s; run tools/ui/make_menus.py" %
              ", ".join(os.path.relpath(p, ROOT) for p in stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
