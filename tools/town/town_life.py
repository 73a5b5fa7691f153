"""Town life: the pigeons on the square and, with them, the town's small living and moving
things (bars, doors, turning rides). Called by make_town.py, whose helpers come in as `mk`."""

PIGEON_BLUE = "#8E9BB3"
PIGEON_DARK = "#6C7891"
PIGEON_NECK = "#6FA59A"
PIGEON_FOOT = "#E58B8B"
PIGEON_BEAK = "#E9C99C"

# The flock's home: the centre of its box of air, over the paving ahead-right of the spawn.
PIGEON_HOME = (8.0, 4.0, -8.0)
PIGEON_LIMITS = (3.0, 2.0, 3.0)
PIGEON_TRIGGER_MARGIN = 1.5  # the trigger reaches this far beyond the box on each side
PIGEON_RETURN = (13.0, 3.0, -13.0)  # the landing goal, just outside the trigger


def pigeon_template(mk):
    """A plump grey-blue pigeon standing on its origin. The Pigeon animator moves Body, Head,
    Tail and the wings; the wings spread sideways from the shoulders and fold down in Peck."""
    s, b = mk.shape, mk.box
    wings = []
    for side, name in ((-1, "WingL"), (1, "WingR")):
        wings.append({"name": name, "position": mk.r3((side * 0.085, 0.05, 0.0)), "children": [
            b("Feathers", (side * 0.09, 0.0, -0.03), (0.18, 0.025, 0.15), PIGEON_DARK),
            b("Tip", (side * 0.19, 0.0, -0.06), (0.06, 0.02, 0.1), mk.INK)]})
    body = {"name": "Body", "position": [0, 0.16, 0], "children": [
        s("Belly", "Sphere", (0, 0, 0), (0.2, 0.18, 0.28), PIGEON_BLUE),
        s("Breast", "Sphere", (0, 0.03, 0.08), (0.17, 0.16, 0.16), PIGEON_NECK),
        {"name": "Head", "position": [0, 0.1, 0.12], "children": [
            s("Skull", "Sphere", (0, 0.03, 0.02), (0.1, 0.1, 0.11), PIGEON_DARK),
            b("Beak", (0, 0.02, 0.085), (0.025, 0.02, 0.05), PIGEON_BEAK),
            s("EyeL", "Sphere", (-0.04, 0.05, 0.05), (0.022, 0.022, 0.022), mk.ACCENT),
            s("EyeR", "Sphere", (0.04, 0.05, 0.05), (0.022, 0.022, 0.022), mk.ACCENT)]},
        {"name": "Tail", "position": [0, 0.02, -0.13], "children": [
            b("Fan", (0, 0, -0.06), (0.1, 0.02, 0.13), PIGEON_DARK, euler=(-12, 0, 0))]},
    ] + wings}
    legs = [shape_leg(mk, side) for side in (-1, 1)]
    comps = [
        {"type": "Animator", "fields": {"controller": "Pigeon"}},
        {"type": "Flock", "enabled": False},
        {"type": "PigeonGround"},
        {"type": "AnimSpeedRandom", "fields": {"minSpeed": 0.8, "maxSpeed": 1.2}},
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
        {"type": "SphereCollider", "fields": {"isTrigger": True, "center": [0, 0.16, 0],
                                              "radius": 0.16}},
    ]
    t = mk.template("Pigeon", [body] + legs, comps, layer="Ignore Raycast")
    t["object"]["tag"] = "Pigeon"
    return t


def shape_leg(mk, side):
    return mk.shape("Leg" + ("L" if side < 0 else "R"), "Cylinder", (side * 0.04, 0.04, 0.0),
                    (0.018, 0.04, 0.018), PIGEON_FOOT, shadows=False)


