"""The town's world items: bones, hydrants, the toy chest and the jack-in-the-box, the shower and
the sprinklers, props to push, the lamps' beams, the pitching machine's ball, the portal and the
carry toys, with their effects (templates under Town/ and the objects placed in the zones). Called by
make_town.py: `templates()` for the props, `furnish(scene, mk)` to place them."""

import math

from scene_kit import *  # noqa: F401,F403  (the palette, shapes and props)

BALL_YELLOW = "#E4EC4A"
BONE_CREAM = "#F7EBCF"
HYDRANT_RED = "#D9433B"
WATER_SPRAY = [0.72, 0.88, 1.0, 0.85]
WATER_FADE = [0.85, 0.95, 1.0, 0.0]
VIOLET = "#8A5CD6"
CONE_ORANGE = "#FF7A2F"
MACHINE_GREEN = "#4FA35A"  # the sprinklers' base
STICK_BROWN = "#9B6B43"

# Bones: one on the square's paving in view of the spawn, the others about every zone.
BONES = [("CentreSquare", 0.0, -8.0), ("CentreSquare", -5.0, 17.0),
         ("MainStreet", 78.0, 7.5), ("Park", -60.0, 58.0), ("Home", 66.0, 60.0),
         ("Fairground", 50.0, -70.0), ("Woods", -48.0, -42.5), ("Woods", -66.0, -58.0)]
CONES = [(27.0, 7.5), (31.0, 7.5), (62.0, -7.5), (-29.0, -7.5)]
FOOTBALLS = [(-70.0, 72.0), (-88.0, 46.0)]
BEACH_BALL = (-80.5, 60.0)  # by the sandbox
CHEST = (62.0, 58.0)  # in the garden, before the house
JACK = (48.0, -58.0)
STICK = (-38.0, 56.0)


# ---------------------------------------------------------------------------------------------
# Shared pieces.


def sound(clip, loop=False, play=False, volume=1.0, near=3, far=40):
    fields = {"spatialBlend": 1.0, "minDistance": near, "maxDistance": far,
              "outputAudioMixerGroup": "SFX"}
    if clip:
        fields["clip"] = clip
    if loop:
        fields["loop"] = True
    if play:
        fields["playOnAwake"] = True
    if volume != 1.0:
        fields["volume"] = volume
    return {"type": "AudioSource", "fields": fields}


def particles(**fields):
    return {"type": "ParticleSystem", "fields": fields}


def one_shot(seconds):
    """The effect removes its own object once it has played."""
    return {"type": "ParticleDestory", "fields": {"isDestory": True, "life_time": seconds}}


def sender(message, parameter):
    return {"type": "QuestMessageSender",
            "fields": {"messages": [{"message": message, "parameter": parameter}]}}


def ref(id_, component):
    return {"ref": id_, "component": component}


# ---------------------------------------------------------------------------------------------
# Meshes made of several parts, merged so that one renderer draws the whole thing.


def uv_sphere(centre, radius, rings=5, segments=8):
    cx, cy, cz = centre
    verts = [(cx, cy + radius, cz)]
    for r in range(1, rings):
        a = math.pi * r / rings
        for s in range(segments):
            b = 2 * math.pi * s / segments
            verts.append((cx + radius * math.sin(a) * math.cos(b), cy + radius * math.cos(a),
                          cz + radius * math.sin(a) * math.sin(b)))
    verts.append((cx, cy - radius, cz))
    tris = []
    for s in range(segments):
        tris += [0, 1 + (s + 1) % segments, 1 + s]
    for r in range(rings - 2):
        for s in range(segments):
            a, b = 1 + r * segments + s, 1 + r * segments + (s + 1) % segments
            c, d = a + segments, b + segments
            tris += [a, b, d, a, d, c]
    last = len(verts) - 1
    base = 1 + (rings - 2) * segments
    for s in range(segments):
        tris += [last, base + s, base + (s + 1) % segments]
    return verts, tris


