"""The woods' wild animals: their templates (assets/templates/Animals/), the spawners, the
sheep and its pen, the lamb, the badger on the trail and the navigation surface over the woods.
Called by make_town.py, whose helpers come in as `mk`."""

import math
import os

import town_bars  # the health bar over each animal

# The woods' box for the navigation mesh (x, z); the ground there is part of the terrain.
WOODS_X = (-110.0, -26.0)
WOODS_Z = (-110.0, -28.0)
PEN = (-52.0, -56.0)  # the sheepfold, off the trail in a clearing
PEN_HALF = 3.5
SHEEP_AT = (-44.0, -50.0)
LAMB_AT = (-72.0, -72.0)  # by the sled hill
BADGER_AT = (-36.0, -40.0)  # dozing on the trail

DARK = "#2E2A2A"
WHITE = "#FBF8F2"


def leg(mk, name, x, y, z, length, width, colour):
    """A leg bone at the hip or shoulder with its mesh hanging down to the paw."""
    return {"name": name, "position": mk.r3((x, y, z)), "children": [
        mk.shape(name + "Mesh", "Capsule", (0, -length / 2, 0), (width, length / 2, width),
                 colour)]}


def quadruped(mk, a):
    """The rig the quadruped clips move (docs/animation.md): Body, Head, Jaw, Tail and four
    legs, unscaled bones with the meshes as their children, sized by `a["s"]`."""
    s = a["s"]
    body, belly, face = a["body"], a.get("belly", a["body"]), a.get("face", a["body"])
    height = 0.6 * s * a.get("legs", 1.0)
    leg_len = height - 0.12 * s
    head_kids = [
        mk.shape("Skull", "Sphere", (0, 0.12 * s, 0.1 * s), (0.36 * s,) * 3, face),
        mk.box("Snout", (0, 0.07 * s, 0.28 * s), (0.18 * s, 0.12 * s, 0.2 * s),
               a.get("snout", face)),
        mk.shape("Nose", "Sphere", (0, 0.1 * s, 0.39 * s), (0.07 * s,) * 3, DARK),
        mk.shape("EyeL", "Sphere", (-0.09 * s, 0.19 * s, 0.24 * s), (0.06 * s,) * 3, DARK),
        mk.shape("EyeR", "Sphere", (0.09 * s, 0.19 * s, 0.24 * s), (0.06 * s,) * 3, DARK),
        {"name": "Jaw", "position": mk.r3((0, 0.02 * s, 0.2 * s)), "children": [
            mk.box("JawMesh", (0, 0, 0.08 * s), (0.15 * s, 0.05 * s, 0.18 * s), belly)]},
    ] + a.get("head", lambda s: [])(s)
    tail = {"name": "Tail", "position": mk.r3((0, 0.1 * s, -0.44 * s)), "euler": [0, 180, 0],
            "children": a.get("tail", lambda s: [
                mk.shape("TailMesh", "Capsule", (0, 0.06 * s, 0.12 * s), (0.08 * s, 0.14 * s,
                                                                            0.08 * s),
                         body, euler=(60, 0, 0))])(s)}
    trunk = [mk.shape("BodyMesh", "Capsule", (0, 0, 0), (0.45 * s, 0.5 * s * a.get("long", 1),
                                                       0.45 * s), body, euler=(90, 0, 0)),
             mk.shape("Belly", "Sphere", (0, -0.06 * s, 0.1 * s), (0.36 * s, 0.3 * s, 0.5 * s),
                      belly)] + a.get("trunk", lambda s: [])(s)
    # The trunk mesh tells the animal when it is out of every camera's view.
    trunk[0]["components"].append({"type": "DisableWildActionScript"})
    legs = [leg(mk, n, x * s, -0.1 * s, z * s, leg_len, 0.12 * s, a.get("leg", body))
            for n, x, z in (("LegFL", -0.13, 0.3), ("LegFR", 0.13, 0.3), ("LegBL", -0.13, -0.3),
                            ("LegBR", 0.13, -0.3))]
    return {"name": "Body", "position": mk.r3((0, height, 0)), "children": trunk + [
        {"name": "Head", "position": mk.r3((0, 0.16 * s, 0.4 * s)), "children": head_kids},
        tail] + legs}, height


