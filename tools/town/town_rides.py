"""The town's activity spots and rides: the food bowl, the bed and the toys' spots at home, the
carousel ride and the swing ride at the fair, with their cameras, music and exit buttons.
Called by make_town.py, whose helpers come in as `mk`."""

import math

from scene_kit import (ACCENT, COIN, INK, LEAF_LIGHT, LILAC, PANEL, PINK, ROOF_BLUE, ROOF_RED,
                       STONE, STONE_DARK, TRUNK, WOOD, WOOD_LIGHT, box, r3, rotate, shape,
                       template)
from town_vehicles import spot_of

KIBBLE = "#9A6234"
BALL = "#D8E84A"


def sender(message, parameter):
    return {"type": "QuestMessageSender",
            "fields": {"messages": [{"message": message, "parameter": parameter}]}}


def trigger(center, size):
    return {"type": "BoxCollider", "fields": {"isTrigger": True, "center": r3(center),
                                              "size": r3(size)}}


# ---------------------------------------------------------------------------------------------
# Home: the activity spots in the corner room and the garden.


def bowl_model():
    kids = [shape("Bowl", "Cylinder", (0, 0.07, 0), (0.62, 0.07, 0.62), ROOF_RED),
            shape("Inside", "Cylinder", (0, 0.141, 0), (0.5, 0.005, 0.5), STONE_DARK,
                  shadows=False),
            box("Mat", (0, 0.01, 0), (1.1, 0.02, 0.8), ROOF_BLUE, shadows=False)]
    kibble = [shape("Bit%d" % i, "Sphere", r3((x, 0.15, z)), (0.1, 0.07, 0.1), KIBBLE,
                    shadows=False)
              for i, (x, z) in enumerate([(0, 0), (0.12, 0.05), (-0.11, 0.07), (0.05, -0.12),
                                          (-0.08, -0.09), (0.14, -0.06), (-0.02, 0.14)])]
    kids.append({"name": "Kibble", "children": kibble})
    return kids


def bed_model():
    kids = [shape("Base", "Cylinder", (0, 0.1, 0), (1.7, 0.1, 1.3), LILAC),
            shape("Cushion", "Cylinder", (0, 0.2, 0), (1.45, 0.06, 1.05), PANEL)]
    for i in range(10):
        a = i * 36.0
        x, _, z = rotate((0, 0, 0.68), (0, a, 0))
        kids.append(shape("Rim%d" % i, "Sphere", (x * 1.22, 0.26, z), (0.5, 0.34, 0.5), PINK))
    kids.append(shape("Pillow", "Capsule", (0, 0.3, -0.35), (0.7, 0.18, 0.3), COIN,
                      euler=(0, 0, 90)))
    return kids


def toys_model():
    return [box("ToyBox", (0, 0.2, -0.5), (0.7, 0.4, 0.5), WOOD_LIGHT),
            box("ToyBoxLid", (0, 0.42, -0.5), (0.74, 0.04, 0.54), ACCENT),
            shape("Ball", "Sphere", (0.15, 0.56, -0.5), (0.2, 0.2, 0.2), BALL),
            box("Rug", (0, 0.01, 0), (1.2, 0.02, 1.2), LEAF_LIGHT, shadows=False)]


def pitch_model():
    """A mat with the pitching machine on its far edge, facing across the mat."""
    # The ball leaves from the machine's origin (a metre ahead of it), at the barrel's height.
    machine = {"id": "pitch_machine", "name": "Machine", "position": [0, 0.75, -1.6],
               "components": [
                   {"type": "ScenePitchingMachineAction", "fields": {
                       "projectile": "Town/PitchBall", "shootClip": "Audio/Pitch"}},
                   {"type": "BoxCollider", "fields": {"center": [0, -0.3, 0],
                                                      "size": [0.8, 0.9, 0.8]}}],
               "children": [
                   box("Stand", (0, -0.5, 0), (0.7, 0.5, 0.7), ROOF_BLUE),
                   shape("Drum", "Cylinder", (0, 0, 0), (0.6, 0.25, 0.6), PANEL,
                         euler=(90, 0, 0)),
                   shape("Barrel", "Cylinder", (0, 0, 0.4), (0.22, 0.2, 0.22), INK,
                         euler=(90, 0, 0)),
                   shape("Hopper", "Cone", (0, 0.4, -0.1), (0.5, 0.3, 0.5), ACCENT,
                         euler=(180, 0, 0))]}
    return [shape("Mat", "Cylinder", (0, 0.01, 0), (2.2, 0.01, 2.2), STONE, shadows=False),
            box("Home", (0, 0.02, 0), (0.5, 0.02, 0.5), PANEL, shadows=False), machine]