def prism_x(x0, x1, radius, segments=8):
    """A closed prism along x (the bone's shaft)."""
    verts, tris = [], []
    for x in (x0, x1):
        for s in range(segments):
            b = 2 * math.pi * s / segments
            verts.append((x, radius * math.cos(b), radius * math.sin(b)))
    for s in range(segments):
        a, b = s, (s + 1) % segments
        tris += [a, b, b + segments, a, b + segments, a + segments]
    for s in range(1, segments - 1):
        tris += [0, s + 1, s, segments, segments + s, segments + s + 1]
    return verts, tris


def merge(parts):
    verts, tris = [], []
    for v, t in parts:
        base = len(verts)
        verts += v
        tris += [i + base for i in t]
    return {"name": "Bone", "vertices": [[round(c, 4) for c in p] for p in verts],
            "triangles": tris}


def bone_mesh():
    """A cartoon bone lying along x: a shaft and two knobs at each end."""
    parts = [prism_x(-0.32, 0.32, 0.075)]
    for x in (-0.34, 0.34):
        for z in (-0.08, 0.08):
            parts.append(uv_sphere((x, 0, z), 0.11))
    return merge(parts)


# ---------------------------------------------------------------------------------------------
# Templates.


def sparkle(name="Sparkle", colour="#FFE27A", rate=5, active=True):
    o = {"name": name, "position": [0, 0.15, 0], "components": [particles(
        startLifetime=0.9, startSpeed=0.4, startSize=0.12, endSize=0.0, startColor=colour,
        endColor="#FFF6C400", gravityModifier=-0.1, emissionRate=rate, coneAngle=70,
        shapeRadius=0.35, maxParticles=20)]}
    if not active:
        o["active"] = False
    return o


def bone_template():
    """A bone to find: cream, lying on the ground with a golden glint; taken, a star burst and a
    chime. On "Reward", where the dog's bump opens it."""
    pick = {"name": "Pick", "id": "pick", "active": False, "position": [0, 0.2, 0],
            "components": [particles(duration=0.4, looping=False, startLifetime=0.7,
                                     startSpeed=3.2, startSize=0.2, endSize=0.02,
                                     startColor="#FFE27A", endColor="#FFFFFF00",
                                     gravityModifier=0.4, emissionRate=0, burstCount=24,
                                     coneAngle=80, shapeRadius=0.2, worldSpace=False)]}
    o = template("Bone", [sparkle(), pick], [
        {"type": "MeshRenderer", "fields": {"mesh": bone_mesh(),
                                            "material": material(BONE_CREAM,
                                                                 emission="#3A3320")}},
        {"type": "BoxCollider", "fields": {"center": [0, 0, 0], "size": [0.95, 0.3, 0.45]}},
        sound(None, near=2, far=30),
        {"type": "SceneBoneItem", "fields": {
            "itemType": 7, "audioSource": ref("bone", "AudioSource"),
            "rewardClip": "Audio/Chime", "pickParticle": {"ref": "pick"},
            "IdleParticle": {"ref": "sparkle"}}},
        sender("Bone", "Found"),
    ], layer="Reward")
    o["object"]["id"] = "bone"
    o["object"]["children"][0]["id"] = "sparkle"
    return o


