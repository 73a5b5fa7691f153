#!/usr/bin/env python3
"""Writes the jigsaw's two scenes, assets/scenes/PuzzleMenu.json and PuzzleGame.json.

    python3 tools/puzzle/make_puzzle_scenes.py           # rewrite them after an edit
    python3 tools/puzzle/make_puzzle_scenes.py --check   # exit 1 when a committed file is stale

Layout units are those of the 1280x720 reference screen (y up); the widgets are the HUD's
(tools/ui/make_explore_hud.py), the writer the scene generators' (tools/areas/scene_kit.py).
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "ui"))
sys.path.insert(0, os.path.join(HERE, "..", "areas"))

import make_explore_hud as hud  # noqa: E402
import scene_kit  # noqa: E402
from make_explore_hud import (ACCENT, GOOD, PANEL, PANEL_SHADE, SCRIM, TEXT, WATER, WHITE,  # noqa: E402
                              call, image, label, obj, placed, shadow, stretch, text)

PICTURES = 30
BOARD_SCALE = 3.8      # a 3 x 3 board of 4:3 pictures fills about 60 % of the view's height
SKY = "#CFE9F6"


def ref(ident, component=None):
    return hud.ref(ident, component)


def click(target, component, method, arg=None):
    return call(target, component, method, arg)


def button(calls, clicker):
    """A Button whose clicks run `calls` and then the screen's click sound."""
    return [{"type": "Button", "fields": {"onClick": list(calls) + [clicker]}}]


def pill_button(name, title, primary, pos, calls, clicker, width=300, anchor=(0.5, 0)):
    colour, ink = (ACCENT, WHITE) if primary else (PANEL_SHADE, TEXT)
    return obj(name, [placed(anchor, pos, (width, 96), pivot=(0.5, 0)),
                      image([1, 1, 1, 0.001], raycast=True)] + button(calls, clicker), [
        obj("Face", [placed((0.5, 0.5), (0, 0), (width, 84)), image(colour, 42)]),
        label("Title", title, 32, ink, box=(width, 60))])


def round_button(name, anchor, pos, pivot, icon, calls, clicker, size=96, face=PANEL):
    return obj(name, [placed(anchor, pos, (size, size), pivot=pivot),
                      image([1, 1, 1, 0.001], raycast=True)] + button(calls, clicker), [
        shadow((size - 8, size - 8), (size - 8) * 0.3, (0, -4)),
        obj("Face", [placed((0.5, 0.5), (0, 0), (size - 8, size - 8)),
                     image(face, (size - 8) * 0.3)]),
    ] + icon)


def card(name, ident, title, children, size=(660, 420), scrim=SCRIM, active=False):
    w, h = size
    body = obj("Card", [placed((0.5, 0.5), (0, 0), size), {"type": "PopIn"}], [
        shadow(size, 30, (0, -8)),
        obj("Face", [stretch(), image(PANEL, 30)]),
        obj("Title", [placed((0.5, 1), (0, -30), (w - 60, 64), pivot=(0.5, 1)),
                      text(title, 46, TEXT)]),
    ] + list(children))
    return obj(name, [stretch(), image(scrim, raycast=True)], [body], ident=ident, active=active)


def body_text(name, value, y, size=28, width=560):
    t = text(value, size, TEXT, False, 1)
    t["fields"]["horizontalOverflow"] = 0
    return obj(name, [placed((0.5, 1), (0, y), (width, 90), pivot=(0.5, 1)), t])


def canvas(components, children):
    return obj("Canvas", [
        {"type": "Canvas", "fields": {"renderMode": 0, "sortingOrder": 0}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1280, 720],
                                            "screenMatchMode": 0, "matchWidthOrHeight": 0.5}},
        {"type": "RectTransform"}] + components, children, ident="canvas")


def gear_icon():
    return [obj("Ring", [placed((0.5, 0.5), (0, 0), (50, 50)), image(TEXT, 25)]),
            obj("Hub", [placed((0.5, 0.5), (0, 0), (22, 22)), image(PANEL, 11)])] + [
        obj("Tooth%d" % i, [placed((0.5, 0.5), pos, (14, 14)), image(TEXT, 3)])
        for i, pos in enumerate([(0, 29), (0, -29), (29, 0), (-29, 0)])]


# --- "PuzzleGame" --------------------------------------------------------------------------------

