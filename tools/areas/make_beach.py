#!/usr/bin/env python3
"""Writes the beach ("Beach"): assets/scenes/Beach.json, its quests and its props
(templates/Beach/).

Sand between grassy dunes in the west and the sea in the east, a boardwalk from the dunes to
the water, a pier out over the sea, a lighthouse on a rock off the south shore, parasols,
beach huts, showers and an ice-cream stand. The dog starts on the boardwalk looking east to the
sea.

    python3 tools/areas/make_beach.py [--check]
"""

import copy
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "town"))
import area_kit as ak  # noqa: E402
import town_animals  # noqa: E402  (the town's wild animals and their rig)
import town_life  # noqa: E402  (the town's pigeon flock, which the gulls are made from)
import town_vehicles  # noqa: E402  (the town's boat)
import scene_kit as kit
from scene_kit import box, box_collider, flat, group, shape, template

HALF = 84.0
SPAWN = (-34.0, -10.0)
SHORE = 16.0  # the sand meets the water here; the bed goes down to the sea's depth by SEA_AT
SEA_AT = 28.0
ROCK = (58.0, -46.0)
PIER_Z = 22.0
PIER_FROM, PIER_TO = 8.0, 62.0
PIER_TOP = 0.7
DUNE = (-60.0, 34.0, 5.0, 16.0)

SAND = "#F1DFAE"
WET_SAND = "#DCC48F"
DUNE_GRASS = "#B5C978"
SEABED = "#7DB9B2"
SEA = "#3FA4D8"
PLANK = "#C9A27A"
STRIPES = [kit.ROOF_RED, kit.ROOF_BLUE, kit.COIN, kit.PINK, kit.LEAF_LIGHT, kit.ACCENT]


def raw_height(x, z):
    h = 0.0
    # Cliffs rise from the sea at the north and south ends; hills close the land's west side.
    edge = max(-x, abs(z))
    if edge > HALF - 18:
        t = (edge - (HALF - 18)) / 18
        h += 9.0 * kit.smoothstep(t) + 1.0 * t * math.sin(x * 0.2 + z * 0.13)
    if x > SHORE:
        h -= ak.POND_DEPTH * kit.smoothstep((x - SHORE) / (SEA_AT - SHORE)) * (1 - kit.smoothstep(
            (abs(z) - (HALF - 22)) / 10))
    h += ak.mound(x, z, *DUNE)
    h += ak.mound(x, z, -46, 56, 3.2, 12)
    h += ak.mound(x, z, -62, -40, 3.6, 14)
    h += ak.mound(x, z, -44, -58, 2.4, 10)
    h += ak.mound(x, z, ROCK[0], ROCK[1], 3.4, 11)
    return h


def kind(cx, cy, cz):
    if cy < -0.25:
        return "seabed"
    if cy > 2.2 and cx < 0:
        return "dune"
    if cy > 0.8:
        return "rock"
    if cx > SHORE - 4:
        return "wet"
    return "sand"


AREA = ak.Area(
    "Beach", HALF, raw_height, kind,
    {"sand": SAND, "wet": WET_SAND, "dune": DUNE_GRASS, "seabed": SEABED, "rock": kit.STONE},
    SPAWN, 90.0, "Music/Beach",
    [("Sea", 52, 0, 64, 2 * HALF, ["Ambience/Wind"], ["Ambience/Chime"]),
     ("Beach", 0, 0, 2 * HALF, 2 * HALF, ["Ambience/Wind", "Ambience/Birds"], ["Ambience/Chirp"])],
    sky={"fogColor": "#D9EEF6", "skyTopColor": "#4AA2EC", "skyHorizonColor": "#E2F4F9",
         "skyGroundColor": "#E9DDB6", "sunTint": "#FFF6E2", "fogEndDistance": 360},
    hour=11, sun_euler=(56, 110, 0), display="the beach")


# ---------------------------------------------------------------------------------------------
# Props.