def hydrant_template():
    """A red fire hydrant with a dome cap; bumped, it throws an arcing spray with a hiss."""
    kids = [
        shape("Foot", "Cylinder", (0, 0.06, 0), (0.42, 0.06, 0.42), HYDRANT_RED),
        shape("Barrel", "Cylinder", (0, 0.4, 0), (0.32, 0.34, 0.32), HYDRANT_RED),
        shape("Collar", "Cylinder", (0, 0.76, 0), (0.4, 0.04, 0.4), "#B8342D"),
        shape("Dome", "Sphere", (0, 0.8, 0), (0.34, 0.3, 0.34), HYDRANT_RED),
        shape("Nut", "Cylinder", (0, 0.97, 0), (0.1, 0.04, 0.1), "#B8342D"),
        shape("OutletL", "Cylinder", (-0.2, 0.52, 0), (0.14, 0.07, 0.14), "#B8342D",
              euler=(0, 0, 90)),
        shape("OutletR", "Cylinder", (0.2, 0.52, 0), (0.14, 0.07, 0.14), "#B8342D",
              euler=(0, 0, 90)),
        {"name": "Spray", "id": "spray", "active": False, "position": [0.28, 0.52, 0],
         "euler": [0, 90, -55], "components": [
             particles(startLifetime=1.1, startSpeed=6.0, startSize=0.16, endSize=0.34,
                       startColor=WATER_SPRAY, endColor=WATER_FADE, gravityModifier=1.0,
                       emissionRate=60, coneAngle=8, shapeRadius=0.04, maxParticles=90,
                       alongForward=True),
             sound("Audio/Hiss", loop=True, play=True, volume=0.7, near=3, far=30)]},
    ]
    o = template("Hydrant", kids, [
        {"type": "CapsuleCollider", "fields": {"center": [0, 0.5, 0], "radius": 0.24,
                                               "height": 1.0, "direction": 1}},
        {"type": "SceneFireHydrantAction", "fields": {"itemType": 5, "waterFX": {"ref": "spray"}}},
    ], layer="Firehydrant")
    return o


def toy_chest_template():
    """A wooden toy chest: bumped, its lid flips up with toys peeking out, or down again."""
    kids = [
        box("Box", (0, 0.35, 0), (1.2, 0.7, 0.8), WOOD),
        box("Band", (0, 0.45, 0), (1.24, 0.1, 0.84), COIN),
        box("LidShut", (0, 0.74, 0), (1.24, 0.1, 0.84), WOOD_LIGHT, ),
        {"name": "Open", "id": "open", "active": False, "children": [
            box("Lid", (0, 1.05, -0.42), (1.24, 0.75, 0.08), WOOD_LIGHT, euler=(-15, 0, 0)),
            shape("Ball", "Sphere", (-0.3, 0.78, 0.05), (0.3, 0.3, 0.3), ROOF_RED),
            box("Block", (0.1, 0.78, -0.05), (0.24, 0.24, 0.24), ROOF_BLUE, euler=(0, 25, 10)),
            shape("Ring", "Cylinder", (0.35, 0.75, 0.12), (0.3, 0.04, 0.3), COIN),
            sparkle("Glee", "#FFE27A", rate=8)]},
    ]
    kids[2]["id"] = "shut"
    o = template("ToyChest", kids, [
        box_collider((0, 0.4, 0), (1.2, 0.8, 0.8)),
        sound(None, near=2, far=30),
        {"type": "SceneTriggerItem", "fields": {
            "itemType": 6, "audioSource": ref("chest", "AudioSource"),
            "rewardClip": "Audio/Door", "childObj": {"ref": "open"}}},
    ], layer="Reward")
    o["object"]["id"] = "chest"
    return o


