"""The town's vehicles: the boat on the pond, the parked (breakable) cars and the van, the two
sleds, and the vegetable market beside the stall. Called by make_town.py, whose helpers come in
as `mk`; templates() gives the props written under assets/templates/Town/."""

import math

from scene_kit import (ACCENT, COIN, INK, LEAF_DARK, LEAF_LIGHT, PANEL, ROOF_BLUE, ROOF_ORANGE,
                       ROOF_RED, SNOW, STONE, STONE_DARK, WINDOW, WOOD, WOOD_LIGHT, box,
                       box_collider, r3, shape, template)

TYRE = "#34363F"
SCORCH = "#4A4440"
SCORCH_DARK = "#34302E"
CARROT = "#F07C2A"
CABBAGE = "#8CCB5E"
PUMPKIN = "#E8892B"
HULL = PANEL

WATER_LEVEL = -0.18
BOAT_FLOAT = -0.6  # where the lift acts, under the boat's origin
BOAT_REST = WATER_LEVEL - BOAT_FLOAT - 0.5  # origin height where a 1.5 kg boat floats

CRASH_SOUNDS = ["Audio/Crash", "Audio/CrashMetal"]
BREAK_SOUNDS = ["Audio/CarBreak", "Audio/Explosion"]
EFFECTS = ["Town/CarSmoke", "Town/CarSparks", "Town/CarFlames"]  # smoke, impact, wreck


def particles(**fields):
    return {"type": "ParticleSystem", "fields": fields}


def sender(message, parameter):
    return {"type": "QuestMessageSender",
            "fields": {"messages": [{"message": message, "parameter": parameter}]}}


def trigger(center, size):
    return {"type": "BoxCollider", "fields": {"isTrigger": True, "center": r3(center),
                                              "size": r3(size)}}


def body(mass, kinematic=False, constraints=0, drag=0.0, angular_drag=0.05):
    fields = {"mass": mass, "isKinematic": kinematic, "drag": drag, "angularDrag": angular_drag}
    if constraints:
        fields["constraints"] = constraints
    return {"type": "Rigidbody", "fields": fields}


# ---------------------------------------------------------------------------------------------
# The boat: a white dinghy with a red stripe, an outboard motor and a pennant.


def boat_template():
    kids = [
        shape("Hull", "Capsule", (0, 0.18, 0), (1.5, 1.55, 0.55), HULL, euler=(90, 0, 0)),
        box("Stripe", (0, 0.28, 0), (1.54, 0.1, 2.6), ROOF_RED, shadows=False),
        box("Deck", (0, 0.42, -0.1), (1.2, 0.06, 2.2), WOOD_LIGHT, shadows=False),
        box("Seat", (0, 0.62, -0.3), (1.1, 0.12, 0.5), WOOD),
        box("BowSeat", (0, 0.56, 0.85), (0.9, 0.1, 0.35), WOOD),
        box("Motor", (0, 0.72, -1.7), (0.38, 0.5, 0.42), INK),
        box("MotorCap", (0, 1.0, -1.7), (0.42, 0.1, 0.46), ROOF_RED),
        box("Shaft", (0, 0.1, -1.78), (0.1, 0.8, 0.1), STONE_DARK),
        shape("Propeller", "Cylinder", (0, -0.28, -1.78), (0.34, 0.03, 0.34), STONE,
              euler=(90, 0, 0)),
        box("Mast", (0, 1.0, 1.2), (0.05, 1.0, 0.05), WOOD),
        shape("Pennant", "Cone", (0, 1.38, 1.0), (0.12, 0.4, 0.3), ACCENT,
              euler=(90, 0, 0), shadows=False),
        {"id": "boarding", "name": "Boarding", "layer": "Boat", "components": [
            trigger((0, 0.14, 0), (6.0, 1.52, 6.0))]},
        {"name": "Wake", "position": [0, 0.02, -1.9], "components": [particles(
            duration=1.0, looping=True, playOnAwake=True, startLifetime=1.6, startSpeed=0.6,
            startSize=0.25, endSize=0.9, startColor=PANEL + "B0", endColor=PANEL + "00",
            emissionRate=9, coneAngle=35, shapeRadius=0.3, randomSpeed=0.4)]},
        {"id": "motor", "name": "MotorSound", "position": [0, 0.7, -1.7], "components": [
            {"type": "AudioSource", "fields": {
                "clip": "Audio/BoatEngine", "loop": True, "playOnAwake": False, "volume": 0.7,
                "spatialBlend": 1.0, "minDistance": 4, "maxDistance": 60,
                "outputAudioMixerGroup": "SFX"}}]},
    ]
    comps = [
        # Tilt frozen (x and z), free to turn and to bob.
        body(1.5, constraints=16 + 64, drag=1.0, angular_drag=2.0),
        # The hull, below the seated dog (its feet are at 0.8).
        box_collider((0, 0.15, 0), (1.5, 0.5, 3.3)),
        {"type": "ShipFloatAI", "fields": {
            "waterLevel": WATER_LEVEL, "floatHeight": 1.0, "bounceDamp": 0.3,
            "buoyancyCentreOffset": [0, BOAT_FLOAT, 0]}},
        {"type": "ScenDriveCarAction", "fields": {
            "itemType": 3, "audioSource": {"ref": "motor", "component": "AudioSource"},
            "itemCollider": {"ref": "boarding", "component": "BoxCollider"},
            "shipController": {"ref": "boat", "component": "ShipController"}}},
        {"type": "ShipController", "enabled": False, "fields": {
            "velocity": 6.0, "driveCar": {"ref": "boat", "component": "ScenDriveCarAction"},
            "rig": {"ref": "boat", "component": "Rigidbody"}}},
        sender("Ride", "Boat"),
    ]
    t = template("Boat", kids, comps, layer="Boat")
    t["object"]["id"] = "boat"
    return t