def tile_template():
    return {"name": "PuzzlePieceJig", "active": False, "layer": "PlayerAni", "components": [
        {"type": "MeshRenderer", "fields": {"mesh": "Quad", "castShadows": False,
                                            "receiveShadows": False,
                                            "material": {"color": "#FFFFFF", "lit": False}}},
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [0.96, 0.96, 0.5]}},
        {"type": "JigPieceController"}],
        "children": [{"name": "PieceReplacement", "layer": "Default", "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [0.5, 0.5, 0.5]}}]}]}


def firework(name, pos, colour, delay_frames):
    return {"name": name, "position": pos, "components": [{"type": "ParticleSystem", "fields": {
        "duration": 1.1 + 0.1 * delay_frames, "looping": True, "playOnAwake": True,
        "startLifetime": 1.2, "startSpeed": 5.5, "randomSpeed": 0.4, "startSize": 1.8,
        "endSize": 0.7, "startColor": colour, "endColor": colour[:7] + "00",
        "gravityModifier": 0.35, "emissionRate": 0, "burstCount": 70, "coneAngle": 180,
        "shapeRadius": 0.1, "maxParticles": 400}}]}


def fireworks():
    spots = [([-9, 3.5, 1], "#FF8A3DFF", 0), ([8.5, 4, 1], "#FFC93CFF", 2),
             ([-6, -2, 1], "#5B8DD9FF", 3), ([7, -1.5, 1], "#F27BA8FF", 1),
             ([0, 5.2, 1], "#7BC35BFF", 4)]
    return {"name": "FireWorks", "id": "fireworks", "active": False, "position": [0, 0, 2],
            "children": [firework("Burst%d" % i, pos, colour, d)
                         for i, (pos, colour, d) in enumerate(spots)]}


def board():
    fields = {
        "BackgroundImage": "PuzzleBackground",
        "AnimationSpeed": 0.25, "TotalRows": 3, "TotalCols": 3, "TimeToFinishInSeconds": 60,
        "RemainingTimeDisplay": ref("timer", "Text"),
        "NumberOfAttemptsDisplay": ref("attempts", "Text"),
        "PeekImage": ref("peekImage", "Image"),
        "PieceSlide": "Audio/Slide", "PuzzleCompletionSound": "Audio/Success",
        "TimeUpSound": "Audio/TimeUp", "BackgroundMusic": "Music/Puzzle",
        "OnPuzzleSolved": [click("canvas", "UIPuzzleGame", "GameFinished")],
        "OnTimeUp": [click("canvas", "UIPuzzleGame", "GameFailed")],
    }
    return {"name": "PuzzleBoard", "id": "board", "position": [0, 0, 10],
            "scale": [BOARD_SCALE, BOARD_SCALE, 1],
            "components": [
                {"type": "JigPuzzleController", "fields": fields},
                {"type": "Jigsaw.AudioManager", "fields": {
                    "_musicPlaybackSource": ref("music", "AudioSource"),
                    "_sfxPlaybackSource": ref("sfx", "AudioSource")}}],
            "children": [
                # Outside the game's mixer groups: only the puzzle's own volumes apply.
                {"name": "Music", "id": "music", "components": [{"type": "AudioSource", "fields": {
                    "loop": True, "playOnAwake": False, "volume": 1.0}}]},
                {"name": "Sfx", "id": "sfx", "components": [{"type": "AudioSource", "fields": {
                    "loop": False, "playOnAwake": False, "volume": 1.0}}]},
                tile_template()]}


def game_camera():
    return {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
            "components": [
                {"type": "Camera", "fields": {"orthographic": True, "clearFlags": 2,
                                              "backgroundColor": SKY}},
                {"type": "AudioListener"}],
            "children": [
                board(),
                {"name": "BackgroundImage", "position": [0, 0, 30], "components": [
                    {"type": "MeshRenderer", "fields": {
                        "mesh": "Quad", "castShadows": False, "receiveShadows": False,
                        "material": {"color": "#FFFFFF", "lit": False}}}]},
                fireworks()]}


SAFE = {"type": "SafeArea"}


def stat(name, ident, caption, value, x, width):
    """A framed number at the top: the frame, then the label itself (`Canvas/<name>`)."""
    frame = obj(name + "Frame", [placed((0.5, 1), (x, -18), (width, 92), pivot=(0.5, 1)), SAFE], [
        shadow((width, 84), 26, (0, -4)),
        obj("Face", [placed((0.5, 0.5), (0, 0), (width, 84)), image(PANEL, 26)]),
        obj("Caption", [placed((0.5, 1), (0, -8), (width, 28), pivot=(0.5, 1)),
                        text(caption, 20, "#8A8FA6")])])
    number = obj(name, [placed((0.5, 1), (x, -50), (width, 52), pivot=(0.5, 1)), SAFE,
                        text(value, 40, TEXT)], ident=ident)
    return [frame, number]


def game_screen():
    g = lambda m: click("canvas", "UIPuzzleGame", m)  # noqa: E731
    tick = click("canvas", "UIPuzzleGame", "PlayClick")
    restart = [g("ResetGame"), click("board", "JigPuzzleController", "Reset")]
    pause_button = round_button("PauseButton", (1, 1), (-20, -20), (1, 1), hud.pause_icon(),
                                [g("PauseGame")], tick)
    pause_button["components"].append(SAFE)
    top = (stat("Attempts", "attempts", "MOVES", "000", -120, 200) +
           stat("Timer", "timer", "TIME", "1 : 0", 120, 200) + [pause_button])
    pause = card("PausePanel", "pause", "Paused", [
        pill_button("ResumeButton", "Resume", True, (0, 250), [g("ResumeGame")], tick, 420),
        pill_button("RestartButton", "Restart", False, (-110, 140), restart, tick, 200),
        pill_button("PeekButton", "Peek", False, (110, 140), [g("ShowPeek")], tick, 200),
        pill_button("ExitButton", "Exit", False, (0, 30), [g("ExitGame")], tick, 420),
    ], size=(560, 480))
    peek = obj("PeekPanel", [stretch(), image(SCRIM, raycast=True)], [
        obj("Frame", [placed((0.5, 0.5), (0, 20), (700, 540)), {"type": "PopIn"}], [
            shadow((700, 540), 30, (0, -8)),
            obj("Face", [stretch(), image(PANEL, 30)]),
            obj("PeekImage", [placed((0.5, 0.5), (0, 0), (640, 480)),
                              dict(image([1, 1, 1, 1]), fields={"color": [1, 1, 1, 1],
                                                                 "raycastTarget": False,
                                                                 "preserveAspect": True})],
                ident="peekImage"),
        ]),
        round_button("CloseButton", (0.5, 0.5), (350, 290), (0.5, 0.5),
                     [label("Glyph", "\u00D7", 56, TEXT, box=(80, 80))], [g("HidePeek")], tick,
                     size=88),
    ], ident="peek", active=False)
    failed = card("FailedPanel", "failed", "Time's up!", [
        body_text("Body", "The clock ran out before the picture was whole. Have another go?",
                  -108),
        pill_button("RetryButton", "Try again", True, (130, 30), restart, tick, 240),
        pill_button("ExitButton", "Menu", False, (-130, 30), [g("ExitGame")], tick, 240),
    ])
    success = card("SuccessPanel", "success", "Puzzle solved!", [
        body_text("Body", "You might also like", -100, 26),
        obj("IconFrame", [placed((0.5, 1), (-150, -150), (136, 136), pivot=(0.5, 1)),
                          image(PANEL_SHADE, 30)], [
            obj("GameIcon", [placed((0.5, 0.5), (0, 0), (120, 120)),
                             image([1, 1, 1, 1])], ident="gameIcon")]),
        obj("GameName", [placed((0.5, 1), (96, -180), (330, 80), pivot=(0.5, 1)),
                         dict(text("", 32, TEXT, True, 3),
                              fields=dict(text("", 32, TEXT, True, 3)["fields"],
                                          horizontalOverflow=0))], ident="gameName"),
        pill_button("DownloadButton", "\u2B07  Download", True, (130, 30), [g("DownLoad")],
                    tick, 240),
        pill_button("ExitButton", "Menu", False, (-130, 30), [g("ExitGame")], tick, 240),
    ], size=(660, 460), scrim=[0.227, 0.247, 0.345, 0.25])
    missing = card("MissingPicturePanel", "missing", "Picture not found", [
        body_text("Body", "This picture could not be loaded. Please choose another one.", -108),
        pill_button("ExitButton", "Back to the pictures", True, (0, 30), [g("ExitGame")], tick,
                    420),
    ], size=(660, 380))
    fields = {
        "PausePanel": ref("pause"), "FailedPanel": ref("failed"),
        "SuccessPanel": ref("success"), "PeekPanel": ref("peek"),
        "FireWorks": ref("fireworks"),
        "GameNameText": ref("gameName", "Text"), "GameIconImage": ref("gameIcon", "Image"),
        "MusicSource": ref("music", "AudioSource"), "SoundSource": ref("sfx", "AudioSource"),
        "victoryClip": "Audio/PuzzleCheer", "ClickClip": "Audio/Click",
        "GameIcons": ["sprites/PuzzleIcons/%d.png" % (i + 1) for i in range(PICTURES)],
        "MissingPicturePanel": ref("missing"),
    }
    return canvas([{"type": "UIPuzzleGame", "fields": fields}],
                  top + [pause, peek, failed, success, missing])


def puzzle_game():
    return {"comment": "Written by tools/puzzle/make_puzzle_scenes.py: edit the script, not "
                       "this file.",
            "objects": [
                game_camera(),
                {"name": "MusicStop", "components": [{"type": "StopMainMusic"}]},
                game_screen()]}


# --- "PuzzleMenu" --------------------------------------------------------------------------------

CELL = (256, 192)
SPACING = 24
VIEW = (1096, 408)  # two whole rows: no sliver of a third row to mis-tap
CELLS = 16


def picture_cell(i, tick):
    return obj("Cell%d" % i, [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1],
                                             "pivot": [0, 1], "sizeDelta": list(CELL)}},
        dict(image([1, 1, 1, 1], raycast=True), fields={"color": [1, 1, 1, 1],
                                                         "raycastTarget": True}),
        {"type": "Button", "fields": {"onClick": [tick]}}], [
        obj("Badge", [placed((0, 0), (12, 12), (56, 44), pivot=(0, 0)),
                      image([0.227, 0.247, 0.345, 0.7], 16)]),
        obj("Label", [placed((0, 0), (12, 12), (56, 44), pivot=(0, 0)), text("", 26, WHITE)]),
    ])


