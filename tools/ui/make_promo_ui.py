#!/usr/bin/env python3
"""Writes the cross-promotion screens: the pop-up, the menu's promotion canvas, the ad test scene.

    python3 tools/ui/make_promo_ui.py           # rewrite them after an edit
    python3 tools/ui/make_promo_ui.py --check   # exit 1 when a committed file is out of date

assets/templates/Ads/CrossPromo.json    the pop-up ("CrossPromo", its "Canvas/PromoWindow")
assets/templates/Ads/CrossPromoCanvas.json  the main menu's "More games" button and page, the
                                        three slots above the banner and the "PanelMore" list
assets/scenes/AdsTest.json              the developer's ad test screen

The sample apps are those of tools/promo/make_icons.py. Layout units are those of the 1280x720
reference screen (y up); the building blocks and colours are the HUD's.
"""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "promo"))

from make_explore_hud import (ACCENT, GOOD, PANEL, PANEL_SHADE, SCRIM, TEXT, WATER, WHITE,  # noqa: E402
                              button, call, image, label, obj, placed, shadow, stretch, text)
from make_icons import APPS, STATIC  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
POPUP = os.path.join(ROOT, "assets", "templates", "Ads", "CrossPromo.json")
CANVAS = os.path.join(ROOT, "assets", "templates", "Ads", "CrossPromoCanvas.json")
SCENE = os.path.join(ROOT, "assets", "scenes", "AdsTest.json")

# The pop-up sits above every screen of the game and below the ad networks' overlay (30000).
POPUP_ORDER = 20000
# The menu's promotion canvas sits above the menu's own canvases.
CANVAS_ORDER = 50


def ref(ident, component=None):
    r = {"ref": ident}
    if component:
        r["component"] = component
    return r


def canvas(order):
    return [{"type": "Canvas", "fields": {"renderMode": 0, "sortingOrder": order}},
            {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1280, 720],
                                                "screenMatchMode": 0, "matchWidthOrHeight": 0.5}},
            {"type": "RectTransform"}]


def pill(name, anchor, pos, size, colour, caption, calls, ident=None, font=30, active=True,
         pivot=(0.5, 0.5)):
    """A rounded button with a caption and a drop shadow."""
    return obj(name, [placed(anchor, pos, size, pivot), image([1, 1, 1, 0.001], raycast=True)]
               + button(*calls), [
        shadow(size, size[1] / 2, (0, -5)),
        obj("Face", [stretch(), image(colour, size[1] / 2)]),
        label("Label", caption, font, WHITE, box=size)], ident=ident, active=active)


def close_button(calls, pos=(-18, -18), ident=None):
    return obj("Close", [placed((1, 1), pos, (72, 72), (1, 1)),
                         image([1, 1, 1, 0.001], raycast=True)] + button(*calls), [
        shadow((64, 64), 32, (0, -3)),
        obj("Face", [placed((0.5, 0.5), (0, 0), (64, 64)), image(PANEL, 32)]),
        label("Glyph", "\u2715", 30, TEXT, box=(64, 64))], ident=ident)


def fitted_text(size, colour=TEXT):
    """A centred label that wraps and shrinks to fit its box."""
    t = text("", size, colour, True, 4)
    t["fields"].update({"horizontalOverflow": 0, "resizeTextForBestFit": True,
                        "resizeTextMinSize": 10, "resizeTextMaxSize": size})
    return t


def scrim(name="Backdrop"):
    # Catches every touch, so nothing behind the window reacts.
    return obj(name, [stretch(), image(SCRIM, raycast=True)])


# --- the pop-up ----------------------------------------------------------------------------------

