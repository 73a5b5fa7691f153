#!/usr/bin/env python3
"""Writes the farm ("Farm"): assets/scenes/Farm.json, its quests and its props (templates/Farm/).

A farmyard between a red barn and a farmhouse, fields in stripes to the east, a duck pond to
the west, a sheep pen and an orchard to the north, all inside low hills. The dog starts on the
track south of the yard, looking north up it.

    python3 tools/areas/make_farm.py [--check]
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "town"))
import area_kit as ak  # noqa: E402
import town_animals  # noqa: E402  (the town's wild animals and their rig)
import scene_kit as kit  # noqa: E402
import town_vehicles  # noqa: E402  (the town's boat, delivery sled and vegetable baskets)
from scene_kit import box, box_collider, flat, gable_roof, group, shape, template  # noqa: E402

HALF = 84.0
SPAWN = (0.0, -44.0)
POND = (-46.0, -30.0)
BARN = (-20.0, 22.0)
HOUSE = (20.0, 24.0)
PEN = (-46.0, 40.0)  # centre of the sheep pen, 20 m square, its gate in the south side
HERDED = ("Animal", "Pen")  # what the pen's fold sends for the sheep driven in
HAY = (-8.0, 6.0)  # the hay stack beside the barn

RED_BARN = "#C8423B"
BARN_TRIM = "#F6EBD9"
WHEAT = "#EBC95A"
SOIL = "#9A6B45"
CROP = "#6FB552"
DIRT = "#D7B98A"
HAY_GOLD = "#E6C15C"
TRACTOR_GREEN = "#4C9A48"
FARM_GRASS = "#86C45E"


def raw_height(x, z):
    h = ak.hill_ring(x, z, HALF, seed=1.0)
    h += ak.mound(x, z, 54, 56, 3.0, 16)  # a grassy knoll in the north-east
    h += ak.mound(x, z, -62, -64, 2.4, 14)
    h += ak.pond_hollow(x, z, *POND)
    return h


def kind(cx, cy, cz):
    if cy > 3.0:
        return "hill"
    return "grass"


AREA = ak.Area(
    "Farm", HALF, raw_height, kind, {"grass": FARM_GRASS, "hill": kit.HILL_GRASS},
    SPAWN, 0.0, "Music/Farm",
    [("Yard", 0, 14, 70, 44, ["Ambience/Birds"], ["Ambience/Chirp"]),
     ("Fields", 50, -34, 60, 70, ["Ambience/Wind", "Ambience/Birds"], ["Ambience/Chirp"]),
     ("Farm", 0, 0, 2 * HALF, 2 * HALF, ["Ambience/Birds"], ["Ambience/Chirp"])],
    sky={"fogColor": "#E8E2CC", "skyHorizonColor": "#F3E9CF", "skyGroundColor": "#D4C79A",
         "sunTint": "#FFEBC8"},
    hour=10, sun_euler=(46, 150, 0), display="the farm")


# ---------------------------------------------------------------------------------------------
# Props.


def barn_template():
    w, d, h = 12.0, 10.0, 5.0
    kids = [
        box("Walls", (0, h / 2, 0), (w, h, d), RED_BARN),
        gable_roof(w, d, h, 3.6, kit.INK, overhang=0.5),
        box("Door", (0, 1.9, d / 2 + 0.05), (4.2, 3.8, 0.1), RED_BARN),
        box("DoorFrame", (0, 1.9, d / 2 + 0.03), (4.8, 4.1, 0.06), BARN_TRIM),
        box("CrossA", (0, 1.9, d / 2 + 0.12), (0.3, 5.3, 0.06), BARN_TRIM, euler=(0, 0, 42)),
        box("CrossB", (0, 1.9, d / 2 + 0.12), (0.3, 5.3, 0.06), BARN_TRIM, euler=(0, 0, -42)),
        box("Loft", (0, 5.7, d / 2 + 0.05), (1.8, 1.4, 0.1), BARN_TRIM),
        box("LoftHatch", (0, 5.7, d / 2 + 0.1), (1.4, 1.0, 0.06), kit.WOOD),
        box("CornerA", (w / 2, h / 2, d / 2), (0.3, h, 0.3), BARN_TRIM),
        box("CornerB", (-w / 2, h / 2, d / 2), (0.3, h, 0.3), BARN_TRIM),
        shape("Silo", "Cylinder", (w / 2 + 2.6, 4.5, -2.0), (3.6, 4.5, 3.6), kit.STONE),
        shape("SiloTop", "Sphere", (w / 2 + 2.6, 9.0, -2.0), (3.7, 2.4, 3.7), kit.ROOF_BLUE),
    ]
    return template("Barn", kids, [box_collider((0, h / 2, 0), (w, h, d)),
                                   {"type": "CapsuleCollider", "fields": {
                                       "center": [w / 2 + 2.6, 4.5, -2.0], "radius": 1.8,
                                       "height": 9.0, "direction": 1}}])


def farmhouse_template():
    w, d, h = 10.0, 8.0, 3.6
    kids = [
        box("Walls", (0, h / 2, 0), (w, h, d), kit.WALL_CREAM),
        gable_roof(w, d, h, 2.8, kit.ROOF_ORANGE),
        box("Porch", (0, 0.15, d / 2 + 1.2), (6.0, 0.3, 2.4), kit.WOOD_LIGHT, shadows=False),
        box("PorchRoof", (0, 2.9, d / 2 + 1.2), (6.4, 0.15, 2.6), kit.WOOD),
        box("PostA", (-2.8, 1.5, d / 2 + 2.3), (0.2, 2.8, 0.2), kit.WOOD),
        box("PostB", (2.8, 1.5, d / 2 + 2.3), (0.2, 2.8, 0.2), kit.WOOD),
        box("Door", (0, 1.1, d / 2 + 0.04), (1.2, 2.1, 0.1), kit.ROOF_BLUE),
        box("WindowL", (-3.0, 2.0, d / 2 + 0.04), (1.4, 1.1, 0.1), kit.WINDOW),
        box("WindowR", (3.0, 2.0, d / 2 + 0.04), (1.4, 1.1, 0.1), kit.WINDOW),
        box("Chimney", (-2.5, h + 2.4, -1.0), (0.8, 1.8, 0.8), kit.STONE_DARK),
        shape("Flowers", "Sphere", (-3.0, 0.6, d / 2 + 0.4), (1.6, 0.5, 0.5), kit.PINK),
    ]
    return template("Farmhouse", kids, [box_collider((0, h / 2, 0), (w, h, d)),
                                        box_collider((0, 0.15, d / 2 + 1.2), (6.0, 0.3, 2.4))])


def hay_bale_template():
    """A round bale lying on its side: 1.3 m tall, a step the dog can jump onto."""
    kids = [shape("Bale", "Cylinder", (0, 0.65, 0), (1.3, 0.8, 1.3), HAY_GOLD, euler=(0, 0, 90)),
            shape("Band", "Cylinder", (0, 0.65, 0), (1.32, 0.08, 1.32), SOIL, euler=(0, 0, 90))]
    return template("HayBale", kids, [box_collider((0, 0.65, 0), (1.6, 1.3, 1.2))])


def tractor_parts(body_colour, cab=kit.WINDOW, hubs=kit.COIN, wheels=True):
    kids = [
        box("Body", (0, 1.2, 0.4), (1.6, 1.0, 2.6), body_colour),
        box("Cab", (0, 2.3, -0.4), (1.5, 1.3, 1.4), cab),
        box("CabRoof", (0, 3.0, -0.4), (1.7, 0.12, 1.6), body_colour),
        box("Grille", (0, 1.2, 1.72), (1.2, 0.7, 0.06), kit.INK),
        shape("Exhaust", "Cylinder", (0.5, 2.2, 1.1), (0.12, 0.6, 0.12), kit.INK),
    ]
    for i, (x, z, r) in enumerate(TRACTOR_WHEELS if wheels else []):
        kids.append(shape("Wheel%d" % i, "Cylinder", (x, r / 2, z), (r, 0.22, r), kit.INK,
                          euler=(0, 0, 90)))
        kids.append(shape("Hub%d" % i, "Cylinder", (x * 1.12, r / 2, z), (r * 0.45, 0.04, r * 0.45),
                          hubs, euler=(0, 0, 90)))
    return kids


TRACTOR_WHEELS = [(-1.0, -0.7, 1.7), (1.0, -0.7, 1.7), (-0.9, 1.2, 1.0), (0.9, 1.2, 1.0)]


def tractor_template():
    """The tractor, breakable like the town's cars: bumps dent it, then it bursts into a wreck
    (the town's crash and blast effects and sounds)."""
    tv = town_vehicles
    kids = [{"name": "Intact", "children": tractor_parts(TRACTOR_GREEN)},
            {"id": "smoke", "name": "SmokeAnchor", "position": [0, 1.9, 1.4]}]
    comps = [
        tv.body(2.0, kinematic=True),
        box_collider((0, 1.3, 0.2), (2.4, 2.4, 3.4)),
        {"type": "CarBreakable", "fields": {
            "UseHp": True, "MaxHp": 100.0, "CollisionTemplates": tv.EFFECTS,
            "ExplosiveEffectsTemplates": "Town/CarBlast", "VehicleSmokeTrans": {"ref": "smoke"},
            "CollisionSounds": tv.CRASH_SOUNDS, "BreakingSounds": tv.BREAK_SOUNDS,
            "BrokenTemplates": ["Farm/TractorDamaged", "Farm/TractorWreck"],
            "ApplyExplosionForce": True, "ExplosionForce": 140.0, "ExplosionRadius": 6.0}},
        ak.sender("Destroy", "Car"),
    ]
    return template("Tractor", kids, comps, layer="Car")


def tractor_damaged_template():
    kids = tractor_parts("#3E7E3B", cab="#7FA6B4")
    kids += [shape("Dent%d" % i, "Sphere", p, (0.45, 0.32, 0.4), town_vehicles.SCORCH,
                   shadows=False)
             for i, p in enumerate([(0.78, 1.3, 1.0), (-0.8, 1.1, 0.0), (0.2, 3.0, -0.4)])]
    return template("TractorDamaged", kids)


def tractor_wreck_template():
    tv = town_vehicles
    kids = tractor_parts(tv.SCORCH, cab="#2E3440", hubs=tv.SCORCH_DARK, wheels=False)
    kids.append(box("Soot", (0, 0.02, 0.2), (2.6, 0.03, 3.8), tv.SCORCH_DARK, shadows=False))
    for i, (x, z, r) in enumerate(TRACTOR_WHEELS):
        kids.append(tv.loose("Wheel%d" % i, "Cylinder", (x, r / 2, z), (r, 0.22, r), tv.TYRE,
                             euler=(0, 0, 90)))
    return template("TractorWreck", kids)


def scarecrow_template():
    kids = [
        box("Pole", (0, 1.1, 0), (0.12, 2.2, 0.12), kit.WOOD),
        box("Arms", (0, 1.6, 0), (1.8, 0.1, 0.1), kit.WOOD),
        box("Shirt", (0, 1.5, 0), (0.7, 0.8, 0.35), kit.ROOF_BLUE),
        box("Patch", (0.15, 1.4, 0.18), (0.2, 0.2, 0.02), kit.ROOF_RED),
        shape("Head", "Sphere", (0, 2.2, 0), (0.5, 0.55, 0.5), HAY_GOLD),
        shape("HatBrim", "Cylinder", (0, 2.45, 0), (0.8, 0.02, 0.8), SOIL),
        shape("HatTop", "Cone", (0, 2.7, 0), (0.45, 0.5, 0.45), SOIL),
    ]
    return template("Scarecrow", kids, [{"type": "CapsuleCollider", "fields": {
        "center": [0, 1.2, 0], "radius": 0.3, "height": 2.4, "direction": 1}}])


def trough_template():
    kids = [box("Trough", (0, 0.3, 0), (2.4, 0.6, 0.8), kit.WOOD),
            box("Water", (0, 0.55, 0), (2.2, 0.05, 0.6), kit.WATER, shadows=False)]
    return template("Trough", kids, [box_collider((0, 0.3, 0), (2.4, 0.6, 0.8))])


def coop_template():
    kids = [box("Hutch", (0, 0.9, 0), (2.4, 1.2, 1.8), kit.WALL_SAND),
            gable_roof(2.4, 1.8, 1.5, 0.9, RED_BARN, overhang=0.2),
            box("Ramp", (0, 0.35, 1.3), (0.6, 0.06, 1.2), kit.WOOD, euler=(-25, 0, 0)),
            box("Door", (0, 0.8, 0.92), (0.5, 0.5, 0.04), kit.INK)]
    for i, (x, z) in enumerate([(-1, -0.8), (1, -0.8), (-1, 0.8), (1, 0.8)]):
        kids.append(box("Leg%d" % i, (x, 0.15, z), (0.12, 0.3, 0.12), kit.WOOD))
    return template("Coop", kids, [box_collider((0, 0.9, 0), (2.4, 1.6, 1.8))])


AREA.templates.update({"Barn": barn_template, "Farmhouse": farmhouse_template,
                       "HayBale": hay_bale_template, "Tractor": tractor_template,
                       "TractorDamaged": tractor_damaged_template,
                       "TractorWreck": tractor_wreck_template,
                       "Scarecrow": scarecrow_template, "Trough": trough_template,
                       "Coop": coop_template})


# ---------------------------------------------------------------------------------------------
# Places.


def yard():
    a = AREA
    kids = [flat("Track", 0, -26, 5, 44, DIRT, top=0.05),
            flat("Yard", 0, 12, 44, 28, DIRT, top=0.04),
            a.inst("Barn", BARN[0], BARN[1], 180, name="Barn"),
            a.inst("Farmhouse", HOUSE[0], HOUSE[1], 180, name="Farmhouse"),
            a.inst("Tractor", 12, 4, -35, name="Tractor"),
            dict(a.inst("Town/Stall", 9, -12, 90, name="VegetableStall"), components=[
                {"type": "VegShopControl", "fields": {"Vegetables": [
                    {"path": "Yard/Market/" + b[0]} for b in town_vehicles.BASKETS]}}]),
            a.inst("Trough", -4, 14, 90, name="Trough"),
            a.inst("Coop", 30, 10, -60, name="HenHouse"),
            a.inst("Town/Bench", 22, 17.5, 180, name="Bench")]
    # The hay stack: a ring of bales with two on top, climbable from the bales beside it.
    bales = [(0, 0, 0, 0), (1.7, 0, 0, 0), (3.4, 0, 0, 0), (0.85, 0, 1.5, 0), (2.55, 0, 1.5, 0),
             (1.7, 1.3, 0.75, 0), (-1.8, 0, -1.4, 30)]
    for i, (dx, dy, dz, yaw) in enumerate(bales):
        x, z = HAY[0] + dx, HAY[1] + dz
        kids.append(a.inst("HayBale", x, z, yaw, name="HayBale%d" % i,
                           y=a.height_at(x, z) + dy))
    kids.append(a.zone("HayTopZone", "HayTop", HAY[0] + 1.7, HAY[1] + 0.75, (1.6, 1.2, 1.2),
                       y=a.height_at(*HAY) + 2.6))
    kids.append(a.zone("BarnZone", "Barn", BARN[0], BARN[1] - 7, (6, 3, 3)))
    kids.append(a.fence_line("YardFenceWest", -26, -6, -26, 10, section="Town/Fence",
                             post="Town/FencePost"))
    kids.append(a.fence_line("YardFenceEast", 26, -6, 40, -6, section="Town/Fence",
                             post="Town/FencePost"))
    for i, (x, z) in enumerate([(-6, -4), (6, 30), (-14, -2)]):
        kids.append(a.inst("Town/LampPost", x, z, name="Lamp%d" % i))
    kids.append(market())
    hen = ak.animal(AREA, "Hen", "Rabbit", s=0.45, body=kit.PANEL, belly=kit.PANEL,
                    face=kit.PANEL, snout=kit.COIN, leg=kit.COIN, voice="Audio/Squeak",
                    head=lambda s: [kit.shape("Comb", "Sphere", (0, 0.36 * s, 0.1 * s),
                                              (0.1 * s, 0.14 * s, 0.18 * s), RED_BARN)],
                    tail=lambda s: [kit.shape("Feathers", "Cone", (0, 0.12 * s, 0.08 * s),
                                              (0.22 * s, 0.3 * s, 0.1 * s), kit.PANEL,
                                              euler=(-30, 0, 0))])
    kids.append(ak.spawner(AREA, "HenSpawner", 30, 14, [hen], 4, 4))
    kids.append(group("Spots", [
        a.spot("Tractor", 12, 4), a.spot("Sled", 5, -16), a.spot("Hen0", 28, 14),
        a.spot("Hen1", 33, 6), a.spot("Hen2", 26, 4), a.spot("FoodBowl", 18, 30.5),
        a.spot("Bed", 23, 30.5), a.spot("Dog", -2, 18)]))
    return group("Yard", kids)


def market():
    """The town's delivery sled and the stall's baskets: harness the sled, tap a basket, buy,
    and the vegetables pile up on the sled."""
    a = AREA
    kids = [a.inst("Town/DeliverySled", 5, -16, 180, name="Sled")]
    for name, kind, price, dx in town_vehicles.BASKETS:
        # Along the stall's counter, which faces the track (west).
        o = a.inst("Town/" + name, 9 - 1.45, -12 + dx, -90, name=name)
        o["components"] = [
            {"type": "VegetableItem", "fields": {
                "vegName": kind, "prices": price, "score": 5, "vegObj": "Town/" + kind,
                "dropClip": "Audio/Thunk"}},
            ak.sender("Buy", "Vegetable")]
        kids.append(o)
    return group("Market", kids)


def fields():
    """Stripes of wheat, crops and ploughed soil east of the track, with the scarecrow."""
    a = AREA
    kids = []
    colours = [WHEAT, CROP, SOIL, WHEAT, CROP, SOIL, WHEAT]
    for i, c in enumerate(colours):
        kids.append(flat("Stripe%d" % i, 50, -64 + i * 8 + 4, 44, 7.4, c, top=0.06))
    # Rows of crops on the green stripes: low bushes to run between.
    for i, sz in enumerate((-52, -28)):
        for k in range(7):
            kids.append(shape("Crop%d_%d" % (i, k), "Sphere", (32 + k * 6, 0.35, sz),
                              (1.2, 0.7, 1.2), kit.LEAF_DARK))
    kids.append(a.inst("Scarecrow", 50, -40, 200, name="Scarecrow"))
    kids.append(a.zone("ScarecrowZone", "Scarecrow", 50, -40, (6, 3, 6)))
    kids.append(a.fence_line("FieldFenceNorth", 28, -8, 72, -8, gaps=(0,),
                             section="Town/Fence", post="Town/FencePost"))
    kids.append(group("Spots", [a.spot("Rabbit", 62, -20)]))
    return group("Fields", kids)


def duck_pond():
    a = AREA
    cx, cz = POND
    kids = [a.inst("Town/Pond", cx, cz, name="Pond", y=0, overrides=[
        {"path": "SwimZone", "components": [ak.sender(ak.VISIT, "Pond"), {"type": "QuestTrigger"}]}])]
    for i, ang in enumerate((20, 150, 260)):
        x, _, z = kit.rotate((0, 0, 5 + i), (0, ang, 0))
        kids.append(group("Duck%d" % i, [
            shape("Body", "Sphere", (0, 0.15, 0), (0.6, 0.4, 0.9), kit.PANEL),
            shape("Head", "Sphere", (0, 0.45, 0.35), (0.32, 0.32, 0.32), kit.LEAF_DARK),
            shape("Bill", "Sphere", (0, 0.42, 0.55), (0.16, 0.08, 0.2), kit.ACCENT)],
            position=kit.r3((cx + x, ak.WATER_LEVEL, cz + z)), euler=[0, ang + 90, 0]))
    kids.append(group("Spots", [a.spot("Boat", cx + 7.5, cz - 7.5, y=ak.WATER_LEVEL)]))
    kids.append(a.inst("Town/Boat", cx + 7.5, cz - 7.5, -45, name="Boat",
                       y=town_vehicles.BOAT_REST))
    return group("DuckPond", kids)


def pen():
    """The sheep pen: a fenced square with a gate facing the yard; sheep are herded in."""
    a = AREA
    x, z = PEN
    kids = [a.fence_line("FenceSouth", x - 10, z - 10, x + 10, z - 10, gaps=(2,),
                         section="Town/Fence", post="Town/FencePost"),
            a.fence_line("FenceEast", x + 10, z - 10, x + 10, z + 10, section="Town/Fence",
                         post="Town/FencePost"),
            a.fence_line("FenceNorth", x + 10, z + 10, x - 10, z + 10, section="Town/Fence",
                         post="Town/FencePost"),
            a.fence_line("FenceWest", x - 10, z + 10, x - 10, z - 10, section="Town/Fence",
                         post="Town/FencePost"),
            a.inst("Trough", x + 4, z + 6, name="Trough"),
            # The fold counts the first sheep driven in while it runs from the dog.
            {"name": "Fold", "layer": "Trigger",
             "position": kit.r3((x, a.height_at(x, z), z)), "components": [
                 {"type": "BoxCollider", "fields": {"isTrigger": True, "center": [0, 1.5, 0],
                                                    "size": [18, 3, 18]}},
                 {"type": "QuestSend", "fields": {
                     "wildAniaml": {"path": "SheepPen/Sheep/Sheep0",
                                    "component": "SceneWildAnimalAction"},
                     "tiggerLayer": ["Enemy"], "value": 5, "score": 25}},
                 ak.sender(*HERDED)]}]
    spots = [(-24, 58), (-14, 50), (-30, 66), (-20, 70)]
    kids.append(group("Spots", [a.spot("Sheep%d" % i, px, pz) for i, (px, pz) in
                                enumerate(spots)]))
    kids.append(group("Sheep", [a.inst("Animals/Sheep", px, pz, i * 70.0, name="Sheep%d" % i)
                                for i, (px, pz) in enumerate(spots)]))
    return group("SheepPen", kids)


def orchard():
    a = AREA
    kids = []
    i = 0
    for row in range(3):
        for col in range(6):
            x, z = 8 + col * 8 + (row % 2) * 4, 46 + row * 8
            kids.append(a.inst("Town/TreeRound", x, z, col * 53.0, name="Tree%d" % i,
                               scale=(0.8, 0.8, 0.8)))
            i += 1
    kids.append(a.zone("OrchardZone", "Orchard", 30, 54, (40, 3, 20)))
    return group("Orchard", kids)


def edges():
    rng = random.Random(21)

    def keep_clear(x, z):
        return (abs(x) < 44 and -10 < z < 36) or (26 < x < 74 and -70 < z < -6) \
            or math.hypot(x - POND[0], z - POND[1]) < 22 \
            or (abs(x - PEN[0]) < 14 and abs(z - PEN[1]) < 14) or (abs(x) < 6 and z < 0) \
            or (4 < x < 56 and 40 < z < 68)

    kids = [AREA.inst("Town/TreePine" if i % 3 else "Town/TreeRound", x, z, rng.uniform(0, 360),
                      name="Tree%d" % i)
            for i, (x, z) in enumerate(AREA.scatter(rng, 46, (-76, 76), (-76, 76), keep_clear,
                                                    gap=6))]
    kids += [AREA.inst("Town/Bush", x, z, name="Bush%d" % i)
             for i, (x, z) in enumerate([(-30, -8), (-34, 12), (34, 32), (-10, 36)])]
    return group("Countryside", kids)


AREA.add(yard(), fields(), duck_pond(), pen(), orchard(), edges())
AREA.keeper_at(-4, -30, "Farmer Fern", "Jobs on the farm", (kit.WOOD_LIGHT, SOIL, RED_BARN,
                                                            HAY_GOLD))

AREA.visit_quest("FarmBarn", "The big red barn", "Trot up to the barn's doors, north-west of the "
                 "yard.", "Yard/Barn", "Barn", "Reach the barn", 10)
AREA.visit_quest("FarmHay", "King of the hay", "Jump up the hay bales beside the barn and stand "
                 "on top.", "Yard/HayBale5", "HayTop", "Stand on the hay stack", 20)
AREA.visit_quest("FarmPond", "Duck dip", "Swim with the ducks in the pond, west of the track.",
                 "DuckPond/Pond", "Pond", "Swim in the duck pond", 15)
AREA.visit_quest("FarmScarecrow", "Say hello to the scarecrow", "Find the scarecrow in the "
                 "striped fields, east of the track.", "Fields/Scarecrow", "Scarecrow",
                 "Visit the scarecrow", 15)
AREA.quest("FarmPen", "Shepherd dog", "A sheep is grazing outside the pen in the north-west: "
           "run at it from behind so that it flees through the gate into the pen.",
           "SheepPen/Sheep/Sheep0", [HERDED + (1, "Drive a sheep into the pen")], 25)
AREA.visit_quest("FarmOrchard", "Apple hunt", "Sniff round the orchard north of the farmhouse.",
                 "Orchard/Tree8", "Orchard", "Explore the orchard", 10)
AREA.quest("FarmStall", "Fresh vegetables", "Harness the delivery sled by the vegetable stall "
           "on the track, then tap a basket and buy a vegetable to load on it.",
           "Yard/Market/Sled", [("Buy", "Vegetable", 1, "Buy a vegetable")], 15)

ak.add_bones(AREA, [(-14, -20), (41, -36), (-30, 28), (20, 40), (-36, -8), (0, 34)])
AREA.quest("FarmTractor", "Bumper tractor", "The old tractor in the yard is for scrap: ram it "
           "until it falls apart.", "Yard/Tractor", [("Destroy", "Car", 1, "Wreck the tractor")],
           20)

if __name__ == "__main__":
    sys.exit(kit.run(AREA.outputs, __doc__.splitlines()[0]))