def pigeons(mk):
    """The flock's home on the square: its trigger volume reaches from the ground to above the
    box of air, a little wider than the box, so birds that overshoot now and then stay inside."""
    x, y, z = PIGEON_HOME
    lx, ly, lz = PIGEON_LIMITS
    m = PIGEON_TRIGGER_MARGIN
    top = y + ly + m
    size = (2 * (lx + m), top, 2 * (lz + m))
    rx, ry, rz = PIGEON_RETURN
    return {
        "id": "pigeons", "name": "Pigeons", "layer": "Trigger", "position": mk.r3((x, y, z)),
        "components": [
            {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
            {"type": "BoxCollider", "fields": {"isTrigger": True,
                                               "center": mk.r3((0, top / 2 - y, 0)),
                                               "size": mk.r3(size)}},
            {"type": "AudioSource", "fields": {"clip": "Audio/PigeonsTakeOff",
                                               "playOnAwake": False,
                                               "outputAudioMixerGroup": "SFX",
                                               "spatialBlend": 0.6, "minDistance": 6.0}},
            {"type": "QuestMessageSender",
             "fields": {"messages": [{"message": "Pigeons", "parameter": "Scare"}]}},
            {"type": "GlobalFlock", "fields": {
                "birdTemplate": "Town/Pigeon", "flightLimits": mk.r3(PIGEON_LIMITS),
                "numBirds": 38, "playerAvoidance": True,
                "returnPos": {"ref": "pigeons_return"}}},
        ],
        "children": [{"id": "pigeons_return", "name": "Return",
                      "position": mk.r3((rx - x, ry - y, rz - z))}],
    }


# Scaring the flock up pays: an errand of its own, running from the start (the flock is just
# ahead-right of where the dog begins), not one of the mayor's, so the town explorer does not
# wait for it.
PIGEON_QUEST = {
    "id": "ScarePigeons", "title": "Pigeon patrol",
    "description": "A flock of pigeons is pecking about on the square, just ahead-right of the "
                   "fountain. Run into it and send the birds flying.",
    "target": "CentreSquare/Pigeons", "startState": "Active", "maxAcceptances": 1,
    "conditions": [{"message": "Pigeons", "parameter": "Scare", "count": 1,
                    "text": "Send the flock flying"}],
    "failOn": [], "onSuccess": [{"post": "Reward", "parameter": "Coin", "value": 10}],
    "onFailure": []}


def add_quest(scene, quest_file):
    """The pigeons' errand goes after every quest already shipped (a position is part of the
    saved key), before the town's last; it starts afresh with the whole set."""
    quest_list = quest_file["quests"]
    quest_list.insert(len(quest_list) - 1, PIGEON_QUEST)
    root = find(scene["objects"], ["Quests"])
    saver = next(c for c in root["components"] if c["type"] == "SaveQuest")
    saver["fields"]["ResetQuests"].append(PIGEON_QUEST["id"])


def templates(mk):
    """This module's props under Town/."""
    return {"Pigeon": lambda: pigeon_template(mk)}


# ---------------------------------------------------------------------------------------------
# Turning rides.

WHEEL_SPEED = 0.6  # degrees a frame: one turn in 20 s at 30 frames a second


def wheel(mk, radius, hub_y, n, colours):
    """The big wheel's rim, spokes and gondolas on `Wheel`, a child at the hub whose local z is
    the axle (the template's x); `Rotatefan` turns it. Each gondola hangs from a pivot that
    turns back as fast, so it stays level. Children keep the template's coordinates through
    `Frame`, which undoes the wheel's own placement."""
    frame = []
    chord = 2 * radius * mk.math.sin(mk.math.pi / n)
    for k in range(n):
        a = 2 * mk.math.pi * k / n
        a_mid = a + mk.math.pi / n
        for side in (-1, 1):
            rim_r = radius * mk.math.cos(mk.math.pi / n)
            frame.append(mk.box("Rim%d_%d" % (k, side + 1),
                                (side * 1.2, hub_y + rim_r * mk.math.sin(a_mid),
                                 rim_r * mk.math.cos(a_mid)),
                                (0.25, 0.3, chord + 0.1), mk.PANEL,
                                euler=(-mk.math.degrees(a_mid) - 90, 0, 0)))
            frame.append(mk.box("Spoke%d_%d" % (k, side + 1),
                                (side * 1.2, hub_y + radius / 2 * mk.math.sin(a),
                                 radius / 2 * mk.math.cos(a)), (0.12, 0.12, radius), mk.PANEL,
                                euler=(-mk.math.degrees(a), 0, 0)))
        hang = (0, hub_y + radius * mk.math.sin(a), radius * mk.math.cos(a))
        frame.append({"name": "Gondola%d" % k, "position": mk.r3(hang), "euler": [0, 90, 0],
                      "components": [{"type": "Rotatefan", "fields": {"speed": -WHEEL_SPEED}}],
                      "children": [{"name": "Cab", "euler": [0, -90, 0], "children": [
                          mk.box("Body", (0, -1.0, 0), (1.6, 1.1, 1.2), colours[k % len(colours)]),
                          mk.box("Roof", (0, -0.3, 0), (1.8, 0.15, 1.4), mk.PANEL),
                          mk.box("Hanger", (0, -0.15, 0), (0.1, 0.3, 0.1), mk.INK)]}]})
    return {"name": "Wheel", "position": [0, hub_y, 0], "euler": [0, 90, 0],
            "components": [{"type": "Rotatefan", "fields": {"speed": WHEEL_SPEED}}],
            "children": [{"name": "Frame", "position": [0, -hub_y, 0], "euler": [0, -90, 0],
                          "children": frame}]}


def bobbing_horses(parts):
    """The carousel's horses bob up and down on their poles, each on its own "CarouselHorse"
    animator at a random pace, so that they move out of step."""
    for k in parts:
        if k["name"].startswith("Horse"):
            k["components"] = [
                {"type": "Animator", "fields": {"controller": "CarouselHorse"}},
                {"type": "AnimSpeedRandom", "fields": {"minSpeed": 0.7, "maxSpeed": 1.3}}]
    return parts


# ---------------------------------------------------------------------------------------------
# Name boards: world-space canvases over the landmarks, turned to the camera, fading with the
# dog's distance.

BOARDS = [  # name, followed object (scene path), text, height above it
    ("Fountain", ["CentreSquare", "Fountain"], "Fountain", 7.2),
    ("Pond", ["Park", "Pond"], "Duck pond", 3.0),
    ("Home", ["Home", "Home"], "Home", 8.6),
]


def board(mk, name, target_id, label, height):
    bar = {"name": "Bar", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [260, 70]}},
        {"type": "CanvasGroup"},
        {"type": "Image", "fields": {"color": mk.PANEL, "cornerRadius": 18,
                                     "raycastTarget": False}},
        {"type": "VitalBarFollow", "fields": {
            "followObject": {"ref": target_id}, "offset": [0, height, 0],
            "Blood": {"ref": "board_%s_bar" % name, "component": "Image"},
            "BloodImage": {"ref": "board_%s_fill" % name, "component": "Image"}}}],
        "id": "board_%s_bar" % name,
        "children": [
            {"id": "board_%s_fill" % name, "name": "Fill", "components": [
                {"type": "RectTransform", "fields": {
                    "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                    "anchoredPosition": [0, 8], "sizeDelta": [-36, 8]}},
                {"type": "Image", "fields": {"color": mk.ACCENT, "cornerRadius": 4,
                                             "raycastTarget": False}}]},
            {"name": "Label", "components": [
                {"type": "RectTransform", "fields": {"sizeDelta": [240, 56],
                                                     "anchoredPosition": [0, 4]}},
                {"type": "Text", "fields": {"text": label, "fontSize": 34, "color": mk.INK,
                                            "alignment": 4, "font": "DejaVuSans-Bold",
                                            "raycastTarget": False}}]}]}
    return {"name": name, "scale": [0.02, 0.02, 0.02], "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [300, 100]}},
        {"type": "Canvas", "fields": {"renderMode": 2}},
        {"type": "UIDepth", "fields": {"isUI": True, "order": -10}},
        {"type": "VitalBarLookAt"}], "children": [bar]}


