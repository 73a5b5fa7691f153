"""An area beyond the town, described in a few lines: its size and ground, its sky, music and
ambience, its keeper who hands out errands, its quests and its places. `Area.outputs()` gives
the scene (assets/scenes/<Name>.json), the quest list (assets/quests/<Name>.json) and the
area's own templates (assets/templates/<Name>/), all from fixed seeds.

Each area's generator (make_farm.py, make_beach.py, ...) builds one `Area`, adds its places
with `add()` and its quests with `quest()`, and hands `outputs` to `scene_kit.run`.
"""

import math
import os

import scene_kit as kit

# The quest messages a place or a thing sends (the quest package counts (message, parameter)).
VISIT = "Visit"


def coins(n):
    return [{"post": "Reward", "parameter": "Coin", "value": n}]


def sender(message, parameter):
    return {"type": "QuestMessageSender",
            "fields": {"messages": [{"message": message, "parameter": parameter}]}}


def yaw_towards(x, z, tx, tz):
    return round(math.degrees(math.atan2(tx - x, tz - z)), 1)


class Area:
    """One play area. `raw_height(x, z)` shapes the ground; `kind(cx, cy, cz)` picks a part
    of `colours` for each terrain triangle. The dog starts at `spawn` looking along `yaw`
    (degrees, 0 north, 90 east) down a lane kept clear of props."""

    def __init__(self, name, half, raw_height, kind, colours, spawn, yaw, music, ambience,
                 sky=None, hour=9, sun_euler=(50, 128, 0), weather=(), cell=4.0, cloud=None,
                 lane=32.0, display=None):
        self.name = name
        self.display = display or name  # how texts name the place ("the farm")
        self.half = half
        self.wall_at = half - 6.0
        self.terrain = kit.Terrain(half, cell, raw_height, kind, colours)
        self.place = kit.Placer(name, self.terrain.height_at)
        self.height_at = self.terrain.height_at
        self.spawn = (spawn[0], round(self.height_at(spawn[0], spawn[1]), 3), spawn[1])
        self.yaw = yaw
        self.music = music
        self.ambience_zones = ambience
        self.sky, self.hour, self.sun_euler, self.weather = sky, hour, sun_euler, weather
        self.cloud = cloud
        self.lane = lane
        self.templates = {"Terrain": self.terrain.template}
        self.places = []
        self.roots = []  # more objects at the scene's root, after the quest screen
        self.quests = []
        self.on_their_own = set()  # quests the explorer's quest does not wait for
        self.keeper = None

    # -- placing ------------------------------------------------------------------------------

    def inst(self, *args, **kw):
        return self.place.inst(*args, **kw)

    def spot(self, *args, **kw):
        return self.place.spot(*args, **kw)

    def fence_line(self, *args, **kw):
        return self.place.fence_line(*args, **kw)

    def add(self, *objects):
        self.places.extend(objects)

    def kit_on_ground(self):
        """The kit as the town's modules take it (`mk`), with this area's ground."""
        return _OnGround(self.height_at)

    def in_lane(self, x, z, margin=3.0):
        """Whether (x, z) lies in the open lane ahead of the spawn (or just behind it)."""
        ex, ez = math.sin(math.radians(self.yaw)), math.cos(math.radians(self.yaw))
        dx, dz = x - self.spawn[0], z - self.spawn[2]
        along = dx * ex + dz * ez
        across = abs(-dx * ez + dz * ex)
        return -6.0 < along < self.lane + 4.0 and across < margin

    def zone(self, name, place, x, z, size, y=None):
        """A trigger box on the "Trigger" layer standing on the ground at (x, z): the dog's
        entry counts a visit of `place`."""
        ground = self.height_at(x, z) if y is None else y
        return {"name": name, "layer": "Trigger", "position": kit.r3((x, ground, z)),
                "components": [{"type": "BoxCollider", "fields": {
                    "isTrigger": True, "center": [0, size[1] / 2, 0], "size": kit.r3(size)}},
                    sender(VISIT, place), {"type": "QuestTrigger"}]}

    def scatter(self, rng, count, x_range, z_range, keep_clear, gap=3.5):
        """Points as kit.scatter, never in the spawn's lane nor beyond the walls."""
        edge = self.wall_at - 2.0
        return kit.scatter(rng, count, x_range, z_range,
                           lambda x, z: (keep_clear(x, z) or self.in_lane(x, z, 4.0)
                                         or max(abs(x), abs(z)) > edge), gap)

    # -- quests -------------------------------------------------------------------------------

    def quest(self, qid, title, text, target, conditions, pay, start="WaitingToStart"):
        """A quest offered by the keeper. `conditions`: (message, parameter, count, text)."""
        self.add_quest({
            "id": qid, "title": title, "description": text, "target": target,
            "startState": start, "maxAcceptances": 1,
            "conditions": [{"message": m, "parameter": p, "count": n, "text": t}
                           for m, p, n, t in conditions],
            "failOn": [], "onSuccess": coins(pay), "onFailure": []})

    def add_quest(self, quest, explorer=True):
        """A quest (as stored) offered by the keeper; with `explorer` False the explorer's
        quest does not wait for it (one that can be lost and tried again)."""
        self.quests.append(quest)
        if not explorer:
            self.on_their_own.add(quest["id"])

    def visit_quest(self, qid, title, text, target, place, condition, pay):
        self.quest(qid, title, text, target, [(VISIT, place, 1, condition)], pay)

    def keeper_at(self, x, z, giver_name, greeting, look):
        """The area's keeper, who offers its errands: a dog on a round stand, in the colours
        of `look` (coat, ears, accent, hat)."""
        self.keeper = (x, z, giver_name, greeting, look)

    def quest_file(self):
        quests = list(self.quests)
        done = [{"questDone": q["id"], "text": q["title"]} for q in quests
                if q["id"] not in self.on_their_own]
        quests.append({
            "id": self.name + "Explorer", "title": self.name + " explorer",
            "description": "Do every errand here for " + self.keeper[2] + ".",
            "target": self.keeper[2], "startState": "Active", "maxAcceptances": 1,
            "conditions": done, "failOn": [], "onSuccess": coins(40), "onFailure": []})
        return {"comment": "The quests of " + self.name + ", in order (written by "
                           "tools/areas/; format in assets/README.md). A position is part of "
                           "the saved key: never reorder.",
                "quests": quests}

    def keeper_object(self):
        x, z, giver_name, greeting, look = self.keeper
        coat, ears, accent, hat = look
        s, b = kit.shape, kit.box
        dog = [
            s("Body", "Capsule", (0, 0.45, 0), (0.42, 0.5, 0.42), coat, euler=(90, 0, 0)),
            s("Chest", "Sphere", (0, 0.42, 0.3), (0.36, 0.34, 0.32), kit.WALL_CREAM),
            s("Head", "Sphere", (0, 0.8, 0.46), (0.34, 0.32, 0.36), coat),
            s("Snout", "Capsule", (0, 0.72, 0.68), (0.18, 0.12, 0.18), kit.WALL_CREAM,
              euler=(90, 0, 0)),
            s("Nose", "Sphere", (0, 0.75, 0.8), (0.09, 0.07, 0.07), kit.INK),
            s("EyeL", "Sphere", (-0.09, 0.86, 0.61), (0.06, 0.05, 0.05), kit.INK),
            s("EyeR", "Sphere", (0.09, 0.86, 0.61), (0.06, 0.05, 0.05), kit.INK),
            s("EarL", "Capsule", (-0.2, 0.74, 0.42), (0.07, 0.2, 0.14), ears, euler=(0, 0, 12)),
            s("EarR", "Capsule", (0.2, 0.74, 0.42), (0.07, 0.2, 0.14), ears, euler=(0, 0, -12)),
            s("Scarf", "Cylinder", (0, 0.62, 0.36), (0.42, 0.05, 0.4), accent, euler=(20, 0, 0)),
            s("Tail", "Capsule", (0, 0.66, -0.48), (0.06, 0.16, 0.06), coat, euler=(-40, 0, 0)),
        ]
        if hat:
            dog += [s("HatBrim", "Cylinder", (0, 1.08, 0.44), (0.52, 0.012, 0.52), hat),
                    s("HatCrown", "Cylinder", (0, 1.16, 0.44), (0.26, 0.08, 0.26), hat)]
        for i, (lx, lz) in enumerate([(-0.14, 0.22), (0.14, 0.22), (-0.14, -0.26),
                                      (0.14, -0.26)]):
            dog.append(s("Leg%d" % i, "Cylinder", (lx, 0.13, lz), (0.13, 0.1, 0.13), coat))
        marker = {"id": "keeper_marker", "name": "Marker", "position": [0, 2.9, 0.7],
                  "children": [
                      b("Bar", (0, 0.36, 0), (0.16, 0.46, 0.16), kit.COIN, emission="#7A5200"),
                      s("Dot", "Sphere", (0, 0, 0), (0.19, 0.19, 0.19), kit.COIN,
                        emission="#7A5200")]}
        kids = [
            s("Stand", "Cylinder", (0, 0.25, 0), (1.9, 0.25, 1.9), kit.STONE),
            s("StandTop", "Cylinder", (0, 0.515, 0), (2.0, 0.015, 2.0), accent),
            {"name": "Dog", "position": [0, 0.53, 0], "scale": [1.5, 1.5, 1.5],
             "children": dog},
            marker,
        ]
        quest_ids = [q["id"] for q in self.quests] + [self.name + "Explorer"]
        return {"name": giver_name, "position": kit.r3((x, self.height_at(x, z), z)),
                "euler": [0, yaw_towards(x, z, self.spawn[0], self.spawn[2]), 0],
                "components": [
                    kit.box_collider((0, 0.9, 0), (1.9, 1.8, 1.9)),
                    {"type": "QuestGiver", "fields": {
                        "giverName": giver_name, "greeting": greeting, "quests": quest_ids,
                        "marker": {"ref": "keeper_marker"}, "talkDistance": 3.0}}],
                "children": kids}

    # -- the scene ----------------------------------------------------------------------------

    def navigation(self):
        """The animals' ground: cut on worker threads after the load (agents wait off the
        mesh until it is in), at half-metre cells, from the ground and what stands on it."""
        return {"id": "navigation", "name": "Navigation", "components": [{
            "type": "NavMeshSurface", "fields": {
                "agentRadius": 0.4, "agentHeight": 1.2, "agentClimb": 0.5, "agentSlope": 40,
                "layerMask": 1, "cellSize": 0.5, "cellHeight": 0.2,
                "buildInBackground": True}}]}

    def scene(self):
        reset = [q["id"] for q in self.quests]
        objects = [
            kit.environment(self.sky, self.hour, self.sun_euler, extra=self.weather),
            kit.ambience(self.ambience_zones),
            kit.main_camera(self.spawn, self.yaw),
            {"name": "MobileAdsManager", "template": "Ads/MobileAdsManager"},
            kit.camera_rig("CameraDriven", 1.0, True, self.spawn, self.yaw),
            kit.camera_rig("CameraDrivenSmall", 0.6, False, self.spawn, self.yaw),
            kit.spawn_point(self.spawn, self.yaw),
            {"name": "Music", "components": [{"type": "AreaMusic",
                                              "fields": {"clip": self.music}}]},
            self.inst("Terrain", 0, 0, name="Terrain", y=0),
            kit.bounds(self.wall_at, self.half),
            self.navigation(),
        ] + self.places + [
            kit.clouds(self.place, colour=self.cloud),
            self.keeper_object(),
            {"name": "QuestMarkers", "components": [{"type": "QuestMarkers"}]},
            {"id": "quests", "name": "Quests", "components": [
                {"type": "QuestDatabase", "fields": {"path": "quests/" + self.name}},
                {"type": "SaveQuest", "fields": {"database": {"ref": "quests"},
                                                 "ResetQuests": reset}}]},
            {"name": "QuestUI", "template": "Quest/QuestUI"},
        ] + self.roots
        return {"objects": objects}

    def outputs(self):
        files = {os.path.join("assets", "scenes", self.name + ".json"): self.scene(),
                 os.path.join("assets", "quests", self.name + ".json"): self.quest_file()}
        for tname, make in self.templates.items():
            files[os.path.join("assets", "templates", self.name, tname + ".json")] = make()
        return {path: kit.dumps(data) + "\n" for path, data in files.items()}


