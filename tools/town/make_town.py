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

HERE = sys.modules[__name__]

TOWN_HALF = 120.0  # the ground reaches from -120 to 120 on x and z
CELL = 4.0  # terrain grid spacing
WALL_AT = 114.0  # invisible walls stand here on every side
SPAWN = (0.0, 0.0, 0.0)
SPAWN_YAW = 90.0  # facing east, down the main street

POND_CENTRE = (-64.0, 64.0)
POND_SWIM = 9.0  # half the side of the square swimming trigger, inside the deep bed
POND_DEEP = 12.8  # radius of the flat deep bed
POND_SHORE = 17.5  # radius where the bed meets the lawn
POND_DEPTH = 0.7  # the bed under the deep part; a dog standing there has its head out
WATER_LEVEL = -0.18

RAMP_ANGLE = 20.0
RAMP_LENGTH = 8.0
RAMP_FOOT = (-40.0, -44.0)  # the ramp climbs north to south: its foot is at the north end

SNOW_HILL = (-82.0, -80.0, 5.0, 15.0)  # x, z, height, radius
HOME = (56.0, 62.0)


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


# ---------------------------------------------------------------------------------------------
# Props. Each is a template under Town/; origins sit on the ground.


def house_template():
    w, d, h = 8.0, 7.0, 3.4
    kids = [
        box("Walls", (0, h / 2, 0), (w, h, d), WALL_CREAM),
        gable_roof(w, d, h, 2.6, ROOF_RED),
        box("Chimney", (2.0, h + 2.2, -1.2), (0.7, 1.6, 0.7), STONE_DARK),
        box("Door", (0, 1.05, d / 2 + 0.04), (1.2, 2.1, 0.1), WOOD),
        box("Step", (0, 0.08, d / 2 + 0.5), (1.8, 0.16, 0.9), STONE, shadows=False),
        box("WindowLeft", (-2.5, 1.9, d / 2 + 0.04), (1.3, 1.1, 0.1), WINDOW),
        box("WindowRight", (2.5, 1.9, d / 2 + 0.04), (1.3, 1.1, 0.1), WINDOW),
        box("WindowSideEast", (w / 2 + 0.04, 1.9, 0), (0.1, 1.1, 1.4), WINDOW),
        box("WindowSideWest", (-w / 2 - 0.04, 1.9, 0), (0.1, 1.1, 1.4), WINDOW),
        box("Planter", (-2.5, 0.3, d / 2 + 0.45), (1.6, 0.6, 0.6), WOOD),
        shape("Flowers", "Sphere", (-2.5, 0.7, d / 2 + 0.45), (1.5, 0.5, 0.5), PINK),
    ]
    return template("House", kids, [box_collider((0, h / 2, 0), (w, h, d))])


def shop_template():
    w, d, h = 11.0, 8.0, 4.4
    kids = [
        box("Walls", (0, h / 2, 0), (w, h, d), WALL_SAND),
        box("Cornice", (0, h + 0.2, 0), (w + 0.5, 0.4, d + 0.5), PANEL),
        box("ShopWindow", (-1.8, 1.6, d / 2 + 0.04), (5.0, 2.0, 0.1), WINDOW),
        box("Door", (3.2, 1.15, d / 2 + 0.04), (1.5, 2.3, 0.1), WOOD),
        box("Awning", (-0.5, 3.05, d / 2 + 0.75), (w - 1.0, 0.12, 1.7), ACCENT,
            euler=(22, 0, 0)),
        box("AwningStripe", (-0.5, 2.72, d / 2 + 1.55), (w - 1.0, 0.3, 0.08), PANEL),
        box("Sign", (0, 3.95, d / 2 + 0.06), (6.0, 0.7, 0.1), PANEL),
        box("SignMark", (-2.3, 3.95, d / 2 + 0.12), (0.5, 0.5, 0.05), COIN),
        box("Crate", (-4.6, 0.35, d / 2 + 0.6), (0.8, 0.7, 0.8), WOOD),
        box("WindowEast", (w / 2 + 0.04, 2.3, 0.8), (0.1, 1.4, 2.6), WINDOW),
        box("WindowWest", (-w / 2 - 0.04, 2.3, 0.8), (0.1, 1.4, 2.6), WINDOW),
        box("BackDoor", (w / 2 + 0.04, 1.1, -2.4), (0.1, 2.2, 1.2), WOOD),
    ]
    return template("Shop", kids, [box_collider((0, h / 2, 0), (w, h, d))])