HOME_SPOTS = [
    # name, action, seconds, control, animator, model, trigger side, quest message. The
    # triggers do not overlap: the HUD remembers one spot, the last one entered.
    ("FoodBowl", "Eat", 4.0, False, "FoodBowl", bowl_model, 1.8, ("Eat", "Bowl")),
    ("Bed", "Sleep", 6.0, False, "ActionSpot", bed_model, 2.4, ("Sleep", "Bed")),
    ("TennisBall", "Tennis", 4.0, True, "ActionSpot", toys_model, 1.8, None),
    ("PitchingMachine", "PitchMachine", 6.0, True, None, pitch_model, 2.4, None),
]


def home(mk, kids, names=None):
    """The four activity spots (or those of `names`), each at its marker among the zone's
    `Spots`."""
    out = []
    for name, action, seconds, control, animator, model, side, quest in HOME_SPOTS:
        if names is not None and name not in names:
            continue
        x, y, z = spot_of(kids, name)
        oid = "spot_" + name
        model_obj = {"id": oid + "_model", "name": "Model", "children": model()}
        comps = [trigger((0, 0.75, 0), (side, 1.5, side)),
                 {"type": "InDoorControl", "fields": {
                     "ActionName": action, "actionTime": seconds, "canControl": control,
                     "AniSet": ({"ref": oid + "_model", "component": "Animator"}
                                if animator else None),
                     "PitchingMachine": ({"ref": "pitch_machine",
                                          "component": "ScenePitchingMachineAction"}
                                         if action == "PitchMachine" else None)}}]
        if animator:
            model_obj["components"] = [{"type": "Animator", "fields": {"controller": animator}}]
        if quest:
            comps.append(sender(*quest))
        out.append({"id": oid, "name": name + "Spot", "layer": "Trigger",
                    "position": r3((x, y, z)), "components": comps, "children": [model_obj]})
    return out


# ---------------------------------------------------------------------------------------------
# The rides: inside, a camera of their own, music and an exit button on a canvas of their own.


def exit_canvas(oid, target, component="ThemeEnterControl"):
    """The ride's exit button, bottom right, bound to `target`'s Exit."""
    def rect(anchor, pos, size):
        return {"type": "RectTransform", "fields": {
            "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(anchor),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}}

    label = {"name": "Label", "components": [
        rect((0.5, 0.5), (0, 0), (220, 90)),
        {"type": "Text", "fields": {"text": "Exit", "fontSize": 38, "color": PANEL,
                                    "alignment": 4, "font": "DejaVuSans-Bold",
                                    "raycastTarget": False}}]}
    button = {"id": oid, "name": "ExitButton", "components": [
        rect((1, 0), (-40, 40), (220, 90)),
        {"type": "Image", "fields": {"color": ACCENT, "cornerRadius": 22, "raycastTarget": True}},
        {"type": "Button", "fields": {"onClick": [
            {"target": {"ref": target}, "component": component, "method": "Exit"}]}},
        {"type": "Animator", "fields": {"controller": "ThemeButton"}}], "children": [label]}
    tip = {"name": "Tip", "components": [
        rect((0.5, 1), (0, -40), (700, 60)),
        {"type": "Text", "fields": {"text": "Enjoy the ride!", "fontSize": 34, "color": INK,
                                    "alignment": 4, "font": "DejaVuSans-Bold",
                                    "raycastTarget": False}}]}
    return {"name": "ExitCanvas", "components": [
        {"type": "Canvas", "fields": {"renderMode": 0, "sortingOrder": 30}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1280, 720],
                                            "screenMatchMode": 0, "matchWidthOrHeight": 0.5}},
        {"type": "RectTransform"}], "children": [button, tip]}


def ride_camera(name, pos, euler, oid=None):
    o = {"name": name, "active": False, "position": r3(pos), "euler": r3(euler),
         "components": [{"type": "Camera", "fields": {"fieldOfView": 62, "nearClipPlane": 0.2,
                                                      "farClipPlane": 600}},
                        {"type": "AudioListener"}]}
    if oid:
        o["id"] = oid
    return o


def music(clip):
    return {"type": "AudioSource", "fields": {
        "clip": clip, "loop": True, "playOnAwake": True, "volume": 0.8, "spatialBlend": 0.0,
        "outputAudioMixerGroup": "SFX"}}


def carousel_turning(kids):
    """The carousel template's turning part: what stands on the platform, turning once in
    8 s (clip set "Carousel"), with the rider's camera on the first horse."""
    return {"name": "Turning", "components": [
        {"type": "Animation", "fields": {"clips": "Carousel", "clip": "CarouselSpin",
                                         "playAutomatically": True}}],
        "children": kids + [ride_camera("RideCamera", (0.9, 2.7, 3.9), (10, 60, 0))]}