def popup():
    promo = lambda method: call("promo", "CrossPromoController", method)  # noqa: E731
    frame = obj("FrameImage", [placed((0.5, 0.5), (0, 10), (760, 484)), image(PANEL, 36)],
                ident="frame")
    picture = obj("PromoImage", [placed((0.5, 0.5), (0, 62), (680, 340)),
                                 {"type": "Image", "fields": {"color": [1, 1, 1, 1],
                                                              "preserveAspect": True,
                                                              "raycastTarget": False}}],
                  ident="promoImage")
    ribbon = obj("NewTextImage", [placed((0.5, 0.5), (-330, 244), (132, 56)), image(ACCENT, 28)],
                 [label("Text", "NEW", 28, WHITE, box=(132, 56))], ident="newText")
    play = obj("PlayBtn", [placed((0.5, 0.5), (-130, -168), (240, 84)),
                           image([1, 1, 1, 0.001], raycast=True)] + button(), [
        shadow((240, 84), 42, (0, -5)),
        obj("PlayBtnText", [stretch(), image(GOOD, 42)], ident="playText"),
        label("Label", "\u25B6 Play", 34, WHITE, box=(240, 84))], ident="play")
    ok = obj("OkBtn", [placed((0.5, 0.5), (130, -168), (240, 84)),
                       image([1, 1, 1, 0.001], raycast=True)] + button(), [
        shadow((240, 84), 42, (0, -5)),
        obj("Face", [stretch(), image(ACCENT, 42)]),
        label("Label", "Get it", 34, WHITE, box=(240, 84))], ident="ok")
    window = obj("PromoWindow", [stretch()], [
        scrim(),
        shadow((760, 484), 36, (0, 2)),
        frame,
        picture,
        ribbon,
        play,
        ok,
        close_button([promo("HidePromoWindow"), promo("UpdatePromoSprite")], pos=(-236, -86)),
    ], ident="window", active=False)
    root = obj("CrossPromo", [{"type": "CrossPromoController", "fields": {
        "PromoWindow": ref("window"),
        "PlayBtn": ref("play", "Button"),
        "OkBtn": ref("ok", "Button"),
        "PromoImage": ref("promoImage", "Image"),
        "FrameImage": ref("frame", "Image"),
        "NewTextImage": ref("newText", "Image"),
        "PlayBtnText": ref("playText", "Image"),
    }}], [obj("Canvas", canvas(POPUP_ORDER), [window])], ident="promo")
    return {"comment": "The cross-promotion pop-up, written by tools/ui/make_promo_ui.py: edit "
                       "the script, not this file.", "object": root}


# --- the menu's promotion canvas -----------------------------------------------------------------

def entry_template():
    """One app of the promotion page: a rounded card with icon, name and an orange "Get"."""
    return obj("Entry", [placed((0, 1), (0, 0), (540, 120), (0, 1)),
                         image(PANEL_SHADE, 26, raycast=True)] + button(), [
        obj("Icon", [placed((0, 0.5), (64, 0), (96, 96)),
                     {"type": "Image", "fields": {"color": [1, 1, 1, 1], "preserveAspect": True,
                                                  "raycastTarget": False}}]),
        obj("Name", [placed((0, 0.5), (130, 0), (260, 80), (0, 0.5)),
                     text("", 30, TEXT, True, 3)]),
        obj("Get", [placed((1, 0.5), (-24, 0), (120, 58), (1, 0.5)), image(ACCENT, 29)],
            [label("Label", "Get", 28, WHITE, box=(120, 58))]),
    ], ident="entry", active=False)