def lighthouse_template():
    kids = []
    for i in range(5):
        kids.append(shape("Band%d" % i, "Cylinder", (0, 1.2 + i * 2.4, 0),
                          (3.0 - i * 0.25, 1.2, 3.0 - i * 0.25),
                          kit.ROOF_RED if i % 2 == 0 else kit.PANEL))
    kids += [
        shape("Gallery", "Cylinder", (0, 12.2, 0), (3.0, 0.2, 3.0), kit.INK),
        shape("Lantern", "Cylinder", (0, 13.1, 0), (1.6, 0.8, 1.6), kit.COIN,
              emission="#8A6A10"),
        shape("Cap", "Cone", (0, 14.5, 0), (2.0, 1.2, 2.0), kit.ROOF_RED),
        box("Door", (0, 1.0, 1.45), (0.9, 1.9, 0.1), kit.INK),
    ]
    return template("Lighthouse", kids, [{"type": "CapsuleCollider", "fields": {
        "center": [0, 7, 0], "radius": 1.5, "height": 14, "direction": 1}}])


def parasol_template():
    kids = [shape("Pole", "Cylinder", (0, 1.2, 0), (0.08, 1.2, 0.08), kit.PANEL),
            shape("Shade", "Cone", (0, 2.45, 0), (3.2, 0.6, 3.2), kit.ROOF_RED),
            shape("Stripe", "Cone", (0, 2.47, 0), (2.0, 0.4, 2.0), kit.PANEL),
            box("Towel", (1.2, 0.02, 0.2), (1.0, 0.03, 2.0), kit.ROOF_BLUE, shadows=False)]
    return template("Parasol", kids, [{"type": "CapsuleCollider", "fields": {
        "center": [0, 1.2, 0], "radius": 0.1, "height": 2.4, "direction": 1}}])


def hut_template():
    kids = [box("Walls", (0, 1.3, 0), (2.6, 2.6, 2.4), kit.PANEL),
            box("Stripes", (0, 1.3, 0), (2.62, 2.62, 0.8), kit.ROOF_BLUE),
            box("Roof", (0, 2.75, 0), (3.0, 0.3, 2.8), kit.ROOF_RED),
            box("Door", (0, 1.0, 1.22), (0.9, 1.9, 0.06), kit.WOOD)]
    return template("Hut", kids, [box_collider((0, 1.3, 0), (2.6, 2.6, 2.4))])


def shower_template():
    """A beach shower: it runs while the dog stands under it (`SceneBathShowerItem` on the
    trigger `Spray`, which also counts a visit of "Shower")."""
    water = {"id": "shower_water", "name": "Water", "position": [0, 2.4, 0.15], "active": False,
             "euler": [180, 0, 0], "components": [{
                 "type": "ParticleSystem", "fields": {
                     "startLifetime": 0.9, "startSpeed": 2.5, "startSize": 0.12,
                     "endSize": 0.06, "startColor": [0.75, 0.9, 1.0, 0.9],
                     "endColor": [0.85, 0.95, 1.0, 0.0], "gravityModifier": 0.6,
                     "emissionRate": 60, "coneAngle": 14, "shapeRadius": 0.15,
                     "maxParticles": 70}}]}
    spray = {"name": "Spray", "layer": "Trigger", "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": True, "center": [0, 1.2, 0.2],
                                           "size": [2.0, 2.4, 2.0]}},
        {"type": "SceneBathShowerItem", "fields": {"showerParticle": {"ref": "shower_water"}}},
        ak.sender(ak.VISIT, "Shower")]}
    kids = [shape("Base", "Cylinder", (0, 0.05, 0), (1.6, 0.05, 1.6), PLANK),
            box("Pole", (0, 1.3, -0.5), (0.12, 2.6, 0.12), kit.STONE_DARK),
            box("Arm", (0, 2.55, -0.2), (0.1, 0.1, 0.7), kit.STONE_DARK),
            shape("Head", "Cylinder", (0, 2.45, 0.15), (0.35, 0.06, 0.35), kit.STONE),
            water, spray]
    return template("Shower", kids, [box_collider((0, 1.3, -0.5), (0.3, 2.6, 0.3))])