def home_template():
    """The dog's home: a red-roofed house whose east end is an open corner room (two walls, a
    floor and the roof) where the bowl, the bed and the toys go."""
    body_w, room_w, d, h = 10.0, 7.0, 8.0, 3.8
    total = body_w + room_w
    body_x = -total / 2 + body_w / 2
    room_x = total / 2 - room_w / 2
    kids = [
        box("Walls", (body_x, h / 2, 0), (body_w, h, d), WALL_CREAM, collider="box"),
        {"name": "RoofFrame", "euler": [0, 90, 0], "children": [
            gable_roof(d, total, h, 3.2, ROOF_RED, overhang=0.6)]},
        box("Chimney", (body_x - 2.5, h + 2.6, 1.5), (0.9, 2.2, 0.9), STONE_DARK),
        box("Door", (body_x + 1.5, 1.1, d / 2 + 0.04), (1.3, 2.2, 0.1), WOOD),
        box("WindowA", (body_x - 2.4, 2.0, d / 2 + 0.04), (1.5, 1.2, 0.1), WINDOW),
        box("WindowB", (body_x - 2.4, 2.0, -d / 2 - 0.04), (1.5, 1.2, 0.1), WINDOW),
        box("WindowC", (body_x + 2.4, 2.0, -d / 2 - 0.04), (1.5, 1.2, 0.1), WINDOW),
        box("WindowWest", (-total / 2 - 0.04, 2.0, 0), (0.1, 1.2, 1.6), WINDOW),
        # The open corner room.
        box("RoomFloor", (room_x, 0.08, 0), (room_w, 0.16, d), WOOD, shadows=False,
            collider="box"),
        box("Rug", (room_x, 0.17, 0.4), (3.2, 0.02, 2.4), ACCENT, shadows=False),
        box("RoomBackWall", (room_x, h / 2, -d / 2 + 0.15), (room_w, h, 0.3), WALL_SAND,
            collider="box"),
        box("RoomWindow", (room_x, 2.1, -d / 2 + 0.32), (2.2, 1.0, 0.05), WINDOW),
        box("RoomPostSouth", (total / 2 - 0.25, h / 2, d / 2 - 0.25), (0.3, h, 0.3), WOOD,
            collider="box"),
        box("RoomPostNorth", (total / 2 - 0.25, h / 2, -d / 2 + 0.45), (0.3, h, 0.3), WOOD),
        box("RoomBeam", (room_x, h - 0.15, d / 2 - 0.25), (room_w, 0.3, 0.3), WOOD),
        box("RoomBeamEast", (total / 2 - 0.25, h - 0.15, 0), (0.3, 0.3, d), WOOD),
        box("Ceiling", (room_x, h - 0.05, 0), (room_w, 0.1, d), WALL_CREAM, shadows=False),
        box("Doormat", (body_x + 1.5, 0.02, d / 2 + 0.7), (1.4, 0.03, 0.8), COIN, shadows=False),
    ]
    return template("Home", kids)

def fountain_template():
    kids = [
        shape("Rim", "Cylinder", (0, 0.35, 0), (7.4, 0.35, 7.4), STONE),
        shape("Water", "Cylinder", (0, 0.62, 0), (6.7, 0.05, 6.7), WATER),
        shape("Column", "Cylinder", (0, 1.6, 0), (0.8, 1.6, 0.8), STONE),
        shape("Bowl", "Cylinder", (0, 3.2, 0), (3.2, 0.18, 3.2), STONE),
        shape("BowlWater", "Cylinder", (0, 3.35, 0), (2.8, 0.04, 2.8), WATER),
        shape("Spire", "Cylinder", (0, 4.2, 0), (0.35, 0.9, 0.35), STONE),
        shape("Spout", "Sphere", (0, 5.25, 0), (0.9, 0.9, 0.9), COIN),
        {"name": "Spray", "position": [0, 5.4, 0], "components": [{
            "type": "ParticleSystem",
            "fields": {"startLifetime": 1.3, "startSpeed": 4.5, "startSize": 0.3,
                       "endSize": 0.12, "startColor": [0.75, 0.9, 1.0, 0.9],
                       "endColor": [0.85, 0.95, 1.0, 0.0], "gravityModifier": 0.9,
                       "emissionRate": 30, "coneAngle": 22, "shapeRadius": 0.15,
                       "maxParticles": 70, "randomSpeed": 0.25}}]},
    ]
    # Four squares turned 22.5 degrees apart: a sixteen-sided rim to bump into.
    comps = [box_collider((0, 0.6, 0), (7.0, 1.2, 7.0)),
             box_collider((0, 2.0, 0), (1.6, 4.0, 1.6))]
    for k, yaw in enumerate((22.5, 45, 67.5)):
        kids.append({"name": "RimTurn%d" % k, "euler": [0, yaw, 0],
                     "components": [box_collider((0, 0.6, 0), (7.0, 1.2, 7.0))]})
    return template("Fountain", kids, comps)


