#!/usr/bin/env python3
"""Writes the magic garden behind the portal ("Scene6"): assets/scenes/Scene6.json, its quests
and its props (templates/Scene6/).

A small garden at dusk: a hedge maze with a glowing heart, a ring of glowing flowers, floating
stones that climb to a sky platform, a moon pool to swim in, and the return door that leads
back to the scene the dog came from. The dog starts just north of the door looking north to
the maze.

    python3 tools/areas/make_scene6.py [--check]
"""

import math
import random
import sys

import area_kit as ak
import scene_kit as kit
from scene_kit import box, box_collider, flat, group, shape, template

HALF = 52.0
SPAWN = (0.0, -34.0)
DOOR = (0.0, -39.0)
MAZE = (0.0, 16.0)  # centre of the maze
MAZE_CELLS, MAZE_CELL = 7, 4.0
POOL = (-30.0, -8.0)
POOL_DEEP, POOL_SHORE = 4.5, 8.0
STONES = (30.0, -6.0)  # foot of the floating stones
RING = (-26.0, 30.0)

MAGIC_GRASS = "#5E9E7A"
MAGIC_HILL = "#7A8FC9"
HEDGE = "#2F7A52"
HEDGE_TOP = "#3E9464"
GLOW_PINK = "#FF8AD8"
GLOW_CYAN = "#7CF2F0"
GLOW_GOLD = "#FFE27A"
MOON_WATER = "#7A7CF0"
STONE_VIOLET = "#8D86B8"


def raw_height(x, z):
    h = ak.hill_ring(x, z, HALF, height=7.0, width=14.0, seed=6.0)
    n = math.hypot(x - POOL[0], z - POOL[1])
    if n < POOL_SHORE:
        h -= ak.POND_DEPTH * kit.smoothstep((POOL_SHORE - n) / (POOL_SHORE - POOL_DEEP))
    return h


def kind(cx, cy, cz):
    return "hill" if cy > 2.0 else "grass"


AREA = ak.Area(
    "Scene6", HALF, raw_height, kind, {"grass": MAGIC_GRASS, "hill": MAGIC_HILL},
    SPAWN, 0.0, "Music/Garden",
    [("Garden", 0, 0, 2 * HALF, 2 * HALF, ["Ambience/Night"], ["Ambience/Chime"])],
    sky={"fogColor": "#8C7FB8", "fogStartDistance": 30, "fogEndDistance": 160,
         "skyTopColor": "#3B3A7A", "skyHorizonColor": "#C99AD6", "skyGroundColor": "#5B5F8F",
         "ambientSkyColor": "#9C95D8", "ambientGroundColor": "#5C5A7A", "ambientIntensity": 1.1,
         "sunTint": "#FFD9F0", "shadowStrength": 0.4},
    hour=18.5, sun_euler=(18, 230, 0), cloud="#E7D3F2", lane=28.0,
    display="the garden")


# ---------------------------------------------------------------------------------------------
# Props.


def glow_flower_template():
    kids = [shape("Stem", "Cylinder", (0, 0.45, 0), (0.08, 0.45, 0.08), HEDGE_TOP),
            shape("Bloom", "Sphere", (0, 1.0, 0), (0.55, 0.4, 0.55), GLOW_PINK,
                  emission="#B0307A", shadows=False),
            shape("Heart", "Sphere", (0, 1.08, 0), (0.22, 0.22, 0.22), GLOW_GOLD,
                  emission="#A08010", shadows=False),
            shape("Leaf", "Sphere", (0.2, 0.3, 0), (0.4, 0.08, 0.2), HEDGE_TOP)]
    return template("GlowFlower", kids)


def floating_stone_template():
    """A flat stone hanging in the air, a step to jump onto, with a faint glow under it."""
    kids = [shape("Stone", "Cylinder", (0, -0.25, 0), (2.6, 0.25, 2.6), STONE_VIOLET),
            shape("Under", "Cone", (0, -0.9, 0), (2.2, 0.8, 2.2), STONE_VIOLET, euler=(180, 0, 0)),
            shape("Rune", "Cylinder", (0, 0.01, 0), (1.2, 0.01, 1.2), GLOW_CYAN,
                  emission="#208A88", shadows=False)]
    return template("FloatingStone", kids, [box_collider((0, -0.25, 0), (2.4, 0.5, 2.4))])


def hedge_template():
    """A 4 m hedge section along x, centred on its origin."""
    kids = [box("Hedge", (0, 1.3, 0), (4.6, 2.6, 1.0), HEDGE),
            box("Top", (0, 2.65, 0), (4.5, 0.15, 0.9), HEDGE_TOP, shadows=False)]
    return template("Hedge", kids, [box_collider((0, 1.3, 0), (4.6, 2.6, 1.0))])


