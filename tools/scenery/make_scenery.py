#!/usr/bin/env python3
"""Writes the authors' test scenes and what they use: the animation preview ("AnimationPreview":
the dog's model on a stage driven from the keyboard, its controller BeaglePreview), the
breakables test ("BreakablesDemo": a walker that shoots at crates, vases and a brick wall),
the templates under Scenery/, the crosshair picture and the health bars' pictures.

    python3 tools/scenery/make_scenery.py          # rewrite the files
    python3 tools/scenery/make_scenery.py --check  # exit 1 when the committed files differ
"""

import copy
import json
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "areas"))
import scene_kit as kit  # noqa: E402

CROSSHAIR = os.path.join("assets", "textures", "Scenery", "Crosshair.png")

# ---------------------------------------------------------------------------------------------
# The preview's controller: one bool and one state per clip, named alike.

PARAMETERS = [
    "idle", "walk", "walkleft", "walkright", "trot", "trotleft", "trotright", "run", "runleft",
    "runright", "sneak", "sneakleft", "sneakright", "swim", "swimleft", "swimright", "turnleft",
    "turnright", "jump", "jumpinplace", "idletolay", "lay", "getup", "laytosleep", "sleep",
    "sleeptoidle", "scratch", "growl", "threat", "attack1", "attack2", "attack3", "eat", "drink",
    "bark", "backward", "damagefront", "damageleft", "damageright", "deathleft"]

# state: (base clip of the quadruped set, length or None, loop, body yaw, body drop, speed)
CLIPS = {
    "idle": ("Idle", None, True, 0, 0, 1),
    "walk": ("Walk", None, True, 0, 0, 1),
    "walkleft": ("Walk", None, True, -14, 0, 1),
    "walkright": ("Walk", None, True, 14, 0, 1),
    "trot": ("Walk", 0.55, True, 0, 0, 1),
    "trotleft": ("Walk", 0.55, True, -14, 0, 1),
    "trotright": ("Walk", 0.55, True, 14, 0, 1),
    "run": ("Run", None, True, 0, 0, 1),
    "runleft": ("Run", None, True, -16, 0, 1),
    "runright": ("Run", None, True, 16, 0, 1),
    "sneak": ("Walk", 1.3, True, 0, 0.1, 1),
    "sneakleft": ("Walk", 1.3, True, -14, 0.1, 1),
    "sneakright": ("Walk", 1.3, True, 14, 0.1, 1),
    "swim": ("Swim", None, True, 0, 0, 1),
    "swimleft": ("Swim", None, True, -14, 0, 1),
    "swimright": ("Swim", None, True, 14, 0, 1),
    "turnleft": ("Walk", 1.0, True, -28, 0, 1),
    "turnright": ("Walk", 1.0, True, 28, 0, 1),
    "jump": ("Jump", None, False, 0, 0, 1),
    "jumpinplace": ("Jump", 0.9, False, 0, 0, 1),
    "idletolay": ("LieDown", None, False, 0, 0, 1),
    "lay": ("LieDown", 0.05, False, 0, 0, 1),
    "getup": ("WakeUp", None, False, 0, 0, 1),
    "laytosleep": ("LieDown", 1.2, False, 0, 0, 1),
    "sleep": ("Sleep", None, True, 0, 0, 1),
    "sleeptoidle": ("WakeUp", None, False, 0, 0, 1),
    "scratch": ("IdleScratch", None, False, 0, 0, 1),
    "growl": ("Bark", 0.8, True, 0, 0.08, 1),
    "threat": ("Idle", 1.2, True, 0, 0.12, 1),
    "attack1": ("Bite", None, False, 0, 0, 1),
    "attack2": ("Bite", 0.45, False, 0, 0, 1),
    "attack3": ("Spring", None, False, 0, 0, 1),
    "eat": ("Eat", None, False, 0, 0, 1),
    "drink": ("Eat", 1.4, False, 0, 0, 1),
    "bark": ("Bark", None, False, 0, 0, 1),
    "backward": ("Walk", 1.0, True, 0, 0, -1),
    "damagefront": ("Damage", None, False, 0, 0, 1),
    "damageleft": ("Damage", None, False, -20, 0, 1),
    "damageright": ("Damage", None, False, 20, 0, 1),
    "deathleft": ("Death", None, False, 0, 0, 1),
}