def picture_grid(tick):
    content = obj("Content", [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1],
                                             "pivot": [0, 1], "sizeDelta": list(VIEW)}},
        {"type": "GridLayoutGroup", "fields": {
            "cellSize": list(CELL), "spacing": [SPACING, SPACING],
            "padding": {"left": 0, "right": 0, "top": 0, "bottom": 0},
            "startCorner": 0, "startAxis": 0, "constraint": 1, "constraintCount": 4}},
        {"type": "ContentSizeFitter", "fields": {"horizontalFit": 0, "verticalFit": 2}},
        {"type": "UIScrollLoop", "fields": {"minAmount": CELLS}},
    ], [picture_cell(i, tick) for i in range(CELLS)], ident="content")
    viewport = obj("Viewport", [stretch(), {"type": "RectMask2D"},
                                image([1, 1, 1, 0.001], raycast=True)], [content], ident="viewport")
    return obj("Pictures", [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                                             "pivot": [0.5, 1], "anchoredPosition": [0, -184],
                                             "sizeDelta": list(VIEW)}},
        {"type": "ScrollRect", "fields": {"content": ref("content", "RectTransform"),
                                          "viewport": ref("viewport", "RectTransform"),
                                          "horizontal": False, "vertical": True,
                                          "movementType": 1, "inertia": True}},
        {"type": "FitIntoParent", "fields": {"sideMargin": 16, "bottomMargin": 16}},
        {"type": "PuzzlePictureList", "fields": {"scrollLoop": ref("content", "UIScrollLoop"),
                                                 "menu": ref("canvas", "UIDragMenu"),
                                                 "amount": PICTURES}},
    ], [viewport], ident="pictures")


