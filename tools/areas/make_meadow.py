#!/usr/bin/env python3
"""Writes the meadow ("Meadow"): assets/scenes/Meadow.json, its quests and its props
(templates/Meadow/).

Rolling grass full of flowers, a stream with a footbridge from north to south, a windmill on
its hill, a picnic spot under the trees, the ball court with the town's hoop lane and a time
bomb beside it, the frisbee lawn with the town's frisbee and pup, and a hollow log where rabbits
and foxes live. The dog starts on the path in the south-west looking north-east.

    python3 tools/areas/make_meadow.py [--check]
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "town"))
import area_kit as ak  # noqa: E402
import scene_kit as kit  # noqa: E402
import town_games as games  # noqa: E402  (the town's hoop lane, frisbee lawn and time bomb)
import town_rides  # noqa: E402  (the town's food bowl and dog bed)
from scene_kit import box, box_collider, flat, group, shape, template  # noqa: E402

HALF = 84.0
SPAWN = (-40.0, -40.0)
STREAM_X = 20.0  # the stream's middle wanders round this line, running north to south
STREAM_HALF = 5.0  # half its width at the water line
MILL = (-44.0, 42.0)
COURT = (46.0, -36.0)
COURT_LANE = (46.0, -39.0)  # the hoop lane's cradle, the lane running north from it
BOMB = (60.0, -24.0)
LAWN = (-8.0, -2.0)
LAWN_SIZE = (30.0, 24.0)
LAWN_THROW = (-8.0, -11.0)
PICNIC = (48.0, 34.0)

MEADOW_GRASS = "#8FCF5F"
MEADOW_DEEP = "#74B94F"
CLAY = "#D9824B"
BLANKET = "#E25D5D"
PETALS = [kit.PINK, kit.COIN, kit.PANEL, kit.LILAC, kit.ACCENT, "#E25D5D"]


def stream_x(z):
    return STREAM_X + 6.0 * math.sin(z * 0.045)


def raw_height(x, z):
    h = ak.hill_ring(x, z, HALF, height=8.0, seed=3.0)
    h += ak.mound(x, z, MILL[0], MILL[1], 4.0, 20)
    h += ak.mound(x, z, -66, -10, 2.0, 14) + ak.mound(x, z, 62, 64, 2.6, 14)
    d = abs(x - stream_x(z))
    if d < STREAM_HALF + 3 and abs(z) < HALF - 14:
        h -= ak.POND_DEPTH * kit.smoothstep((STREAM_HALF + 3 - d) / 3.5)
    return h


def kind(cx, cy, cz):
    if cy < -0.25:
        return "bed"
    if cy > 2.5:
        return "hill"
    return "grass"


AREA = ak.Area(
    "Meadow", HALF, raw_height, kind,
    {"grass": MEADOW_GRASS, "hill": kit.HILL_GRASS, "bed": "#6FA7A0"},
    SPAWN, 45.0, "Music/Meadow",
    [("Stream", STREAM_X, 0, 22, 2 * HALF, ["Ambience/Fountain", "Ambience/Birds"],
      ["Ambience/Chirp"]),
     ("Meadow", 0, 0, 2 * HALF, 2 * HALF, ["Ambience/Birds", "Ambience/Wind"], ["Ambience/Chirp"])],
    sky={"fogColor": "#D9EEE3", "skyTopColor": "#62ADE8", "skyHorizonColor": "#DDF2EC",
         "skyGroundColor": "#C4DEA9", "sunTint": "#FFF5DC"},
    hour=9, sun_euler=(44, 120, 0), display="the meadow")


# ---------------------------------------------------------------------------------------------
# Props.


def windmill_template():
    """A round stone mill with a cap and four sails on a hub (the sails are one child, "Sails",
    so one turning component spins them all)."""
    kids = [shape("Tower", "Cylinder", (0, 4.0, 0), (5.0, 4.0, 5.0), kit.WALL_CREAM),
            shape("Cap", "Cone", (0, 9.2, 0), (5.6, 2.4, 5.6), kit.ROOF_RED),
            box("Door", (0, 1.1, 2.45), (1.2, 2.2, 0.2), kit.WOOD),
            box("Window", (0, 5.2, 2.4), (0.9, 0.9, 0.2), kit.WINDOW),
            shape("Hub", "Cylinder", (0, 8.0, 2.9), (0.7, 0.3, 0.7), kit.INK, euler=(90, 0, 0))]
    sails = []
    for i in range(4):
        sails.append({"name": "Sail%d" % i, "euler": [0, 0, i * 90], "children": [
            box("Arm", (0, 3.4, 0), (0.25, 6.8, 0.12), kit.WOOD),
            box("Cloth", (0.65, 3.9, 0), (1.1, 5.0, 0.05), kit.PANEL)]})
    kids.append({"name": "Sails", "position": [0, 8.0, 3.15], "children": sails,
                 "components": [{"type": "Rotatefan", "fields": {"speed": 1.2}}]})
    return template("Windmill", kids, [{"type": "CapsuleCollider", "fields": {
        "center": [0, 4.0, 0], "radius": 2.5, "height": 8.0, "direction": 1}}])


def bridge_template():
    """A footbridge 18 m long over the stream, along x, its deck arched a little and its ends
    flush with the banks."""
    kids = []
    for i in range(9):
        x = -8 + i * 2
        y = -0.1 + 0.45 * math.cos(x / 9 * math.pi / 2)
        kids.append(box("Plank%d" % i, (x, y, 0), (2.05, 0.2, 2.6), kit.WOOD_LIGHT,
                        collider="box"))
    for side in (-1, 1):
        kids.append(box("Rail%d" % (side + 1), (0, 1.3, side * 1.3), (14, 0.12, 0.1), kit.WOOD,
                        collider="box"))
        for i in range(4):
            kids.append(box("Post%d_%d" % (i, side + 1), (-7 + i * 14 / 3, 0.8, side * 1.3),
                            (0.14, 1.1, 0.14), kit.WOOD))
    return template("Bridge", kids)


def flower_patch_template():
    kids = [shape("Leaves", "Sphere", (0, 0.12, 0), (1.8, 0.25, 1.6), kit.LEAF_DARK,
                  shadows=False)]
    for i in range(7):
        x, _, z = kit.rotate((0, 0, 0.55 if i else 0), (0, i * 360 / 6, 0))
        kids.append(shape("Bloom%d" % i, "Sphere", (x, 0.32, z), (0.3, 0.22, 0.3),
                          PETALS[i % len(PETALS)], shadows=False))
    return template("FlowerPatch", kids)


def hoop_template():
    kids = [box("Pole", (0, 1.6, 0), (0.15, 3.2, 0.15), kit.INK),
            box("Board", (0, 3.2, 0.2), (1.6, 1.1, 0.08), kit.PANEL),
            box("Square", (0, 3.05, 0.25), (0.6, 0.45, 0.02), CLAY),
            shape("Ring", "Cylinder", (0, 2.8, 0.55), (0.7, 0.03, 0.7), CLAY)]
    return template("Hoop", kids, [box_collider((0, 1.6, 0), (0.3, 3.2, 0.3))])


def log_template():
    kids = [shape("Log", "Cylinder", (0, 0.6, 0), (1.2, 2.2, 1.2), kit.TRUNK, euler=(0, 0, 90)),
            shape("Hole", "Cylinder", (2.2, 0.6, 0), (0.8, 0.02, 0.8), kit.INK, euler=(0, 0, 90)),
            shape("Moss", "Sphere", (0.4, 1.15, 0), (1.6, 0.3, 0.9), kit.MOSS)]
    return template("HollowLog", kids, [box_collider((0, 0.6, 0), (4.4, 1.2, 1.2))])


def butterflies_template():
    """A little cloud of fluttering specks over the flowers (scenery)."""
    return template("Butterflies", [{"name": "Flutter", "components": [{
        "type": "ParticleSystem", "fields": {
            "startLifetime": 5, "startSpeed": 0.6, "startSize": 0.22, "endSize": 0.18,
            "startColor": [1.0, 0.85, 0.3, 1.0], "endColor": [0.95, 0.55, 0.85, 1.0],
            "gravityModifier": 0.0, "emissionRate": 2.4, "coneAngle": 80, "shapeRadius": 2.5,
            "maxParticles": 14, "randomSpeed": 0.5}}]}])


AREA.templates.update({"Windmill": windmill_template, "Bridge": bridge_template,
                       "FlowerPatch": flower_patch_template, "Hoop": hoop_template,
                       "HollowLog": log_template, "Butterflies": butterflies_template})


# ---------------------------------------------------------------------------------------------
# Places.


def stream():
    a = AREA
    kids = []
    # The water in straight reaches that follow the stream's bends.
    z = -(HALF - 16)
    i = 0
    while z < HALF - 16:
        z1 = min(z + 12, HALF - 16)
        zm = (z + z1) / 2
        yaw = math.degrees(math.atan2(stream_x(z1) - stream_x(z), z1 - z))
        w = ak.water("Reach%d" % i, stream_x(zm), zm, 2 * STREAM_HALF + 1, z1 - z + 1.5,
                     swim=(2 * STREAM_HALF - 3, z1 - z - 1), place="Stream")
        w["euler"] = [0, round(yaw, 2), 0]
        kids.append(w)
        z, i = z1, i + 1
    bz = 6.0
    kids.append(a.inst("Bridge", stream_x(bz), bz, 0, name="Bridge", y=0))
    kids.append(group("Stones", [a.inst("Town/Rock", stream_x(sz) + dx, sz, sz * 7.0,
                                        name="Stone%d" % k)
                                 for k, (sz, dx) in enumerate([(-40, -7), (-38, 7.5), (30, -7.2),
                                                               (52, 7.4)])]))
    return group("Stream", kids)


def mill():
    a = AREA
    x, z = MILL
    kids = [a.inst("Windmill", x, z, 150, name="Windmill"),
            a.zone("MillZone", "Windmill", x + 3, z - 5, (8, 3, 5)),
            a.inst("Town/Fence", x - 10, z - 12, 0, name="Fence0"),
            a.inst("Town/Fence", x - 6, z - 12, 0, name="Fence1")]
    return group("Windmill", kids)


def court():
    a = AREA
    x, z = COURT
    kids = [flat("Court", x, z, 22, 14, CLAY, top=0.05),
            flat("LineMid", x, z, 0.2, 14, kit.PANEL, top=0.06),
            flat("LineEast", x + 10.8, z, 0.2, 14, kit.PANEL, top=0.06),
            flat("LineWest", x - 10.8, z, 0.2, 14, kit.PANEL, top=0.06),
            a.inst("Hoop", x - 10, z, 90, name="HoopWest"),
            a.inst("Hoop", x + 10, z, -90, name="HoopEast"),
            a.zone("CourtZone", "Court", x, z, (20, 3, 12))]
    for i, dx in enumerate((-7, 7)):
        kids.append(a.inst("Town/Bench", x + dx, z - 9, 0, name="Bench%d" % i))
    spots = [a.spot("BallGame", *COURT_LANE), a.spot("Bomb", *BOMB)]
    kids.append(group("Spots", spots))
    # The town's hoop lane across the middle, its counter facing the benches, and the bomb.
    mk = a.kit_on_ground()
    kids.append(dict(games.ball_court(mk, COURT_LANE), name="BallGame"))
    # Its clock and its sign turned to the court, where the dog comes from.
    kids.append(dict(games.bomb(mk, BOMB), euler=[0, ak.yaw_towards(*BOMB, *COURT), 0]))
    return group("BallCourt", kids)


def lawn():
    a = AREA
    x, z = LAWN
    kids = [flat("Lawn", x, z, LAWN_SIZE[0], LAWN_SIZE[1], MEADOW_DEEP, top=0.04),
            a.zone("LawnZone", "Lawn", x, z, (28, 3, 22))]
    kids.append(group("Spots", [a.spot("FrisbeeLawn", x, z), a.spot("Frisbee", *LAWN_THROW)]))
    # The town's frisbee game: from the mark at the south end, throw north over the lawn.
    kids.append(dict(games.frisbee_lawn(a.kit_on_ground(), LAWN, LAWN_THROW, LAWN_SIZE),
                     name="FrisbeeGame"))
    return group("FrisbeeLawn", kids)


def picnic():
    a = AREA
    x, z = PICNIC
    kids = [flat("Blanket", x, z, 4.5, 3.5, BLANKET, top=0.05),
            flat("BlanketCheck", x, z, 1.5, 3.5, kit.PANEL, top=0.06),
            box("Basket", (x + 1.2, a.height_at(x, z) + 0.3, z + 0.6), (0.8, 0.5, 0.55), kit.WOOD,
                collider="box"),
            a.inst("Town/TreeRound", x - 5, z + 5, name="Tree0"),
            a.inst("Town/TreeRound", x + 6, z + 6, 70, name="Tree1"),
            a.zone("PicnicZone", "Picnic", x, z, (7, 3, 6))]
    kids.append(group("Spots", [a.spot("FoodBowl", x - 1.2, z - 0.5,
                                       y=a.height_at(x - 1.2, z - 0.5) + 0.05),  # on the blanket
                                a.spot("Bed", x + 3.5, z - 2.5)]))
    # The town's bowl on the blanket and its dog bed beside it: eat, and nap in the sun.
    kids += town_rides.home(a.kit_on_ground(), kids, ("FoodBowl", "Bed"))
    return group("Picnic", kids)


def wild():
    a = AREA
    kids = [a.inst("HollowLog", 60, 6, 30, name="HollowLog"),
            a.zone("LogZone", "Burrow", 60, 6, (8, 3, 6))]
    kids.append(ak.spawner(AREA, "RabbitSpawner", 56, 12, ["Animals/Rabbit"], 4, 4))
    kids.append(ak.spawner(AREA, "FoxSpawner", 64, -4, ["Animals/Fox"], 2, 4))
    kids.append(ak.spawner(AREA, "RabbitSpawnerWest", -30, 20, ["Animals/Rabbit"], 3, 4))
    kids.append(group("Spots", [a.spot("Rabbit0", 56, 12), a.spot("Rabbit1", -30, 20),
                                a.spot("Rabbit2", -56, -24), a.spot("Fox0", 64, -4),
                                a.spot("Fox1", -60, 60)]))
    return group("Burrow", kids)


def flowers():
    rng = random.Random(51)

    def keep_clear(x, z):
        return (abs(x - stream_x(z)) < STREAM_HALF + 3
                or (abs(x - COURT[0]) < 14 and abs(z - COURT[1]) < 12)
                or (abs(x - LAWN[0]) < 16 and abs(z - LAWN[1]) < 13)
                or math.hypot(x - MILL[0], z - MILL[1]) < 6
                or math.hypot(x - PICNIC[0], z - PICNIC[1]) < 7)

    patches = [AREA.inst("FlowerPatch", x, z, rng.uniform(0, 360), name="Patch%d" % i)
               for i, (x, z) in enumerate(AREA.scatter(rng, 70, (-76, 76), (-76, 76), keep_clear,
                                                       gap=4))]
    for p in patches[::3]:
        k = int(p["name"][5:])
        p["overrides"] = [kit.colour_override("Bloom%d" % b, PETALS[(b + k) % len(PETALS)])
                          for b in range(0, 7, 2)]

    def trees_clear(x, z):
        return keep_clear(x, z) or (-40 < x < 40 and -40 < z < 40)

    trees = [AREA.inst("Town/TreeRound" if i % 4 else "Town/Bush", x, z, rng.uniform(0, 360),
                       name="Tree%d" % i)
             for i, (x, z) in enumerate(AREA.scatter(rng, 34, (-78, 78), (-78, 78), trees_clear,
                                                     gap=7))]
    flutters = [AREA.inst("Butterflies", x, z, name="Butterflies%d" % i, y=AREA.height_at(x, z)
                          + 1.2)
                for i, (x, z) in enumerate([(-20, -20), (-34, 30), (30, 50), (10, -50),
                                            (-60, 10), (62, 40)])]
    return group("Flowers", [group("Patches", patches), group("Trees", trees),
                             group("Butterflies", flutters)])


AREA.add(stream(), mill(), court(), lawn(), picnic(), wild(), flowers())
AREA.keeper_at(-30, -42, "Granny Clover", "Sunny errands", (kit.PANEL, kit.WOOD_LIGHT, kit.LILAC,
                                                           kit.LEAF_DARK))

AREA.visit_quest("MeadowMill", "The windmill", "Run up the hill to the windmill in the "
                 "north-west.", "Windmill/Windmill", "Windmill", "Reach the windmill", 15)
AREA.visit_quest("MeadowStream", "Paddle in the stream", "Splash into the stream that runs "
                 "through the meadow.", "Stream/Bridge", "Stream", "Swim in the stream", 15)
AREA.visit_quest("MeadowPicnic", "Picnic time", "Find the picnic blanket under the trees, across "
                 "the stream.", "Picnic/Tree0", "Picnic", "Reach the picnic", 10)
AREA.visit_quest("MeadowCourt", "On the court", "Trot onto the ball court in the south-east.",
                 "BallCourt/HoopWest", "Court", "Step onto the court", 10)
AREA.visit_quest("MeadowLawn", "Frisbee lawn", "Find the open lawn in the middle of the meadow.",
                 "FrisbeeLawn/Spots/FrisbeeLawn", "Lawn", "Run onto the lawn", 10)
AREA.visit_quest("MeadowBurrow", "Who lives in the log?", "Sniff at the hollow log east of the "
                 "stream, where the rabbits hide.", "Burrow/HollowLog", "Burrow",
                 "Find the hollow log", 15)

ak.add_bones(AREA, [(-8, 12), (34, -10), (-40, 30), (46, -24), (54, 28), (-60, -40)])

# The bomb's errand, as the town's: it can be lost and tried again, so the explorer's quest
# does not wait for it.
AREA.add_quest(dict(games.QUEST, id="MeadowBomb", target="BallCourt/Bomb",
                    description="A bomb is ticking beside the ball court. Reach it before the "
                                "clock runs out and cut the right wire.",
                    onFailure=[{"post": "Reset", "parameter": "Failed", "value": "MeadowBomb"}]),
               explorer=False)
AREA.roots.append(games.bomb_canvas(AREA.kit_on_ground()))
AREA.quest("MeadowLunch", "Picnic lunch", "Eat from the bowl on the picnic blanket across the "
           "stream.", "Picnic/FoodBowlSpot", [("Eat", "Bowl", 1, "Eat from the bowl")], 10)
AREA.quest("MeadowNap", "Nap in the sun", "Curl up in the dog bed beside the picnic blanket.",
           "Picnic/BedSpot", [("Sleep", "Bed", 1, "Have a nap")], 10)

if __name__ == "__main__":
    sys.exit(kit.run(AREA.outputs, __doc__.splitlines()[0]))