class _OnGround:
    """scene_kit with a `height_at` of one area's ground."""

    def __init__(self, height_at):
        self.height_at = height_at

    def __getattr__(self, name):
        return getattr(kit, name)


# ---------------------------------------------------------------------------------------------
# Ground shapes the areas share.

# The town's pond (template "Town/Pond") is made for a hollow of these sizes: a flat bed 0.7 m
# down within 12.8 m of its centre, rising to the lawn 17.5 m out, the water at -0.18.
POND_DEEP = 12.8
POND_SHORE = 17.5
POND_DEPTH = 0.7
WATER_LEVEL = -0.18


def hill_ring(x, z, half, height=9.0, width=18.0, seed=0.0):
    """Hills rising towards every edge, a little uneven, so the world's end reads as land."""
    edge = max(abs(x), abs(z))
    start = half - width
    if edge <= start:
        return 0.0
    t = (edge - start) / width
    return (height * kit.smoothstep(t)
            + 1.2 * t * math.sin(x * 0.19 + z * 0.11 + seed) * math.cos(z * 0.15 - x * 0.07))


def mound(x, z, hx, hz, height, radius):
    d = math.hypot(x - hx, z - hz)
    return height * kit.smoothstep(1 - d / radius) if d < radius else 0.0


def pond_hollow(x, z, cx, cz):
    n = math.hypot(x - cx, z - cz)
    if n >= POND_SHORE:
        return 0.0
    return -POND_DEPTH * kit.smoothstep((POND_SHORE - n) / (POND_SHORE - POND_DEEP))