def more_apps():
    handler = lambda method: call("moreApps", "MoreAppsHandler", method)  # noqa: E731
    content = obj("Content", [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1],
                                             "pivot": [0.5, 1], "anchoredPosition": [0, 0],
                                             "sizeDelta": [0, 0]}},
        {"type": "GridLayoutGroup", "fields": {
            "padding": {"left": 16, "right": 16, "top": 12, "bottom": 12},
            "cellSize": [540, 120], "spacing": [20, 18], "constraint": 1, "childAlignment": 1,
            "constraintCount": 2}},
        {"type": "ContentSizeFitter", "fields": {"verticalFit": 2}}], ident="content")
    viewport = obj("Viewport", [stretch(), image([1, 1, 1, 0.001], raycast=True),
                                {"type": "RectMask2D"}], [content], ident="viewport")
    scroll = obj("List", [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                             "pivot": [0.5, 0.5], "anchoredPosition": [0, -40],
                                             "sizeDelta": [-60, -160]}},
        {"type": "ScrollRect", "fields": {"content": ref("content", "RectTransform"),
                                          "viewport": ref("viewport", "RectTransform"),
                                          "horizontal": False, "vertical": True,
                                          "movementType": 1}}], [viewport])
    page = obj("Page", [stretch()], [
        scrim(),
        obj("Sheet", [stretch(28), {"type": "SafeArea"}, image(PANEL, 40)], [
            label("Title", "More games from Pawtown", 40, TEXT, pos=(0, 0), box=(800, 70)),
            scroll,
            close_button([handler("HideMoreApp")]),
        ]),
    ], ident="page", active=False)
    # The title sits at the top of the sheet.
    page["children"][1]["children"][0]["components"][0] = placed((0.5, 1), (0, -52), (800, 70))
    statics = [{"icon": "sprites/Promo/%s.png" % a[0], "name": a[1], "id": a[2]} for a in STATIC]
    return obj("MoreApps", [stretch(), {"type": "MoreAppsList", "fields": {
        "entryTemplate": ref("entry"), "content": ref("content", "RectTransform")}},
        {"type": "MoreAppsStaticItems", "fields": {"Android": statics}},
        {"type": "MoreAppsHandler", "fields": {
            "logOn": False, "_moreAppsBtn": ref("moreAppsBtn"), "_moreAppsPanel": ref("page"),
            "configFileUrl": ""}}], [entry_template(), page], ident="moreApps")


def more_games():
    slots = []
    for i in range(3):
        slots.append(obj("Slot%d" % i, [placed((0, 0.5), (68 + i * 108, -14), (100, 120)),
                                        image([1, 1, 1, 0.001], raycast=True)]
                         + button(call("moreGames", "MoreGame", "ClickMoreApp", i)), [
            obj("Icon", [placed((0.5, 1), (0, 0), (80, 80), (0.5, 1)),
                         {"type": "Image", "fields": {"color": [1, 1, 1, 1],
                                                      "preserveAspect": True,
                                                      "raycastTarget": False}}],
                ident="slotIcon%d" % i),
            obj("Title", [placed((0.5, 0), (0, 2), (100, 36), (0.5, 0)), fitted_text(17)],
                ident="slotTitle%d" % i)]))
    see_all = obj("SeeAll", [placed((1, 0.5), (-14, -14), (76, 100), (1, 0.5)),
                             image([1, 1, 1, 0.001], raycast=True)]
                  + button(call("panelMore", "PanelMore", "OpenMoreApp")), [
        obj("Face", [placed((0.5, 0.5), (0, 12), (64, 64)), image(WATER, 32)],
            [label("Glyph", "\u2192", 34, WHITE, box=(64, 64))]),
        label("Label", "All", 18, TEXT, pos=(0, -38), box=(76, 26))])
    applist = [{"app_name": a[1], "app_icon": "sprites/Promo/%s.png" % a[0], "app_identi": a[2]}
               for a in STATIC]
    return obj("MoreGames", [placed((1, 0), (-20, 276), (430, 176), (1, 0)),
                             {"type": "SafeArea"},
                             {"type": "MoreGame", "fields": {
                                 "applist": applist,
                                 "iconImage": [ref("slotIcon%d" % i, "Image") for i in range(3)],
                                 "iconTitle": [ref("slotTitle%d" % i, "Text") for i in range(3)]}}],
               [shadow((430, 176), 30, (0, -5)), obj("Card", [stretch(), image(PANEL, 30)]),
                obj("Heading", [placed((0, 1), (22, -10), (300, 30), (0, 1)),
                                text("More games", 20, ACCENT, True, 3)])]
               + slots + [see_all], ident="moreGames")