def jack_template():
    """A jack-in-the-box: bumped, the clown springs out of its striped box, or ducks back."""
    kids = [
        box("Box", (0, 0.35, 0), (0.7, 0.7, 0.7), ROOF_BLUE),
        box("Stripe", (0, 0.35, 0), (0.72, 0.16, 0.72), COIN),
        shape("Crank", "Cylinder", (0.4, 0.4, 0), (0.06, 0.12, 0.06), INK, euler=(0, 0, 90)),
        {"name": "Open", "id": "open", "active": False, "children": [
            shape("Spring", "Cylinder", (0, 0.9, 0), (0.18, 0.22, 0.18), STONE_DARK),
            shape("Head", "Sphere", (0, 1.3, 0), (0.42, 0.42, 0.42), PANEL),
            shape("Nose", "Sphere", (0, 1.3, 0.22), (0.12, 0.12, 0.12), ROOF_RED),
            shape("Hat", "Cone", (0, 1.62, 0), (0.3, 0.34, 0.3), ACCENT),
            shape("Pom", "Sphere", (0, 1.82, 0), (0.1, 0.1, 0.1), COIN),
            sparkle("Confetti", "#F27BA8", rate=10)]},
    ]
    o = template("JackInTheBox", kids, [
        box_collider((0, 0.35, 0), (0.7, 0.7, 0.7)),
        sound(None, near=2, far=30),
        {"type": "SceneTriggerItem", "fields": {
            "itemType": 6, "audioSource": ref("jack", "AudioSource"),
            "rewardClip": "Audio/Whoosh", "childObj": {"ref": "open"}}},
    ], layer="Reward")
    o["object"]["id"] = "jack"
    return o


def shower_template():
    """A beach shower: a post and a head over a tiled tray; under it, a curtain of water."""
    kids = [
        shape("Tray", "Cylinder", (0, 0.04, 0), (1.8, 0.04, 1.8), "#DDEFF5"),
        shape("Post", "Cylinder", (0.7, 1.3, 0), (0.1, 1.3, 0.1), STONE),
        box("Arm", (0.38, 2.55, 0), (0.7, 0.08, 0.08), STONE),
        shape("Head", "Cylinder", (0, 2.5, 0), (0.42, 0.06, 0.42), STONE_DARK),
        {"name": "Water", "id": "water", "active": False, "position": [0, 2.45, 0],
         "euler": [180, 0, 0], "components": [
             particles(startLifetime=0.55, startSpeed=2.5, startSize=0.1, endSize=0.16,
                       startColor=WATER_SPRAY, endColor=WATER_FADE, gravityModifier=1.0,
                       emissionRate=90, coneAngle=10, shapeRadius=0.18, maxParticles=80),
             sound("Ambience/Fountain", loop=True, play=True, volume=0.8, near=2, far=25)]},
        {"name": "Zone", "layer": "Trigger", "position": [0, 1.0, 0], "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1.6, 2.0, 1.6]}},
            {"type": "SceneBathShowerItem", "fields": {"showerParticle": {"ref": "water"}}},
            sender("Shower", "Park")]},
    ]
    return template("Shower", kids, [
        {"type": "CapsuleCollider", "fields": {"center": [0.7, 1.3, 0], "radius": 0.12,
                                               "height": 2.6, "direction": 1}}])


def sprinkler_template():
    """A lawn sprinkler: a trickle until the dog runs through, then a wide turning fan."""
    kids = [
        shape("Base", "Cylinder", (0, 0.05, 0), (0.5, 0.05, 0.5), MACHINE_GREEN),
        shape("Head", "Sphere", (0, 0.18, 0), (0.22, 0.22, 0.22), STONE_DARK),
        {"name": "Small", "id": "small", "position": [0, 0.25, 0], "components": [
            particles(startLifetime=0.6, startSpeed=1.4, startSize=0.08, endSize=0.12,
                      startColor=WATER_SPRAY, endColor=WATER_FADE, gravityModifier=1.0,
                      emissionRate=14, coneAngle=35, shapeRadius=0.03, maxParticles=20)]},
        {"name": "Big", "id": "big", "active": False, "position": [0, 0.25, 0], "components": [
            {"type": "Animator", "fields": {"controller": "Turning"}},
            sound("Audio/Hiss", loop=True, play=True, volume=0.5, near=2, far=25)],
         "children": [{"name": "Fan", "euler": [-50, 0, 0], "components": [
             particles(startLifetime=1.2, startSpeed=6.5, startSize=0.12, endSize=0.3,
                       startColor=WATER_SPRAY, endColor=WATER_FADE, gravityModifier=1.0,
                       emissionRate=70, coneAngle=12, shapeRadius=0.05, maxParticles=100,
                       alongForward=True)]}]},
        {"name": "Zone", "layer": "Trigger", "position": [0, 1.0, 0], "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [5.0, 2.0, 5.0]}},
            {"type": "SprinklersControl", "fields": {"ParticleSmall": {"ref": "small"},
                                                     "ParticleBig": {"ref": "big"}}},
            sender("Sprinkler", "Park")]},
    ]
    return template("Sprinkler", kids)