# Where each state goes. Idle leaves at once (no crossfade), so that its clean-up row, which
# runs while the animator reports "idle", cannot clear a flag that is still taking it away.
FROM_IDLE = [
    "walk", "trot", "run", "sneak", "swim", "walkleft", "walkright", "trotleft", "trotright",
    "runleft", "runright", "sneakleft", "sneakright", "swimleft", "swimright", "turnleft",
    "turnright", "backward", "jump", "jumpinplace", "idletolay", "scratch", "eat", "drink",
    "bark", "growl", "threat", "deathleft"]
# Loops that last while their flag is on.
HELD = ["walk", "walkleft", "walkright", "trot", "trotleft", "trotright", "run", "runleft",
        "runright", "sneak", "sneakleft", "sneakright", "swim", "swimleft", "swimright",
        "turnleft", "turnright", "backward", "growl", "threat"]
# One-shots and what follows them.
AFTER = {"jump": "idle", "jumpinplace": "idle", "idletolay": "lay", "getup": "idle",
         "laytosleep": "sleep", "sleeptoidle": "idle", "scratch": "idle", "eat": "idle",
         "drink": "idle", "bark": "idle", "attack1": "growl", "attack2": "growl",
         "attack3": "growl", "damagefront": "growl", "damageleft": "growl",
         "damageright": "growl"}
# Fights start from growling (its clean-up row clears them) or threatening.
FIGHT = ["attack1", "attack2", "attack3", "damagefront", "damageleft", "damageright"]


def preview_clip(base, length, loop, yaw, drop, quadruped):
    clip = copy.deepcopy(quadruped[base])
    if length:
        clip["length"] = length
    clip["loop"] = loop
    body = clip["bones"].setdefault("Body", {})
    if yaw:
        body.setdefault("rotation", {})["y"] = yaw
    if drop:
        pos = body.setdefault("position", {})
        y = pos.get("y", 0)
        if isinstance(y, list):
            y = y[:3] + [y[3] - drop]
        elif isinstance(y, dict):
            y = dict(y, offset=y.get("offset", 0) - drop)
        else:
            y = y - drop
        pos["y"] = y
    return clip


# States with a clean-up row in Beagle: entered at once, so that their row runs before their
# own transitions can act on flags left over from the way in.
CLEANED = {"idle", "lay", "run", "sleep", "growl", "sneak", "backward"}


def fade(state, duration):
    return 0 if state in CLEANED else duration


def to(state, on=True, duration=0.15):
    return {"to": state, "conditions": [[state, on]], "duration": fade(state, duration)}


def preview_controller():
    with open(os.path.join(kit.ROOT, "assets", "animators", "clips", "Quadruped.json")) as f:
        quadruped = json.load(f)["clips"]
    clips, states = {}, []
    for name in PARAMETERS:
        base, length, loop, yaw, drop, speed = CLIPS[name]
        clips[name] = preview_clip(base, length, loop, yaw, drop, quadruped)
        moves = []
        if name == "idle":
            moves = [to(s, duration=0) for s in FROM_IDLE]
        elif name in HELD:
            if name in ("growl", "threat"):
                moves += [to(s, duration=0.1) for s in FIGHT]
            moves.append({"to": "idle", "conditions": [[name, False]], "duration": 0})
        elif name in AFTER:
            moves.append({"to": AFTER[name], "exitTime": 1.0, "duration": fade(AFTER[name], 0.2)})
        elif name == "lay":
            moves = [to("getup"), to("laytosleep")]
        elif name == "sleep":
            moves = [to("sleeptoidle")]
        elif name == "deathleft":
            moves = [to("getup", duration=0.3)]
        state = {"name": name, "tag": name, "clip": name, "transitions": moves}
        if speed != 1:
            state["speed"] = speed
        states.append(state)
    return {
        "comment": "The animation preview (Beagle): one bool and one state per clip, named alike; "
                   "written by tools/scenery/make_scenery.py.",
        "parameters": [{"name": p, "type": "bool", **({"default": True} if p == "idle" else {})}
                       for p in PARAMETERS],
        "clips": clips,
        "layers": [{"name": "Base Layer", "default": "idle", "states": states}],
    }


# ---------------------------------------------------------------------------------------------
# The dog's model, taken from the player template without its game parts.

PLAYER_ONLY = {"PlayerAttackTrigger", "SphereCollider", "CapsuleCollider", "Rigidbody",
               "AudioSource", "Pivots"}


