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


def templates(mk):
    """This module's props under Town/."""
    return {"Pigeon": lambda: pigeon_template(mk)}