def panel_more():
    rows = []
    for i, app in enumerate(APPS[:len(STATIC)]):
        rows.append(obj("App%d" % i, [placed((0.5, 1), (0, -120 - i * 104), (560, 92), (0.5, 1)),
                                      image(PANEL_SHADE, 24, raycast=True)]
                        + button(call("panelMore", "PanelMore", "ClickMoreApp", app[2])), [
            obj("Icon", [placed((0, 0.5), (54, 0), (76, 76)),
                         image([1, 1, 1, 1], sprite="sprites/Promo/%s.png" % app[0])]),
            obj("Name", [placed((0, 0.5), (106, 0), (300, 60), (0, 0.5)),
                         text(app[1], 28, TEXT, True, 3)]),
            obj("Get", [placed((1, 0.5), (-18, 0), (110, 52), (1, 0.5)), image(ACCENT, 26)],
                [label("Label", "Get", 26, WHITE, box=(110, 52))])]))
    card = obj("Card", [placed((0.5, 0.5), (0, 10), (640, 480)), {"type": "SafeArea"},
                        image(PANEL, 36)],
               [label("Title", "Our other games", 36, TEXT, pos=(0, 190), box=(600, 60))] + rows
               + [close_button([call("panelMore", "PanelMore", "CloseMoreApp")])])
    return obj("PanelMore", [stretch(), {"type": "PanelMore"}],
               [scrim(), shadow((640, 480), 36, (0, 0)), card], ident="panelMore", active=False)


def menu_canvas():
    handler = call("moreApps", "MoreAppsHandler", "ShowMoreApp")
    more_button = pill("MoreAppsButton", (0, 1), (24, -24), (236, 72), WATER, "\u2637 More games",
                       [handler], ident="moreAppsBtn", font=26, active=False, pivot=(0, 1))
    more_button["components"].append({"type": "SafeArea"})
    root = obj("CrossPromoCanvas", canvas(CANVAS_ORDER),
               [more_button, more_games(), more_apps(), panel_more()])
    return {"comment": "The main menu's promotion canvas, written by tools/ui/make_promo_ui.py: "
                       "edit the script, not this file.", "object": root}


# --- the ad test scene ---------------------------------------------------------------------------

def ads_test_scene():
    test = lambda method, arg=None: call("canvas", "AdsTest", method, arg)  # noqa: E731
    buttons = [
        ("TestScene", "Loading screen", WATER, test("TestScene")),
        ("AdsScene", "Main menu", WATER, test("AdsScene")),
        ("Back", "Boot", WATER, test("Back")),
        ("Clear", "Clear saved data", "#D9534F", test("Clear")),
    ]
    children = [obj("Background", [stretch(), image("#9ED6F0")]),
                label("Title", "Ad test", 48, TEXT, pos=(0, 286), box=(600, 80)),
                label("Hint", "The cross-promotion button shows once its picture has loaded.",
                      22, TEXT, pos=(0, 232), box=(900, 40), bold=False)]
    for i, (name, caption, colour, action) in enumerate(buttons):
        children.append(pill(name, (0.5, 0.5), (0, 150 - i * 90), (360, 72), colour, caption,
                             [action], font=28))
    children.append(pill("Cross", (0.5, 0.5), (0, -216), (360, 72), ACCENT, "Show cross-promotion",
                         [test("ShowPromoWindow", 0)], ident="cross", font=28, active=False))
    children.append(label("Status", "", 24, TEXT, pos=(0, -290), box=(900, 36), bold=False,
                          ident="status"))
    canvas_obj = obj("Canvas", canvas(0) + [{"type": "AdsTest", "fields": {
        "crossBtn": ref("cross"), "statusText": ref("status", "Text")}}], children,
        ident="canvas")
    canvas_obj["layer"] = "UI"
    camera = {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -10], "components": [
        {"type": "Camera", "fields": {"clearFlags": 2, "backgroundColor": "#9ED6F0"}},
        {"type": "AudioListener", "fields": {}}]}
    return {"comment": "The ad test screen, written by tools/ui/make_promo_ui.py: edit the "
                       "script, not this file.",
            "objects": [camera,
                        {"name": "MobileAdsManager", "template": "Ads/MobileAdsManager"},
                        {"name": "CrossPromo", "template": "Ads/CrossPromo"},
                        canvas_obj]}


def outputs():
    dump = lambda data: json.dumps(data, indent=1, ensure_ascii=False) + "\n"  # noqa: E731
    return {POPUP: dump(popup()), CANVAS: dump(menu_canvas()), SCENE: dump(ads_test_scene())}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    stale = []
    for path, data in outputs().items():
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == data:
            continue
        if args.check:
            stale.append(os.path.relpath(path, ROOT))
            continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(data)
        print("wrote " + os.path.relpath(path, ROOT))
    if stale:
        print("out of date (run tools/ui/make_promo_ui.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