def dog_model():
    with open(os.path.join(kit.ROOT, "assets", "templates", "OutDoor", "Animal.json")) as f:
        animal = json.load(f)["object"]

    def strip(o):
        o = copy.deepcopy(o)
        o["components"] = [c for c in o.get("components", []) if c["type"] not in PLAYER_ONLY]
        if not o["components"]:
            del o["components"]
        if "children" in o:
            # The bite trigger holds nothing but game parts.
            o["children"] = [strip(c) for c in o["children"] if c.get("name") != "MouthTrigger"]
        return o

    return [strip(c) for c in animal.get("children", []) if c.get("name") == "Body"]


def ui(name, anchor, pos, size, components=(), children=(), oid=None):
    o = {"name": name, "components": [{"type": "RectTransform", "fields": {
        "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(anchor),
        "anchoredPosition": list(pos), "sizeDelta": list(size)}}] + list(components)}
    if children:
        o["children"] = list(children)
    if oid:
        o["id"] = oid
    return o


def text(value, size, colour=kit.INK if hasattr(kit, "INK") else "#3A3F58", alignment=0,
         bold=False):
    return {"type": "Text", "fields": {
        "text": value, "fontSize": size, "color": colour, "alignment": alignment,
        "font": "DejaVuSans-Bold" if bold else "DejaVuSans", "raycastTarget": False}}


def image(colour, radius=0):
    return {"type": "Image", "fields": {"color": colour, "cornerRadius": radius,
                                        "raycastTarget": False}}


def canvas(name, children):
    return {"name": name, "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "fields": {"renderMode": 0}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1280, 720],
                                            "matchWidthOrHeight": 0.5}}],
        "children": children}


KEYS = [
    "1-5   walk / trot / run / sneak / swim mode (again: off)",
    "W     go forward in the mode      A, D   turn",
    "Space lie down, get up            S      sleep, back off",
    "E     jump                        R      scratch",
    "F     growl       Keypad 0  calm  Keypad 1-3  attack",
    "C     eat         X  drink        B  bark       K  fall over",
]


def preview_scene():
    panel = ui("Panel", (0, 0), (24, 24), (620, 300), [image("#FFF8ECE6", 16)], [
        ui("Title", (0, 1), (24, -18), (600, 40), [text("Animation preview", 28, bold=True)]),
        ui("Keys", (0, 1), (24, -66), (600, 150), [text("\n".join(KEYS), 17)]),
        ui("Mode", (0, 1), (24, -222), (280, 30), [text("Mode: Walk", 20, bold=True)],
           oid="mode"),
        ui("State", (0, 1), (310, -222), (300, 30), [text("State: idle", 20, bold=True)],
           oid="state"),
        ui("Flags", (0, 1), (24, -256), (600, 30), [text("On: idle", 16)], oid="flags"),
    ])
    stage = [
        kit.shape("Stage", "Cylinder", (0, -0.05, 0), (9, 0.1, 9), kit.STONE if hasattr(kit, "STONE") else "#CFC6B6", collider="box"),
        kit.shape("Rim", "Cylinder", (0, -0.06, 0), (9.6, 0.08, 9.6), kit.WOOD),
        kit.shape("Floor", "Box", (0, -0.2, 0), (60, 0.1, 60), kit.GRASS, shadows=False),
    ]
    return {"objects": [
        kit.environment(),
        {"id": "beagle", "name": "Beagle", "components": [
            {"type": "Animator", "fields": {"controller": "BeaglePreview"}},
            {"type": "Beagle"},
            {"type": "ContactShadow"}],
         "children": dog_model()},
        {"name": "Main Camera", "tag": "MainCamera", "position": [2.2, 1.6, 3.0],
         "euler": [14, 216, 0], "components": [
             {"type": "Camera", "fields": {"fieldOfView": 50, "nearClipPlane": 0.1,
                                           "farClipPlane": 200}},
             {"type": "BeagleCameraFollow", "fields": {
                 "target": {"ref": "beagle"}, "offset": [2.2, 1.6, 3.0], "SmoothSpeed": 4.0}}]},
        {"name": "Stage", "children": stage},
        canvas("Canvas", [panel]),
        {"name": "Readout", "components": [{"type": "BeaglePreviewPanel", "fields": {
            "beagle": {"ref": "beagle", "component": "Beagle"},
            "modeText": {"ref": "mode", "component": "Text"},
            "stateText": {"ref": "state", "component": "Text"},
            "flagsText": {"ref": "flags", "component": "Text"}}}]},
    ]}