def ramp_template():
    """A wooden ramp at exactly RAMP_ANGLE degrees, climbing along +z from its origin onto a
    deck, with steps down the deck's far side."""
    a = math.radians(RAMP_ANGLE)
    run, rise = RAMP_LENGTH * math.cos(a), RAMP_LENGTH * math.sin(a)
    thick, width = 0.3, 3.2
    # The board's top face runs from (0, 0, 0) to (0, rise, run); its centre sits half a
    # thickness below the middle of that line, along the board's normal.
    normal = rotate((0, 1, 0), (-RAMP_ANGLE, 0, 0))
    mid = (0, rise / 2 - normal[1] * thick / 2, run / 2 - normal[2] * thick / 2)
    deck_d = 5.0
    deck_z = run + deck_d / 2
    kids = [
        box("Board", mid, (width, thick, RAMP_LENGTH), WOOD, euler=(-RAMP_ANGLE, 0, 0),
            collider="box"),
        # An open deck on posts: the dog may trot underneath it too.
        box("Deck", (0, rise - 0.15, deck_z), (5.0, 0.3, deck_d), WOOD_LIGHT, collider="box"),
        box("DeckBeam", (0, rise - 0.4, deck_z), (5.2, 0.22, 0.3), WOOD),
        box("RailNorth", (-1.9, rise + 0.55, run + 0.1), (1.2, 0.1, 0.1), PANEL),
        box("RailSouth", (0, rise + 0.55, deck_z + deck_d / 2 - 0.05), (1.0, 0.1, 0.1), PANEL),
        box("RailSideWest", (-2.45, rise + 0.55, deck_z), (0.1, 0.1, deck_d), PANEL,
            collider="box"),
        box("RailSideEast", (2.45, rise + 0.55, deck_z), (0.1, 0.1, deck_d), PANEL,
            collider="box"),
        box("RailWest", (-width / 2 - 0.05, rise / 2 + 0.5, run / 2),
            (0.12, 0.12, RAMP_LENGTH), PANEL, euler=(-RAMP_ANGLE, 0, 0)),
        box("RailEast", (width / 2 + 0.05, rise / 2 + 0.5, run / 2),
            (0.12, 0.12, RAMP_LENGTH), PANEL, euler=(-RAMP_ANGLE, 0, 0)),
        box("Flag", (2.2, rise + 1.6, deck_z + 2.0), (0.1, 3.2, 0.1), INK),
        box("FlagCloth", (2.2, rise + 2.8, deck_z + 2.55), (0.05, 0.7, 1.0), ACCENT),
    ]
    for k, (px, pz) in enumerate([(-2.3, run + 0.2), (2.3, run + 0.2), (-2.3, run + deck_d - 0.2),
                                  (2.3, run + deck_d - 0.2)]):
        kids.append(box("Post%d" % k, (px, rise / 2 - 0.15, pz), (0.3, rise - 0.3, 0.3), WOOD,
                        collider="box"))
        kids.append(box("RailPost%d" % k, (px + (0.15 if px > 0 else -0.15), rise + 0.3, pz),
                        (0.1, 0.6, 0.1), PANEL))
    # Steps down the far side: visible treads over one smooth slope the dog walks on.
    steps, tread, step_rise = 14, 0.5, rise / 14
    start = run + deck_d
    for s in range(steps):
        top = rise - (s + 1) * step_rise
        kids.append(box("Step%d" % s, (0, top / 2 + step_rise / 2, start + s * tread + tread / 2),
                        (width, top + step_rise, tread), STONE if s % 2 else STONE_DARK,
                        shadows=False))
    slope_len = math.hypot(steps * tread, rise)
    slope_angle = math.degrees(math.atan2(rise, steps * tread))
    sn = rotate((0, 1, 0), (slope_angle, 0, 0))
    smid = (0, rise / 2 - sn[1] * 0.15, start + steps * tread / 2 - sn[2] * 0.15)
    kids.append({"name": "StepsSlope", "position": r3(smid), "euler": r3((slope_angle, 0, 0)),
                 "components": [box_collider((0, 0, 0), (width, 0.3, slope_len))]})
    return template("Ramp", kids)