def volume_row(name, ident, icon_ident, caption, y, sprites, handler, tick):
    fill = obj("Fill", [stretch(), image(ACCENT, 14)], ident=ident + "Fill")
    handle = obj("Handle", [placed((0.5, 0.5), (0, 0), (44, 44)), image(WHITE, 22)],
                 ident=ident + "Handle")
    slider = obj(name, [placed((0.5, 1), (60, y), (340, 28), pivot=(0.5, 1)),
                        image(PANEL_SHADE, 14, raycast=True),
                        {"type": "Slider", "fields": {
                            "fillRect": ref(ident + "Fill", "RectTransform"),
                            "handleRect": ref(ident + "Handle", "RectTransform"),
                            "minValue": 0, "maxValue": 1, "value": 1,
                            "onValueChanged": [click("canvas", "UIDragMenu", handler)]}}],
                 [obj("Fill Area", [stretch()], [fill]),
                  obj("Handle Slide Area", [stretch()], [handle])], ident=ident)
    icon = obj(caption + "Button", [placed((0.5, 1), (-190, y + 24), (76, 76), pivot=(0.5, 1)),
                                    image([1, 1, 1, 1], sprite=sprites[0])], ident=icon_ident)
    return [icon, slider]


def settings_panel(tick):
    music = ["sprites/Puzzle/MusicOn.png", "sprites/Puzzle/MusicOff.png"]
    sound = ["sprites/Puzzle/SoundOn.png", "sprites/Puzzle/SoundOff.png"]
    rows = (volume_row("MusicSlider", "musicSlider", "musicIcon", "Music", -140, music,
                       "OnMusicValueChanged", tick) +
            volume_row("SoundSlider", "soundSlider", "soundIcon", "Sound", -240, sound,
                       "OnSoundValueChanged", tick))
    close = pill_button("CloseButton", "Done", True, (0, 30),
                        [click("canvas", "UIDragMenu", "ShowSettingPanel", False)], tick, 300)
    return card("SettingPanel", "settings", "Puzzle sound", rows + [close], size=(600, 420)), \
        music, sound