# ---------------------------------------------------------------------------------------------
# Breakables.

CRATE = "#C79467"
VASE = "#5B8DD9"
BRICK = "#C4674F"


def breakable(name, intact, pieces, size, centre, strength=3.0):
    """A breakable object: its own box collider stands for the intact model; the pieces wait
    inactive, each a small dynamic body on "FracturedObject"."""
    kids = [{"id": name + "_model", "name": "Model", "children": intact},
            {"id": name + "_pieces", "name": "Pieces", "children": pieces},
            {"id": name + "_dust", "name": "Dust", "position": list(centre), "components": [
                {"type": "ParticleSystem", "fields": {
                    "playOnAwake": False, "looping": False, "duration": 0.4, "emissionRate": 0,
                    "burstCount": 24, "startLifetime": 0.9, "startSpeed": 2.5, "startSize": 0.35,
                    "endSize": 0.7, "startColor": [0.85, 0.78, 0.66, 0.8],
                    "endColor": [0.85, 0.8, 0.7, 0.0], "gravityModifier": -0.1,
                    "coneAngle": 80, "maxParticles": 30}}]},
            {"id": name + "_crash", "name": "Crash", "components": [
                {"type": "AudioSource", "fields": {"clip": "Audio/Crash", "playOnAwake": False,
                                                   "spatialBlend": 0.8}}]}]
    return {"object": {"name": name, "children": kids, "components": [
        kit.box_collider(centre, size),
        {"type": "Breakable", "fields": {
            "strength": strength, "intact": {"ref": name + "_model"},
            "pieces": {"ref": name + "_pieces"}, "dust": {"ref": name + "_dust",
                                                          "component": "ParticleSystem"},
            "crashSound": {"ref": name + "_crash", "component": "AudioSource"}}}]}}


def piece(name, pos, scale, colour, mesh="Box", mass=0.4):
    o = kit.shape(name, mesh, pos, scale, colour)
    o["layer"] = "FracturedObject"
    o["components"].append({"type": "BoxCollider"})
    o["components"].append({"type": "Rigidbody", "fields": {"mass": mass}})
    return o


def crate_template():
    intact = [kit.box("Box", (0, 0.5, 0), (1, 1, 1), CRATE),
              kit.box("BandX", (0, 0.5, 0), (1.02, 0.12, 1.02), kit.WOOD),
              kit.box("BandY", (0, 0.5, 0), (0.12, 1.02, 1.02), kit.WOOD)]
    pieces = []
    for i, (x, z) in enumerate([(-0.25, -0.25), (0.25, -0.25), (-0.25, 0.25), (0.25, 0.25)]):
        for j, y in enumerate((0.25, 0.75)):
            pieces.append(piece("Plank%d" % (i * 2 + j), (x, y, z), (0.48, 0.48, 0.48),
                                CRATE if (i + j) % 2 else kit.WOOD))
    return breakable("Crate", intact, pieces, (1, 1, 1), (0, 0.5, 0))