# ---------------------------------------------------------------------------------------------
# Small things around town, placed in world coordinates.

KIOSKS = 3


def campfire(mk, x, z):
    y = mk.height_at(x, z)
    logs = [mk.box("Log%d" % i, (0, 0.12, 0), (0.16, 0.16, 1.1), mk.TRUNK, euler=(0, i * 60, 0))
            for i in range(3)]
    stones = [mk.shape("Stone%d" % i, "Sphere",
                       (0.75 * mk.math.cos(i * 0.785), 0.08, 0.75 * mk.math.sin(i * 0.785)),
                       (0.32, 0.22, 0.3), mk.STONE_DARK) for i in range(8)]
    flame = [mk.shape("Flame", "Cone", (0, 0.45, 0), (0.45, 0.6, 0.45), mk.ACCENT,
                      shadows=False, emission="#C0501A"),
             mk.shape("FlameCore", "Cone", (0, 0.4, 0), (0.25, 0.45, 0.25), mk.COIN,
                      shadows=False, emission="#B07A10")]
    return {"name": "Campfire", "position": mk.r3((x, y, z)),
            "components": [mk.box_collider((0, 0.2, 0), (1.8, 0.4, 1.8))],
            "children": logs + stones + flame + [
                {"name": "Light", "position": [0, 1.0, 0], "components": [
                    {"type": "Light", "fields": {"type": 2, "color": "#FFB366",
                                                 "intensity": 1.2, "range": 9}},
                    {"type": "FlickerLight"}]},
                {"name": "Sparks", "position": [0, 0.7, 0], "components": [{
                    "type": "ParticleSystem", "fields": {
                        "startLifetime": 1.1, "startSpeed": 1.2, "startSize": 0.1,
                        "endSize": 0.02, "startColor": [1.0, 0.75, 0.3, 1.0],
                        "endColor": [1.0, 0.4, 0.1, 0.0], "gravityModifier": -0.2,
                        "emissionRate": 10, "coneAngle": 20, "maxParticles": 20}}]}]}


