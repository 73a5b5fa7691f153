"""The town's own props, each a template under Town/ with its origin on the ground: houses,
shops, the home, the fountain, the ramp, the rides, stalls, the pond and the sandbox. The
props every area shares are in scene_kit."""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "areas"))
from scene_kit import *  # noqa: E402,F401,F403  (the palette, shapes and props, by name)
from town_plan import *  # noqa: E402,F401,F403  (the pond's and the ramp's numbers)
import town_life as life  # noqa: E402  (the big wheel, the carousel's horses)
import town_rides as rides  # noqa: E402  (the carousel's turning part)

_HERE = sys.modules[__name__]  # what town_life reads its shapes from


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
    kids.append(life.wheel(_HERE, radius, hub_y, n, colours))
    kids.append(box("Platform", (0, 0.25, 0), (5.0, 0.5, 8.0), WOOD_LIGHT, collider="box"))
    return template("FerrisWheel", kids, [box_collider((0, hub_y / 2, 0), (3.8, hub_y, 0.8))])