def water(name, x, z, sx, sz, level=WATER_LEVEL, swim=None, place=None, colour=kit.WATER):
    """A water surface on the "Water" layer (drawn over a hollow in the ground) and, with
    `swim` = (size x, size z[, offset x, offset z]), the swimming trigger under it, which counts
    a visit of `place`."""
    kids = [{"name": "Surface", "layer": "Water", "position": [0, 0, 0],
             "scale": kit.r3((sx, 0.02, sz)), "components": [{
                 "type": "MeshRenderer",
                 "fields": {"mesh": "Box", "castShadows": False, "receiveShadows": True,
                            "material": {"color": colour + "D9", "transparent": True}}}]}]
    if swim:
        comps = [{"type": "BoxCollider", "fields": {
            "isTrigger": True, "center": [0, -0.35, 0], "size": kit.r3((swim[0], 1.7, swim[1]))}}]
        if place:
            comps += [sender(VISIT, place), {"type": "QuestTrigger"}]
        zone = {"name": "SwimZone", "layer": "Water", "components": comps}
        if len(swim) > 2:
            zone["position"] = kit.r3((swim[2], 0, swim[3]))
        kids.append(zone)
    return {"name": name, "position": kit.r3((x, level, z)), "children": kids}


def snowfall(name, x, z, radius, height=26.0, rate=45):
    """Snowflakes drifting down over a disc of `radius` metres."""
    return {"name": name, "position": kit.r3((x, height, z)), "euler": [180, 0, 0],
            "components": [{"type": "ParticleSystem", "fields": {
                "startLifetime": 14, "startSpeed": 1.2, "startSize": 0.16, "endSize": 0.12,
                "startColor": [1, 1, 1, 0.95], "endColor": [1, 1, 1, 0.6],
                "gravityModifier": 0.02, "emissionRate": rate, "coneAngle": 12,
                "shapeRadius": radius, "maxParticles": 420, "randomSpeed": 0.4,
                "worldSpace": True}}]}