def balloons(mk, name, x, z):
    """A bunch of balloons on strings, tied to a kiosk; each its own random colour."""
    y = mk.height_at(x, z)
    kids = []
    for i in range(5):
        bx, bz = 0.35 * mk.math.cos(i * 1.26), 0.35 * mk.math.sin(i * 1.26)
        top = 3.9 + 0.25 * (i % 3)
        kids.append(mk.box("String%d" % i, (bx / 2, top / 2 + 0.5, bz / 2), (0.02, top - 1.0, 0.02),
                           mk.PANEL, shadows=False))
        b = mk.shape("Balloon%d" % i, "Sphere", (bx, top, bz), (0.55, 0.66, 0.55), mk.PINK)
        b["components"].append({"type": "ColorRandom"})
        kids.append(b)
    return {"name": name, "position": mk.r3((x, y, z)), "children": kids}


def ceiling_fan(mk, x, y, z):
    blades = [mk.box("Blade%d" % i, (0, 0, 0), (0.22, 0.03, 1.6), mk.WOOD, shadows=False,
                     euler=(0, 0, 0)) for i in range(1)]
    return {"name": "CeilingFan", "position": mk.r3((x, y, z)), "children": [
        mk.box("Rod", (0, 0.2, 0), (0.06, 0.4, 0.06), mk.INK, shadows=False),
        {"name": "Rotor", "euler": [-90, 0, 0],
         "components": [{"type": "Rotatefan", "fields": {"speed": 9}}], "children": [
             mk.shape("Hub", "Cylinder", (0, 0, 0), (0.3, 0.08, 0.3), mk.COIN, euler=(90, 0, 0),
                      shadows=False)] + [
             mk.box("Blade%d" % i, (0.45 * mk.math.cos(i * 2.094), 0.45 * mk.math.sin(i * 2.094), 0),
                    (0.8, 0.2, 0.03), mk.WOOD, euler=(0, 0, mk.math.degrees(i * 2.094)),
                    shadows=False) for i in range(3)]}] + blades[:0]}


def barking_neighbour(mk, x, z):
    """A neighbour's dog, heard but not seen, barks 20 s after the dog arrives."""
    return {"name": "NeighboursDog", "position": mk.r3((x, mk.height_at(x, z) + 0.5, z)),
            "components": [
                {"type": "AudioSource", "fields": {"clip": "Audio/Bark", "playOnAwake": False,
                                                   "outputAudioMixerGroup": "SFX",
                                                   "spatialBlend": 0.9, "minDistance": 6.0}},
                {"type": "audioTimer", "fields": {"AudioFile": {"ref": "neighbours_dog",
                                                                "component": "AudioSource"},
                                                  "StartTime": 20}}],
            "id": "neighbours_dog"}