def carousel_template():
    kids = [
        shape("Base", "Cylinder", (0, 0.25, 0), (10.0, 0.25, 10.0), PANEL),
        shape("BaseTrim", "Cylinder", (0, 0.52, 0), (9.4, 0.03, 9.4), ACCENT),
        shape("Centre", "Cylinder", (0, 2.8, 0), (1.6, 2.3, 1.6), COIN),
    ]
    turning = [
        shape("Canopy", "Cone", (0, 5.0, 0), (11.5, 2.8, 11.5), ROOF_RED),
        shape("CanopyBand", "Cylinder", (0, 5.0, 0), (11.6, 0.25, 11.6), PANEL),
        shape("Pennant", "Sphere", (0, 8.0, 0), (0.8, 0.8, 0.8), COIN),
        box("Mast", (0, 8.6, 0), (0.08, 1.4, 0.08), INK),
        box("MastFlag", (0.35, 9.0, 0), (0.7, 0.4, 0.04), ACCENT),
    ]
    colours = [ROOF_BLUE, COIN, PINK, LEAF_LIGHT, LILAC, ACCENT]
    for i in range(6):
        ang = i * 60.0
        x, _, z = rotate((0, 0, 3.6), (0, ang, 0))
        turning.append(shape("Pole%d" % i, "Cylinder", (x, 2.6, z), (0.12, 2.1, 0.12), PANEL))
        turning.append({"name": "Horse%d" % i, "position": r3((x, 1.5 + 0.3 * (i % 2), z)),
                        "euler": [0, round(ang + 90, 1), 0], "children": [
                            box("Body", (0, 0, 0), (0.5, 0.55, 1.3), colours[i]),
                            box("Head", (0, 0.45, 0.65), (0.4, 0.55, 0.45), colours[i]),
                            box("Legs", (0, -0.45, 0), (0.4, 0.4, 1.0), PANEL)]})
    # The canopy and the horses turn, the rider's camera with them.
    kids.append(rides.carousel_turning(life.bobbing_horses(turning)))
    return template("Carousel", kids, [box_collider((0, 0.25, 0), (9.0, 0.5, 9.0)),
                                       capsule_collider((0, 2.8, 0), 0.9, 4.6)])


def tent_template():
    kids = [
        shape("Walls", "Cylinder", (0, 1.1, 0), (4.0, 1.1, 4.0), PANEL),
        shape("Roof", "Cone", (0, 2.2, 0), (4.6, 2.2, 4.6), ROOF_BLUE),
        shape("Knob", "Sphere", (0, 4.45, 0), (0.35, 0.35, 0.35), COIN),
        box("Entrance", (0, 0.9, 1.98), (1.2, 1.8, 0.1), INK),
    ]
    return template("Tent", kids, [box_collider((0, 1.1, 0), (3.6, 2.2, 3.6))])


def stall_template():
    kids = [
        box("Counter", (0, 0.5, 0), (3.0, 1.0, 1.2), WOOD),
        box("CounterTop", (0, 1.02, 0), (3.2, 0.06, 1.4), WOOD_LIGHT),
        box("PostWest", (-1.45, 1.6, -0.55), (0.1, 3.2, 0.1), WOOD),
        box("PostEast", (1.45, 1.6, -0.55), (0.1, 3.2, 0.1), WOOD),
        box("Awning", (0, 3.1, 0.05), (3.4, 0.1, 1.9), PANEL, euler=(12, 0, 0)),
        box("AwningStripe", (0, 3.0, 0.05), (1.1, 0.12, 1.95), ROOF_RED, euler=(12, 0, 0)),
    ]
    veg = [("#E2513F", -1.0), ("#F0A24B", -0.35), (LEAF_LIGHT, 0.3), ("#9B59B6", 0.95)]
    for i, (c, x) in enumerate(veg):
        kids.append(shape("Veg%d" % i, "Sphere", (x, 1.18, 0.15), (0.55, 0.3, 0.55), c))
    return template("Stall", kids, [box_collider((0, 0.55, 0), (3.2, 1.1, 1.4))])