# ---------------------------------------------------------------------------------------------
# Cars: toy cars 3.6 m long (rounded body, pale-blue windows, black wheels), intact, dented and
# wrecked, and the van. Local +z is the bonnet.


def wheel(name, x, z, colour=TYRE):
    return [shape(name, "Cylinder", (x, 0.32, z), (0.64, 0.14, 0.64), colour, euler=(0, 0, 90)),
            shape(name + "Hub", "Cylinder", (x * 1.1, 0.32, z), (0.3, 0.04, 0.3), STONE,
                  euler=(0, 0, 90), shadows=False)]


def car_shell(colour, van, squash=1.0, glass=WINDOW, top=PANEL):
    """Body, cabin, glass and lights of a car, flattened by `squash`."""
    y = squash
    kids = [shape("Body", "Capsule", (0, 0.68 * y, 0), (1.7, 1.8, 0.82 * y), colour,
                  euler=(90, 0, 0))]
    if van:
        kids += [box("Cabin", (0, 1.32 * y, -0.35), (1.56, 1.1 * y, 2.5), colour),
                 box("Glass", (0, 1.45 * y, 0.93), (1.4, 0.55 * y, 0.08), glass,
                     euler=(-12, 0, 0)),
                 box("SideGlassL", (-0.79, 1.5 * y, 0.35), (0.04, 0.45 * y, 0.9), glass),
                 box("SideGlassR", (0.79, 1.5 * y, 0.35), (0.04, 0.45 * y, 0.9), glass),
                 box("Roof", (0, 1.9 * y, -0.35), (1.6, 0.08, 2.55), top)]
    else:
        kids += [shape("Glass", "Sphere", (0, 1.12 * y, -0.2), (1.52, 0.62 * y, 1.9), glass),
                 shape("Roof", "Sphere", (0, 1.32 * y, -0.25), (1.4, 0.5 * y, 1.6), top)]
    kids += [shape("LampL", "Sphere", (-0.55, 0.72 * y, 1.72), (0.26, 0.2, 0.1), COIN,
                   emission="#5A3C00"),
             shape("LampR", "Sphere", (0.55, 0.72 * y, 1.72), (0.26, 0.2, 0.1), COIN,
                   emission="#5A3C00"),
             box("TailL", (-0.6, 0.72 * y, -1.78), (0.3, 0.14, 0.06), ROOF_RED),
             box("TailR", (0.6, 0.72 * y, -1.78), (0.3, 0.14, 0.06), ROOF_RED)]
    return kids