def hit_item_template(name, mesh, scale, colour, radius, mass, extra=None, bounce=0.5,
                      collider=None):
    """A prop the dog can push about: it knocks, thuds and rolls. On "Item", so the dog's ground
    checks (layer 0) never take it for ground."""
    kids = [shape("Look", mesh, (0, 0, 0), scale, colour)] + (extra or [])
    col = collider or {"type": "SphereCollider",
                       "fields": {"radius": radius, "material": {"bounciness": bounce}}}
    o = template(name, kids, [
        col,
        {"type": "Rigidbody", "fields": {"mass": mass, "drag": 0.2, "angularDrag": 0.4}},
        sound(None, near=2, far=30),
        {"type": "SceneHitItem", "fields": {"hitClip": "Audio/Knock", "dropClip": "Audio/Thud",
                                            "rollClip": "Audio/Roll"}},
    ], layer="Item")
    o["object"]["tag"] = "MoveProps"
    return o


def beach_ball_template():
    stripes = [shape("Band%d" % k, "Sphere", (0, 0, 0), (0.61, 0.61, 0.61), c,
                     euler=(0, 60 * k, 0), shadows=False)
               for k, c in enumerate([ROOF_RED, COIN, ROOF_BLUE])]
    for k, s in enumerate(stripes):
        s["scale"] = [0.62, 0.62, 0.2]
    return hit_item_template("BeachBall", "Sphere", (0.6, 0.6, 0.6), PANEL, 0.3, 0.4,
                             stripes, bounce=0.7)


def football_template():
    patches = [shape("Patch%d" % k, "Sphere", p, (0.14, 0.14, 0.14), INK, shadows=False)
               for k, p in enumerate([(0, 0.2, 0), (0.19, 0.05, 0), (-0.1, 0.05, 0.16),
                                      (-0.1, 0.05, -0.16), (0, -0.19, 0)])]
    return hit_item_template("Football", "Sphere", (0.44, 0.44, 0.44), PANEL, 0.22, 0.45,
                             patches)


def cone_template():
    kids = [box("Foot", (0, -0.33, 0), (0.5, 0.06, 0.5), CONE_ORANGE),
            shape("Band", "Cylinder", (0, 0.02, 0), (0.27, 0.06, 0.27), PANEL)]
    return hit_item_template(
        "TrafficCone", "Cone", (0.4, 0.7, 0.4), CONE_ORANGE, 0.2, 1.5, kids, bounce=0.2,
        collider={"type": "BoxCollider", "fields": {"size": [0.45, 0.72, 0.45]}})


def pitch_ball_template():
    """The pitching machine's ball: a tennis ball of 20 kg, so the machine's one step of force
    (200 / mass m/s) sends it off at 10 m/s; it knocks, thuds and rolls and is gone after 8 s."""
    kids = [shape("Ball", "Sphere", (0, 0, 0), (0.26, 0.26, 0.26), BALL_YELLOW),
            shape("Seam", "Sphere", (0, 0, 0), (0.27, 0.05, 0.27), PANEL, shadows=False)]
    o = template("PitchBall", kids, [
        {"type": "SphereCollider", "fields": {"radius": 0.13,
                                              "material": {"bounciness": 0.6}}},
        {"type": "Rigidbody", "fields": {"mass": 20, "drag": 0.05, "angularDrag": 0.3}},
        sound(None, near=2, far=30),
        {"type": "SceneHitItem", "fields": {"hitClip": "Audio/Knock", "dropClip": "Audio/Thud",
                                            "rollClip": "Audio/Roll"}},
        one_shot(8),
    ], layer="Item")
    o["object"]["tag"] = "MoveProps"
    return o