def vase_template():
    intact = [kit.shape("Pot", "Cylinder", (0, 0.45, 0), (0.55, 0.45, 0.55), VASE),
              kit.shape("Neck", "Cylinder", (0, 0.95, 0), (0.32, 0.08, 0.32), VASE),
              kit.shape("Band", "Cylinder", (0, 0.5, 0), (0.57, 0.06, 0.57), "#F6EBD9")]
    pieces = [piece("Shard%d" % i, (0.12 * ((i % 3) - 1), 0.2 + 0.25 * (i // 3), 0.1 * ((i % 2) * 2 - 1)),
                    (0.22, 0.22, 0.08), VASE, mass=0.2) for i in range(9)]
    return breakable("Vase", intact, pieces, (0.55, 1.0, 0.55), (0, 0.5, 0), strength=2.0)


def wall_template():
    intact, pieces = [], []
    for row in range(6):
        for col in range(8):
            x = -1.75 + col * 0.5 + (0.25 if row % 2 else 0)
            if x > 1.9:
                continue
            pos = (x, 0.15 + row * 0.3, 0)
            colour = BRICK if (row + col) % 3 else "#B35A44"
            intact.append(kit.box("Brick%d_%d" % (row, col), pos, (0.48, 0.28, 0.3), colour))
            pieces.append(piece("Brick%d_%d" % (row, col), pos, (0.48, 0.28, 0.3), colour,
                                mass=0.8))
    return breakable("BrickWall", intact, pieces, (4, 1.8, 0.3), (0, 0.9, 0), strength=5.0)


def projectile_template():
    return {"object": {"name": "Projectile", "components": [
        {"type": "MeshRenderer", "fields": {"mesh": "Sphere",
                                            "material": kit.material("#3A3F58")}},
        {"type": "SphereCollider", "fields": {"radius": 0.5}},
        {"type": "Rigidbody", "fields": {"mass": 20, "collisionDetectionMode": 1}},
        {"type": "Projectile"}], "scale": [0.3, 0.3, 0.3]}}


def return_door_template():
    """The way back from an area the dog reached through a portal: a stone arch whose door swings
    open for the dog and, once open, takes it back to the scene it came from."""
    stone, night = "#CFC6B6", "#2A2450"
    kids = [kit.box("PostWest", (-1.4, 1.6, 0), (0.6, 3.2, 0.6), stone, collider="box"),
            kit.box("PostEast", (1.4, 1.6, 0), (0.6, 3.2, 0.6), stone, collider="box"),
            kit.box("Lintel", (0, 3.45, 0), (3.6, 0.5, 0.7), stone, collider="box"),
            kit.shape("Gem", "Sphere", (0, 3.9, 0.1), (0.45, 0.45, 0.45), "#7FE3E0",
                      emission="#30A0A0"),
            kit.box("Back", (0, 1.6, -0.4), (2.2, 3.2, 0.1), night, collider="box"),
            {"id": "hinge", "name": "Hinge", "position": [-1.1, 0, 0], "children": [
                kit.box("Door", (1.1, 1.55, 0), (2.2, 3.1, 0.15), "#B48CF0", emission="#3A2070"),
                kit.shape("Knob", "Sphere", (1.9, 1.5, 0.12), (0.18, 0.18, 0.18), "#FFD36B")]},
            {"name": "Sign", "position": [0, 3.45, 0.37], "children": [
                kit.box("Plate", (0, 0, 0), (2.4, 0.36, 0.04), "#FFF8EC", shadows=False)]}]
    return {"object": {"id": "door", "name": "ReturnDoor", "layer": "Trigger", "children": kids,
                       "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": True, "center": [0, 1.2, 1.4],
                                           "size": [3, 2.4, 2.8]}},
        {"type": "AudioSource", "fields": {"playOnAwake": False, "spatialBlend": 0.8,
                                           "outputAudioMixerGroup": "SFX"}},
        {"type": "vSimpleDoor", "fields": {
            "pivot": {"ref": "hinge"}, "openDoorClip": "Audio/Door", "autoClose": False,
            "audioSource": {"ref": "door", "component": "AudioSource"},
            "onOpen": [{"target": {"ref": "door"}, "component": "vSimpleDoor",
                        "method": "LoadPreviousScene"}]}}]}}


def breakables_scene():
    demo = [kit.inst_at("Scenery/Crate", (x, 0, z), yaw) if hasattr(kit, "inst_at") else
            {"template": "Scenery/Crate", "name": "Crate%d" % i, "position": [x, 0, z],
             "euler": [0, yaw, 0]}
            for i, (x, z, yaw) in enumerate([(-3, 8, 0), (-1.6, 8.4, 20), (-2.3, 8.2, 40)])]
    demo.append({"template": "Scenery/Crate", "name": "CrateTop", "position": [-2.3, 1, 8.2]})
    for i, x in enumerate((1.5, 2.4, 3.3)):
        demo.append({"template": "Scenery/Vase", "name": "Vase%d" % i, "position": [x, 0, 7]})
    demo.append({"template": "Scenery/BrickWall", "name": "BrickWall", "position": [0, 0, 13]})
    cross = canvas("Canvas", [ui("Hint", (0.5, 0), (0, 20), (900, 40), [
        image("#FFF8ECD0", 12)], [ui("Text", (0.5, 0.5), (0, 0), (880, 36), [
            text("Arrows or WASD walk, the mouse looks, Ctrl or the left button shoots, R resets",
                 18, alignment=4)])])])
    return {"objects": [
        kit.environment(),
        {"name": "Ground", "position": [0, -0.5, 0], "scale": [60, 1, 60], "tag": "Floor",
         "components": [{"type": "MeshRenderer", "fields": {"mesh": "Box",
                                                            "material": kit.material(kit.GRASS)}},
                        {"type": "BoxCollider"}]},
        {"id": "manager", "name": "Breakables", "components": [{"type": "BreakableManager"}],
         "children": demo},
        {"name": "Walker", "position": [0, 1.0, 0], "components": [
            {"type": "CharacterController", "fields": {"height": 1.8, "radius": 0.4}},
            {"type": "FpsMovement"},
            {"type": "FpsCamera", "fields": {"axes": 1}}],
         "children": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 0.7, 0],
                       "components": [
                           {"type": "Camera", "fields": {"fieldOfView": 60, "nearClipPlane": 0.1,
                                                         "farClipPlane": 200}},
                           {"type": "AudioListener"},
                           {"type": "FpsCamera", "fields": {"axes": 2}},
                           {"type": "PlayerDemoBreakable", "fields": {
                               "crosshair": "Scenery/Crosshair",
                               "projectile": "Scenery/Projectile",
                               "managerObject": {"ref": "manager"}}}]}]},
        cross,
    ]}