def bumpers(hanging=False):
    front = box("BumperFront", (0, 0.42, 1.84), (1.6, 0.18, 0.14), STONE_DARK)
    if hanging:
        front = box("BumperFront", (0.12, 0.3, 1.86), (1.6, 0.18, 0.14), STONE_DARK,
                    euler=(0, 0, -16))
    return [front, box("BumperBack", (0, 0.42, -1.84), (1.6, 0.18, 0.14), STONE_DARK)]


def wheels():
    kids = []
    for i, (x, z) in enumerate([(-0.84, 1.15), (0.84, 1.15), (-0.84, -1.15), (0.84, -1.15)]):
        kids += wheel("Wheel%d" % i, x, z)
    return kids


def car_collider():
    return box_collider((0, 0.8, 0), (1.6, 1.6, 3.5))


def car_template(name, colour, van=False):
    """A parked car on the "Car" layer, breakable by the dog's bumps."""
    intact = {"name": "Intact", "children": car_shell(colour, van) + wheels() + bumpers()}
    kids = [intact, {"id": "smoke", "name": "SmokeAnchor", "position": [0, 0.95, 1.35]}]
    comps = [
        body(2.0, kinematic=True),
        car_collider(),
        {"type": "CarBreakable", "fields": {
            "UseHp": True, "MaxHp": 100.0,
            "CollisionTemplates": EFFECTS,
            "ExplosiveEffectsTemplates": "Town/CarBlast",
            "VehicleSmokeTrans": {"ref": "smoke"},
            "CollisionSounds": CRASH_SOUNDS,
            "BreakingSounds": BREAK_SOUNDS,
            "BrokenTemplates": ["Town/" + name + "Damaged", "Town/" + ("VanWreck" if van else
                                                                       "CarWreck")],
            "ApplyExplosionForce": True, "ExplosionForce": 140.0, "ExplosionRadius": 6.0}},
        sender("Destroy", "Car"),
    ]
    return template(name, kids, comps, layer="Car")


def damaged_template(name, colour, van=False):
    """The dented car: darker paint, dents, a cracked windscreen and a hanging bumper."""
    kids = car_shell(colour, van) + wheels() + bumpers(hanging=True)
    kids += [shape("Dent%d" % i, "Sphere", p, (0.42, 0.3, 0.36), SCORCH, shadows=False)
             for i, p in enumerate([(0.78, 0.7, 0.9), (-0.8, 0.62, -0.6), (0.3, 1.0, 1.45)])]
    crack_y, crack_z = (1.45, 0.98) if van else (1.12, 0.77)
    kids += [box("Crack%d" % i, (dx, crack_y + dy, crack_z), (0.5, 0.03, 0.02), INK,
                 euler=(-30, 0, a), shadows=False)
             for i, (dx, dy, a) in enumerate([(0.1, 0.05, 25), (-0.05, -0.02, -40),
                                               (0.18, -0.05, 80)])]
    return template(name, kids)


def loose(name, mesh, pos, scale, colour, euler=None):
    """A wreck's piece the blast throws: its own light body on "FracturedObject"."""
    part = shape("Mesh", mesh, (0, 0, 0), scale, colour, euler=euler)
    size = [abs(scale[0]), abs(scale[1]), abs(scale[2])]
    if euler and abs(euler[2]) == 90:
        size = [size[1] * 2, size[0], size[2]]
    return {"name": name, "layer": "FracturedObject", "position": r3(pos),
            "components": [body(0.4, drag=0.2, angular_drag=0.5),
                           box_collider((0, 0, 0), [round(max(s, 0.1), 3) for s in size]),
                           # Gone a while after the blast: a bumped piece loses its
                           # collider and would fall for ever.
                           {"type": "ParticleDestory",
                            "fields": {"isDestory": True, "life_time": 8}}],
            "children": [part]}