def puzzle_menu():
    tick = click("canvas", "UIDragMenu", "PlayClick")
    panel, music, sound = settings_panel(tick)
    title = obj("Title", [placed((0.5, 1), (0, -22), (800, 80), pivot=(0.5, 1)),
                          text("Pick a picture", 54, TEXT)])
    subtitle = obj("Subtitle", [placed((0.5, 1), (0, -92), (800, 40), pivot=(0.5, 1)),
                                text("Swap the tiles back into place before the clock runs out",
                                     24, "#6B7088", False)])
    hint = obj("ScrollHint", [placed((0.5, 0), (0, 14), (800, 40), pivot=(0.5, 0)),
                              text("\u25BE  Scroll for more pictures  \u25BE", 24, "#6B7088",
                                   False)])
    back = round_button("ExitButton", (0, 1), (20, -20), (0, 1),
                        [label("Glyph", "\u2039", 70, TEXT, pos=(-3, 6), box=(80, 90))],
                        [click("canvas", "UIDragMenu", "ExitGame")], tick)
    gear = round_button("SettingsButton", (1, 1), (-20, -20), (1, 1), gear_icon(),
                        [click("canvas", "UIDragMenu", "ShowSettingPanel", True)], tick)
    fields = {
        "SettingPanel": ref("settings"),
        "MusicSlider": ref("musicSlider", "Slider"), "SoundSlider": ref("soundSlider", "Slider"),
        "MusicAudio": ref("menuMusic", "AudioSource"), "SoundAudio": ref("menuSound", "AudioSource"),
        "ClickClip": "Audio/Click",
        "MusicButton": ref("musicIcon", "Image"), "MusicSprites": music,
        "SoundButton": ref("soundIcon", "Image"), "SoundSprites": sound,
    }
    backdrop = obj("Backdrop", [stretch(), image(SKY)])
    top = [title, subtitle, hint, back, gear]
    for o in top:
        o["components"].append(SAFE)
    # The grid shrinks to fit its own way (FitIntoParent); it sits below every notch.
    top.insert(2, picture_grid(tick))
    return {"comment": "Written by tools/puzzle/make_puzzle_scenes.py: edit the script, not "
                       "this file.",
            "objects": [
                {"name": "Main Camera", "tag": "MainCamera", "components": [
                    {"type": "Camera", "fields": {"clearFlags": 2, "backgroundColor": SKY}},
                    {"type": "AudioListener"}]},
                {"name": "MusicStop", "components": [{"type": "StopMainMusic"}]},
                {"name": "MusicAudio", "id": "menuMusic", "components": [
                    {"type": "AudioSource", "fields": {"clip": "Music/Puzzle", "loop": True,
                                                       "playOnAwake": True, "volume": 1.0}}]},
                {"name": "SoundAudio", "id": "menuSound", "components": [
                    {"type": "AudioSource", "fields": {"playOnAwake": False, "volume": 1.0}}]},
                canvas([{"type": "UIDragMenu", "fields": fields}], [backdrop] + top + [panel])]}


def outputs():
    def dump(scene):
        return json.dumps(scene, indent=1, ensure_ascii=False) + "\n"
    return {"assets/scenes/PuzzleGame.json": dump(puzzle_game()),
            "assets/scenes/PuzzleMenu.json": dump(puzzle_menu())}


if __name__ == "__main__":
    sys.exit(scene_kit.run(outputs, __doc__.splitlines()[0]))