def shutter(mk, name, i):
    """A kiosk's shutter hinged at the counter's west end: the "KioskShutter" animator (an
    open-by-day "OpenCloseProp") swings its `Door` shut at night."""
    return {"id": "kiosk_shutter%d" % i, "name": name, "position": [-1.6, 0, 0.74],
            "components": [{"type": "Animator", "fields": {"controller": "KioskShutter"}},
                           {"type": "BotAnimationControl"}],
            "children": [{"name": "Door", "children": [
                mk.box("Slats", (1.6, 1.95, 0), (3.2, 1.8, 0.05), mk.STONE_DARK)]}]}


# ---------------------------------------------------------------------------------------------
# Doors: gates that swing away from the dog and shut after it, the home's front door, and the
# garden shed's double doors that a tap opens or shuts.

GATE_REACH = 2.5  # the trigger reaches this far in front of and behind a gate


def door_leaf(mk, width, height, colour, solid=True):
    """A leaf hanging from its hinge (the parent) along +x, with a navigation obstacle."""
    kids = [mk.box("Board", (width / 2, height / 2, 0), (width - 0.06, height, 0.08), colour)]
    if height < 1.5:  # a gate: rails and slats
        kids = [mk.box("RailTop", (width / 2, height - 0.12, 0), (width - 0.06, 0.12, 0.08), colour),
                mk.box("RailLow", (width / 2, 0.3, 0), (width - 0.06, 0.12, 0.08), colour)]
        n = max(2, int(width / 0.45))
        for i in range(n):
            kids.append(mk.box("Slat%d" % i, ((i + 0.5) * width / n, height / 2 + 0.05, 0),
                               (0.09, height - 0.15, 0.06), mk.PANEL))
    comps = [{"type": "NavMeshObstacle", "fields": {
        "shape": 1, "center": [width / 2, height / 2, 0], "size": [width, height, 0.12]}}]
    if solid:
        comps.insert(0, mk.box_collider((width / 2, height / 2, 0), (width, height, 0.12)))
    return {"name": "Leaf", "components": comps, "children": kids}


def swing_door(mk, name, oid, pos, yaw, width, height, colour, solid=True, reach=GATE_REACH):
    """A vSimpleDoor whose local +z faces the side a visitor opens it to +90 from; the hinge
    is at its local -x end."""
    return {"id": oid, "name": name, "layer": "Trigger", "position": mk.r3(pos),
            "euler": [0, round(yaw, 2), 0],
            "components": [
                {"type": "BoxCollider", "fields": {"isTrigger": True, "center": [0, 1.0, 0],
                                                   "size": mk.r3((width + 0.5, 2.0, 2 * reach))}},
                {"type": "AudioSource", "fields": {"playOnAwake": False, "spatialBlend": 0.8,
                                                   "outputAudioMixerGroup": "SFX"}},
                {"type": "vSimpleDoor", "fields": {
                    "pivot": {"ref": oid + "_hinge"}, "openDoorClip": "Audio/Door",
                    "audioSource": {"ref": oid, "component": "AudioSource"}}}],
            "children": [{"id": oid + "_hinge", "name": "Hinge", "position": [-width / 2, 0, 0],
                          "children": [door_leaf(mk, width, height, colour, solid)]}]}


def gate(mk, name, x0, z0, x1, z1, outward_yaw, double):
    """A gate filling the gap from (x0, z0) to (x1, z1) in a fence, swinging inwards for a dog
    coming from outside (local +z outwards). A wide gap gets two leaves hinged at its ends; the
    second faces the other way so that it swings the same way."""
    y = mk.height_at((x0 + x1) / 2, (z0 + z1) / 2)
    length = mk.math.hypot(x1 - x0, z1 - z0)
    ux, uz = (x1 - x0) / length, (z1 - z0) / length
    if not double:
        return swing_door(mk, name, "gate_" + name, ((x0 + x1) / 2, y, (z0 + z1) / 2),
                          outward_yaw, length - 0.1, 1.1, mk.WOOD)
    w = length / 2
    a = ((x0 + ux * w / 2), y, (z0 + uz * w / 2))
    b = ((x1 - ux * w / 2), y, (z1 - uz * w / 2))
    return {"name": name, "children": [
        swing_door(mk, "Left", "gate_%s_l" % name, a, outward_yaw, w - 0.1, 1.1, mk.WOOD),
        swing_door(mk, "Right", "gate_%s_r" % name, b, outward_yaw + 180, w - 0.1, 1.1, mk.WOOD)]}