def wreck_template(name, van=False):
    """The wreck: squashed and scorched, its doors, wheels and bumpers loose (eight pieces)."""
    kids = car_shell(SCORCH, van, squash=0.62, glass="#2E3440", top=SCORCH_DARK)
    kids.append(box("Soot", (0, 0.02, 0), (2.2, 0.03, 4.0), SCORCH_DARK, shadows=False))
    for i, side in enumerate((-1, 1)):
        kids.append(loose("Door%d" % i, "Box", (side * 0.92, 0.55, 0.1), (0.06, 0.6, 1.0),
                          SCORCH))
    for i, (x, z) in enumerate([(-0.98, 1.15), (0.98, 1.15), (-0.98, -1.15), (0.98, -1.15)]):
        kids.append(loose("Wheel%d" % i, "Cylinder", (x, 0.32, z), (0.62, 0.12, 0.62), TYRE,
                          euler=(0, 0, 90)))
    kids.append(loose("Bumper", "Box", (0, 0.36, 1.95), (1.6, 0.18, 0.14), STONE_DARK))
    kids.append(loose("BumperBack", "Box", (0, 0.36, -1.95), (1.6, 0.18, 0.14), STONE_DARK))
    return template(name, kids)


def effect_templates():
    smoke = template("CarSmoke", [], [particles(
        duration=2.0, looping=True, playOnAwake=True, startLifetime=2.6, startSpeed=0.9,
        startSize=0.35, endSize=1.4, startColor="#7A7670C0", endColor="#B8B2AA00",
        gravityModifier=-0.05, emissionRate=7, coneAngle=15, shapeRadius=0.2,
        randomSpeed=0.4)])
    sparks = template("CarSparks", [], [particles(
        duration=0.2, looping=False, playOnAwake=True, startLifetime=0.45, startSpeed=5.0,
        startSize=0.12, endSize=0.03, startColor="#FFE27A", endColor="#FF8A3D00",
        gravityModifier=0.8, emissionRate=0, burstCount=22, coneAngle=70, shapeRadius=0.1,
        randomSpeed=0.5)])
    flames = template("CarFlames", [], [particles(
        duration=1.0, looping=True, playOnAwake=True, startLifetime=0.9, startSpeed=1.6,
        startSize=0.55, endSize=0.12, startColor="#FFB03BE0", endColor="#D9534F00",
        gravityModifier=-0.1, emissionRate=26, coneAngle=18, shapeRadius=0.35,
        randomSpeed=0.3)])
    # The cartoon blast: big soft puffs, golden stars flung wide, quick pale bolts.
    blast_kids = [
        {"name": "Stars", "components": [particles(
            duration=0.3, looping=False, playOnAwake=True, startLifetime=1.1, startSpeed=7.0,
            startSize=0.32, endSize=0.1, startColor=COIN, endColor=ACCENT + "00",
            gravityModifier=0.6, emissionRate=0, burstCount=16, coneAngle=80,
            shapeRadius=0.4, randomSpeed=0.4)]},
        {"name": "Bolts", "components": [particles(
            duration=0.2, looping=False, playOnAwake=True, startLifetime=0.35, startSpeed=11.0,
            startSize=0.16, endSize=0.02, startColor="#DDF0FF", endColor="#8FC8FF00",
            emissionRate=0, burstCount=12, coneAngle=85, shapeRadius=0.3, randomSpeed=0.3)]}]
    blast = template("CarBlast", blast_kids, [particles(
        duration=0.4, looping=False, playOnAwake=True, startLifetime=1.3, startSpeed=3.5,
        startSize=0.9, endSize=2.4, startColor="#F4EFE6E0", endColor="#9A948C00",
        gravityModifier=-0.1, emissionRate=0, burstCount=26, coneAngle=75, shapeRadius=0.8,
        randomSpeed=0.5)])
    return {"CarSmoke": smoke, "CarSparks": sparks, "CarFlames": flames, "CarBlast": blast}