def ice_cream_template():
    kids = [box("Cart", (0, 0.7, 0), (2.6, 1.2, 1.3), kit.PANEL),
            box("Front", (0, 0.7, 0.66), (2.4, 0.9, 0.02), kit.PINK),
            shape("WheelA", "Cylinder", (-0.9, 0.3, 0.7), (0.6, 0.06, 0.6), kit.INK,
                  euler=(90, 0, 0)),
            shape("WheelB", "Cylinder", (0.9, 0.3, 0.7), (0.6, 0.06, 0.6), kit.INK,
                  euler=(90, 0, 0)),
            box("PostA", (-1.2, 1.9, -0.5), (0.08, 1.6, 0.08), kit.PANEL),
            box("PostB", (1.2, 1.9, -0.5), (0.08, 1.6, 0.08), kit.PANEL),
            box("Canopy", (0, 2.75, 0), (3.0, 0.12, 1.8), kit.PINK, euler=(10, 0, 0)),
            shape("Cone", "Cone", (0, 3.4, 0), (0.5, 0.9, 0.5), kit.WOOD_LIGHT, euler=(180, 0, 0)),
            shape("Scoop", "Sphere", (0, 3.95, 0), (0.7, 0.6, 0.7), kit.PINK)]
    for i, c in enumerate([kit.PINK, kit.PANEL, "#8B5A3C"]):
        kids.append(shape("Tub%d" % i, "Cylinder", (-0.7 + i * 0.7, 1.38, 0), (0.45, 0.08, 0.45),
                          c))
    return template("IceCream", kids, [box_collider((0, 0.7, 0), (2.6, 1.4, 1.3))])


def palm_template():
    kids = [shape("Trunk%d" % i, "Cylinder", (0.12 * i, 0.7 + i * 1.3, 0), (0.34, 0.68, 0.34),
                  kit.TRUNK, euler=(0, 0, -5 * i)) for i in range(4)]
    for i in range(6):
        kids.append({"name": "Frond%d" % i, "position": [0.5, 5.5, 0], "euler": [0, i * 60, 0],
                     "children": [box("Leaf", (0, -0.3, 1.4), (0.8, 0.1, 3.0), kit.LEAF_DARK,
                                      euler=(18, 0, 0))]})
    kids.append(shape("Nuts", "Sphere", (0.5, 5.2, 0), (0.6, 0.4, 0.6), kit.WOOD))
    return template("Palm", kids, [{"type": "CapsuleCollider", "fields": {
        "center": [0.2, 2.5, 0], "radius": 0.3, "height": 5, "direction": 1}}])


GULL_COLOURS = {town_life.PIGEON_BLUE: kit.PANEL, town_life.PIGEON_NECK: kit.PANEL,
                town_life.PIGEON_DARK: "#B9C2CC", town_life.PIGEON_BEAK: kit.COIN,
                town_life.PIGEON_FOOT: kit.ACCENT}
GULLS = (16.0, 3.5, 6.0)  # the flock's home over the wet sand, ahead-right of the boardwalk's end


def gull_template():
    """A gull: the town's pigeon, white with grey wings and a yellow beak."""
    t = copy.deepcopy(town_life.pigeon_template(kit))
    t["object"]["name"] = "Gull"

    def paint(o):
        for c in o.get("components", []):
            m = c.get("fields", {}).get("material")
            if m and m.get("color") in GULL_COLOURS:
                m["color"] = GULL_COLOURS[m["color"]]
        for child in o.get("children", []):
            paint(child)

    paint(t["object"])
    return t