# ---------------------------------------------------------------------------------------------
# Bones to find: each a world item on the "Reward" layer that the running dog bumps into; it
# chimes, vanishes in a sparkle and counts towards the area's bone hunt.

BONE = "#F4EBD6"
BONE_MESSAGE = ("Bone", "Found")


def bone_template():
    o = {"name": "Bone", "layer": "Reward", "components": [
        {"type": "MeshRenderer", "fields": {"mesh": "Sphere",
                                            "material": {"color": BONE, "emission": "#3A3010"}}},
        {"type": "BoxCollider", "fields": {"center": [0, 0, 0], "size": [1.0, 1.6, 1.6]}},
        {"type": "AudioSource", "fields": {"spatialBlend": 0.6, "minDistance": 3,
                                           "outputAudioMixerGroup": "SFX"}},
        {"type": "SceneBoneItem", "fields": {
            "itemType": 7, "audioSource": {"ref": "bone"}, "rewardClip": "Audio/Chime",
            "pickParticle": {"ref": "bone_pick"}, "IdleParticle": {"ref": "bone_idle"}}},
        sender(*BONE_MESSAGE)],
        "children": [
            {"id": "bone_idle", "name": "Glint", "components": [{
                "type": "ParticleSystem", "fields": {
                    "startLifetime": 1.2, "startSpeed": 0.5, "startSize": 0.12, "endSize": 0.02,
                    "startColor": [1.0, 0.95, 0.6, 0.9], "endColor": [1.0, 0.9, 0.5, 0.0],
                    "gravityModifier": -0.05, "emissionRate": 6, "coneAngle": 50,
                    "shapeRadius": 0.3, "maxParticles": 10, "worldSpace": True}}]},
            {"id": "bone_pick", "name": "Sparkle", "active": False, "components": [{
                "type": "ParticleSystem", "fields": {
                    "startLifetime": 0.8, "startSpeed": 3.0, "startSize": 0.2, "endSize": 0.02,
                    "startColor": [1.0, 0.9, 0.4, 1.0], "endColor": [1.0, 1.0, 1.0, 0.0],
                    "gravityModifier": 0.4, "emissionRate": 0, "burstCount": 18,
                    "coneAngle": 70, "looping": False, "maxParticles": 18}}]}]}
    o["id"] = "bone"
    # A long knobbly shape lying along x, 0.7 m long; the instance keeps this scale.
    o["scale"] = [0.7, 0.22, 0.22]
    return {"object": o}