CARS = [
    # name, template, x, z, yaw, extra CarBreakable fields
    ("ParkedCar0", "CarRed", 40, 4.2, -90, {}),
    ("ParkedCar1", "CarBlue", 54, -4.2, 90, {}),
    ("ParkedCar2", "CarOrange", 72, 4.2, -90, {"UseHp": False}),
    ("ParkedCar3", "CarBlue", -44, -4.2, 90, {}),
]
CAR_COLOURS = {"CarRed": ROOF_RED, "CarBlue": ROOF_BLUE, "CarOrange": ROOF_ORANGE}


# ---------------------------------------------------------------------------------------------
# Sleds: runners, red rails, a seat or a crate; the origin is the front hitch, which coupling
# puts on the dog's harness point; the body trails behind (-z).


def sled_template(name, crate):
    kids = []
    for i, side in enumerate((-1, 1)):
        kids.append(box("Runner%d" % i, (side * 0.5, 0.06, -1.35), (0.08, 0.08, 2.5), STONE_DARK))
        kids.append(box("RunnerTip%d" % i, (side * 0.5, 0.2, -0.05), (0.08, 0.3, 0.08),
                        STONE_DARK, euler=(-40, 0, 0)))
        kids.append(box("Rail%d" % i, (side * 0.55, 0.62, -1.5), (0.08, 0.08, 2.1), ROOF_RED))
        for k, z in enumerate((-0.6, -1.5, -2.4)):
            kids.append(box("Post%d%d" % (i, k), (side * 0.55, 0.4, z), (0.07, 0.4, 0.07),
                            ROOF_RED))
    kids.append(box("Bed", (0, 0.24, -1.45), (1.1, 0.1, 2.3), WOOD))
    if crate:
        kids += [box("CrateFloor", (0, 0.32, -1.55), (0.95, 0.06, 1.5), WOOD_LIGHT),
                 box("CrateFront", (0, 0.55, -0.82), (0.95, 0.42, 0.06), WOOD_LIGHT),
                 box("CrateBack", (0, 0.55, -2.28), (0.95, 0.42, 0.06), WOOD_LIGHT),
                 box("CrateLeft", (-0.46, 0.55, -1.55), (0.06, 0.42, 1.5), WOOD_LIGHT),
                 box("CrateRight", (0.46, 0.55, -1.55), (0.06, 0.42, 1.5), WOOD_LIGHT),
                 {"id": "load", "name": "VegTrans", "position": [0, 0.45, -1.25]}]
    else:
        kids.append(box("Cushion", (0, 0.36, -1.6), (0.9, 0.14, 1.2), ROOF_BLUE))
    # The rope to the harness, shown while coupled.
    rope = [box("Rope%d" % i, (side * 0.25, 0.42, -0.4), (0.04, 0.04, 0.85), INK,
                euler=(-8, side * -33, 0), shadows=False) for i, side in enumerate((-1, 1))]
    kids.append({"id": "rope", "name": "Rope", "active": False, "children": rope})
    kids.append({"name": "Zone", "layer": "Trigger", "components": [
        trigger((0, 1.0, -1.45), (3.0, 2.0, 4.4))]})
    comps = [
        # Heavy drag: a sled left on a slope stays where it was left.
        body(2.0, drag=2.0, angular_drag=3.0),
        # Reaching forward under the hitch: the body's mass sits at its origin, which must
        # stand over what carries the sled, or a free sled tips onto its nose or tail.
        box_collider((0, 0.3, -1.18), (1.1, 0.5, 2.95)),
        {"type": "ConfigurableJoint", "fields": {
            "xMotion": 0, "yMotion": 0, "zMotion": 0,
            "angularXMotion": 1, "angularYMotion": 1, "angularZMotion": 1,
            "lowAngularXLimit": -20, "highAngularXLimit": 20, "angularYLimit": 70,
            "angularZLimit": 8}},
        {"type": "SledControl", "fields": {
            "RopeObj": {"ref": "rope"},
            "conJoint": {"ref": "sled", "component": "ConfigurableJoint"},
            "VegTrans": {"ref": "load"} if crate else None}},
        sender("Mount", "Sled"),
    ]
    t = template(name, kids, comps, layer="Item")  # a thing on the ground, not ground
    t["object"]["id"] = "sled"
    return t