# ---------------------------------------------------------------------------------------------
# Pictures: the crosshair, and the wild animals' health bar (its back and its fill, white-lit
# colours of their own, since the bar tints both with one colour that carries its fade).


def png(width, height, pixel):
    """An RGBA PNG whose pixel (x, y), rows top first, is `pixel(x, y)` (four bytes)."""
    raw = b"".join(bytes([0]) + b"".join(bytes(pixel(x, y)) for x in range(width))
                   for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def crosshair_png():
    """A ring with a gap and a dot, white with a dark edge, 64 x 64."""
    size = 64
    c = (size - 1) / 2

    def pixel(x, y):
        dx, dy = x - c, y - c
        r = (dx * dx + dy * dy) ** 0.5
        on_ring = 20 <= r <= 25 and min(abs(dx), abs(dy)) > 4
        on_dot = r <= 3.2
        edge = (18.5 <= r < 20 or 25 < r <= 26.5) and min(abs(dx), abs(dy)) > 4 or 3.2 < r <= 4.6
        if on_ring or on_dot:
            return (255, 248, 236, 255)
        if edge:
            return (58, 63, 88, 200)
        return (0, 0, 0, 0)

    return png(size, size, pixel)


def rounded_png(width, height, radius, colour, top=None):
    """A rounded rectangle filling the picture, its edge smoothed; `top` lightens the upper
    part (a soft shine)."""
    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        qx = max(radius - px, px - (width - radius), 0.0)
        qy = max(radius - py, py - (height - radius), 0.0)
        cover = min(1.0, max(0.0, radius - (qx * qx + qy * qy) ** 0.5 + 0.5))
        r, g, b, a = colour
        if top and py < height * 0.45:
            r, g, b = (min(255, int(v + (255 - v) * top)) for v in (r, g, b))
        return (r, g, b, int(round(a * cover)))

    return png(width, height, pixel)


PICTURES = {
    CROSSHAIR: crosshair_png,
    os.path.join("assets", "sprites", "Bars", "Back.png"):
        lambda: rounded_png(46, 14, 7, (38, 42, 60, 200)),
    os.path.join("assets", "sprites", "Bars", "Fill.png"):
        lambda: rounded_png(44, 10, 5, (226, 72, 63, 255), top=0.28),
}


def outputs():
    files = {
        os.path.join("assets", "animators", "BeaglePreview.json"): preview_controller(),
        os.path.join("assets", "scenes", "AnimationPreview.json"): preview_scene(),
        os.path.join("assets", "scenes", "BreakablesDemo.json"): breakables_scene(),
        os.path.join("assets", "templates", "Scenery", "Crate.json"): crate_template(),
        os.path.join("assets", "templates", "Scenery", "Vase.json"): vase_template(),
        os.path.join("assets", "templates", "Scenery", "BrickWall.json"): wall_template(),
        os.path.join("assets", "templates", "Scenery", "Projectile.json"): projectile_template(),
        os.path.join("assets", "templates", "Scenery", "ReturnDoor.json"): return_door_template(),
    }
    return {path: kit.dumps(data) + "\n" for path, data in files.items()}


def main():
    status = kit.run(outputs, __doc__.splitlines()[0])
    for path, make in PICTURES.items():
        data = make()
        full = os.path.join(kit.ROOT, path)
        old = open(full, "rb").read() if os.path.exists(full) else None
        if old == data:
            continue
        if "--check" in sys.argv:
            print("out of date: " + path)
            status = 1
            continue
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)
        print("wrote " + path)
    return status


if __name__ == "__main__":
    sys.exit(main())