def add_bones(area, points, need=5, pay=20):
    """Bones at `points` (x, z), resting on the ground, and the bone hunt for `need` of them."""
    area.templates["Bone"] = bone_template
    area.add(kit.group("Bones", [area.inst("Bone", x, z, name="Bone%d" % i,
                                           y=area.height_at(x, z) + 0.16)
                                 for i, (x, z) in enumerate(points)]))
    area.quest(area.name + "Bones", "Bone hunt",
               "Sniff out %d of the bones hidden round %s: run into one to pick it up."
               % (need, area.display), "Bones/Bone0",
               [BONE_MESSAGE + (need, "Bones")], pay)


# ---------------------------------------------------------------------------------------------
# Wild animals, made with the town's animal kit (tools/town/town_animals.py): the shared ones
# ("Animals/Sheep", "Animals/Rabbit", ...) and an area's own from a changed description.


def animal(area, name, base, **changes):
    """An area's own animal "<Area>/<name>": the town's `base` animal with `changes` to its
    description (colours, voice, size, sensors, fields)."""
    import town_animals
    description = dict(town_animals.ANIMALS(kit)[base])
    description.update(changes)
    area.templates[name] = lambda: town_animals.animal_template(kit, name, description)
    return area.name + "/" + name


def spawner(area, name, x, z, templates, count, radius):
    """A spawner (`SpawnAnimals`) of `count` animals of `templates` (paths) around (x, z); its
    flat disc on the ground brings it into view."""
    return {"name": name, "position": kit.r3((x, area.height_at(x, z) + 0.05, z)),
            "scale": [1.6, 0.04, 1.6], "components": [
                {"type": "MeshRenderer", "fields": {"mesh": "Cylinder", "castShadows": False,
                                                    "material": {"color": "#6F8F4A"}}},
                {"type": "SpawnAnimals", "fields": {
                    "spawnRadius": radius, "objectToSpawn": list(templates),
                    "enableGroupSpawning": count > 1, "maxAnimals": count}}]}
