#!/usr/bin/env python3
"""Writes the town scene (assets/scenes/Town.json) and its props (assets/templates/Town/).

The town is laid out in code so that its numbers stay consistent (terrain heights under every
prop, the ramp's angle, the pond's trigger inside its water) and so that a change is one edit
here and a rerun. The output is committed; the game never runs this script.

    python3 tools/town/make_town.py          # rewrite the files
    python3 tools/town/make_town.py --check  # exit 1 when the committed files differ

World axes: x east, y up, z north. The town spans -120..120 on x and z; the dog starts at the
centre square facing east down the main street.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "areas"))
import scene_kit as kit  # noqa: E402  (what every area shares)
from scene_kit import *  # noqa: E402,F401,F403  (the palette, shapes and props, by name)
import town_quests as quests  # noqa: E402  (the quests, the mayor, the mailbox)
import town_games as games  # noqa: E402  (the hoop court, the frisbee lawn, the time bomb)
import town_life as life  # noqa: E402  (pigeons, bars, doors, turning rides)
import town_items as items  # noqa: E402  (bones, hydrants, lamps, toys and other world items)
import town_rides as rides  # noqa: E402  (the activity spots at home, the fair's rides)
import town_vehicles as vehicles  # noqa: E402  (the boat, the cars, the sleds, the market)
import town_animals as animals  # noqa: E402  (the woods' wild animals, the pen, the woods' mesh)
from town_plan import *  # noqa: E402,F401,F403  (the town's fixed numbers)
from town_props import *  # noqa: E402,F401,F403  (the town's own props)

HERE = sys.modules[__name__]


# ---------------------------------------------------------------------------------------------
# Terrain: a height grid, flat in the streets and the zones, sinking into the pond, rolling in
# the woods and rising into a ring of hills at the edge.

HILLS = [
    # x, z, height, radius: woods (south-west)
    (-64.0, -70.0, 2.6, 13.0),
    (-96.0, -52.0, 2.2, 12.0),
    (-50.0, -92.0, 2.0, 11.0),
    SNOW_HILL,
    # park (north-west): a gentle mound beside the pond
    (-88.0, 84.0, 1.6, 12.0),
]


def raw_height(x, z):
    h = 0.0
    edge = max(abs(x), abs(z))
    if edge > 98:
        t = (edge - 98) / (TOWN_HALF - 98)
        h += 10.0 * smoothstep(t)
        # a little unevenness on the hill ring, the same every run
        h += 1.2 * t * (math.sin(x * 0.21 + z * 0.13) * math.cos(z * 0.17 - x * 0.05))
    for hx, hz, hh, hr in HILLS:
        d = math.hypot(x - hx, z - hz)
        if d < hr:
            h += hh * smoothstep(1 - d / hr)
    n = math.hypot(x - POND_CENTRE[0], z - POND_CENTRE[1])
    if n < POND_SHORE:
        h -= POND_DEPTH * smoothstep((POND_SHORE - n) / (POND_SHORE - POND_DEEP))
    return h



def terrain_kind(cx, cy, cz):
    """Which surface a terrain triangle shows: snow on the snowy hilltop, lighter grass high
    on the hills, moss in the woods, lawn elsewhere."""
    if math.hypot(cx - SNOW_HILL[0], cz - SNOW_HILL[1]) < SNOW_HILL[3] * 0.62 and cy > 1.8:
        return "snow"
    if cy > 3.2:
        return "hill"
    if cx < -9.5 and cz < -9.5:
        return "moss"
    return "grass"


TERRAIN = kit.Terrain(TOWN_HALF, CELL, raw_height, terrain_kind,
                      {"grass": GRASS, "moss": MOSS, "hill": HILL_GRASS, "snow": SNOW})
GRID = TERRAIN.grid
height_at = TERRAIN.height_at
terrain_template = TERRAIN.template

PLACE = kit.Placer("Town", height_at)
inst = PLACE.inst
spot = PLACE.spot
fence_line = PLACE.fence_line


TEMPLATES = {
    "Terrain": terrain_template,
    "House": house_template,
    "Shop": shop_template,
    "Home": home_template,
    "TreeRound": tree_round_template,
    "TreePine": tree_pine_template,
    "Bush": bush_template,
    "Fence": fence_template,
    "FencePost": fence_post_template,
    "LampPost": lamp_template,
    "Bench": bench_template,
    "Fountain": fountain_template,
    "Ramp": ramp_template,
    "Carousel": carousel_template,
    "FerrisWheel": ferris_wheel_template,
    "Tent": tent_template,
    "Stall": stall_template,
    "Rock": rock_template,
    "Flowers": flowers_template,
    "Cloud": cloud_template,
    "Barrier": barrier_template,
    "Pond": pond_template,
    "Sandbox": sandbox_template,
}
TEMPLATES.update(life.templates(HERE))
TEMPLATES.update(items.templates(TEMPLATES))
TEMPLATES.update(vehicles.templates())
TEMPLATES.update(rides.templates())


# ---------------------------------------------------------------------------------------------
# The scene.


def house(x, z, yaw, roof, walls=WALL_CREAM, name=None):
    ov = []
    if roof != ROOF_RED:
        ov.append(colour_override("Roof/Slab", roof))
    if walls != WALL_CREAM:
        ov.append(colour_override("Walls", walls))
    return inst("House", x, z, yaw, name=name, overrides=ov or None)



def environment():
    return kit.environment()


# The background sound of each zone, tried in this order (the square before the street that
# runs through it): (name, centre x, z, size x, z, loops, one-shots).
AMBIENCE_ZONES = [
    ("CentreSquare", 0, 0, 44, 44, ["Ambience/Fountain", "Ambience/Birds"], ["Ambience/Chirp"]),
    ("MainStreet", 0, 0, 228, 30, ["Ambience/Traffic"], ["Ambience/Horn"]),
    ("Park", -62, 62, 72, 72, ["Ambience/Birds"], ["Ambience/Chirp"]),
    ("Home", 62, 62, 72, 72, ["Ambience/Birds"], ["Ambience/Chirp"]),
    ("Fairground", 60, -60, 56, 56, ["Ambience/Fair"], ["Ambience/Chime"]),
    ("Woods", -68, -69, 84, 82, ["Ambience/Wind", "Ambience/Birds"], ["Ambience/Chirp"]),
]


def ambience():
    return kit.ambience(AMBIENCE_ZONES)


def camera_rig(name, scale, active):
    return kit.camera_rig(name, scale, active, SPAWN, SPAWN_YAW)


def main_camera():
    return kit.main_camera(SPAWN, SPAWN_YAW)


def bounds():
    return kit.bounds(WALL_AT, TOWN_HALF)


def streets():
    kids = []
    sq = 22.0
    end = 98.0
    arm = end - sq
    mid = sq + arm / 2
    for name, x, z, sx, sz in [("RoadEast", mid, 0, arm, 12), ("RoadWest", -mid, 0, arm, 12),
                               ("RoadNorth", 0, mid, 12, arm), ("RoadSouth", 0, -mid, 12, arm)]:
        kids.append(flat(name, x, z, sx, sz, ROAD, top=0.02))
    for name, x, z, sx, sz in [
        ("WalkEastN", mid, 7.5, arm, 3), ("WalkEastS", mid, -7.5, arm, 3),
        ("WalkWestN", -mid, 7.5, arm, 3), ("WalkWestS", -mid, -7.5, arm, 3),
        ("WalkNorthE", 7.5, mid, 3, arm), ("WalkNorthW", -7.5, mid, 3, arm),
        ("WalkSouthE", 7.5, -mid, 3, arm), ("WalkSouthW", -7.5, -mid, 3, arm),
    ]:
        kids.append(flat(name, x, z, sx, sz, PATH, top=0.05))
    dashes = []
    d = sq + 7.0
    i = 0
    while d < end - 2:
        for x, z, sx, sz in [(d, 0, 3, 0.3), (-d, 0, 3, 0.3), (0, d, 0.3, 3), (0, -d, 0.3, 3)]:
            dashes.append(flat("Dash%d" % i, x, z, sx, sz, LINE, top=0.035))
            i += 1
        d += 7.0
    kids.append(group("Dashes", dashes))
    stripes = []
    i = 0
    for k in range(-2, 3):
        off = k * 2.2
        for x, z, sx, sz in [(sq + 2.0, off, 2.6, 1.1), (-sq - 2.0, off, 2.6, 1.1),
                             (off, sq + 2.0, 1.1, 2.6), (off, -sq - 2.0, 1.1, 2.6)]:
            stripes.append(flat("Stripe%d" % i, x, z, sx, sz, LINE, top=0.035))
            i += 1
    kids.append(group("Crossings", stripes))
    # Each road ends in a row of barriers before the hills.
    for name, x, z, across in [("EndEast", end - 1, 0, "z"), ("EndWest", -end + 1, 0, "z"),
                               ("EndNorth", 0, end - 1, "x"), ("EndSouth", 0, -end + 1, "x")]:
        for k in (-1, 0, 1):
            bx, bz = (x, z + 4 * k) if across == "z" else (x + 4 * k, z)
            kids.append(inst("Barrier", bx, bz, 90 if across == "z" else 0,
                             name="%sBarrier%d" % (name, k + 1)))
    return group("Streets", kids)


LAWN_TOP = 0.06  # the square's lawns: drawn a hair above the paving, over flat ground


def centre_square():
    kids = [flat("Paving", 0, 0, 44, 44, PATH, top=0.04)]
    # Joints between the paving stones, then a compass rose where the dog starts.
    for k in range(-5, 6):
        kids.append(flat("JointX%d" % (k + 5), 0, k * 4.0, 44, 0.12, PAVING_JOINT, top=0.042))
        kids.append(flat("JointZ%d" % (k + 5), k * 4.0, 0, 0.12, 44, PAVING_JOINT, top=0.042))
    # Each layer of the rose lies a little higher than the one below, so none of them flicker.
    for name, radius, colour, top in [("RoseRim", 3.0, STONE_DARK, 0.046),
                                      ("RoseInner", 2.7, ROSE_FIELD, 0.048)]:
        kids.append(shape(name, "Cylinder", (SPAWN[0], top - 0.01, SPAWN[2]),
                          (2 * radius, 0.01, 2 * radius), colour, shadows=False))
    for k, (yaw, length, width, colour) in enumerate([(45, 3.2, 0.22, STONE_DARK),
                                                      (135, 3.2, 0.22, STONE_DARK),
                                                      (0, 4.8, 0.34, ACCENT),
                                                      (90, 4.8, 0.34, ACCENT)]):
        kids.append(box("RosePoint%d" % k, (SPAWN[0], 0.045 + 0.002 * k, SPAWN[2]),
                        (width, 0.01, length), colour, euler=(0, yaw, 0), shadows=False))
    kids.append(shape("RoseHub", "Cylinder", (SPAWN[0], 0.05, SPAWN[2]), (0.8, 0.01, 0.8),
                      COIN, shadows=False))
    # Four lawns in the corners, kerbed in stone, leave a cross of paving through the middle.
    for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        x, z = sx * 15.5, sz * 15.5
        kids.append(flat("Kerb%d" % i, x, z, 11.6, 11.6, STONE, top=0.05))
        kids.append(flat("Lawn%d" % i, x, z, 10.8, 10.8, GRASS, top=LAWN_TOP))
    kids += [
        shape("FountainRing", "Cylinder", (0, 0.03, 12), (13, 0.02, 13), STONE, shadows=False),
        inst("Fountain", 0, 12, name="Fountain"),
    ]
    # Benches on the lawns' edges, facing the paving.
    benches = [(-15.5, 9.0, 180), (15.5, 9.0, 180), (-15.5, -9.0, 0), (15.5, -9.0, 0),
               (-9.0, 15.5, 90), (9.0, 15.5, -90), (-9.0, -15.5, 90), (9.0, -15.5, -90)]
    for i, (x, z, yaw) in enumerate(benches):
        kids.append(inst("Bench", x, z, yaw, name="Bench%d" % i, y=LAWN_TOP))
    for i, (x, z) in enumerate([(-10, -10), (10, -10), (-10, 10), (10, 10)]):
        kids.append(inst("LampPost", x, z, name="Lamp%d" % i, y=LAWN_TOP))
    for i, (x, z) in enumerate([(-17, 17), (17, 17), (-14, -14), (17, -17)]):
        kids.append(inst("Flowers", x, z, name="Flowers%d" % i, y=LAWN_TOP))
    for i, (x, z) in enumerate([(-17, -18), (18, 14), (-18, 13), (14, -18)]):
        kids.append(inst("TreeRound", x, z, i * 80.0, name="Tree%d" % i, y=LAWN_TOP))
    kids.append(quests.mailbox(HERE, -5.5, -6.5))
    kids.append(quests.mayor(HERE, -8, 4.5))
    kids.append(life.pigeons(HERE))
    kids.append(group("Spots", [
        spot("Pigeons", 6, -6),
    ]))
    return group("CentreSquare", kids)


def main_street():
    kids = []
    shops = [(34, 16, 180), (49, 16, 180), (64, 16, 180), (34, -16, 0), (49, -16, 0),
             (-34, 16, 180), (-34, -16, 0)]
    for i, (x, z, yaw) in enumerate(shops):
        ov = []
        if i % 3 == 1:
            ov.append(colour_override("Awning", ROOF_BLUE))
        if i % 3 == 2:
            ov.append(colour_override("Awning", LEAF_DARK))
            ov.append(colour_override("Walls", WALL_CREAM))
        kids.append(inst("Shop", x, z, yaw, name="Shop%d" % i, overrides=ov or None))
    kids.append(inst("Stall", 66, -11.5, 180, name="VegetableStall"))
    # Cottages along the west end of the street, between the park and the woods.
    cottages = [(-52, 17, 180, ROOF_BLUE, WALL_CREAM), (-68, 17, 180, ROOF_ORANGE, WALL_SAND),
                (-84, 17, 180, ROOF_RED, WALL_CREAM), (-54, -17, 0, ROOF_ORANGE, WALL_CREAM),
                (-72, -17, 0, ROOF_BLUE, WALL_SAND)]
    for i, (x, z, yaw, roof, walls) in enumerate(cottages):
        kids.append(house(x, z, yaw, roof, walls, name="Cottage%d" % i))
    for i, x in enumerate(range(30, 98, 16)):
        kids.append(inst("LampPost", x, 9.6, 180, name="LampN%d" % i))
        kids.append(inst("LampPost", x + 8, -9.6, 0, name="LampS%d" % i))
        kids.append(inst("LampPost", -x, 9.6, 180, name="LampWN%d" % i))
        kids.append(inst("LampPost", -x - 8, -9.6, 0, name="LampWS%d" % i))
    for i, x in enumerate([74, 84, 94]):
        kids.append(inst("TreeRound", x, 15 + (i % 2) * 2, name="TreeN%d" % i))
    for i, x in enumerate([70, 78, 90]):
        kids.append(inst("TreeRound", x, -17 - (i % 2) * 2, name="TreeS%d" % i))
    kids.append(group("Spots", [
        spot("ParkedCar0", 40, 4.2), spot("ParkedCar1", 56, -4.2), spot("ParkedCar2", 72, 4.2),
        spot("ParkedCar3", -44, -4.2), spot("DriveCar", 84, -4.2),
        spot("Hydrant0", 42, 9.6), spot("Hydrant1", 58, -9.6), spot("Hydrant2", -46, 9.6),
    ]))
    vehicles.main_street(HERE, kids)
    return group("MainStreet", kids)


def park():
    cx, cz = POND_CENTRE
    kids = [inst("Pond", cx, cz, name="Pond", y=0, overrides=[
        {"path": "SwimZone", "components": quests.visit_components("Pond")}])]
    # Paths: from the square's north-west corner into the park and round the pond.
    kids.append(flat("PathIn", -30, 30, 3, 22, PATH, top=0.05, yaw=45))
    kids.append(flat("PathEastWest", -52, 40, 40, 3, PATH, top=0.05))
    kids.append(flat("PathNorthSouth", -40, 62, 3, 42, PATH, top=0.05))
    kids.append(flat("PathTop", -64, 86, 50, 3, PATH, top=0.05))
    # The park's fence along the streets, with gates at the paths.
    kids.append(fence_line("FenceSouth", -96, 26, -26, 26, gaps=(1, 2, 12, 13, 16, 17)))
    kids.append(fence_line("FenceEast", -26, 26, -26, 96, gaps=(0, 8, 9)))
    benches = [(-52, 42.5, 180), (-44, 42.5, 180), (-64, 47, 180), (-44, 70, -90)]
    lamps = [(-35, 37), (-60, 37), (-40, 83)]
    spots = [("Boat", cx + 7.5, cz - 7.5), ("FrisbeeLawn", -46, 46), ("BallHoop", -84, 36),
             ("Shower", -50, 56), ("Sprinkler0", -78, 52), ("Sprinkler1", -56, 80)]
    taken = ([(x, z, 2.5) for x, z, _ in benches] + [(x, z, 2.0) for x, z in lamps] +
             [(x, z, 4.0) for _, x, z in spots] + [(-34, 48, 3), (-78, 44, 3), (-86, 64, 5.5)])

    def keep_clear(x, z):
        return (math.hypot(x - cx, z - cz) < POND_SHORE + 3
                or (-62 < x < -30 and 30 < z < 54)  # the frisbee lawn stays open
                or abs(z - 40) < 3 or abs(x + 40) < 3 or abs(z - 86) < 3  # paths
                or (x > -40 and abs(x + z) < 4)  # the path in from the square
                or any(math.hypot(x - tx, z - tz) < r for tx, tz, r in taken)
                or games.park_clear(x, z))

    rng = random.Random(7)
    trees = [inst("TreeRound" if i % 3 else "Bush", x, z, rng.uniform(0, 360), name="Tree%d" % i)
             for i, (x, z) in enumerate(scatter(rng, 44, (-96, -30), (30, 96), keep_clear))]
    kids.append(group("Trees", trees))
    for i, (x, z, yaw) in enumerate(benches):
        kids.append(inst("Bench", x, z, yaw, name="Bench%d" % i))
    for i, (x, z) in enumerate(lamps):
        kids.append(inst("LampPost", x, z, name="Lamp%d" % i))
    kids.append(inst("Flowers", -34, 48, name="Flowers0"))
    kids.append(inst("Flowers", -78, 44, name="Flowers1"))
    kids.append(inst("Sandbox", -86, 64, name="Sandbox"))
    kids.append(group("Spots", [spot(name, x, z, y=WATER_LEVEL if name == "Boat" else None)
                                for name, x, z in spots]))
    kids += vehicles.park(HERE, kids)
    kids.extend(games.park(HERE))
    return group("Park", kids)


def home():
    # Turned round so that the door and the open corner room face the lane (south) and the
    # north road (west).
    kids = [inst("Home", HOME[0], HOME[1], 180, name="Home")]
    kids.append(flat("Drive", 58, 45.5, 3, 22, PATH, top=0.05))
    kids.append(flat("Lane", 49.5, 32, 81, 5, PATH, top=0.05))
    kids.append(flat("Porch", 51, 56.5, 7, 3, WOOD_LIGHT, top=0.06))
    kids.append(fence_line("GardenSouth", 40, 52, 72, 52, gaps=(4, 5)))
    kids.append(fence_line("GardenEast", 72, 52, 72, 76))
    kids.append(fence_line("GardenWest", 40, 52, 40, 76, gaps=(0,)))
    kids.append(fence_line("GardenNorth", 40, 76, 72, 76))
    neighbours = [(24, 44, -90, ROOF_BLUE, WALL_SAND), (24, 62, -90, ROOF_ORANGE, WALL_CREAM),
                  (24, 80, -90, ROOF_BLUE, WALL_CREAM), (86, 42, -90, ROOF_ORANGE, WALL_SAND),
                  (86, 60, -90, ROOF_BLUE, WALL_CREAM), (88, 82, 180, ROOF_ORANGE, WALL_CREAM),
                  (56, 88, 180, ROOF_BLUE, WALL_SAND)]
    for i, (x, z, yaw, roof, walls) in enumerate(neighbours):
        kids.append(house(x, z, yaw, roof, walls, name="House%d" % i))
    trees = [(44, 80), (70, 80), (76, 92), (36, 94), (96, 70), (96, 94), (40, 38), (72, 38),
             (68, 55), (16, 92), (34, 70), (34, 53)]
    kids.append(group("Trees", [inst("TreeRound" if i % 4 else "Bush", x, z, i * 47.0,
                                     name="Tree%d" % i) for i, (x, z) in enumerate(trees)]))
    kids.append(group("Spots", [
        spot("FoodBowl", 52.0, 61.0, y=0.16), spot("Bed", 49.5, 63.5, y=0.16),
        spot("TennisBall", 53.5, 58.8, y=0.16), spot("PitchingMachine", 64, 71),
    ]))
    # The garden between the fence's gate and the front of the house.
    kids.append(quests.zone(HERE, "GardenZone", "Home", 56, 55, (30, 2.5, 5.0)))
    kids += rides.home(HERE, kids)
    return group("Home", kids)


def arch(name, x, z):
    """A gateway over a path: two striped posts and a sign board."""
    kids = []
    for k, side in enumerate((-1, 1)):
        kids.append(box("Post%d" % k, (side * 3.4, 2.4, 0), (0.5, 4.8, 0.5), ROOF_RED,
                        collider="box"))
        kids.append(box("Band%d" % k, (side * 3.4, 3.2, 0), (0.55, 0.5, 0.55), PANEL))
        kids.append(shape("Knob%d" % k, "Sphere", (side * 3.4, 5.05, 0), (0.7, 0.7, 0.7), COIN))
    kids.append(box("Board", (0, 4.5, 0), (7.4, 1.1, 0.25), ROOF_BLUE))
    kids.append(box("BoardTrim", (0, 4.5, -0.14), (6.6, 0.6, 0.05), COIN))
    return {"name": name, "position": r3((x, height_at(x, z), z)), "children": kids}


def bunting(name, start, end, flags=9):
    """Pennants hanging along a sagging line from `start` to `end` (drawn only)."""
    colours = [ROOF_RED, COIN, ROOF_BLUE, LEAF_LIGHT, ACCENT, PINK]
    yaw = math.degrees(math.atan2(end[0] - start[0], end[2] - start[2])) + 90
    kids = []

    def at(t):
        p = [start[i] + (end[i] - start[i]) * t for i in range(3)]
        p[1] -= 1.2 * math.sin(math.pi * t)
        return p

    for k in range(flags + 1):
        a, b = at(k / (flags + 1)), at((k + 1) / (flags + 1))
        mid = [(a[i] + b[i]) / 2 for i in range(3)]
        length = math.dist(a, b)
        pitch = -math.degrees(math.asin((b[1] - a[1]) / length))
        kids.append(box("Rope%d" % k, mid, (0.04, 0.04, length), INK,
                        euler=(pitch, yaw - 90, 0), shadows=False))
    for k in range(flags):
        p = at((k + 1) / (flags + 1))
        p[1] -= 0.5
        kids.append(shape("Flag%d" % k, "Cone", p, (0.9, 1.0, 0.06), colours[k % len(colours)],
                          euler=(180, yaw, 0), shadows=False))
    return group(name, kids)


def fairground():
    kids = [flat("Ground", 60, -60, 56, 56, "#F1E3B8", top=0.04),
            flat("Entrance", 58, -20.5, 6, 23, PATH, top=0.05),
            inst("Carousel", 60, -56, name="Carousel")]
    kids.append(inst("FerrisWheel", 78, -74, 90, name="FerrisWheel"))
    for i, (x, z, yaw, colour) in enumerate([(44, -48, 135, ROOF_BLUE), (76, -48, -135, LEAF_DARK),
                                             (60, -88, 0, COIN)]):
        kids.append(inst("Stall", x, z, yaw, name="Kiosk%d" % i,
                         overrides=[colour_override("AwningStripe", colour)]))
    tents = [(38, -42, ROOF_BLUE), (82, -42, ROOF_RED), (38, -80, ROOF_ORANGE),
             (56, -84, ROOF_BLUE)]
    for i, (x, z, roof) in enumerate(tents):
        ov = [colour_override("Roof", roof)] if roof != ROOF_BLUE else None
        kids.append(inst("Tent", x, z, math.degrees(math.atan2(60 - x, -56 - z)),
                         name="Tent%d" % i, overrides=ov))
    for i, (x, z) in enumerate([(34, -34), (86, -34), (34, -86), (86, -86), (60, -36),
                                (60, -84)]):
        kids.append(inst("LampPost", x, z, name="Lamp%d" % i))
    for i, (x, z, yaw) in enumerate([(48, -72, 30), (72, -72, -30), (46, -40, 150)]):
        kids.append(inst("Bench", x, z, yaw, name="Bench%d" % i))
    kids.append(arch("Arch", 58, -31))
    # Strings of pennants from the carousel's mast height out to the lamps.
    lamps = [(34, -34), (86, -34), (34, -86), (86, -86)]
    for i, (x, z) in enumerate(lamps):
        kids.append(bunting("Bunting%d" % i, (60, 7.4, -56), (x, 4.3, z)))
    kids.append(fence_line("FenceEast", 92, -28, 92, -92))
    kids.append(fence_line("FenceSouth", 28, -92, 92, -92))
    kids.append(group("Spots", [spot("Attraction", 60, -56), spot("Portal", 84, -62),
                                spot("Ride", 44, -62), spot("Bomb", *games.BOMB_SPOT)]))
    kids.extend(games.fairground(HERE))
    kids.append(quests.zone(HERE, "ArchZone", "Fairground", 58, -33, (6.4, 3.0, 3.0)))
    kids += rides.fairground(HERE, kids)
    return group("Fairground", kids)


def woods():
    kids = [inst("Ramp", RAMP_FOOT[0], RAMP_FOOT[1], 180, name="Ramp")]
    rocks = [(-58, -60), (-70, -50), (-94, -66), (-36, -70), (-62, -96)]
    spots = [("AnimalSpawner0", -60, -40), ("AnimalSpawner1", -92, -94),
             ("AnimalSpawner2", -40, -94), ("Sled", SNOW_HILL[0] + 3, SNOW_HILL[1] + 3)]
    taken = [(x, z, 2.5) for x, z in rocks] + [(x, z, 4.0) for _, x, z in spots]

    def keep_clear(x, z):
        return ((abs(x - RAMP_FOOT[0]) < 6 and -70 < z < -38)  # the ramp and its landing
                or math.hypot(x - SNOW_HILL[0], z - SNOW_HILL[1]) < SNOW_HILL[3] * 0.7  # sled run
                or (abs(z + 40) < 3 and x > -42)  # the trail
                or max(abs(x), abs(z)) > 109
                or any(math.hypot(x - tx, z - tz) < r for tx, tz, r in taken))

    rng = random.Random(11)
    trees = [inst("TreePine" if i % 4 else "TreeRound", x, z, rng.uniform(0, 360),
                  name="Tree%d" % i)
             for i, (x, z) in enumerate(scatter(rng, 110, (-110, -26), (-110, -28), keep_clear))]
    kids.append(group("Trees", trees))
    kids.append(group("Rocks", [inst("Rock", x, z, i * 61.0, name="Rock%d" % i)
                                for i, (x, z) in enumerate(rocks)]))
    kids.append(flat("Trail", -24.5, -40, 31, 3, PATH, top=0.05))
    kids.append(group("Spots", [spot(name, x, z) for name, x, z in spots]))
    # The ramp's deck: its foot plus the 20-degree board's run and half the deck, going south.
    deck_z = RAMP_FOOT[1] - RAMP_LENGTH * math.cos(math.radians(RAMP_ANGLE)) - 2.5
    deck_top = height_at(*RAMP_FOOT) + RAMP_LENGTH * math.sin(math.radians(RAMP_ANGLE))
    kids.append(quests.zone(HERE, "DeckZone", "Deck", RAMP_FOOT[0], deck_z, (4.6, 1.6, 4.6),
                            y=deck_top))
    kids += vehicles.woods(HERE, kids)
    return group("Woods", kids)


def edges():
    """Pines and rocks on the hill ring, so the edge of the world reads as countryside."""
    rng = random.Random(5)
    kids = []
    i = 0
    for side in range(4):
        for k in range(18):
            t = -104 + k * 12 + rng.uniform(-3, 3)
            r = rng.uniform(104, 111)
            x, z = [(t, r), (t, -r), (r, t), (-r, t)][side]
            kids.append(inst("TreePine" if (k + side) % 3 else "TreeRound", x, z,
                             rng.uniform(0, 360), name="Tree%d" % i))
            i += 1
    return group("Edges", kids)


def clouds():
    return kit.clouds(PLACE)


def scene():
    spawn = kit.spawn_point(SPAWN, SPAWN_YAW)
    return {"objects": [
        environment(),
        ambience(),
        main_camera(),
        {"name": "MobileAdsManager", "template": "Ads/MobileAdsManager"},
        camera_rig("CameraDriven", 1.0, True),
        camera_rig("CameraDrivenSmall", 0.6, False),
        spawn,
        inst("Terrain", 0, 0, name="Terrain", y=0),
        bounds(),
        streets(),
        centre_square(),
        main_street(),
        park(),
        home(),
        fairground(),
        woods(),
        edges(),
        clouds(),
        # Navigation markers on the active quests' targets and on a giver with an offer.
        {"name": "QuestMarkers", "components": [{"type": "QuestMarkers"}]},
    ] + quests.roots() + games.roots(HERE)}


# ---------------------------------------------------------------------------------------------
# Output: compact arrays of numbers, one key a line elsewhere, so diffs stay readable.


def outputs():
    files = {os.path.join("assets", "scenes", "Town.json"): life.decorate(HERE, scene()),
             os.path.join("assets", "quests", "Town.json"): quests.quest_file()}
    items.furnish(files[os.path.join("assets", "scenes", "Town.json")], HERE,
                  files[os.path.join("assets", "quests", "Town.json")])
    animals.furnish(files[os.path.join("assets", "scenes", "Town.json")], HERE)
    vehicles.add_quests(files[os.path.join("assets", "scenes", "Town.json")],
                        files[os.path.join("assets", "quests", "Town.json")])
    games.add_quest(files[os.path.join("assets", "scenes", "Town.json")],
                    files[os.path.join("assets", "quests", "Town.json")])
    life.add_quest(files[os.path.join("assets", "scenes", "Town.json")],
                   files[os.path.join("assets", "quests", "Town.json")])
    files.update(animals.templates(HERE))
    for name, make in TEMPLATES.items():
        files[os.path.join("assets", "templates", "Town", name + ".json")] = make()
    for name, make in games.templates().items():
        files[os.path.join("assets", "templates", "OutDoor", name + ".json")] = make()
    return {path: dumps(data) + "\n" for path, data in files.items()}


if __name__ == "__main__":
    sys.exit(kit.run(outputs, __doc__.splitlines()[0]))