# ---------------------------------------------------------------------------------------------
# The vegetable market: three baskets in front of the stall, tapped to buy.

BASKETS = [
    # name, vegetable, price, x offset along the stall
    ("CarrotBasket", "Carrot", 3, -1.3),
    ("CabbageBasket", "Cabbage", 4, 0.0),
    ("PumpkinBasket", "Pumpkin", 6, 1.3),
]


def vegetable(kind):
    if kind == "Carrot":
        return [shape("Root", "Cone", (0, 0.08, 0), (0.12, 0.32, 0.12), CARROT,
                      euler=(90, 0, 0)),
                shape("Leaves", "Cone", (0, 0.08, -0.2), (0.14, 0.12, 0.14), LEAF_DARK,
                      euler=(-90, 0, 0))]
    if kind == "Cabbage":
        return [shape("Head", "Sphere", (0, 0.14, 0), (0.3, 0.28, 0.3), CABBAGE),
                shape("Leaf", "Sphere", (0, 0.1, 0), (0.36, 0.16, 0.36), LEAF_DARK)]
    return [shape("Body", "Sphere", (0, 0.15, 0), (0.42, 0.3, 0.42), PUMPKIN),
            box("Stalk", (0, 0.32, 0), (0.05, 0.1, 0.05), LEAF_DARK)]


def basket_template(name, kind):
    kids = [shape("Basket", "Cylinder", (0, 0.22, 0), (0.8, 0.22, 0.8), WOOD),
            shape("Rim", "Cylinder", (0, 0.45, 0), (0.86, 0.03, 0.86), WOOD_LIGHT)]
    for i, (x, z) in enumerate([(-0.15, -0.1), (0.15, 0.05), (0, 0.2), (-0.05, -0.2)]):
        kids.append({"name": "Veg%d" % i, "position": r3((x, 0.42 + 0.03 * i, z)),
                     "euler": [0, i * 70, 0], "children": vegetable(kind)})
    kids.append(box("Sign", (0, 0.95, 0.3), (0.5, 0.28, 0.04), PANEL))
    kids.append(box("SignPost", (0, 0.65, 0.3), (0.04, 0.4, 0.04), WOOD))
    return template(name, kids, [box_collider((0, 0.4, 0), (0.9, 0.8, 0.9))])


# ---------------------------------------------------------------------------------------------
# What make_town.py places.


def templates():
    """Name -> maker, as make_town.py's TEMPLATES."""
    out = {"Boat": boat_template(), "DeliverySled": sled_template("DeliverySled", True),
           "Sled": sled_template("Sled", False)}
    for name, colour in CAR_COLOURS.items():
        out[name] = car_template(name, colour)
        out[name + "Damaged"] = damaged_template(name + "Damaged", colour)
    out["Van"] = car_template("Van", LEAF_DARK, van=True)
    out["VanDamaged"] = damaged_template("VanDamaged", LEAF_DARK, van=True)
    out["CarWreck"] = wreck_template("CarWreck")
    out["VanWreck"] = wreck_template("VanWreck", van=True)
    out.update(effect_templates())
    for name, kind, _, _ in BASKETS:
        out[name] = basket_template(name, kind)
        out[kind] = template(kind, vegetable(kind))
    return {name: (lambda t=t: t) for name, t in out.items()}


def main_street(mk, kids):
    """The parked cars, the van, the delivery sled and the market, added to the street's
    objects; the stall gets its shop."""
    cars = []
    for name, tpl, x, z, yaw, extra in CARS:
        o = mk.inst(tpl, x, z, yaw, name=name)
        if extra:
            o["components"] = [{"type": "CarBreakable", "fields": extra}]
        cars.append(o)
    cars.append(mk.inst("Van", 84, -4.2, 90, name="Van"))
    kids.append(mk.group("Cars", cars))
    market = [mk.inst("DeliverySled", 62, -7, 0, name="Sled")]
    stall_x, stall_z = 66, -11.5
    for name, kind, price, dx in BASKETS:
        o = mk.inst(name, stall_x + dx, stall_z + 1.45, 0, name=name)
        o["components"] = [
            {"type": "VegetableItem", "fields": {
                "vegName": kind, "prices": price, "score": 5, "vegObj": "Town/" + kind,
                "dropClip": "Audio/Thunk"}},
            sender("Buy", "Vegetable")]
        market.append(o)
    kids.append(mk.group("Market", market))
    for o in kids:
        if o.get("name") == "VegetableStall":
            o["components"] = [{"type": "VegShopControl", "fields": {"Vegetables": [
                {"path": "MainStreet/Market/" + b[0]} for b in BASKETS]}}]