def gulls():
    """The gulls' flock, made as the town's pigeons are: the dog running in sends them up."""
    o = town_life.pigeons(kit)
    o["id"], o["name"] = "gulls", "Gulls"
    o["position"] = kit.r3(GULLS)
    o["children"][0]["id"] = "gulls_return"
    for c in o["components"]:
        if c["type"] == "GlobalFlock":
            c["fields"].update({"birdTemplate": "Beach/Gull", "numBirds": 16,
                                "returnPos": {"ref": "gulls_return"}})
        if c["type"] == "QuestMessageSender":
            c["fields"]["messages"] = [{"message": "Gulls", "parameter": "Scare"}]
    return o


def buoy_template():
    kids = [shape("Float", "Sphere", (0, 0, 0), (0.9, 0.9, 0.9), kit.ROOF_RED),
            shape("Band", "Cylinder", (0, 0, 0), (0.92, 0.1, 0.92), kit.PANEL),
            shape("Mast", "Cylinder", (0, 0.7, 0), (0.08, 0.4, 0.08), kit.INK)]
    return template("Buoy", kids)


AREA.templates.update({"Lighthouse": lighthouse_template, "Parasol": parasol_template,
                       "Hut": hut_template, "Shower": shower_template,
                       "IceCream": ice_cream_template, "Palm": palm_template,
                       "Buoy": buoy_template, "Gull": gull_template})


# ---------------------------------------------------------------------------------------------
# Places.


def sea():
    a = AREA
    width = HALF - SHORE + 6
    centre = SHORE + width / 2 - 3
    # The swimming trigger lies over the deep bed, from SEA_AT out to the wall.
    swim = (HALF - SEA_AT - 4, 2 * HALF - 44, (SEA_AT + HALF - 4) / 2 - centre, 0)
    kids = [ak.water("Water", centre, 0, width, 2 * HALF, swim=swim, place="Sea", colour=SEA)]
    kids.append(group("Buoys", [a.inst("Buoy", x, z, name="Buoy%d" % i, y=ak.WATER_LEVEL)
                                for i, (x, z) in enumerate([(40, -8), (44, 6), (48, 40),
                                                            (40, -28), (70, 10)])]))
    kids.append(group("Spots", [a.spot("Boat", 34, PIER_Z - 4, y=ak.WATER_LEVEL)]))
    # The town's boat, moored beside the pier: the dog swims up and drives it.
    kids.append(a.inst("Town/Boat", 34, PIER_Z - 4, 90, name="Boat", y=town_vehicles.BOAT_REST))
    return group("Sea", kids)