def fence_gap(x0, z0, x1, z1, first, last, sections=None):
    """The ends of sections first..last of a fence line drawn by make_town.fence_line."""
    length = ((x1 - x0) ** 2 + (z1 - z0) ** 2) ** 0.5
    n = sections or max(1, int(round(length / 4.0)))
    t0, t1 = first / n, (last + 1) / n
    return (x0 + (x1 - x0) * t0, z0 + (z1 - z0) * t0, x0 + (x1 - x0) * t1, z0 + (z1 - z0) * t1)


def gates(mk):
    """The park's path gates (south and east fences) and the garden's west gate; the drive to
    the home stays open."""
    out = []
    for i, (first, last) in enumerate([(1, 2), (12, 13), (16, 17)]):
        x0, z0, x1, z1 = fence_gap(-96, 26, -26, 26, first, last)
        out.append(gate(mk, "ParkSouth%d" % i, x0, z0, x1, z1, 180, True))
    for i, (first, last) in enumerate([(0, 0), (8, 9)]):
        x0, z0, x1, z1 = fence_gap(-26, 26, -26, 96, first, last)
        out.append(gate(mk, "ParkEast%d" % i, x0, z0, x1, z1, 90, last > first))
    x0, z0, x1, z1 = fence_gap(40, 52, 40, 76, 0, 0)
    out.append(gate(mk, "GardenGate", x0, z0, x1, z1, -90, False))
    return {"name": "Gates", "children": out}


def front_door(mk):
    """The home's front door, in the template's own coordinates: facing the lane, opening
    inwards, on a warm lit hall."""
    d = swing_door(mk, "FrontDoor", "home_front_door", (-2.0, 0, 4.06), 0, 1.3, 2.2, mk.WOOD,
                   solid=False, reach=GATE_REACH)
    d["children"].insert(0, mk.box("Hall", (0, 1.1, -0.02), (1.3, 2.2, 0.02), "#FFE2A8",
                                   shadows=False, emission="#B88A3A"))
    d["children"].append({"name": "HallLight", "position": [0, 2.0, 0.6], "components": [
        {"type": "Light", "fields": {"type": 2, "color": "#FFD9A0", "intensity": 0.8,
                                     "range": 4}}]})
    return d


def shed(mk, x, z):
    """A garden shed facing south whose double doors a tap opens or shuts: the west leaf
    `OpenDoor`, the east one `OpenDoor_inverse`, both swinging inwards."""
    y = mk.height_at(x, z)
    w, h, dep = 2.6, 2.3, 2.2
    walls = [mk.box("Back", (0, h / 2, -dep / 2), (w, h, 0.1), mk.WALL_SAND, collider="box"),
             mk.box("West", (-w / 2, h / 2, 0), (0.1, h, dep), mk.WALL_SAND, collider="box"),
             mk.box("East", (w / 2, h / 2, 0), (0.1, h, dep), mk.WALL_SAND, collider="box"),
             mk.box("Lintel", (0, h - 0.15, dep / 2), (w, 0.3, 0.1), mk.WOOD),
             mk.box("Roof", (0, h + 0.08, 0), (w + 0.4, 0.16, dep + 0.4), mk.ROOF_BLUE),
             mk.box("Floor", (0, 0.03, 0), (w, 0.06, dep), mk.WOOD, shadows=False),
             mk.box("Tools", (0, 0.6, -dep / 2 + 0.2), (1.2, 1.0, 0.2), mk.TRUNK)]
    leaf_w = w / 2 - 0.08

    def leaf(name, kind, hinge_x, sign):
        return {"id": "shed_" + name.lower(), "name": name,
                "position": mk.r3((hinge_x, 0, dep / 2 + 0.02)),
                "components": [
                    mk.box_collider((sign * leaf_w / 2, (h - 0.3) / 2, 0), (leaf_w, h - 0.3, 0.1)),
                    {"type": kind, "fields": {"door": {"ref": "shed_" + name.lower()}}}],
                "children": [mk.box("Board", (sign * leaf_w / 2, (h - 0.3) / 2, 0),
                                    (leaf_w - 0.04, h - 0.32, 0.06), mk.WOOD_LIGHT),
                             mk.box("Handle", (sign * (leaf_w - 0.15), 1.0, 0.05),
                                    (0.06, 0.2, 0.05), mk.INK)]}

    return {"name": "Shed", "position": mk.r3((x, y, z)), "children": walls + [
        leaf("DoorWest", "OpenDoor", -w / 2 + 0.05, 1),
        leaf("DoorEast", "OpenDoor_inverse", w / 2 - 0.05, -1)]}