def portal_template():
    """A stone arch with a swirling violet disc; the dog stepping through goes to the magic
    garden (Scene6)."""
    kids = []
    for k, side in enumerate((-1, 1)):
        kids.append(box("Pillar%d" % k, (side * 1.6, 1.5, 0), (0.6, 3.0, 0.6), STONE))
    for k in range(7):
        a = math.pi * k / 6
        kids.append(box("Arch%d" % k, (1.6 * math.cos(a), 3.0 + 1.0 * math.sin(a), 0),
                        (0.62, 0.45, 0.62), STONE_DARK, euler=(0, 0, math.degrees(a) - 90)))
    kids += [
        {"name": "Disc", "position": [0, 1.9, 0], "euler": [90, 0, 0], "children": [
            {"name": "Swirler", "components": [
                {"type": "Animator", "fields": {"controller": "TurningFast"}}], "children": [
                shape("Swirl", "Cylinder", (0, 0, 0), (2.6, 0.03, 3.4), VIOLET, shadows=False,
                      emission="#4A2A80"),
                shape("Core", "Cylinder", (0, 0.02, 0), (1.2, 0.03, 1.6), "#C9A8FF",
                      shadows=False, emission="#6B4AB0"),
                box("Arm", (0, 0.035, 0), (2.2, 0.02, 0.25), "#E2D0FF", shadows=False)]}]},
        {"name": "Glow", "position": [0, 1.2, 0], "components": [particles(
            startLifetime=1.4, startSpeed=0.6, startSize=0.16, endSize=0.0,
            startColor="#C9A8FF", endColor="#8A5CD600", gravityModifier=-0.2, emissionRate=12,
            coneAngle=40, shapeRadius=1.0, maxParticles=30)]},
        {"name": "Burst", "id": "burst", "active": False, "components": [particles(
            duration=0.5, looping=False, playOnAwake=False, startLifetime=0.9, startSpeed=3.5,
            startSize=0.22, endSize=0.0, startColor="#C9A8FF", endColor="#FFFFFF00",
            emissionRate=0, burstCount=40, coneAngle=90, shapeRadius=0.4)]},
        {"name": "Gate", "layer": "Trigger", "position": [0, 1.5, 0], "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [2.4, 3.0, 0.8]}},
            {"type": "ScenePortalItem", "fields": {"particleObj": ref("burst",
                                                                      "ParticleSystem")}},
            sound("Audio/Whoosh", near=2, far=20)]},
    ]
    return template("Portal", kids, [box_collider((-1.6, 1.5, 0), (0.6, 3.0, 0.6)),
                                     box_collider((1.6, 1.5, 0), (0.6, 3.0, 0.6))])


def carry_toy(name, look, radius, mass):
    """A toy the dog carries in its mouth: its `CarryPose` child is the hold."""
    o = template(name, look + [{"name": "CarryPose", "id": "pose", "position": [0, 0, 0.06]}], [
        {"type": "SphereCollider", "fields": {"radius": radius}},
        {"type": "Rigidbody", "fields": {"mass": mass, "drag": 0.3, "angularDrag": 0.5}},
        {"type": "CornController", "fields": {"mouseTran": {"ref": "pose"}}}], layer="Item")
    o["object"]["tag"] = "MoveProps"
    return o


def tennis_ball_template():
    return carry_toy("TennisBall", [
        shape("Ball", "Sphere", (0, 0, 0), (0.16, 0.16, 0.16), BALL_YELLOW),
        shape("Seam", "Sphere", (0, 0, 0), (0.165, 0.03, 0.165), PANEL, shadows=False)],
        0.08, 0.1)