def pier():
    a = AREA
    length = PIER_TO - PIER_FROM
    mid = (PIER_FROM + PIER_TO) / 2
    kids = [box("Deck", (mid, PIER_TOP - 0.15, PIER_Z), (length, 0.3, 3.4), PLANK),
            {"name": "DeckSolid", "position": kit.r3((mid, PIER_TOP - 0.15, PIER_Z)),
             "components": [box_collider((0, 0, 0), (length, 0.3, 3.4))]},
            # A slope from the sand up onto the deck.
            {"name": "Ramp", "position": kit.r3((PIER_FROM - 2.4, PIER_TOP / 2 - 0.15, PIER_Z)),
             "euler": [0, 0, round(math.degrees(math.atan2(PIER_TOP, 5.0)), 2)],
             "components": [box_collider((0, 0, 0), (5.1, 0.3, 3.4))],
             "children": [box("Boards", (0, 0, 0), (5.1, 0.3, 3.4), PLANK)]},
            box("Platform", (PIER_TO + 3, PIER_TOP - 0.15, PIER_Z), (6, 0.3, 8), PLANK,
                collider="box")]
    for i in range(int(length // 6) + 1):
        x = PIER_FROM + i * 6
        for side in (-1, 1):
            kids.append(shape("Pile%d_%d" % (i, side + 1), "Cylinder",
                              (x, -0.4, PIER_Z + side * 1.6), (0.3, 1.1, 0.3), kit.WOOD))
            kids.append(box("Rail%d_%d" % (i, side + 1), (x + 3, PIER_TOP + 0.55,
                                                          PIER_Z + side * 1.62),
                            (6, 0.1, 0.1), kit.PANEL))
    kids.append({"name": "RailSolidN", "position": kit.r3((mid + 1.5, PIER_TOP + 0.5, PIER_Z + 1.7)),
                 "components": [box_collider((0, 0, 0), (length - 3, 1.0, 0.2))]})
    kids.append({"name": "RailSolidS", "position": kit.r3((mid + 1.5, PIER_TOP + 0.5, PIER_Z - 1.7)),
                 "components": [box_collider((0, 0, 0), (length - 3, 1.0, 0.2))]})
    kids.append(a.inst("Town/LampPost", PIER_TO + 5, PIER_Z + 3, name="Lamp", y=PIER_TOP))
    kids.append(a.zone("PierEndZone", "PierEnd", PIER_TO + 3, PIER_Z, (6, 2.5, 8), y=PIER_TOP))
    return group("Pier", kids)


def rock():
    a = AREA
    x, z = ROCK
    kids = [a.inst("Lighthouse", x, z, name="Lighthouse"),
            a.inst("Town/Rock", x - 5, z + 4, 40, name="Boulder0", scale=(2, 2, 2)),
            a.inst("Town/Rock", x + 4, z - 5, 200, name="Boulder1", scale=(2.4, 2, 2)),
            a.zone("RockZone", "Lighthouse", x, z + 3.5, (8, 3, 5))]
    return group("LighthouseRock", kids)


def sands():
    a = AREA
    kids = [flat("Boardwalk", -12, SPAWN[1], 48, 3.4, PLANK, top=0.06)]
    parasols = [(-6, 10), (2, 26), (-10, 34), (4, -26), (-4, -40), (8, 44)]
    for i, (x, z) in enumerate(parasols):
        ov = [kit.colour_override("Shade", STRIPES[i % len(STRIPES)]),
              kit.colour_override("Towel", STRIPES[(i + 2) % len(STRIPES)])]
        kids.append(a.inst("Parasol", x, z, i * 47.0, name="Parasol%d" % i, overrides=ov))
    for i in range(6):
        z = 16 + i * 6
        kids.append(a.inst("Hut", -30, z, 90, name="Hut%d" % i,
                           overrides=[kit.colour_override("Stripes", STRIPES[i % len(STRIPES)])]))
    kids.append(a.inst("IceCream", -14, -22, 0, name="IceCream"))
    kids.append(a.zone("IceCreamZone", "IceCream", -14, -19.5, (4, 3, 3)))
    for i, (x, z) in enumerate([(-4, -4), (-4, -16)]):
        kids.append(a.inst("Shower", x, z, -90, name="Shower%d" % i))
    balls = [(0, 4), (6, 18), (-8, -30), (10, 36)]
    for i, (x, z) in enumerate(balls):
        c1, c2 = STRIPES[i % len(STRIPES)], STRIPES[(i + 3) % len(STRIPES)]
        kids.append(group("BeachBall%d" % i, [
            shape("Ball", "Sphere", (0, 0.35, 0), (0.7, 0.7, 0.7), c1),
            shape("Band", "Sphere", (0, 0.35, 0), (0.72, 0.72, 0.3), c2)],
            position=kit.r3((x, a.height_at(x, z), z))))
    for i, (x, z) in enumerate([(-20, 4), (-22, -26), (-36, 6), (-38, -30), (-24, 48),
                                (-40, 64), (10, -60), (-18, -54)]):
        kids.append(a.inst("Palm", x, z, i * 67.0, name="Palm%d" % i))
    kids.append(a.zone("DuneZone", "Dune", DUNE[0], DUNE[1], (6, 3, 6)))
    crab = ak.animal(AREA, "Crab", "Rabbit", s=0.5, body=kit.ROOF_RED, belly=kit.ACCENT,
                     face=kit.ROOF_RED, snout=kit.ROOF_RED, leg=kit.ROOF_RED, legs=0.45,
                     voice="Audio/Squeak",
                     head=lambda s: [kit.shape("Claw" + k, "Sphere", (x * s, 0.05 * s, 0.35 * s),
                                               (0.16 * s, 0.1 * s, 0.2 * s), kit.ROOF_RED)
                                     for k, x in (("L", -0.22), ("R", 0.22))],
                     tail=lambda s: [])
    kids.append(ak.spawner(AREA, "CrabSpawner0", 10, -8, [crab], 3, 4))
    kids.append(ak.spawner(AREA, "CrabSpawner1", 8, 14, [crab], 3, 4))
    kids.append(group("Spots", [
        a.spot("Crab0", 12, -6), a.spot("Crab1", 10, 14), a.spot("Crab2", 8, -34),
        a.spot("BallGame", -8, 50), a.spot("FoodBowl", -26, 20), a.spot("Bed", -26, 26)]))
    return group("Sands", kids)


def dunes():
    rng = random.Random(31)

    def keep_clear(x, z):
        return x > -40 or (abs(z - 40) < 24 and x > -34)

    kids = [AREA.inst("Town/Bush", x, z, rng.uniform(0, 360), name="Grass%d" % i,
                      scale=(0.8, 0.7, 0.8))
            for i, (x, z) in enumerate(AREA.scatter(rng, 30, (-76, -36), (-76, 76), keep_clear,
                                                    gap=5))]
    kids += [AREA.inst("Town/TreePine", x, z, rng.uniform(0, 360), name="Pine%d" % i)
             for i, (x, z) in enumerate([(-74, 10), (-72, -12), (-70, 60), (-74, -62)])]
    kids.append(AREA.fence_line("DuneFence", -42, -50, -42, 0, gaps=(3, 4),
                                section="Town/Fence", post="Town/FencePost"))
    return group("Dunes", kids)


AREA.add(sea(), pier(), rock(), sands(), dunes(), gulls())
AREA.keeper_at(-22, -4, "Captain Coral", "Sea breeze errands", (kit.PANEL, kit.STONE_DARK,
                                                               kit.ROOF_BLUE, kit.INK))

AREA.visit_quest("BeachSwim", "Into the waves", "Run into the sea and swim out past the "
                 "shallows.", "Sea/Buoys/Buoy0", "Sea", "Swim in the sea", 15)
AREA.visit_quest("BeachPier", "End of the pier", "Walk to the very end of the pier.",
                 "Pier/Lamp", "PierEnd", "Reach the pier's end", 15)
AREA.visit_quest("BeachLighthouse", "Lighthouse rock", "Swim to the rock with the lighthouse, "
                 "off the south shore.", "LighthouseRock/Lighthouse", "Lighthouse",
                 "Climb the lighthouse rock", 25)
AREA.visit_quest("BeachIceCream", "Ice-cream time", "Find the ice-cream cart on the sand.",
                 "Sands/IceCream", "IceCream", "Visit the ice-cream cart", 10)
AREA.visit_quest("BeachShower", "Rinse off", "Stand under a beach shower by the boardwalk.",
                 "Sands/Shower0", "Shower", "Use a shower", 10)
AREA.quest("BeachGulls", "Gull rush", "Run at the gulls on the wet sand and send them flying.",
           "Gulls", [("Gulls", "Scare", 1, "Scare the gulls")], 10)
AREA.visit_quest("BeachDune", "The big dune", "Climb the highest dune, behind the beach huts.",
                 "Sands/DuneZone", "Dune", "Stand on the big dune", 15)

ak.add_bones(AREA, [(-10, -32), (6, 0), (-24, 36), (-56, 20), (12, -50), (60, -40)])

if __name__ == "__main__":
    sys.exit(kit.run(AREA.outputs, __doc__.splitlines()[0]))