def pond_template():
    """Water over the terrain's hollow: the surface (the terrain hides it beyond the shore)
    and the swimming trigger on the "Water" layer, inside the deep part."""
    s = 2 * (POND_SHORE + 2)
    kids = [
        {"name": "Surface", "layer": "Water", "position": [0, WATER_LEVEL, 0],
         "scale": [s, 0.02, s], "components": [{
             "type": "MeshRenderer",
             "fields": {"mesh": "Box", "castShadows": False, "receiveShadows": True,
                        "material": {"color": WATER + "D9", "transparent": True}}}]},
        {"name": "SwimZone", "layer": "Water", "components": [{
            "type": "BoxCollider",
            "fields": {"isTrigger": True, "center": [0, -0.35, 0],
                       "size": [2 * POND_SWIM, 1.7, 2 * POND_SWIM]}}]},
    ]
    for i, ang in enumerate([10, 70, 100, 200, 230, 260, 320]):
        x, _, z = rotate((0, 0, POND_SHORE - 2.6 - (i % 3) * 0.6), (0, ang, 0))
        kids.append(shape("Reed%d" % i, "Cylinder", (x, 0.2, z), (0.16, 0.7, 0.16), LEAF_DARK))
        kids.append(shape("ReedTop%d" % i, "Capsule", (x, 1.0, z), (0.2, 0.22, 0.2), TRUNK))
    for i, ang in enumerate([40, 120, 235, 295]):
        x, _, z = rotate((0, 0, 6.0 + i), (0, ang, 0))
        kids.append(shape("LilyPad%d" % i, "Cylinder", (x, WATER_LEVEL + 0.03, z),
                          (1.1, 0.01, 1.1), LEAF_LIGHT, shadows=False))
    # A jetty on the south-east shore, beside the swimming square's corner, for the boat.
    a = math.radians(135)
    inner, outer = POND_SWIM * math.sqrt(2) + 0.9, POND_SHORE + 1.0
    mid = (inner + outer) / 2
    jetty = {"name": "Jetty", "position": r3((mid * math.sin(a), 0, mid * math.cos(a))),
             "euler": [0, 135, 0],
             "components": [box_collider((0, 0.15, 0), (2.2, 0.3, outer - inner))],
             "children": [box("Planks", (0, 0.2, 0), (2.2, 0.12, outer - inner), WOOD_LIGHT)]}
    for k, (px, pz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        jetty["children"].append(box("Pile%d" % k, (px * 1.0, -0.4, pz * (outer - inner) / 2.2),
                                     (0.22, 1.2, 0.22), WOOD))
    kids.append(jetty)
    return template("Pond", kids)


def sandbox_template():
    kids = [box("Frame", (0, 0.15, 0), (6.0, 0.3, 6.0), WOOD),
            box("Sand", (0, 0.2, 0), (5.6, 0.3, 5.6), PATH, shadows=False)]
    return template("Sandbox", kids, [box_collider((0, 0.15, 0), (6.0, 0.3, 6.0))])


def ferris_wheel_template():
    """A big wheel on two A-frames: a landmark seen from across the town (its wheel turns)."""
    radius, hub_y, n = 8.0, 10.0, 12
    kids = []
    for side in (-1, 1):
        for lean in (-1, 1):
            kids.append(box("Leg%d%d" % (side + 1, lean + 1),
                            (side * 1.6, hub_y / 2, lean * 2.6), (0.35, hub_y * 1.08, 0.35), INK,
                            euler=(lean * 15, 0, 0)))
    kids.append(shape("Axle", "Cylinder", (0, hub_y, 0), (0.8, 1.8, 0.8), COIN,
                      euler=(0, 0, 90)))
    colours = [ROOF_RED, COIN, ROOF_BLUE, LEAF_LIGHT, ACCENT, PINK]
    kids.append(life.wheel(HERE, radius, hub_y, n, colours))
    kids.append(box("Platform", (0, 0.25, 0), (5.0, 0.5, 8.0), WOOD_LIGHT, collider="box"))
    return template("FerrisWheel", kids, [box_collider((0, hub_y / 2, 0), (3.8, hub_y, 0.8))])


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
    spawn = {"id": "spawn", "name": "Spawn", "position": list(SPAWN), "euler": [0, SPAWN_YAW, 0],
             "components": [{"type": "OutDoorLoadDogs", "fields": {
                 "playerParent": {"ref": "spawn"},
                 "cameraDriven": {"ref": "CameraDriven"},
                 "cameraDrivenSmall": {"ref": "CameraDrivenSmall"},
                 "caelorMgr": {"ref": "environment", "component": "SkySystem"},
                 "am": {"ref": "ambience", "component": "AmbienceSequencer"},
                 "playerCamera": {"ref": "mainCamera", "component": "Camera"},
                 "isLoadUI": True, "ScalePlayer": False, "playerScale": 1.0}}]}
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
    files.update(animals.templates(HERE))
    for name, make in TEMPLATES.items():
        files[os.path.join("assets", "templates", "Town", name + ".json")] = make()
    for name, make in games.templates().items():
        files[os.path.join("assets", "templates", "OutDoor", name + ".json")] = make()
    return {path: dumps(data) + "\n" for path, data in files.items()}


if __name__ == "__main__":
    sys.exit(kit.run(outputs, __doc__.splitlines()[0]))