# ---------------------------------------------------------------------------------------------
# Finishing touches on objects made elsewhere.


def find(objects, path):
    for o in objects:
        if o.get("name") == path[0]:
            return o if len(path) == 1 else find(o.get("children", []), path[1:])
    return None


def add_components(o, comps):
    if o is not None:
        o.setdefault("components", []).extend(comps)


def decorate(mk, scene):
    objs = scene["objects"]
    # Name boards, their dog link and the ids they follow.
    boards = []
    for name, path, label, height in BOARDS:
        target = find(objs, path)
        if target is None:
            continue
        target.setdefault("id", "board_target_" + name)
        boards.append(board(mk, name, target["id"], label, height))
    objs.append({"name": "Boards", "components": [{"type": "VitalBarPlayerLink"}],
                 "children": boards})
    # The pond's water draws after the things under it.
    pond = find(objs, ["Park", "Pond"])
    if pond is not None:
        pond.setdefault("overrides", []).append(
            {"path": "Surface", "components": [{"type": "UIDepth", "fields": {"order": 1}}]})
    # Traffic on the main street's road; snow on the hilltop.
    for road in ("RoadEast", "RoadWest"):
        add_components(find(objs, ["Streets", road]), [{"type": "TrafficData"}])
    woods = find(objs, ["Woods"])
    if woods is not None:
        sx, sz, sh, sr = mk.SNOW_HILL
        woods["children"].append({"name": "SnowyTop", "position": mk.r3((sx, mk.height_at(sx, sz), sz)),
                                  "components": [{"type": "GlobalSnowIntegration"}]})
        woods["children"].append(campfire(mk, -52.0, -56.0))
    # Balloons at the kiosks, and their shutters, opened by day and shut by night.
    fair = find(objs, ["Fairground"])
    sky = find(objs, ["Environment"])
    if fair is not None:
        opens, shuts = [], []
        for i in range(KIOSKS):
            kiosk = find(fair["children"], ["Kiosk%d" % i])
            if kiosk is None:
                continue
            kx, ky, kz = kiosk["position"]
            yaw = kiosk.get("euler", [0, 0, 0])[1]
            sh = shutter(mk, "Shutter%d" % i, i)
            ox, _, oz = mk.rotate(sh["position"], (0, yaw, 0))
            sh["position"] = mk.r3((kx + ox, ky, kz + oz))
            sh["euler"] = [0, yaw, 0]
            fair["children"].append(sh)
            ref = {"ref": "kiosk_shutter%d" % i}
            opens.append({"target": ref, "component": "BotAnimationControl", "method": "Open"})
            shuts.append({"target": ref, "component": "BotAnimationControl", "method": "Close"})
            x, _, z = kiosk["position"]
            fair["children"].append(balloons(mk, "Balloons%d" % i, x + 1.9, z + 0.6))
        if sky is not None:
            for c in sky.get("components", []):
                if c["type"] == "SkySystem":
                    fields = c.setdefault("fields", {})
                    fields["onDayBegan"] = fields.get("onDayBegan", []) + opens
                    fields["onNightBegan"] = fields.get("onNightBegan", []) + shuts
    home = find(objs, ["Home"])
    if home is not None:
        # Over the rug in the open corner room (the house is turned round, so it is at the west).
        home["children"].append(ceiling_fan(mk, mk.HOME[0] - 5.0, 3.35, mk.HOME[1]))
        home["children"].append(barking_neighbour(mk, 86.0, 66.0))
        home["children"].append(gates(mk)["children"][-1])
        home["children"].append(shed(mk, 45.0, 72.0))
        house = find(home["children"], ["Home"])
        if house is not None:
            house.setdefault("overrides", []).append({"path": "Door", "active": False})
            house.setdefault("children", []).append(front_door(mk))
    park = find(objs, ["Park"])
    if park is not None:
        park["children"].append({"name": "Gates", "children": gates(mk)["children"][:-1]})
    return scene