def carousel_ride(mk, x, z):
    """`Fairground/CarouselRide`: the trigger round the carousel and its attraction."""
    inside = {"id": "carousel_inside", "name": "Inside", "active": False,
              "components": [music("Ambience/Fair")],
              "children": [exit_canvas("carousel_exit", "carousel_ride")]}
    return {"id": "carousel_ride", "name": "CarouselRide", "layer": "Trigger",
            "position": mk.r3((x, mk.height_at(x, z), z)),
            "components": [
                trigger((0, 1.5, 0), (13, 3, 13)),
                {"type": "ThemeEnterControl", "fields": {
                    "IsAutoExit": False, "IsHideControl": True,
                    "AniSet": {"path": "Fairground/Carousel/Turning", "component": "Animation"},
                    "ButtonAni": {"ref": "carousel_exit", "component": "Animator"},
                    "Sounds": {"ref": "carousel_inside"},
                    "PlayCamera": {"path": "Fairground/Carousel/Turning/RideCamera"}}},
                sender("Ride", "Carousel")],
            "children": [inside]}


def swing_ride_template():
    """Chairs on chains round a spinning top: a 10 s ride (clip set "SwingRide": two turns while the
    chairs rise and sink), the camera in the first chair."""
    chairs = []
    colours = [ROOF_RED, COIN, ROOF_BLUE, PINK, LEAF_LIGHT, LILAC, ACCENT, ROOF_BLUE]
    for i in range(8):
        a = i * 45.0
        x, _, z = rotate((0, 0, 3.9), (0, a, 0))
        kids = [box("ChainL", (-0.22, 1.2, 0), (0.03, 2.4, 0.03), STONE_DARK, shadows=False),
                box("ChainR", (0.22, 1.2, 0), (0.03, 2.4, 0.03), STONE_DARK, shadows=False),
                box("Chair", (0, 0, 0), (0.55, 0.1, 0.5), colours[i]),
                box("Back", (0, 0.25, -0.22), (0.55, 0.45, 0.06), colours[i])]
        if i == 0:
            kids.append(ride_camera("RideCamera", (0, 0.55, 0.05), (8, 90, 0), oid="swing_cam"))
        # Chairs face along the turn, so the rider looks the way they fly.
        chairs.append({"name": "Chair%d" % i, "position": r3((x, 1.6, z)),
                       "euler": [0, round(a + 90, 1), 0], "children": kids})
    spinner = {"id": "swing_spin", "name": "Spinner", "position": [0, 4.6, 0], "components": [
        {"type": "Animation", "fields": {"clips": "SwingRide", "clip": "SwingRide",
                                         "playAutomatically": False}}], "children": [
        shape("Top", "Cone", (0, 1.1, 0), (9.2, 1.4, 9.2), ROOF_RED),
        shape("TopBand", "Cylinder", (0, 0.35, 0), (9.3, 0.2, 9.3), PANEL),
        shape("Knob", "Sphere", (0, 2.0, 0), (0.6, 0.6, 0.6), COIN),
        {"name": "Seat", "position": [0, -4.0, 0], "children": chairs}]}
    inside = {"id": "swing_inside", "name": "Inside", "active": False,
              "components": [music("Ambience/Fair")],
              "children": [exit_canvas("swing_exit", "swing_ride")]}
    kids = [shape("Mast", "Cylinder", (0, 2.5, 0), (0.7, 2.5, 0.7), PANEL),
            {"name": "MastSolid", "layer": 0, "components": [
                {"type": "CapsuleCollider", "fields": {"center": [0, 2.5, 0], "radius": 0.45,
                                                       "height": 5.0, "direction": 1}}]},
            shape("MastBand", "Cylinder", (0, 3.2, 0), (0.74, 0.15, 0.74), ROOF_RED),
            shape("Base", "Cylinder", (0, 0.12, 0), (3.0, 0.12, 3.0), STONE),
            spinner, inside]
    comps = [trigger((0, 1.5, 0), (11, 3, 11)),
             {"type": "ThemeEnterControl", "fields": {
                 "IsAutoExit": True, "IsHideControl": True,
                 "AniSet": {"ref": "swing_spin", "component": "Animation"},
                 "ButtonAni": {"ref": "swing_exit", "component": "Animator"},
                 "Sounds": {"ref": "swing_inside"}, "PlayCamera": {"ref": "swing_cam"}}},
             sender("Ride", "Swing")]
    t = template("SwingRide", kids, comps, layer="Trigger")
    t["object"]["id"] = "swing_ride"
    return t


def templates():
    """Name -> maker, as make_town.py's TEMPLATES."""
    return {"SwingRide": swing_ride_template}


def fairground(mk, kids):
    """The carousel's ride at the `Attraction` spot and the swing ride at the `Ride` spot."""
    ax, _, az = spot_of(kids, "Attraction")
    rx, _, rz = spot_of(kids, "Ride")
    return [carousel_ride(mk, ax, az), mk.inst("SwingRide", rx, rz, 0, name="SwingRide")]
