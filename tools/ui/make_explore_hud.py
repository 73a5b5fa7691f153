#!/usr/bin/env python3
"""Writes the exploration HUD template, assets/templates/OutDoor/UI.json.

    python3 tools/ui/make_explore_hud.py           # rewrite the template after an edit
    python3 tools/ui/make_explore_hud.py --check   # exit 1 when the committed file is out of date

Layout units are those of the 1280x720 reference screen (y up); colours are the theme's.
"""

import argparse
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "templates", "OutDoor", "UI.json")

PANEL = "#FFF8EC"
PANEL_SHADE = "#F1E6D2"
TEXT = "#3A3F58"
ACCENT = "#FF8A3D"
COIN = "#FFC93C"
COIN_EDGE = "#E8A317"
GOOD = "#7BC35B"
WATER = "#4FA9D9"
DANGER = "#D9534F"
SCRIM = [0.227, 0.247, 0.345, 0.55]
SHADOW = [0.227, 0.247, 0.345, 0.28]
DARK_GLASS = [0.227, 0.247, 0.345, 0.62]
WHITE = PANEL


# --- building blocks -------------------------------------------------------------------------

def placed(anchor, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {
        "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
        "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def stretch(margin=0):
    return {"type": "RectTransform", "fields": {
        "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
        "anchoredPosition": [0, 0], "sizeDelta": [-2 * margin, -2 * margin]}}


def image(color, radius=0, sprite=None, raycast=False):
    f = {"color": color, "raycastTarget": raycast}
    if radius:
        f["cornerRadius"] = radius
    if sprite:
        f["sprite"] = sprite
        f["preserveAspect"] = True
    return {"type": "Image", "fields": f}


def text(value, size, color=TEXT, bold=True, align=4):
    return {"type": "Text", "fields": {
        "text": value, "fontSize": size, "font": "DejaVuSans-Bold" if bold else "DejaVuSans",
        "color": color, "alignment": align, "horizontalOverflow": 1, "raycastTarget": False}}


def call(target, component, method, arg=None):
    entry = {"target": {"ref": target}, "component": component, "method": method}
    if arg is not None:
        entry["arg"] = arg
    return entry


def hud(method, arg=None):
    return call("hud", "ExploreUI", method, arg)


def button(*calls):
    return [{"type": "Button", "fields": {"onClick": list(calls)}}, {"type": "ButtonSound"}]


def obj(name, components, children=(), ident=None, active=True):
    o = {"name": name, "components": components}
    if ident:
        o["id"] = ident
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def label(name, value, size, color=WHITE, pos=(0, 0), box=(240, 60), bold=True, ident=None,
          align=4):
    return obj(name, [placed((0.5, 0.5), pos, box), text(value, size, color, bold, align)],
               ident=ident)


def shadow(size, radius, offset=(0, -5)):
    return obj("Shadow", [placed((0.5, 0.5), offset, size), image(SHADOW, radius)])


# --- the top left: portrait, level, health and experience -------------------------------------

def bar(name, ident, y, height, fill_colour, badge_colour, badge_text):
    fill = obj("Fill", [stretch(), image(fill_colour, height / 2 - 3)], ident=ident + "Fill")
    area = obj("Fill Area", [stretch(3)], [fill])
    badge = obj("Badge", [placed((0, 0.5), (0, 0), (height + 12, height + 12)),
                          image(badge_colour, (height + 12) / 2)],
                [label("Glyph", badge_text, int(height * 0.8), WHITE, box=(40, 40))])
    return obj(name, [
        placed((0, 0.5), (124, y), (226, height), pivot=(0, 0.5)),
        image([0.227, 0.247, 0.345, 0.16], height / 2),
        {"type": "Slider", "fields": {
            "fillRect": {"ref": ident + "Fill", "component": "RectTransform"},
            "interactable": False, "transition": 0, "minValue": 0, "maxValue": 1,
            "value": 1}}], [area, badge], ident=ident)


def player_card():
    portrait = obj("Portrait", [placed((0, 0.5), (60, 0), (108, 108)),
                                image([1, 1, 1, 1], sprite="sprites/OutDoor/Player0.png")],
                   ident="portrait")
    level = obj("LevelBadge", [placed((0, 0.5), (100, -38), (46, 46)), image(ACCENT, 23)],
                [obj("Ring", [placed((0.5, 0.5), (0, 0), (46, 46)), image(WHITE, 23)]),
                 obj("Disc", [placed((0.5, 0.5), (0, 0), (38, 38)), image(ACCENT, 19)]),
                 label("Level", "1", 24, WHITE, box=(46, 46), ident="level")])
    return obj("PlayerCard", [placed((0, 1), (20, -20), (372, 120), pivot=(0, 1))], [
        shadow((372, 120), 60),
        obj("Card", [stretch(), image(PANEL, 60)]),
        portrait,
        level,
        bar("HealthBar", "health", 18, 26, GOOD, DANGER, "\u2665"),
        bar("ExpBar", "exp", -22, 18, WATER, WATER, "\u2605"),
    ])


# --- the top right: coins and offer, pause, journal, quest, clock ------------------------------

def round_button(name, x, icon, calls, ident=None):
    return obj(name, [placed((1, 1), (x, -20), (96, 96), pivot=(1, 1)),
                      image([1, 1, 1, 0.001], raycast=True)] + button(*calls), [
        shadow((88, 88), 28, (0, -4)),
        obj("Face", [placed((0.5, 0.5), (0, 0), (88, 88)), image(PANEL, 28)]),
    ] + icon, ident=ident)


def pause_icon():
    return [obj("BarL", [placed((0.5, 0.5), (-10, 0), (12, 38)), image(TEXT, 5)]),
            obj("BarR", [placed((0.5, 0.5), (10, 0), (12, 38)), image(TEXT, 5)])]


def journal_icon():
    return [obj("Book", [placed((0.5, 0.5), (0, 0), (44, 52)), image(WATER, 7)]),
            obj("Spine", [placed((0.5, 0.5), (-16, 0), (6, 52)), image("#3B7FA8", 2)])] + [
        obj("Line%d" % i, [placed((0.5, 0.5), (4, 12 - i * 12), (24, 5)), image(WHITE, 2)])
        for i in range(3)]


def quest_icon():
    return [obj("Bubble", [placed((0.5, 0.5), (0, 0), (56, 56)), image(ACCENT, 28)]),
            label("Mark", "!", 40, WHITE, box=(56, 56))]


def coin_icon(name, size, pos, ident=None, anchor=(0, 0.5)):
    return obj(name, [placed(anchor, pos, (size, size)), image(COIN_EDGE, size / 2)], [
        obj("Face", [placed((0.5, 0.5), (0, 0), (size * 0.74, size * 0.74)),
                     image(COIN, size * 0.37)]),
        label("Mark", "\u2605", int(size * 0.42), "#E8A317", box=(size, size)),
    ], ident=ident)


def gift():
    return obj("Gift", [placed((0.5, 0.5), (-30, 34), (34, 30))], [
        obj("Box", [placed((0.5, 0.5), (0, -3), (30, 24)), image(DANGER, 4)]),
        obj("Lid", [placed((0.5, 0.5), (0, 9), (34, 9)), image("#E86B66", 3)]),
        obj("RibbonV", [placed((0.5, 0.5), (0, -1), (7, 30)), image(COIN, 2)]),
        obj("Bow", [placed((0.5, 0.5), (0, 16), (16, 9)), image(COIN, 4)]),
    ], ident="gift", active=False)


def coins():
    plus = obj("AddCoinButton", [placed((1, 0.5), (-8, 0), (96, 96), pivot=(1, 0.5)),
                                 image([1, 1, 1, 0.001], raycast=True)] + button(
        hud("ShowVideoPanel")), [
        obj("Disc", [placed((0.5, 0.5), (0, 0), (62, 62)), image(GOOD, 31)]),
        label("Plus", "+", 46, WHITE, pos=(0, 3), box=(62, 62)),
        gift(),
    ], ident="addCoin", active=False)
    return obj("Coins", [placed((1, 1), (-338, -28), (262, 80), pivot=(1, 1))], [
        shadow((262, 80), 40, (0, -4)),
        obj("Pill", [stretch(), image(PANEL, 40)]),
        coin_icon("CoinIcon", 58, (42, 0), ident="coinIcon"),
        obj("Count", [placed((0, 0.5), (82, 0), (110, 60), pivot=(0, 0.5)),
                      text("200", 36, TEXT, True, 3)], ident="coinText"),
        plus,
    ])


def free_coins():
    return obj("FreeCoins", [placed((1, 1), (-380, -118), (200, 58), pivot=(1, 1)),
                             image(ACCENT, 29, raycast=True)] + button(
        hud("ShowVideoPanel")) + [{"type": "Pulse"}], [
        label("Text", "Free coins", 26, WHITE, box=(200, 58)),
    ], ident="adsButton", active=False)


def clock():
    return obj("Clock", [placed((1, 1), (-20, -126), (152, 52), pivot=(1, 1)),
                         image(DARK_GLASS, 26),
                         {"type": "HudClock", "fields": {
                             "time": {"ref": "clockTime", "component": "Text"},
                             "icon": {"ref": "clockIcon", "component": "Text"}}}], [
        obj("Icon", [placed((0, 0.5), (30, 0), (40, 40)), text("\u2600", 30, COIN)],
            ident="clockIcon"),
        obj("Time", [placed((0, 0.5), (56, 0), (90, 44), pivot=(0, 0.5)),
                     text("9:00", 26, WHITE, True, 3)], ident="clockTime"),
    ])


# --- context buttons, tips, rewards ------------------------------------------------------------

def context_button(name, ident, title, colour, y, calls, price=False):
    kids = [shadow((250, 88), 44, (0, -5)),
            obj("Face", [placed((0.5, 0.5), (0, 0), (250, 88)), image(colour, 44)])]
    if price:
        kids += [label("Title", title, 32, WHITE, pos=(-46, 0), box=(120, 60)),
                 coin_icon("Coin", 36, (150, 0)),
                 obj("Price", [placed((0, 0.5), (172, 0), (70, 50), pivot=(0, 0.5)),
                               text("0", 30, WHITE, True, 3)], ident="vegPrice")]
    else:
        kids.append(label("Title", title, 34, WHITE, box=(250, 60)))
    tap = button(*calls) if calls else []
    return obj(name, [placed((1, 0), (-40, y), (250, 96), pivot=(1, 0)),
                      image([1, 1, 1, 0.001], raycast=bool(calls))] + tap + [
        {"type": "PopIn"}], kids, ident=ident, active=False)


def context_buttons():
    primary, indoor = 436, 548
    return [
        context_button("EnterButton", "enter", "Enter", ACCENT, primary, [hud("ClickEnter")]),
        # Driving starts from the Ride button (action 4): this one only points at it.
        context_button("DriveCarButton", "drive", "Ride: drive", WATER, primary, None),
        context_button("MountButton", "mount", "Sled", WATER, primary, [hud("MountClick")]),
        context_button("BuyVegButton", "buyVeg", "Buy", GOOD, primary, [hud("VegBuyClick")],
                       price=True),
        context_button("EatButton", "eat", "Eat", GOOD, indoor, [hud("InDoorAction", 0)]),
        context_button("SleepButton", "sleep", "Sleep", WATER, indoor, [hud("InDoorAction", 1)]),
        context_button("HornButton", "horn", "Tennis", ACCENT, indoor, [hud("InDoorAction", 2)]),
        context_button("PitchMachineButton", "pitch", "Pitch", ACCENT, indoor,
                       [hud("InDoorAction", 3)]),
    ]


def tip(name, ident, size, colour, children):
    return obj(name, [placed((0.5, 1), (0, -150), size, pivot=(0.5, 1)),
                      {"type": "CanvasGroup", "fields": {"blocksRaycasts": False}},
                      {"type": "TipSlide"}],
               [shadow(size, 30, (0, -6)),
                obj("Face", [stretch(), image(colour, 30)])] + children,
               ident=ident, active=False)


def tips():
    level_up = tip("LevelUpTips", "levelUp", (470, 120), ACCENT, [
        label("Title", "LEVEL UP!", 46, WHITE, pos=(0, 16), box=(470, 60)),
        label("Sub", "Your dog is stronger and fully healed", 22, WHITE, pos=(0, -30),
              box=(470, 30), bold=False)])
    no_mount = tip("NoMountTips", "noMount", (540, 88), DARK_GLASS, [
        label("Text", "Harness the sled first!", 32, WHITE, box=(540, 60))])
    # The reward notice: the message and the experience under it. Its backdrop sorts under
    # the HUD so the texts stay on top of it.
    backdrop = obj("Backdrop", [placed((0.5, 0.5), (0, -18), (480, 124)),
                                {"type": "Canvas", "fields": {"overrideSorting": True,
                                                              "sortingOrder": 9}},
                                image(DARK_GLASS, 32)])
    exp = obj("Exp", [placed((0.5, 0.5), (0, -44), (300, 44)), text("+0Exp", 30, COIN)],
              ident="taskExp")
    reward = obj("RewardTips", [placed((0.5, 0.5), (0, 160), (480, 60)),
                                text("", 38, WHITE),
                                {"type": "CanvasGroup", "fields": {"blocksRaycasts": False}},
                                {"type": "TipSlide", "fields": {"holdSeconds": 2.3}}],
                 [backdrop, exp], ident="task", active=False)
    return [level_up, no_mount, reward]


# --- pop-up panels -----------------------------------------------------------------------------

def panel_button(name, title, primary, pos, calls, width=260):
    colour, ink = (ACCENT, WHITE) if primary else (PANEL_SHADE, TEXT)
    return obj(name, [placed((0.5, 0), pos, (width, 96), pivot=(0.5, 0)),
                      image([1, 1, 1, 0.001], raycast=True)] + button(*calls), [
        obj("Face", [placed((0.5, 0.5), (0, 0), (width, 84)), image(colour, 42)]),
        label("Title", title, 32, ink, box=(width, 60))])


def panel(name, ident, title, body, buttons, extra=(), height=390):
    card = obj("Card", [placed((0.5, 0.5), (0, 0), (660, height)), {"type": "PopIn"}], [
        shadow((660, height), 30, (0, -8)),
        obj("Face", [stretch(), image(PANEL, 30)]),
        obj("Title", [placed((0.5, 1), (0, -34), (600, 60), pivot=(0.5, 1)),
                      text(title, 44, TEXT)]),
        obj("Body", [placed((0.5, 1), (0, -104), (560, 90), pivot=(0.5, 1)),
                     dict(text(body, 26, TEXT, False, 1),
                          fields=dict(text(body, 26, TEXT, False, 1)["fields"],
                                      horizontalOverflow=0))]),
    ] + list(extra) + buttons)
    return obj(name, [stretch(), image(SCRIM, raycast=True), {"type": "HudPanel"}], [card],
               ident=ident, active=False)


def close(ident):
    return call(ident, "HudPanel", "Close")


def panels():
    return [
        panel("RevivePanel", "revive", "Oh no!",
              "Your dog is worn out. Watch a short video to get back on your paws.",
              [panel_button("Restart", "Restart", False, (-150, 30), [hud("RestartGame")]),
               panel_button("Revive", "\u25B6  Revive", True, (150, 30),
                            [hud("ShowReviveVideo")])],
              [obj("Video", [placed((0.5, 0), (0, 172), (84, 84)), image(WATER, 42)],
                   [label("Play", "\u25B6", 40, WHITE, pos=(4, 0), box=(84, 84))])]),
        panel("ReviveCoinPanel", "reviveCoin", "Oh no!",
              "Your dog is worn out. Get back on your paws for 60 coins.",
              [panel_button("Restart", "Restart", False, (-150, 30), [hud("RestartGame")]),
               panel_button("Revive", "Revive", True, (150, 30), [hud("ReviveCoin")])],
              [coin_icon("Price", 44, (-24, 168), anchor=(0.5, 0)),
               obj("Amount", [placed((0.5, 0), (30, 168), (80, 50)), text("60", 34, TEXT)])]),
        panel("VideoPanel", "video", "Free coins!",
              "Watch a short video and get 50 coins.",
              [panel_button("Later", "Later", False, (-150, 30), [close("video")]),
               panel_button("Watch", "\u25B6  Watch", True, (150, 30),
                            [hud("ShowVideo"), close("video")])],
              [coin_icon("Coin", 56, (-40, 168), anchor=(0.5, 0)),
               obj("Amount", [placed((0.5, 0), (34, 168), (100, 56)), text("+50", 38, GOOD)])]),
        panel("NoEnoughCoinPanel", "noCoins", "Not enough coins",
              "Play on to collect more: quests, bones and games all pay coins.",
              [panel_button("Ok", "OK", True, (0, 30), [close("noCoins")])], height=340),
        panel("PausePanel", "pausePanel", "Paused", "",
              [panel_button("Resume", "Resume", True, (0, 262),
                            [call("hud", "PauseMenu", "Resume")], width=340),
               panel_button("Restart", "Restart", False, (0, 146),
                            [call("hud", "PauseMenu", "RestartLevel")], width=340),
               panel_button("Menu", "Menu", False, (0, 30),
                            [call("hud", "PauseMenu", "Menu")], width=340)], height=500),
    ]


# --- the whole HUD -----------------------------------------------------------------------------

def ref(ident, component=None):
    r = {"ref": ident}
    if component:
        r["component"] = component
    return r


def template():
    main = obj("MainPanel", [stretch(), {"type": "SafeArea"}], [
        player_card(),
        coins(),
        free_coins(),
        round_button("PauseButton", -20, pause_icon(), [call("hud", "PauseMenu", "Open")]),
        round_button("JournalButton", -126, journal_icon(), [hud("ShowJournal")]),
        round_button("QuestButton", -232, quest_icon(), [hud("ShowQusetDialogue")]),
        clock(),
    ] + context_buttons() + tips() + [
        obj("HudCoinBurst", [stretch(), {"type": "HudCoinBurst", "fields": {
            "target": ref("coinIcon", "RectTransform")}}], ident="coinBurst", active=False),
    ], ident="mainPanel")
    touch = obj("TouchPadPanel", [stretch(), {"type": "TouchPad"}], ident="touchPad")
    fields = {
        "coinText": ref("coinText", "Text"),
        "playerIcon": ref("portrait", "Image"),
        "playerLevel": ref("level", "Text"),
        "healthSlider": ref("health", "Slider"),
        "LevelExpSlider": ref("exp", "Slider"),
        "MainPanel": ref("mainPanel"),
        "TouchPadPanel": ref("touchPad"),
        "RevivePanel": ref("revive"),
        "ReviveCoinPanel": ref("reviveCoin"),
        "NoEnoughCoinPanel": ref("noCoins"),
        "VideoPanel": ref("video"),
        "HornButton": ref("horn"),
        "PitchMachineButton": ref("pitch"),
        "EnterButton": ref("enter"),
        "DriveCarButton": ref("drive"),
        "EatButton": ref("eat"),
        "SleepButton": ref("sleep"),
        "MountButton": ref("mount"),
        "BuyVegButton": ref("buyVeg"),
        "backgroundClip": "Music/Town",
        "addCoinButton": ref("addCoin"),
        "adsButton": ref("adsButton"),
        "GiftObj": ref("gift"),
        "coinParticle": ref("coinBurst", "HudCoinBurst"),
        "tasklbl": ref("task", "Text"),
        "taskExplbl": ref("taskExp", "Text"),
        "levelUpTips": ref("levelUp"),
        "NoMountTips": ref("noMount"),
        "VegPricelbl": ref("vegPrice", "Text"),
    }
    root = obj("UI", [
        {"type": "Canvas", "fields": {"renderMode": 0, "sortingOrder": 10}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1280, 720],
                                            "screenMatchMode": 0, "matchWidthOrHeight": 0.5}},
        {"type": "RectTransform"},
        # Quest coin rewards come to the HUD's root.
        {"type": "QuestInventory"},
        {"type": "ExploreUI", "fields": fields},
        {"type": "PauseMenu", "fields": {"hud": ref("hud", "ExploreUI"),
                                         "panel": ref("pausePanel")}},
    ], [touch, main] + panels(), ident="hud")
    return {"comment": "The exploration HUD, written by tools/ui/make_explore_hud.py: edit the "
                       "script, not this file.", "object": root}


def output():
    return json.dumps(template(), indent=1, ensure_ascii=False) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    data = output()
    if args.check:
        with open(OUT, encoding="utf-8") as f:
            if f.read() != data:
                print(OUT + " is out of date: run tools/ui/make_explore_hud.py", file=sys.stderr)
                return 1
        return 0
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(data)
    print("wrote " + os.path.relpath(OUT, ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