def sensor(radius, state, enter=True, exit=True):
    """A trigger sphere on "Enemy" that steers the animal when the dog comes near or leaves."""
    return {"name": "Sensor", "layer": "Enemy", "components": [
        {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": radius}},
        {"type": "TriggerSensor", "fields": {"wildAniaml": {"ref": "animal",
                                                            "component": "SceneWildAnimalAction"},
                                             "tiggerLayer": ["Player"], "sensorState": state,
                                             "enter": enter, "exit": exit}}]}


def animal_template(mk, name, a):
    rig, height = quadruped(mk, a)
    s = a["s"]
    kids = [rig] + town_bars.animal_bar(height + 0.75 * s, a["life"]) + a.get("sensors", [])
    fields = {"itemType": 1, "audioSource": {"ref": "animal", "component": "AudioSource"},
              "hurtClip": a["voice"], "bloodBar": {"ref": "bar", "component": "Slider"},
              "life": a["life"]}
    fields.update(a.get("fields", {}))
    comps = [
        {"type": "CapsuleCollider", "fields": {"center": mk.r3((0, height, 0.05 * s)),
                                               "radius": 0.3 * s, "height": 1.2 * s,
                                               "direction": 2}},
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
        {"type": "NavMeshAgent", "fields": {"speed": a["speed"], "acceleration": 40,
                                            "angularSpeed": 540, "autoBraking": False,
                                            "radius": 0.3 * s, "height": height + 0.3 * s}},
        # Out of view an animal keeps its states but leaves its bones still.
        {"type": "Animator", "fields": {"controller": "WildAnimal", "cullingMode": 1}},
        {"type": "AudioSource", "fields": {"spatialBlend": 1.0, "minDistance": 3,
                                           "maxDistance": 40, "outputAudioMixerGroup": "SFX"}},
        {"type": "SceneWildAnimalAction", "fields": fields},
    ]
    if a.get("message"):
        comps.append({"type": "QuestMessageSender",
                      "fields": {"messages": [{"message": "Animal", "parameter": a["message"]}]}})
    t = mk.template(name, kids, comps, layer="Enemy")
    t["object"]["id"] = "animal"
    return t


def rabbit_head(mk):
    return lambda s: [mk.shape("Ear" + k, "Capsule", (x * s, 0.42 * s, 0.02 * s),
                               (0.07 * s, 0.2 * s, 0.04 * s), "#C9B8A6", euler=(-10, 0, z))
                      for k, x, z in (("L", -0.07, 8), ("R", 0.07, -8))]


def ANIMALS(mk):
    flee = 3  # SceneWildAnimalAction.State.Evade
    pursue = 2
    return {
        # Flees in a hurry: a flee point one and a half times the dog's distance ahead.
        "Rabbit": {"s": 0.55, "body": "#B9A590", "belly": WHITE, "voice": "Audio/Squeak",
                   "life": 20, "speed": 7.5, "legs": 0.8,
                   "head": rabbit_head(mk),
                   "tail": lambda s: [mk.shape("Cotton", "Sphere", (0, 0.02 * s, 0.05 * s),
                                               (0.16 * s,) * 3, WHITE)],
                   "sensors": [sensor(7, flee)], "message": "Faint",
                   "fields": {"evadeSpeed": 75, "value": 1, "score": 8}},
        "Fox": {"s": 0.8, "body": "#E07B39", "belly": WHITE, "face": "#E07B39",
                "snout": WHITE, "leg": DARK, "voice": "Audio/Yip", "life": 40, "speed": 8,
                "head": lambda s: [mk.shape("Ear" + k, "Cone", (x * s, 0.34 * s, 0.06 * s),
                                            (0.12 * s, 0.16 * s, 0.06 * s), "#E07B39")
                                   for k, x in (("L", -0.1), ("R", 0.1))],
                "tail": lambda s: [
                    mk.shape("Brush", "Capsule", (0, 0.04 * s, 0.22 * s),
                             (0.14 * s, 0.24 * s, 0.14 * s), "#E07B39", euler=(75, 0, 0)),
                    mk.shape("Tip", "Sphere", (0, 0.09 * s, 0.45 * s), (0.13 * s,) * 3, WHITE)],
                "sensors": [sensor(8, flee)], "message": "Faint",
                "fields": {"evadeSpeed": 70, "value": 2, "score": 12}},
        # Pursues and bites; slower than the dog, so running away works.
        "Boar": {"s": 1.1, "body": "#5E4535", "belly": "#6E5443", "snout": "#C49A86",
                 "leg": "#3E2E24", "voice": "Audio/Grunt", "life": 80, "speed": 4.5,
                 "legs": 0.75, "long": 1.1,
                 "head": lambda s: [mk.shape("Tusk" + k, "Cone", (x * s, 0.02 * s, 0.36 * s),
                                             (0.04 * s, 0.1 * s, 0.04 * s), WHITE,
                                             euler=(-30, 0, 0))
                                    for k, x in (("L", -0.07), ("R", 0.07))],
                 "trunk": lambda s: [mk.shape("Bristle%d" % i, "Cone",
                                              (0, 0.22 * s, (0.3 - 0.12 * i) * s),
                                              (0.07 * s, 0.14 * s, 0.07 * s), DARK)
                                     for i in range(6)],
                 "sensors": [sensor(10, pursue)], "message": "Faint",
                 "fields": {"pursueSpeed": 4.5, "pursueTargetDis": 1.4, "attackStrength": 8,
                            "defense": 2, "value": 4, "score": 25}},
        "Sheep": {"s": 0.95, "body": WHITE, "face": DARK, "snout": DARK, "leg": DARK,
                  "voice": "Audio/Baa", "life": 60, "speed": 5,
                  "trunk": lambda s: [mk.shape("Puff%d" % i, "Sphere", (x * s, y * s, z * s),
                                               (0.32 * s,) * 3, WHITE)
                                      for i, (x, y, z) in enumerate(
                                          [(-0.16, 0.1, 0.25), (0.16, 0.1, 0.25),
                                           (-0.18, 0.12, -0.05), (0.18, 0.12, -0.05),
                                           (0, 0.22, 0.1), (0, 0.22, -0.2),
                                           (-0.14, 0.1, -0.3), (0.14, 0.1, -0.3)])],
                  "sensors": [sensor(5, flee)],
                  "fields": {"evadeSpeed": 60, "inmune": True}},
        # Follows the dog once found; never bites and cannot be hurt.
        "Lamb": {"s": 0.65, "body": WHITE, "face": "#F2E6DA", "leg": "#F2E6DA",
                 "voice": "Audio/Baa", "life": 40, "speed": 6.5,
                 "trunk": lambda s: [mk.shape("Puff%d" % i, "Sphere", (x * s, 0.16 * s, z * s),
                                              (0.3 * s,) * 3, WHITE)
                                     for i, (x, z) in enumerate([(-0.12, 0.2), (0.12, 0.2),
                                                                 (-0.12, -0.2), (0.12, -0.2)])],
                 "sensors": [sensor(6, pursue, exit=False)], "message": "Lamb",
                 "fields": {"OnlyFollow": True, "inmune": True, "pursueSpeed": 6.5,
                            "pursueTargetDis": 2.5}},
        # Dozes on the trail: no sensors, a short fight.
        "Badger": {"s": 0.75, "body": "#7C7F86", "belly": DARK, "face": WHITE, "snout": WHITE,
                   "leg": DARK, "voice": "Audio/Grunt", "life": 30, "speed": 3, "legs": 0.7,
                   "head": lambda s: [mk.box("Stripe" + k, (x * s, 0.2 * s, 0.16 * s),
                                             (0.06 * s, 0.05 * s, 0.4 * s), DARK)
                                      for k, x in (("L", -0.08), ("R", 0.08))],
                   "message": "Faint", "fields": {"value": 3, "score": 20}},
    }


def templates(mk):
    """Every animal template, by file name under assets/."""
    return {os.path.join("assets", "templates", "Animals", name + ".json"):
            animal_template(mk, name, a) for name, a in ANIMALS(mk).items()}


def burrow(mk, name, x, z):
    """A mound of earth with a dark hole: its renderer brings the spawner into view."""
    y = mk.height_at(x, z)
    return {"name": name, "position": mk.r3((x, y, z)), "children": [
        mk.shape("Mound", "Sphere", (0, 0, 0), (1.8, 0.7, 1.6), "#8A6A4A", shadows=False),
        mk.shape("Hole", "Sphere", (0, 0.12, 0.62), (0.6, 0.4, 0.3), DARK, shadows=False)]}


def spawner(mk, name, x, z, templates, group, count, radius):
    y = mk.height_at(x, z)
    return {"name": name, "position": mk.r3((x, y + 0.05, z)), "components": [
        {"type": "MeshRenderer", "fields": {"mesh": "Cylinder", "castShadows": False,
                                            "material": {"color": "#6F8F4A"}}},
        {"type": "SpawnAnimals", "fields": {"spawnRadius": radius,
                                            "objectToSpawn": ["Animals/" + t for t in templates],
                                            "enableGroupSpawning": group, "maxAnimals": count}}],
            "scale": [1.6, 0.04, 1.6]}


def placed(mk, name, template, x, z, yaw=0.0):
    return mk.inst("Animals/" + template, x, z, yaw, name=name)


def pen(mk):
    """A square fold of fence with a gate facing the trail; the sheep driven in counts."""
    x, z = PEN
    h = PEN_HALF
    kids = [mk.fence_line("FenceNorth", x - h, z + h, x + h, z + h, gaps=(0,)),
            mk.fence_line("FenceWest", x - h, z - h, x - h, z + h),
            mk.fence_line("FenceSouth", x - h, z - h, x + h, z - h),
            mk.fence_line("FenceEast", x + h, z - h, x + h, z + h),
            mk.shape("Straw", "Cylinder", (x, mk.height_at(x, z) + 0.03, z), (4.5, 0.02, 4.5),
                     "#E9D58A", shadows=False),
            {"name": "Fold", "layer": "Trigger",
             "position": mk.r3((x, mk.height_at(x, z) + 1.0, z)), "components": [
                 {"type": "BoxCollider", "fields": {"isTrigger": True,
                                                    "size": [2 * h - 1, 2, 2 * h - 1]}},
                 {"type": "QuestSend", "fields": {
                     "wildAniaml": {"path": "Woods/Animals/Sheep",
                                    "component": "SceneWildAnimalAction"},
                     "tiggerLayer": ["Enemy"], "value": 5, "score": 25}},
                 {"type": "QuestMessageSender",
                  "fields": {"messages": [{"message": "Animal", "parameter": "Pen"}]}}]}]
    return {"name": "Pen", "children": kids}


def nav_surface():
    cx, cz = sum(WOODS_X) / 2, sum(WOODS_Z) / 2
    return {"name": "NavSurface", "position": [cx, 0, cz], "components": [
        {"type": "NavMeshSurface", "fields": {
            "buildInBackground": True, "collectObjects": 2, "center": [0, 5, 0],
            "size": [WOODS_X[1] - WOODS_X[0], 30, WOODS_Z[1] - WOODS_Z[0]],
            "agentRadius": 0.35, "agentHeight": 1.2, "agentClimb": 0.5, "agentSlope": 40,
            "cellSize": 0.35}}]}


def woods(mk, woods_group):
    """Adds the woods' animals, the pen and the navigation surface to the woods' group."""
    kids = woods_group["children"]
    trees = next(k for k in kids if k["name"] == "Trees")
    trees["children"] = [t for t in trees["children"]
                         if not keep_clear(t["position"][0], t["position"][2])]
    spots = next(k for k in kids if k["name"] == "Spots")
    spots["children"].append(mk.spot("Pen", *PEN))
    at = {s["name"]: (s["position"][0], s["position"][2]) for s in spots["children"]}
    animals = [
        spawner(mk, "Spawner0", *at["AnimalSpawner0"], ["Rabbit"], True, 4, 4),
        spawner(mk, "Spawner1", *at["AnimalSpawner1"], ["Boar"], True, 2, 3),
        spawner(mk, "Spawner2", *at["AnimalSpawner2"], ["Fox"], True, 2, 4),
        placed(mk, "Sheep", "Sheep", *SHEEP_AT, 200),
        placed(mk, "Lamb", "Lamb", *LAMB_AT, 40),
        placed(mk, "Badger", "Badger", *BADGER_AT, 90),
    ]
    kids.append(burrow(mk, "Burrow", at["AnimalSpawner0"][0] + 2.5, at["AnimalSpawner0"][1]))
    kids.append({"name": "Animals", "children": animals})
    kids.append(pen(mk))
    kids.append(nav_surface())
    return woods_group


def furnish(scene, mk):
    """Adds the animals, the pen and the navigation surface to the scene's woods."""
    woods(mk, next(o for o in scene["objects"] if o.get("name") == "Woods"))
    return scene


def keep_clear(x, z):
    """Woods ground the trees leave free: the pen's clearing and the animals' spots."""
    return (math.hypot(x - PEN[0], z - PEN[1]) < PEN_HALF + 3
            or math.hypot(x - SHEEP_AT[0], z - SHEEP_AT[1]) < 3
            or math.hypot(x - LAMB_AT[0], z - LAMB_AT[1]) < 3)
