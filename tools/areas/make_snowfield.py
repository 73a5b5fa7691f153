#!/usr/bin/env python3
"""Writes the snowfield ("Snowfield"): assets/scenes/Snowfield.json, its quests and its props
(templates/Snowfield/).

Snowy hills under falling snow: a long slope up to a summit in the north for the sled, a
frozen lake in the west, a log cabin and a campfire in the east, a field of snowmen and pine
woods all round. The dog starts in the valley looking north up the slope.

    python3 tools/areas/make_snowfield.py [--check]
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "town"))
import area_kit as ak  # noqa: E402
import town_animals  # noqa: E402  (the town's wild animals and their rig)
import scene_kit as kit  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenery"))
import make_scenery as scenery  # noqa: E402  (the breakables' kit)
from scene_kit import box, box_collider, flat, gable_roof, group, shape, template  # noqa: E402

HALF = 84.0
SPAWN = (0.0, -44.0)
SLOPE_FROM, SLOPE_TO, SLOPE_TOP = 14.0, 66.0, 15.0  # the sled run climbs north
LAKE = (-44.0, -18.0, 15.0)  # x, z, radius
CABIN = (42.0, -30.0)
FIRE = (30.0, -12.0)
SNOWMEN = (-22.0, 24.0)

SNOW_WHITE = "#F1F5F7"
SNOW_SHADE = "#DCE6EE"
ICE = "#BFE3F2"
LOG = "#8A5A3A"
CARROT = "#F08A2B"
SCARF = "#D9534F"


def slope(x, z):
    if z <= SLOPE_FROM:
        return 0.0
    t = min(1.0, (z - SLOPE_FROM) / (SLOPE_TO - SLOPE_FROM))
    side = 1 - kit.smoothstep((abs(x) - 16) / 20)
    return SLOPE_TOP * kit.smoothstep(t) * side


def raw_height(x, z):
    h = ak.hill_ring(x, z, HALF, height=11.0, seed=2.0)
    h = max(h, slope(x, z))
    h += ak.mound(x, z, 52, 40, 4.0, 16) + ak.mound(x, z, -58, 46, 5.0, 18)
    h += ak.mound(x, z, -60, -60, 3.0, 14) + ak.mound(x, z, 60, -62, 2.5, 12)
    return h


def kind(cx, cy, cz):
    return "drift" if cy > 5.0 else "snow"


AREA = ak.Area(
    "Snowfield", HALF, raw_height, kind, {"snow": SNOW_WHITE, "drift": SNOW_SHADE},
    SPAWN, 0.0, "Music/Snowfield",
    [("Cabin", CABIN[0], CABIN[1] + 8, 36, 36, ["Ambience/Wind"], ["Ambience/Owl"]),
     ("Snowfield", 0, 0, 2 * HALF, 2 * HALF, ["Ambience/Wind"], ["Ambience/Chime"])],
    sky={"fogColor": "#E3ECF3", "fogStartDistance": 50, "fogEndDistance": 260,
         "skyTopColor": "#7DAEDC", "skyHorizonColor": "#EDF3F8", "skyGroundColor": "#F1F4F6",
         "ambientSkyColor": "#C3D3E8", "ambientGroundColor": "#BFC6CF", "sunTint": "#F1F5FF",
         "shadowStrength": 0.35},
    hour=13, sun_euler=(38, 160, 0), display="the snowfield",
    weather=(), cloud="#E8EEF3")


# ---------------------------------------------------------------------------------------------
# Props.


def cabin_template():
    """A log cabin; its door (on a hinge at the door's west edge) faces south."""
    w, d, h = 8.0, 7.0, 3.2
    kids = [box("Walls", (0, h / 2, 0), (w, h, d), LOG)]
    for i in range(5):
        kids.append(box("Log%d" % i, (0, 0.35 + i * 0.65, d / 2 + 0.02), (w + 0.4, 0.12, 0.08),
                        kit.WOOD))
    kids += [
        gable_roof(w, d, h, 2.6, kit.PANEL, overhang=0.6),
        box("Chimney", (2.4, h + 2.2, -1.4), (0.8, 1.8, 0.8), kit.STONE_DARK),
        {"name": "Smoke", "position": [2.4, h + 3.3, -1.4], "components": [{
            "type": "ParticleSystem", "fields": {
                "startLifetime": 4, "startSpeed": 0.8, "startSize": 0.5, "endSize": 1.4,
                "startColor": [0.85, 0.85, 0.88, 0.6], "endColor": [0.95, 0.95, 0.97, 0],
                "gravityModifier": -0.02, "emissionRate": 5, "coneAngle": 10,
                "shapeRadius": 0.2, "maxParticles": 24}}]},
        box("WindowL", (-2.5, 1.8, d / 2 + 0.06), (1.2, 1.0, 0.1), "#FFD98A", emission="#6A4A10"),
        box("WindowR", (2.5, 1.8, d / 2 + 0.06), (1.2, 1.0, 0.1), "#FFD98A", emission="#6A4A10"),
        box("Step", (0, 0.1, d / 2 + 0.6), (2.0, 0.2, 1.0), kit.WOOD_LIGHT, shadows=False),
        {"id": "cabin_hinge", "name": "DoorHinge", "position": [-0.6, 0, d / 2 + 0.06],
         "children": [box("Door", (0.6, 1.05, 0), (1.2, 2.1, 0.1), kit.ROOF_RED)]},
        # The door swings open as the dog comes up the path and shuts behind it.
        {"id": "cabin_door", "name": "DoorOpener", "layer": "Trigger",
         "position": [0, 0, d / 2 + 0.6], "components": [
             {"type": "BoxCollider", "fields": {"isTrigger": True, "center": [0, 1.1, 0],
                                                "size": [2.4, 2.2, 2.2]}},
             {"type": "AudioSource", "fields": {"spatialBlend": 0.8, "minDistance": 3,
                                                "outputAudioMixerGroup": "SFX"}},
             {"type": "vSimpleDoor", "fields": {
                 "pivot": {"ref": "cabin_hinge"}, "audioSource": {"ref": "cabin_door"},
                 "openDoorClip": "Audio/Door"}}]},
        box("Wreath", (0, 2.5, d / 2 + 0.1), (0.5, 0.5, 0.05), kit.PINE),
    ]
    return template("Cabin", kids, [box_collider((0, h / 2, 0), (w, h, d))])


def campfire_template():
    kids = []
    for i in range(8):
        x, _, z = kit.rotate((0, 0, 1.0), (0, i * 45, 0))
        kids.append(shape("Stone%d" % i, "Sphere", (x, 0.15, z), (0.45, 0.3, 0.4), kit.STONE_DARK))
    for i, yaw in enumerate((0, 60, 120)):
        kids.append(shape("Log%d" % i, "Cylinder", (0, 0.2, 0), (0.22, 0.7, 0.22), LOG,
                          euler=(80, yaw, 0)))
    kids += [
        shape("Glow", "Sphere", (0, 0.4, 0), (0.7, 0.6, 0.7), "#FFB347", emission="#FF7A1A",
              shadows=False),
        {"name": "Flames", "position": [0, 0.4, 0], "components": [{
            "type": "ParticleSystem", "fields": {
                "startLifetime": 0.8, "startSpeed": 1.6, "startSize": 0.45, "endSize": 0.1,
                "startColor": [1.0, 0.75, 0.25, 0.95], "endColor": [1.0, 0.3, 0.1, 0.0],
                "gravityModifier": -0.1, "emissionRate": 28, "coneAngle": 14,
                "shapeRadius": 0.25, "maxParticles": 40}}]},
        # Warm light on the snow round the fire, never quite steady.
        {"name": "Light", "position": [0, 1.0, 0], "components": [
            {"type": "Light", "fields": {"type": 2, "color": "#FFB366", "intensity": 1.4,
                                         "range": 10}},
            {"type": "FlickerLight", "fields": {"MinLightIntensity": 0.9,
                                                "MaxLightIntensity": 1.8}}]},
    ]
    for i, (x, z, yaw) in enumerate([(0, 2.6, 0), (2.4, -1.2, 120), (-2.4, -1.2, -120)]):
        kids.append(shape("Seat%d" % i, "Cylinder", (x, 0.3, z), (0.55, 1.0, 0.55), LOG,
                          euler=(0, yaw, 90)))
    return template("Campfire", kids, [box_collider((0, 0.25, 0), (2.2, 0.5, 2.2))])


def snowman_template():
    """A snowman that the running dog knocks over (a breakable from the scenery's kit): its
    three balls, its hat and its nose tumble apart in a puff of snow."""
    kids = [shape("Base", "Sphere", (0, 0.55, 0), (1.3, 1.2, 1.3), SNOW_WHITE),
            shape("Middle", "Sphere", (0, 1.4, 0), (0.95, 0.9, 0.95), SNOW_WHITE),
            shape("Head", "Sphere", (0, 2.05, 0), (0.65, 0.62, 0.65), SNOW_WHITE),
            shape("Nose", "Cone", (0, 2.05, 0.42), (0.12, 0.35, 0.12), CARROT, euler=(90, 0, 0)),
            shape("EyeL", "Sphere", (-0.13, 2.16, 0.28), (0.08, 0.08, 0.08), kit.INK),
            shape("EyeR", "Sphere", (0.13, 2.16, 0.28), (0.08, 0.08, 0.08), kit.INK),
            shape("Scarf", "Cylinder", (0, 1.78, 0), (0.72, 0.08, 0.72), SCARF),
            shape("HatBrim", "Cylinder", (0, 2.34, 0), (0.6, 0.03, 0.6), kit.INK),
            shape("HatTop", "Cylinder", (0, 2.55, 0), (0.4, 0.22, 0.4), kit.INK),
            box("ArmL", (-0.75, 1.5, 0), (0.7, 0.06, 0.06), LOG, euler=(0, 0, 25)),
            box("ArmR", (0.75, 1.5, 0), (0.7, 0.06, 0.06), LOG, euler=(0, 0, -25))]
    pieces = [scenery.piece("Base", (0, 0.55, 0), (1.2, 1.1, 1.2), SNOW_WHITE, "Sphere", 1.2),
              scenery.piece("Middle", (0, 1.4, 0), (0.85, 0.8, 0.85), SNOW_WHITE, "Sphere", 0.8),
              scenery.piece("Head", (0, 2.05, 0), (0.6, 0.58, 0.6), SNOW_WHITE, "Sphere", 0.5),
              scenery.piece("Hat", (0, 2.45, 0), (0.45, 0.3, 0.45), kit.INK, "Cylinder", 0.2),
              scenery.piece("Nose", (0, 2.05, 0.42), (0.12, 0.12, 0.3), CARROT, "Box", 0.1)]
    t = scenery.breakable("Snowman", kids, pieces, (1.2, 2.4, 1.2), (0, 1.2, 0), strength=2.5)
    dust = t["object"]["children"][2]["components"][0]["fields"]
    dust.update(startColor=[1, 1, 1, 0.9], endColor=[0.95, 0.97, 1.0, 0.0])  # snow, not dust
    return t


def snowy_pine_template():
    kids = [shape("Trunk", "Cylinder", (0, 0.9, 0), (0.4, 0.9, 0.4), kit.TRUNK),
            shape("Low", "Cone", (0, 1.4, 0), (3.4, 2.8, 3.4), kit.PINE),
            shape("LowSnow", "Cone", (0, 2.1, 0), (2.6, 1.4, 2.6), SNOW_WHITE),
            shape("Mid", "Cone", (0, 2.9, 0), (2.6, 2.4, 2.6), kit.PINE),
            shape("MidSnow", "Cone", (0, 3.5, 0), (1.9, 1.2, 1.9), SNOW_WHITE),
            shape("Top", "Cone", (0, 4.3, 0), (1.7, 2.0, 1.7), SNOW_WHITE)]
    return template("SnowyPine", kids, [{"type": "CapsuleCollider", "fields": {
        "center": [0, 1.5, 0], "radius": 0.3, "height": 3.0, "direction": 1}}])


AREA.templates.update({"Cabin": cabin_template, "Campfire": campfire_template,
                       "Snowman": snowman_template, "SnowyPine": snowy_pine_template})


# ---------------------------------------------------------------------------------------------
# Places.


def sled_run():
    a = AREA
    kids = [flat("Start", 0, -26, 6, 40, "#E6EEF3", top=0.05)]
    # Flags down both sides of the run.
    for i in range(6):
        z = SLOPE_FROM + 6 + i * 8
        for side in (-1, 1):
            x = side * 9
            kids.append(group("Flag%d_%d" % (i, side + 1), [
                box("Pole", (0, 0.9, 0), (0.08, 1.8, 0.08), kit.INK),
                box("Cloth", (0.3 * side, 1.55, 0), (0.6, 0.4, 0.04),
                    SCARF if i % 2 else kit.ROOF_BLUE)],
                position=kit.r3((x, a.height_at(x, z), z))))
    kids.append(a.zone("SummitZone", "Summit", 0, SLOPE_TO - 2, (14, 3, 6)))
    kids.append(a.inst("Town/Bench", 4, SLOPE_TO + 2, 180, name="SummitBench"))
    kids.append(group("Spots", [a.spot("Sled", 3, -30), a.spot("SledTop", 0, SLOPE_TO - 4)]))
    # The town's sled at the foot of the run, pointing up it: harness it and haul it to the top.
    kids.append(a.inst("Town/Sled", 5, -28, 0, name="Sled"))
    return group("SledRun", kids)


def lake():
    a = AREA
    x, z, r = LAKE
    kids = [shape("Ice", "Cylinder", (x, 0.02, z), (2 * r, 0.02, 2 * r), ICE, shadows=False),
            a.zone("LakeZone", "Lake", x, z, (r * 1.2, 2.5, r * 1.2))]
    for i in range(7):
        ang = i * 51.0
        px, _, pz = kit.rotate((0, 0, r + 1.5), (0, ang, 0))
        kids.append(a.inst("Town/Rock", x + px, z + pz, ang, name="Stone%d" % i))
    kids.append(group("Spots", [a.spot("Skate", x + 4, z)]))
    return group("FrozenLake", kids)


def cabin():
    a = AREA
    x, z = CABIN
    kids = [a.inst("Cabin", x, z, 0, name="Cabin"),
            flat("Path", x, z + 9, 2.4, 11, "#E0E8EE", top=0.05),
            a.inst("Campfire", FIRE[0], FIRE[1], name="Campfire"),
            a.zone("CabinZone", "Cabin", x, z + 4.6, (3, 3, 2)),
            a.zone("CampfireZone", "Campfire", FIRE[0], FIRE[1], (7, 3, 7))]
    kids.append(group("Woodpile", [
        shape("Log%d" % i, "Cylinder", (x - 5.2, 0.25 + (i // 3) * 0.45, z + 1.0 - (i % 3) * 0.5 +
                                        (i // 3) * 0.25), (0.45, 0.9, 0.45), LOG,
              euler=(0, 0, 90)) for i in range(5)]))
    kids.append({"name": "WoodpileSolid", "position": kit.r3((x - 5.2, 0.45, z + 0.6)),
                 "components": [box_collider((0, 0, 0), (1.8, 0.9, 1.6))]})
    kids.append(group("Spots", [a.spot("Door", x, z + 3.6), a.spot("FoodBowl", x + 3, z + 5),
                                a.spot("Bed", x - 3, z + 5)]))
    return group("Cabin", kids)


def snowmen():
    a = AREA
    x0, z0 = SNOWMEN
    kids = []
    for i, (dx, dz, yaw) in enumerate([(0, 0, 180), (5, 2, 200), (-4, 4, 160), (2, 7, 190),
                                       (-7, -2, 150)]):
        kids.append(a.inst("Snowman", x0 + dx, z0 + dz, yaw, name="Snowman%d" % i))
    kids.append(a.zone("SnowmenZone", "Snowmen", x0, z0 + 2, (16, 3, 14)))
    return group("Snowmen", kids)


def woods():
    rng = random.Random(41)

    def keep_clear(x, z):
        return (abs(x) < 20 and z > -50) or math.hypot(x - LAKE[0], z - LAKE[1]) < LAKE[2] + 4 \
            or (abs(x - CABIN[0]) < 14 and -44 < z - 0 < -4) \
            or (abs(x - SNOWMEN[0]) < 12 and abs(z - SNOWMEN[1] - 2) < 10)

    kids = [AREA.inst("SnowyPine", x, z, rng.uniform(0, 360), name="Pine%d" % i,
                      scale=(1.0 + 0.3 * (i % 3),) * 3)
            for i, (x, z) in enumerate(AREA.scatter(rng, 70, (-78, 78), (-78, 78), keep_clear,
                                                    gap=5.5))]
    kids.append(group("Spots", [AREA.spot("Wolf0", 58, 10), AREA.spot("Wolf1", -60, 20),
                                AREA.spot("Wolf2", 50, 60)]))
    wolf = ak.animal(AREA, "Wolf", "Boar", s=0.95, body="#8C939C", belly="#D5DADF",
                     face="#8C939C", snout="#D5DADF", leg="#6E757E", voice="Audio/Grunt",
                     head=lambda s: [kit.shape("Ear" + k, "Cone", (x * s, 0.34 * s, 0.06 * s),
                                               (0.12 * s, 0.18 * s, 0.06 * s), "#6E757E")
                                     for k, x in (("L", -0.1), ("R", 0.1))],
                     trunk=lambda s: [])
    kids.append(ak.spawner(AREA, "WolfSpawner0", 58, 10, [wolf], 2, 4))
    kids.append(ak.spawner(AREA, "WolfSpawner1", -60, 20, [wolf], 1, 3))
    return group("Woods", kids)


def snow():
    """The falling snow; the group is marked for the systems that dress a snowy scene."""
    return group("Snow", [ak.snowfall("Snowfall%d" % i, x, z, 34)
                          for i, (x, z) in enumerate([(0, -30), (-40, 10), (40, 10), (0, 40)])],
                 components=[{"type": "GlobalSnowIntegration"}])


AREA.add(sled_run(), lake(), cabin(), snowmen(), woods(), snow())
AREA.keeper_at(-5, -32, "Ranger Birch", "Errands in the snow", ("#9AA5B1", kit.INK, SCARF,
                                                                None))

AREA.visit_quest("SnowSummit", "Top of the slope", "Climb the long slope to the summit in the "
                 "north.", "SledRun/SummitBench", "Summit", "Reach the summit", 20)
AREA.visit_quest("SnowLake", "Skate the lake", "Slide out onto the frozen lake in the west.",
                 "FrozenLake/Stone0", "Lake", "Run on the ice", 15)
AREA.visit_quest("SnowCabin", "Knock at the cabin", "Find the log cabin in the east and go to its "
                 "door.", "Cabin/Cabin", "Cabin", "Reach the cabin door", 15)
AREA.visit_quest("SnowCampfire", "Warm paws", "Sit by the campfire near the cabin.",
                 "Cabin/Campfire", "Campfire", "Warm up at the fire", 10)
AREA.visit_quest("SnowSnowmen", "The snowman gang", "Visit the snowmen standing at the foot of "
                 "the slope.", "Snowmen/Snowman0", "Snowmen", "Meet the snowmen", 10)

ak.add_bones(AREA, [(0, 40), (-44, -8), (34, -20), (-22, 12), (10, -14), (-10, 56)])
AREA.quest("SnowSled", "Sled ride", "Harness the sled at the foot of the slope and pull it "
           "through the snow.", "SledRun/Sled", [("Mount", "Sled", 1, "Harness the sled")], 15)

if __name__ == "__main__":
    sys.exit(kit.run(AREA.outputs, __doc__.splitlines()[0]))