def stick_template():
    return carry_toy("Stick", [
        shape("Wood", "Capsule", (0, 0, 0), (0.07, 0.32, 0.07), STICK_BROWN, euler=(0, 0, 90)),
        shape("Twig", "Capsule", (0.12, 0.05, 0), (0.04, 0.09, 0.04), STICK_BROWN,
              euler=(0, 0, 40))], 0.12, 0.3)


def lamp_with_beam(base):
    """The town's lamp post with its beam: on at night and off by day (SceneLampPost)."""
    t = base()
    t["object"]["children"].append(
        {"name": "Beam", "position": [0, 3.85, 0], "components": [
            {"type": "LightBeam", "fields": {"color": [1.0, 0.85, 0.55, 0.3], "length": 3.9,
                                             "angle": 50, "topRadius": 0.22}}]})
    t["object"].setdefault("components", []).append({"type": "SceneLampPost"})
    return t


def templates(town_templates):
    """The props, by name under Town/; the town's own lamp post (in `town_templates`) gets its
    beam."""
    lamp = town_templates["LampPost"]
    return {
        "Bone": bone_template,
        "Hydrant": hydrant_template,
        "ToyChest": toy_chest_template,
        "JackInTheBox": jack_template,
        "Shower": shower_template,
        "Sprinkler": sprinkler_template,
        "BeachBall": beach_ball_template,
        "Football": football_template,
        "TrafficCone": cone_template,
        "PitchBall": pitch_ball_template,
        "Portal": portal_template,
        "TennisBall": tennis_ball_template,
        "Stick": stick_template,
        "LampPost": lambda: lamp_with_beam(lamp),
    }


# The quests the items and animals count; Mayor Mabel hands them out after her visits.
QUESTS = [
    ("BoneHunt", "Treasure hunt", "Golden glints mark buried treats: find five bones about town.",
     "CentreSquare/Bones/Bone0", "Bone", "Found", 5, "Find bones", 20),
    ("ShowerTime", "Splash time", "Cool off under the beach shower in the park.",
     "Park/Spots/Shower", "Shower", "Park", 1, "Stand under the shower", 10),
    ("Sprinklers", "Sprinkler dash", "Run through both sprinklers on the park's lawns.",
     "Park/Spots/Sprinkler0", "Sprinkler", "Park", 2, "Start the sprinklers", 15),
    ("WildWoods", "Wild woods", "A badger dozes on the woods trail. Bite it till it faints.",
     "Woods/Animals/Badger", "Animal", "Faint", 1, "Make a wild animal faint", 20),
    ("SheepPen", "Shepherd dog", "The sheep in the woods ran off: herd it into its pen.",
     "Woods/Pen", "Animal", "Pen", 1, "Drive the sheep into the pen", 25),
    ("LostLamb", "The lost lamb", "A lamb is lost by the sled hill. Find it; it will follow.",
     "Woods/Animals/Lamb", "Animal", "Lamb", 1, "Find the lamb", 15),
]


def add_quests(quest_file, objects):
    """Puts the items' quests before the town's last quest (which must stay last), makes them
    part of that last one (every errand in town) and has them start afresh after it, as the
    visits do."""
    quests = quest_file["quests"]
    last = quests[-1]
    last["conditions"] += [{"questDone": q[0], "text": q[1]} for q in QUESTS]
    saver = next(c for c in find(objects, "Quests")["components"] if c["type"] == "SaveQuest")
    saver["fields"]["ResetQuests"] += [q[0] for q in QUESTS]
    for qid, title, text, target, message, parameter, count, condition, pay in QUESTS:
        quests.insert(len(quests) - 1, {
            "id": qid, "title": title, "description": text, "target": target,
            "startState": "WaitingToStart", "maxAcceptances": 1,
            "conditions": [{"message": message, "parameter": parameter, "count": count,
                            "text": condition}],
            "failOn": [], "onSuccess": [{"post": "Reward", "parameter": "Coin", "value": pay}],
            "onFailure": []})


# ---------------------------------------------------------------------------------------------
# Placing.