AREA.templates.update({"GlowFlower": glow_flower_template, "FloatingStone": floating_stone_template,
                       "Hedge": hedge_template})


# ---------------------------------------------------------------------------------------------
# Places.


def maze_walls(seed=61):
    """A perfect maze on a grid of cells, carved from the centre by a seeded depth-first walk:
    the wall segments left standing, as (x, z, along-x) in cell units, and the south gate."""
    n = MAZE_CELLS
    rng = random.Random(seed)
    open_ = set()
    seen = {(n // 2, n // 2)}
    stack = [(n // 2, n // 2)]
    while stack:
        cx, cz = stack[-1]
        nexts = [(cx + dx, cz + dz) for dx, dz in ((1, 0), (-1, 0), (0, 1), (0, -1))
                 if 0 <= cx + dx < n and 0 <= cz + dz < n and (cx + dx, cz + dz) not in seen]
        if not nexts:
            stack.pop()
            continue
        nx, nz = rng.choice(nexts)
        open_.add(frozenset(((cx, cz), (nx, nz))))
        seen.add((nx, nz))
        stack.append((nx, nz))
    gate = n // 2
    walls = []
    for i in range(n):
        for k in range(n + 1):  # walls along x between rows k-1 and k
            if k == 0 and i == gate:
                continue
            if 0 < k < n and frozenset(((i, k - 1), (i, k))) in open_:
                continue
            walls.append((i + 0.5, k, True))
    for k in range(n):
        for i in range(n + 1):  # walls along z between columns i-1 and i
            if 0 < i < n and frozenset(((i - 1, k), (i, k))) in open_:
                continue
            walls.append((i, k + 0.5, False))
    return walls


def maze():
    a = AREA
    size = MAZE_CELLS * MAZE_CELL
    x0, z0 = MAZE[0] - size / 2, MAZE[1] - size / 2
    kids = []
    for j, (u, v, along_x) in enumerate(maze_walls()):
        x, z = x0 + u * MAZE_CELL, z0 + v * MAZE_CELL
        kids.append(a.inst("Hedge", x, z, 0 if along_x else 90, name="Hedge%d" % j))
    kids.append(shape("Heart", "Sphere", (MAZE[0], a.height_at(*MAZE) + 1.2, MAZE[1]),
                      (1.0, 1.0, 1.0), GLOW_GOLD, emission="#C09020"))
    kids.append({"name": "Sparkles", "position": kit.r3((MAZE[0], 1.2, MAZE[1])), "components": [{
        "type": "ParticleSystem", "fields": {
            "startLifetime": 2.5, "startSpeed": 0.8, "startSize": 0.16, "endSize": 0.04,
            "startColor": [1.0, 0.95, 0.6, 1.0], "endColor": [1.0, 0.6, 0.9, 0.0],
            "gravityModifier": -0.05, "emissionRate": 10, "coneAngle": 60,
            "shapeRadius": 0.8, "maxParticles": 30}}]})
    kids.append(a.zone("HeartZone", "MazeHeart", MAZE[0], MAZE[1], (3, 3, 3)))
    kids.append(a.zone("GateZone", "Maze", MAZE[0], z0 + 1.5, (3.5, 3, 2.5)))
    return group("Maze", kids)


def stones():
    """Floating stones spiralling up from the lawn to a platform 7 m up."""
    a = AREA
    x0, z0 = STONES
    kids = []
    top = 0.0
    for i in range(9):
        ang = i * 44.0
        r = 6.0
        dx, _, dz = kit.rotate((0, 0, r), (0, ang, 0))
        top = 0.8 + i * 0.75
        kids.append(a.inst("FloatingStone", x0 + dx, z0 + dz, ang, name="Stone%d" % i,
                           y=a.height_at(x0, z0) + top))
    ptop = a.height_at(x0, z0) + top + 0.75
    kids.append(group("Platform", [
        shape("Disc", "Cylinder", (0, -0.3, 0), (5.0, 0.3, 5.0), STONE_VIOLET, collider={
            "center": [0, 0, 0], "size": [1, 2, 1]}),
        shape("Rune", "Cylinder", (0, 0.01, 0), (3.0, 0.01, 3.0), GLOW_PINK, emission="#8A2A70",
              shadows=False)],
        position=kit.r3((x0, ptop, z0))))
    kids.append(a.zone("SkyZone", "SkyStones", x0, z0, (4, 2.5, 4), y=ptop))
    return group("FloatingStones", kids)


def pool():
    a = AREA
    x, z = POOL
    side = 2 * (POOL_SHORE + 1)
    kids = [ak.water("MoonPool", x, z, side, side, swim=(2 * POOL_DEEP * 0.7, 2 * POOL_DEEP * 0.7),
                     place="MoonPool", colour=MOON_WATER)]
    for i in range(6):
        px, _, pz = kit.rotate((0, 0, POOL_SHORE + 1.2), (0, i * 60 + 15, 0))
        kids.append(a.inst("GlowFlower", x + px, z + pz, i * 60.0, name="Flower%d" % i))
    return group("MoonPool", kids)


def ring():
    a = AREA
    x, z = RING
    kids = []
    colours = [GLOW_PINK, GLOW_CYAN, GLOW_GOLD]
    for i in range(12):
        px, _, pz = kit.rotate((0, 0, 6.0), (0, i * 30, 0))
        ov = None
        if i % 3:
            ov = [kit.colour_override("Bloom", colours[i % 3])]
        kids.append(a.inst("GlowFlower", x + px, z + pz, i * 30.0, name="Flower%d" % i,
                           overrides=ov, scale=(1.4, 1.4, 1.4)))
    kids.append(a.zone("RingZone", "FlowerRing", x, z, (7, 3, 7)))
    return group("FlowerRing", kids)


def door():
    a = AREA
    x, z = DOOR
    kids = [a.inst("Scenery/ReturnDoor", x, z, 0, name="ReturnDoor"),
            flat("Path", x, z + 8, 3, 14, "#B9A7D9", top=0.05)]
    return group("Gate", kids)


def garden():
    rng = random.Random(63)
    size = MAZE_CELLS * MAZE_CELL

    def keep_clear(x, z):
        return ((abs(x - MAZE[0]) < size / 2 + 3 and abs(z - MAZE[1]) < size / 2 + 3)
                or math.hypot(x - POOL[0], z - POOL[1]) < POOL_SHORE + 2
                or math.hypot(x - STONES[0], z - STONES[1]) < 9
                or math.hypot(x - RING[0], z - RING[1]) < 8
                or (abs(x - DOOR[0]) < 5 and z < -28))

    kids = [AREA.inst("GlowFlower", x, z, rng.uniform(0, 360), name="Flower%d" % i,
                      overrides=[kit.colour_override("Bloom", [GLOW_PINK, GLOW_CYAN,
                                                               GLOW_GOLD][i % 3])])
            for i, (x, z) in enumerate(AREA.scatter(rng, 40, (-44, 44), (-44, 44), keep_clear,
                                                    gap=3))]
    trees = [AREA.inst("Town/TreeRound", x, z, rng.uniform(0, 360), name="Tree%d" % i,
                       overrides=[kit.colour_override("Crown", "#7E6BC4"),
                                  kit.colour_override("CrownTop", "#B59CE8"),
                                  kit.colour_override("CrownSide", "#B59CE8")])
             for i, (x, z) in enumerate(AREA.scatter(rng, 16, (-44, 44), (-44, 44), keep_clear,
                                                     gap=8))]
    motes = {"name": "Motes", "position": [0, 3, 0], "components": [{
        "type": "ParticleSystem", "fields": {
            "startLifetime": 8, "startSpeed": 0.25, "startSize": 0.12, "endSize": 0.06,
            "startColor": [0.7, 1.0, 0.95, 0.9], "endColor": [1.0, 0.7, 0.95, 0.0],
            "gravityModifier": -0.01, "emissionRate": 14, "coneAngle": 90,
            "shapeRadius": 30, "maxParticles": 120, "worldSpace": True}}]}
    return group("Garden", [group("Flowers", kids), group("Trees", trees), motes])


AREA.add(maze(), stones(), pool(), ring(), door(), garden())
AREA.keeper_at(-6, -26, "Luna the Wise", "Secrets of the garden", ("#B8B0E8", "#6E62B0",
                                                                   GLOW_CYAN, "#3B3A7A"))

AREA.visit_quest("GardenMaze", "Into the maze", "Find the gate of the hedge maze, north of the "
                 "door.", "Maze/GateZone", "Maze", "Enter the maze", 10)
AREA.visit_quest("GardenHeart", "The glowing heart", "Find your way to the glowing heart in the "
                 "middle of the maze.", "Maze/Heart", "MazeHeart", "Reach the maze's heart", 25)
AREA.visit_quest("GardenStones", "Stepping on air", "Jump up the floating stones to the sky "
                 "platform in the east.", "FloatingStones/Platform", "SkyStones",
                 "Stand on the sky platform", 25)
AREA.visit_quest("GardenPool", "Moon pool", "Swim in the moon pool in the west.",
                 "MoonPool/Flower0", "MoonPool", "Swim in the moon pool", 15)
AREA.visit_quest("GardenRing", "The flower ring", "Stand in the middle of the ring of glowing "
                 "flowers.", "FlowerRing/Flower0", "FlowerRing", "Enter the flower ring", 10)

ak.add_bones(AREA, [(-20, 6), (20, 34), (-30, -22), (30, 12), (-26, 30), (-36, -36)])

if __name__ == "__main__":
    sys.exit(kit.run(AREA.outputs, __doc__.splitlines()[0]))