def spot_of(kids, name):
    """The position of the zone's marker `Spots/<name>` among the zone's objects."""
    for o in kids:
        if o.get("name") == "Spots":
            for s in o["children"]:
                if s["name"] == name:
                    return s["position"]
    raise KeyError("no spot " + name)


def park(mk, kids):
    """The boat at its spot by the jetty, facing north-west."""
    x, _, z = spot_of(kids, "Boat")
    return [mk.inst("Boat", x, z, -45, name="Boat", y=BOAT_REST)]


def woods(mk, kids):
    """The sled at its spot on the snowy hill, pointing down the slope to the north-east."""
    x, _, z = spot_of(kids, "Sled")
    return [mk.inst("Sled", x, z, 45, name="Sled")]


# ---------------------------------------------------------------------------------------------
# The errands of the vehicles, the market, the home spots and the rides (their senders are on
# the objects above and in town_rides.py).

QUESTS = [
    # id, title, text, target, conditions (message, parameter, text), coins
    ("BoatTrip", "All aboard!", "Swim out to the boat on the park's pond and take it for a spin.",
     "Park/Boat", [("Ride", "Boat", "Take the boat out")], 15),
    ("MarketRun", "Market day", "Harness the sled by the vegetable stall and buy a vegetable.",
     "MainStreet/Market/Sled", [("Buy", "Vegetable", "Buy a vegetable")], 15),
    ("BumperCars", "Bumper cars", "Ram a parked car on the main street until it falls apart.",
     "MainStreet/Cars/ParkedCar0", [("Destroy", "Car", "Wreck a parked car")], 20),
    ("DinnerTime", "Dinner time", "Eat from your bowl in the corner room at home.",
     "Home/FoodBowlSpot", [("Eat", "Bowl", "Eat from your bowl")], 10),
    ("NapTime", "Nap time", "Curl up for a nap in your bed at home.",
     "Home/BedSpot", [("Sleep", "Bed", "Have a nap")], 10),
    ("FairRides", "Round and round", "Ride the carousel and the swing ride at the fair.",
     "Fairground/CarouselRide", [("Ride", "Carousel", "Ride the carousel"),
                                 ("Ride", "Swing", "Ride the swings")], 20),
]


def add_quests(scene, quest_file):
    """Puts these errands before the town's last quest (which stays last), makes them part of
    it, has them start afresh after it and lets the mayor offer them."""
    quests = quest_file["quests"]
    quests[-1]["conditions"] += [{"questDone": q[0], "text": q[1]} for q in QUESTS]
    for qid, title, text, target, conditions, pay in QUESTS:
        quests.insert(len(quests) - 1, {
            "id": qid, "title": title, "description": text, "target": target,
            "startState": "WaitingToStart", "maxAcceptances": 1,
            "conditions": [{"message": m, "parameter": p, "count": 1, "text": t}
                           for m, p, t in conditions],
            "failOn": [], "onSuccess": [{"post": "Reward", "parameter": "Coin", "value": pay}],
            "onFailure": []})
    objects = scene["objects"]
    root = next(o for o in objects if o.get("name") == "Quests")
    saver = next(c for c in root["components"] if c["type"] == "SaveQuest")
    saver["fields"]["ResetQuests"] += [q[0] for q in QUESTS]
    square = next(o for o in objects if o.get("name") == "CentreSquare")
    giver = next(o for o in square["children"] if o.get("name") == "QuestGiver")
    offers = next(c for c in giver["components"] if c["type"] == "QuestGiver")["fields"]["quests"]
    offers[-1:-1] = [q[0] for q in QUESTS]