def find(objects, path):
    """The object at `path` ("Zone/Child") in a list of scene objects, or None."""
    head, _, rest = path.partition("/")
    for o in objects:
        if o.get("name") == head:
            return o if not rest else find(o.get("children", []), rest)
    return None


def child_group(zone, name):
    for c in zone.setdefault("children", []):
        if c.get("name") == name:
            return c
    g = {"name": name, "children": []}
    zone["children"].append(g)
    return g


def lamp_paths(objects, prefix=""):
    for o in objects:
        path = prefix + o.get("name", "")
        if o.get("template") == "Town/LampPost":
            yield path
        yield from lamp_paths(o.get("children", []), path + "/")


def furnish(scene, mk, quest_file):
    """Places the world items in the town scene, binds the lamps to the sky and adds the
    items' quests."""
    objects = scene["objects"]
    add_quests(quest_file, objects)
    giver = find(objects, "CentreSquare/QuestGiver")
    offers = next(c for c in giver["components"] if c["type"] == "QuestGiver")["fields"]["quests"]
    offers[-1:-1] = [q[0] for q in QUESTS]
    at = mk.height_at
    for i, (zone, x, z) in enumerate(BONES):
        y = at(x, z) + 0.17  # resting on its knobs, over paving, grass or trail
        child_group(find(objects, zone), "Bones")["children"].append(
            mk.inst("Bone", x, z, 37.0 * i, name="Bone%d" % i, y=y))
    for i in range(3):
        find(objects, "MainStreet/Spots/Hydrant%d" % i).setdefault("children", []).append(
            {"name": "Hydrant", "template": "Town/Hydrant"})
    find(objects, "Park/Spots/Shower").setdefault("children", []).append(
        {"name": "Shower", "template": "Town/Shower"})
    for i in range(2):
        find(objects, "Park/Spots/Sprinkler%d" % i).setdefault("children", []).append(
            {"name": "Sprinkler", "template": "Town/Sprinkler"})
    home = child_group(find(objects, "Home"), "Items")
    home["children"] += [
        mk.inst("ToyChest", *CHEST, 180, name="ToyChest"),
        mk.inst("TennisBall", 53.4, 59.8, name="TennisBall", y=at(53.4, 59.8) + 0.3),
    ]
    fair = child_group(find(objects, "Fairground"), "Items")
    fair["children"].append(mk.inst("JackInTheBox", *JACK, 30, name="JackInTheBox"))
    portal = find(objects, "Fairground/Spots/Portal")["position"]
    find(objects, "Fairground")["children"].append(
        mk.inst("Portal", portal[0], portal[2], 90, name="Portal"))
    park = child_group(find(objects, "Park"), "Items")
    park["children"] += [mk.inst("BeachBall", *BEACH_BALL, name="BeachBall",
                                 y=at(*BEACH_BALL) + 0.32),
                         mk.inst("Stick", *STICK, 30, name="Stick", y=at(*STICK) + 0.15)]
    park["children"] += [mk.inst("Football", x, z, name="Football%d" % i, y=at(x, z) + 0.24)
                         for i, (x, z) in enumerate(FOOTBALLS)]
    street = child_group(find(objects, "MainStreet"), "Items")
    street["children"] += [mk.inst("TrafficCone", x, z, name="Cone%d" % i, y=at(x, z) + 0.42)
                           for i, (x, z) in enumerate(CONES)]
    # The sky's dusk and dawn light and put out every lamp.
    sky = find(objects, "Environment")
    fields = next(c for c in sky["components"] if c["type"] == "SkySystem")["fields"]
    lamps = sorted(lamp_paths(objects))
    for event, method in (("onNightBegan", "OnNightActions"), ("onDayBegan", "OnDayActions")):
        fields[event] = fields.get(event, []) + [
            {"target": {"path": p}, "component": "SceneLampPost", "method": method} for p in lamps]
    return scene
