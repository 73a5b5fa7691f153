"""The town's mini-games: the hoop court and the frisbee lawn in the park (attractions with their
own camera, entered from the HUD) and the time bomb at the fairground with its quest, its panel
and its explosion. Called by make_town.py, whose helpers come in as `mk`."""

import copy
import json
import math
import os

import town_items
import town_quests as quests

ORANGE = "#F28C28"
RING = "#FF6A1A"
NET = "#FFFFFF"
BOARD = "#FDFDFB"
COURT_FLOOR = "#C98B5A"
COURT_LINE = "#FFF3D6"
WALL = "#5B8DD9"
BOMB = "#2B2D3A"
FUSE = "#C9A36B"
SPARK = "#FFB23C"
FRISBEE = "#FF3D8B"

# --- The hoop court -------------------------------------------------------------------------
# In the court's own frame: x across, z along the lane (north), y up from its base. The ball
# rests in a cradle at the throw end; the floor rises gently towards the hoop, so every ball
# rolls back. The camera stands low behind the cradle, a dog's-eye view up at the ring.
COURT_SPOT = (-84.0, 36.0)
LANE_HALF = 2.0        # half the lane's width
LANE_BACK = -1.2       # the lane's throw end (a counter, with a net above)
LANE_FAR = 8.8          # the far wall, behind the backboard
ROOF = 4.4             # the net over everything
SLOPE = 3.0            # degrees the floor rises towards the hoop
BASE = 0.06            # floor height at the cradle
CRADLE_Z = 0.4         # the back stop's face
BALL_R = 0.12
RING_Z = 8.1
RING_Y = 2.65
RING_R = 0.3
BALL_MASS = 0.6
THROW_SPEED = 4.445
COURT_CAMERA = {"position": (0.0, 0.39, -0.78), "pitch": -18.0, "fov": 85}


def floor_y(z):
    return BASE + math.tan(math.radians(SLOPE)) * (z - CRADLE_Z)


def court_floor(mk):
    """The sloping lane floor (tagged "floor": the ball counts its bounces on it) with its
    painted lines, the back stop and the two rails that steer a rolling ball to the middle."""
    length = LANE_FAR - LANE_BACK
    mid = (LANE_FAR + LANE_BACK) / 2
    thick = 0.2
    y = floor_y(mid) - thick / 2 / math.cos(math.radians(SLOPE))
    kids = [dict(mk.box("Floor", (0, y, mid), (2 * LANE_HALF, thick, length), COURT_FLOOR,
                        euler=(-SLOPE, 0, 0), collider="box"), tag="floor")]
    for name, z, w in [("LineThrow", 1.2, 2 * LANE_HALF - 0.3), ("LineKey", 5.2, 1.6)]:
        kids.append(mk.box(name, (0, floor_y(z) + 0.004, z), (w, 0.008, 0.06), COURT_LINE,
                           euler=(-SLOPE, 0, 0), shadows=False))
    kids.append(mk.box("KeyLeft", (-0.8, floor_y(6.55) + 0.004, 6.55), (0.06, 0.008, 2.7),
                       COURT_LINE, euler=(-SLOPE, 0, 0), shadows=False))
    kids.append(mk.box("KeyRight", (0.8, floor_y(6.55) + 0.004, 6.55), (0.06, 0.008, 2.7),
                       COURT_LINE, euler=(-SLOPE, 0, 0), shadows=False))
    # The back stop: lower than the ball's centre, so the touch ray from the camera reaches
    # over it to the ball.
    kids.append(mk.box("BackStop", (0, BASE + 0.035, CRADLE_Z - 0.1), (2 * LANE_HALF, 0.07, 0.2),
                       mk.WOOD, collider="box"))
    for side in (-1, 1):
        x0, z0, x1, z1 = side * LANE_HALF, 2.3, side * 0.17, CRADLE_Z + 0.05
        length = math.hypot(x1 - x0, z1 - z0)
        yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
        cz = (z0 + z1) / 2
        kids.append(mk.box("Rail%s" % ("L" if side < 0 else "R"),
                           ((x0 + x1) / 2, floor_y(cz) + 0.05, cz), (0.06, 0.1, length),
                           mk.WOOD_LIGHT, euler=(0, yaw, 0), collider="box"))
    return kids


def court_walls(mk):
    """Walls on three sides and a counter at the throw end, all high enough that only the
    net over the top closes the box; dead zones outside catch anything that gets out."""
    length = LANE_FAR - LANE_BACK
    mid = (LANE_FAR + LANE_BACK) / 2
    h = ROOF
    kids = []
    for side, name in ((-1, "WallWest"), (1, "WallEast")):
        kids.append(mk.box(name, (side * (LANE_HALF + 0.05), h / 2, mid), (0.1, h, length + 0.2),
                           WALL, collider="box"))
    kids.append(mk.box("WallFar", (0, h / 2, LANE_FAR + 0.05), (2 * LANE_HALF + 0.2, h, 0.1),
                       WALL, collider="box"))
    kids.append(mk.box("Counter", (0, 0.45, LANE_BACK - 0.05), (2 * LANE_HALF + 0.2, 0.9, 0.1),
                       mk.WOOD, collider="box"))
    kids.append(mk.box("CounterTop", (0, 0.92, LANE_BACK - 0.05), (2 * LANE_HALF + 0.3, 0.05, 0.3),
                       mk.WOOD_LIGHT))
    # Invisible: the net above the counter and the one over the top (drawn as a few strands).
    kids.append({"name": "BackNet", "position": mk.r3((0, (1.0 + h) / 2, LANE_BACK - 0.05)),
                 "components": [mk.box_collider((0, 0, 0), (2 * LANE_HALF, h - 1.0, 0.1))]})
    kids.append({"name": "RoofNet", "position": mk.r3((0, h + 0.05, mid)),
                 "components": [mk.box_collider((0, 0, 0), (2 * LANE_HALF + 0.2, 0.1, length))]})
    for i in range(5):
        z = LANE_BACK + (i + 0.5) * length / 5
        kids.append(mk.box("Strand%d" % i, (0, h + 0.05, z), (2 * LANE_HALF, 0.02, 0.02), NET,
                           shadows=False))
    kids.append(mk.box("StrandMid", (0, h + 0.05, mid), (0.02, 0.02, length), NET, shadows=False))
    # A sign over the far wall.
    kids.append(mk.box("Sign", (0, h + 0.45, LANE_FAR + 0.12), (2.6, 0.7, 0.06), ORANGE))
    kids.append({"name": "SignText", "position": mk.r3((0, h + 0.45, LANE_FAR + 0.16)),
                 "euler": [0, 180, 0],
                 "components": [{"type": "TextMesh", "fields": {
                     "text": "HOOPS", "fontSize": 40, "characterSize": 0.012,
                     "color": [1, 1, 1, 1]}}]})
    for name, centre, size in [
            ("DeadWest", (-LANE_HALF - 1.2, h / 2, mid), (2, h + 2, length + 4)),
            ("DeadEast", (LANE_HALF + 1.2, h / 2, mid), (2, h + 2, length + 4)),
            ("DeadFar", (0, h / 2, LANE_FAR + 1.2), (2 * LANE_HALF + 4, h + 2, 2)),
            ("DeadTop", (0, h + 1.2, mid), (2 * LANE_HALF + 4, 2, length + 4))]:
        kids.append({"name": name, "tag": "deadZone", "position": mk.r3(centre),
                     "components": [{"type": "BoxCollider", "fields": {
                         "isTrigger": True, "size": mk.r3(size)}}]})
    return kids


def hoop(mk):
    """Post, backboard, the orange ring (its rim colliders tagged "ring"), the white net and
    the two triggers a scoring ball passes: the ring's, then the net's."""
    s, b = mk.shape, mk.box
    board_z = RING_Z + RING_R + 0.17
    kids = [
        b("Post", (0, RING_Y / 2 + 0.4, LANE_FAR - 0.2), (0.14, RING_Y + 0.8, 0.14), mk.STONE_DARK),
        b("Arm", (0, RING_Y + 0.25, (board_z + LANE_FAR - 0.2) / 2), (0.08, 0.08,
                                                                       LANE_FAR - 0.2 - board_z),
          mk.STONE_DARK),
        b("Backboard", (0, RING_Y + 0.3, board_z), (1.2, 0.8, 0.04), BOARD, collider="box"),
        b("Frame", (0, RING_Y + 0.2, board_z - 0.025), (0.5, 0.36, 0.01), RING, shadows=False),
        b("FrameInner", (0, RING_Y + 0.2, board_z - 0.03), (0.44, 0.3, 0.01), BOARD,
          shadows=False),
        b("Bracket", (0, RING_Y, RING_Z + RING_R + 0.08), (0.12, 0.03, 0.18), RING),
    ]
    segments = 14
    for i in range(segments):
        a = 2 * math.pi * i / segments
        x, z = RING_R * math.sin(a), RING_Z + RING_R * math.cos(a)
        kids.append(dict(s("Rim%d" % i, "Box", (x, RING_Y, z),
                           (2 * math.pi * RING_R / segments + 0.01, 0.03, 0.03), RING,
                           euler=(0, math.degrees(a), 0), collider="box"), tag="ring"))
    # The net: strands from the rim to a narrower ring below.
    for i in range(12):
        a = 2 * math.pi * (i + 0.5) / 12
        top = (RING_R * math.sin(a), RING_Y - 0.01, RING_Z + RING_R * math.cos(a))
        bottom = (0.14 * math.sin(a), RING_Y - 0.4, RING_Z + 0.14 * math.cos(a))
        mid = tuple((p + q) / 2 for p, q in zip(top, bottom))
        lean = math.degrees(math.atan2(RING_R - 0.14, 0.39))
        kids.append(s("Net%d" % i, "Box", mid, (0.012, 0.42, 0.012), NET,
                      euler=(lean, math.degrees(a), 0), shadows=False))
    for k, (y, r) in enumerate([(RING_Y - 0.14, 0.2), (RING_Y - 0.28, 0.17)]):
        for i in range(12):
            a = 2 * math.pi * i / 12
            kids.append(s("NetRing%d_%d" % (k, i), "Box",
                          (r * math.sin(a), y, RING_Z + r * math.cos(a)),
                          (2 * math.pi * r / 12, 0.01, 0.01), NET,
                          euler=(0, math.degrees(a), 0), shadows=False))
    kids.append({"id": "court_ring_centre", "name": "RingTrigger",
                 "position": mk.r3((0, RING_Y, RING_Z)),
                 "components": [{"type": "BoxCollider", "fields": {
                     "isTrigger": True, "size": [0.48, 0.06, 0.48]}}]})
    kids.append({"name": "NetTrigger", "position": mk.r3((0, RING_Y - 0.27, RING_Z)),
                 "components": [{"type": "BoxCollider", "fields": {
                     "isTrigger": True, "size": [0.4, 0.3, 0.4]}}]})
    return {"id": "court_ring", "name": "Hoop", "children": kids}


def with_extras(o, components=(), oid=None, active=True):
    """An object with components, an id for references and its active flag, where given."""
    if components:
        o["components"] = list(components)
    if oid:
        o["id"] = oid
    if not active:
        o["active"] = False
    return o


def basketball(mk, name, pos, components=(), oid=None, active=True):
    s = mk.shape
    seams = [s("SeamA", "Cylinder", (0, 0, 0), (1.02, 0.03, 1.02), mk.INK, shadows=False),
             s("SeamB", "Cylinder", (0, 0, 0), (1.02, 0.03, 1.02), mk.INK, euler=(90, 0, 0),
               shadows=False),
             s("SeamC", "Cylinder", (0, 0, 0), (1.02, 0.03, 1.02), mk.INK, euler=(0, 0, 90),
               shadows=False)]
    o = {"name": name, "position": mk.r3(pos), "children": [
        {"name": "Look", "scale": mk.r3((2 * BALL_R,) * 3), "children": [
            s("Skin", "Sphere", (0, 0, 0), (1, 1, 1), ORANGE)] + seams}]}
    return with_extras(o, components, oid, active)


def exit_button(ref, component):
    return quests.ui("ExitButton", (1, 1), (-24, -24), (150, 72), [
        quests.image("#FF8A3D", 12, True),
        {"type": "Animator", "fields": {"controller": "ThemeButton"}},
        {"type": "Button", "fields": {"onClick": [
            {"target": {"ref": ref}, "component": component, "method": "Exit"}]}}],
        [quests.ui("Label", (0.5, 0.5), (0, 0), (150, 72),
                   [quests.text("Leave", 30, "#FFF8EC", 4, True)])], oid=ref + "_exit")


def hint(words, y, width):
    """A line of help at the bottom of a game's screen, on a dark pill so that it reads over
    any ground."""
    return quests.ui("Hint", (0.5, 0), (0, y), (width, 44), [quests.image("#2B2D3A99", 22)], [
        quests.ui("Text", (0.5, 0.5), (0, 0), (width - 20, 40),
                  [quests.text(words, 24, "#FFF8EC", 4)])])


def panel_canvas(name, components, children, oid):
    return {"id": oid, "name": name, "components": [
        {"type": "Canvas", "fields": {"renderMode": 0, "sortingOrder": 15}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1280, 720],
                                            "screenMatchMode": 0, "matchWidthOrHeight": 0.5}},
        {"type": "RectTransform"}] + list(components), "children": list(children)}


def court_panel(mk, spot=COURT_SPOT):
    ink = mk.INK
    kids = [
        quests.ui("Score", (0.5, 1), (0, -20), (460, 70), [quests.image("#FFF8ECE6", 16)], [
            quests.ui("Text", (0.5, 0.5), (0, 0), (440, 60),
                      [quests.text("Goals 0 \u00b7 Throws 0", 34, ink, 4, True)],
                      oid="court_score")]),
        quests.ui("Streak", (0.5, 1), (0, -100), (300, 40),
                  [quests.text("", 26, "#FFF8EC", 4, True)], oid="court_streak", active=False),
        quests.ui("Word", (0.5, 0.5), (0, 120), (600, 120),
                  [quests.text("", 84, "#FFC93C", 4, True)], oid="court_word", active=False),
        hint("Touch the ball and flick it up at the hoop", 22, 560),
        exit_button("ballcourt", "ThemeEnterControl"),
    ]
    return panel_canvas("ScorePanel", [
        {"type": "AudioSource", "fields": {"playOnAwake": False, "outputAudioMixerGroup": "SFX"}},
        {"type": "BallCourtScore", "fields": {
            "ScoreText": {"ref": "court_score", "component": "Text"},
            "WordText": {"ref": "court_word", "component": "Text"},
            "StreakText": {"ref": "court_streak", "component": "Text"},
            "Confetti": {"ref": "court_confetti", "component": "ParticleSystem"},
            "Voice": {"ref": "court_panel", "component": "AudioSource"},
            "cheerClip": "Audio/Cheer", "swishClip": "Audio/Swish",
            "ball": {"ref": "court_ball", "component": "ThrowControl"},
            "cradle": mk.r3(court_world(mk, (0, BASE + BALL_R + 0.005, CRADLE_Z + BALL_R),
                                        spot))}}],
        kids, "court_panel")


def court_world(mk, local, spot=COURT_SPOT):
    """A point of the frame of the court at `spot` in the world (the court is not turned)."""
    gx, gz = spot
    return (gx + local[0], mk.height_at(gx, gz) + local[1], gz + local[2])


def ball_court(mk, spot=COURT_SPOT):
    """Park/BallCourt: an arcade hoop lane at `spot`, entered from the counter at its south end."""
    gx, gz = spot
    cam = COURT_CAMERA
    rest = (0, BASE + BALL_R + 0.005, CRADLE_Z + BALL_R)
    ball = basketball(mk, "Ball", rest, oid="court_ball", components=[
        {"type": "Rigidbody", "fields": {"mass": BALL_MASS, "angularDrag": 0.4,
                                         "collisionDetectionMode": 1}},
        {"type": "SphereCollider", "fields": {"radius": BALL_R, "material": {
            "bounciness": 0.62, "bounceCombine": "Maximum", "dynamicFriction": 0.6,
            "staticFriction": 0.6}}},
        {"type": "AudioSource", "fields": {"playOnAwake": False, "outputAudioMixerGroup": "SFX"}},
        {"type": "BallControl", "fields": {"ring": {"ref": "court_ring"},
                                           "whoosh": ["Audio/Whoosh", "Audio/WhooshHigh"]}},
        {"type": "ThrowControl", "fields": {"speed": THROW_SPEED}},
        {"type": "HoopAssist", "fields": {
            "target": {"ref": "court_ring_centre", "component": "Transform"}}},
        {"type": "ImpactSound", "fields": {"tags": ["ring", "floor", "Untagged"],
                                           "clips": ["Audio/Rim", "Audio/Bounce", "Audio/Bounce"]}}])
    confetti = {"id": "court_confetti", "name": "Confetti",
                "position": mk.r3((0, RING_Y + 0.3, RING_Z - 0.4)),
                "components": [{"type": "ParticleSystem", "fields": {
                    "playOnAwake": False, "looping": False, "duration": 0.3, "burstCount": 60,
                    "emissionRate": 0, "startLifetime": 1.6, "startSpeed": 3.2,
                    "randomSpeed": 0.6, "startSize": 0.12, "endSize": 0.08,
                    "startColor": [1.0, 0.79, 0.24, 1], "endColor": [0.95, 0.33, 0.6, 0.9],
                    "gravityModifier": 0.35, "coneAngle": 70, "shapeRadius": 0.3}}]}
    play = {"id": "court_play", "name": "Play", "active": False, "children": [
        {"name": "Camera", "tag": "MainCamera", "position": mk.r3(cam["position"]),
         "euler": [cam["pitch"], 0, 0],
         "components": [{"type": "Camera", "fields": {"fieldOfView": cam["fov"],
                                                      "nearClipPlane": 0.05,
                                                      "farClipPlane": 300}},
                        {"type": "AudioListener"}]},
        court_panel(mk, spot), ball, confetti]}
    rack = {"name": "Rack", "position": mk.r3((LANE_HALF + 0.7, 0, LANE_BACK - 1.2)), "children": [
        mk.box("Stand", (0, 0.35, 0), (0.5, 0.7, 0.35), mk.WOOD),
        mk.box("Tray", (0, 0.72, 0), (0.6, 0.04, 0.45), mk.WOOD_LIGHT),
        basketball(mk, "BallA", (-0.14, 0.86, 0), ()),
        basketball(mk, "BallB", (0.14, 0.86, 0.02), ())]}
    kids = court_floor(mk) + court_walls(mk) + [hoop(mk), rack, play,
                                                {"id": "court_sounds", "name": "Sounds",
                                                 "active": False}]
    return {"id": "ballcourt", "name": "BallCourt", "layer": "Trigger",
            "position": mk.r3((gx, mk.height_at(gx, gz), gz)),
            "components": [
                {"type": "BoxCollider", "fields": {"isTrigger": True,
                                                   "center": [0, 1.0, LANE_BACK - 1.6],
                                                   "size": [4.4, 2.0, 2.8]}},
                {"type": "ThemeEnterControl", "fields": {
                    "PlayCamera": {"ref": "court_play"}, "Sounds": {"ref": "court_sounds"},
                    "ButtonAni": {"ref": "ballcourt_exit", "component": "Animator"}}}],
            "children": kids}


# --- The frisbee lawn -------------------------------------------------------------------------
LAWN_CENTRE = (-46.0, 42.0)
LAWN_SIZE = (32.0, 24.0)
LAWN_THROW = (-46.0, 33.0)  # the camera stands here, looking north over the lawn
LAWN_CAMERA = {"height": 1.6, "pitch": 20.0, "fov": 60}


def back_position(mk, throw=LAWN_THROW):
    """Where the frisbee lies between throws: the lawn under the screen point (640, 90) of the
    lawn camera standing at `throw` (what ToyFrisbee.GetBackPosition finds)."""
    below = math.degrees(math.atan(0.75 * math.tan(math.radians(LAWN_CAMERA["fov"] / 2))))
    angle = math.radians(LAWN_CAMERA["pitch"] + below)
    x, z = throw
    return (x, 0.05, z + LAWN_CAMERA["height"] / math.tan(angle))


def frisbee_disc(mk, name, pos, components=(), oid=None, active=True):
    s = mk.shape
    o = {"name": name, "position": mk.r3(pos), "children": [
        s("Disc", "Cylinder", (0, 0, 0), (0.3, 0.025, 0.3), FRISBEE, emission="#4A0020"),
        s("Rim", "Cylinder", (0, -0.006, 0), (0.31, 0.014, 0.31), "#C81E64"),
        s("Star", "Cylinder", (0, 0.013, 0), (0.12, 0.002, 0.12), "#FFF8EC", shadows=False)]}
    return with_extras(o, components, oid, active)


def selected_look():
    """The player dog's look changer (ChangeMaterials of OutDoor/Animal), following the
    selection: the companion's model has the same parts under the same ids, so the lawn's pup
    wears whichever dog the player picked."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets",
                        "templates", "OutDoor", "Animal.json")
    with open(path, encoding="utf-8") as f:
        animal = json.load(f)["object"]
    look = next(c for c in animal["components"] if c["type"] == "ChangeMaterials")
    look = copy.deepcopy(look)
    look["fields"].pop("fixedLook", None)
    return look


def frisbee_lawn(mk, centre=LAWN_CENTRE, throw=LAWN_THROW, size=LAWN_SIZE):
    """Park/FrisbeeLawn: drag the frisbee up and let go; a pup fetches it. The lawn of `size`
    lies round `centre` (on level ground), the throwing mark at `throw` faces north."""
    cx, cz = centre
    tx, tz = throw
    ground = mk.height_at(tx, tz)
    back = back_position(mk, throw)
    cam = LAWN_CAMERA
    pup = {"id": "lawn_pup", "name": "Pup", "position": mk.r3((back[0] + 1.7, ground, back[2] + 2.2)),
           "euler": [0, -140, 0],
           "components": [{"type": "FrisbeeFetch"}],
           "children": [{"name": "Model", "template": "OutDoor/Partner",
                         "components": [selected_look()]},
                        frisbee_disc(mk, "dogfrisbee", (0, 0.62, 0.66), oid="lawn_mouth",
                                     active=False)]}
    frisbee = frisbee_disc(mk, "Frisbee", back, oid="lawn_frisbee", components=[
        {"type": "BoxCollider", "fields": {"size": [0.38, 0.08, 0.38]}},
        {"type": "ToyFrisbee", "fields": {"dogfrisbee": {"ref": "lawn_mouth"},
                                          "floor": {"ref": "lawn_floor"},
                                          "frisbeeshoot": "Audio/Whoosh",
                                          "frisbeedown": "Audio/Whirr"}}])
    ink = mk.INK
    panel = panel_canvas("ScorePanel", [{"type": "FrisbeeScore", "fields": {
        "DistanceText": {"ref": "lawn_distance", "component": "Text"},
        "BestText": {"ref": "lawn_best", "component": "Text"}}}], [
        quests.ui("Score", (0.5, 1), (0, -20), (360, 96), [quests.image("#FFF8ECE6", 16)], [
            quests.ui("Distance", (0.5, 1), (0, -8), (340, 54),
                      [quests.text("Throw it!", 40, ink, 4, True)], oid="lawn_distance"),
            quests.ui("Best", (0.5, 0), (0, 6), (340, 30),
                      [quests.text("", 22, ink + "AA", 4)], oid="lawn_best")]),
        hint("Drag the frisbee up and let go", 150, 440),
        exit_button("frisbeelawn", "ThemeEnterControl")], "lawn_panel")
    play = {"id": "lawn_play", "name": "Play", "active": False, "children": [
        {"name": "Camera", "tag": "MainCamera",
         "position": mk.r3((tx - cx, ground + cam["height"], tz - cz)),
         "euler": [cam["pitch"], 0, 0],
         "components": [{"type": "Camera", "fields": {"fieldOfView": cam["fov"],
                                                      "nearClipPlane": 0.1,
                                                      "farClipPlane": 400}},
                        {"type": "AudioListener"}]},
        panel, frisbee, pup]}
    # Children keep world positions below: the lawn object sits at its centre.
    for o in (frisbee, pup):
        p = o["position"]
        o["position"] = mk.r3((p[0] - cx, p[1], p[2] - cz))
    floor = {"id": "lawn_floor", "name": "Floor", "position": [0, -0.05, 0],
             "components": [mk.box_collider((0, 0, 0), (size[0], 0.1, size[1]))]}
    stand = {"name": "ThrowMark", "position": mk.r3((tx - cx, 0, tz - cz + 1.5)), "children": [
        mk.box("Mat", (0, 0.02, 0), (1.4, 0.04, 0.9), mk.PATH, shadows=False)]}
    return {"id": "frisbeelawn", "name": "FrisbeeLawn", "layer": "Trigger",
            "position": mk.r3((cx, 0, cz)),
            "components": [
                {"type": "BoxCollider", "fields": {"isTrigger": True,
                                                   "center": mk.r3((tx - cx, 1.0, tz - cz + 1.2)),
                                                   "size": [3.0, 2.0, 2.4]}},
                {"type": "ThemeEnterControl", "fields": {
                    "PlayCamera": {"ref": "lawn_play"}, "Sounds": {"ref": "lawn_sounds"},
                    "ButtonAni": {"ref": "frisbeelawn_exit", "component": "Animator"}}}],
            "children": [floor, stand, play, {"id": "lawn_sounds", "name": "Sounds",
                                              "active": False}]}


def park_clear(x, z):
    """Keeps trees off the court and the lawn's throwing mark."""
    gx, gz = COURT_SPOT
    return (abs(x - gx) < LANE_HALF + 3 and gz + LANE_BACK - 5 < z < gz + LANE_FAR + 2.5)


def park(mk):
    return [ball_court(mk), frisbee_lawn(mk)]


# --- The time bomb ----------------------------------------------------------------------------
BOMB_SPOT = (64.0, -38.0)
QUEST = {
    "id": "DefuseBomb", "title": "Defuse the bomb",
    "description": "A bomb is ticking at the fair, beside the path inside the arch. Reach it "
                   "before the clock runs out and cut the right wire.",
    "target": "Fairground/Bomb", "startState": "WaitingToStart", "maxAcceptances": 1,
    "conditions": [{"message": "Bomb", "parameter": "Defused", "count": 1,
                    "text": "Cut the right wire"}],
    "failOn": [{"message": "Bomb", "parameter": "Exploded", "count": 1, "text": "Boom!"}],
    "onSuccess": [{"post": "Reward", "parameter": "Coin", "value": 25}],
    "onFailure": [{"post": "Reset", "parameter": "Failed", "value": "DefuseBomb"}]}


def add_quest(scene, quest_file):
    """The bomb's errand, after every quest shipped before it (a position is part of the saved
    key) and before the town's last; Mayor Mabel offers it after her visits. It can be lost and
    tried again, so the town's last quest does not wait for it; it starts afresh with the set."""
    quest_list = quest_file["quests"]
    quest_list.insert(len(quest_list) - 1, QUEST)
    objects = scene["objects"]
    saver = next(c for c in town_items.find(objects, "Quests")["components"]
                 if c["type"] == "SaveQuest")
    saver["fields"]["ResetQuests"].append(QUEST["id"])
    giver = town_items.find(objects, "CentreSquare/QuestGiver")
    offers = next(c for c in giver["components"] if c["type"] == "QuestGiver")["fields"]["quests"]
    offers.insert(offers.index(quests.VISITS[-1][0]) + 1, QUEST["id"])


def bomb(mk, spot=BOMB_SPOT):
    """Fairground/Bomb: a cartoon bomb at `spot` with a lit fuse, a clock on its top and a
    warning light that blinks in the last 30 seconds."""
    x, z = spot
    s, b = mk.shape, mk.box
    light = {"id": "bomb_light", "name": "RedLight", "position": [0.3, 0.86, -0.05],
             "components": [{"type": "Animator", "enabled": False,
                             "fields": {"controller": "BombLight"}}],
             "children": [
                 s("Housing", "Cylinder", (0, 0, 0), (0.16, 0.08, 0.16), mk.STONE_DARK),
                 # Below the housing's top until the light's animator lifts it in and out.
                 {"name": "Glow", "position": [0, -0.12, 0], "children": [
                     s("Bulb", "Sphere", (0, 0, 0), (0.13, 0.13, 0.13), "#FF2A2A",
                       emission="#FF1010", shadows=False)]}]}
    # The display sits on the body's crown, clear of its curve (the body's top is at 0.93).
    clock = {"id": "bomb_clock", "name": "Clock", "position": [0, 0.976, 0.1],
             "euler": [90, 180, 0],
             "components": [{"type": "TextMesh", "fields": {
                 "text": "03:00", "fontSize": 40, "characterSize": 0.0052,
                 "color": [1.0, 0.25, 0.2, 1]}}]}
    kids = [
        s("Body", "Sphere", (0, 0.5, 0), (0.9, 0.86, 0.9), BOMB),
        s("Shine", "Sphere", (-0.2, 0.72, 0.22), (0.16, 0.12, 0.1), "#8A90A8", shadows=False),
        b("Display", (0, 0.945, 0.1), (0.44, 0.05, 0.26), "#1A1C26"),
        b("DisplayGlass", (0, 0.971, 0.1), (0.4, 0.01, 0.22), "#2E0A0A", shadows=False),
        s("Cap", "Cylinder", (-0.2, 0.84, -0.3), (0.2, 0.06, 0.2), mk.STONE_DARK),
        s("Fuse", "Capsule", (-0.28, 0.99, -0.34), (0.04, 0.14, 0.04), FUSE, euler=(0, 0, 30)),
        s("Spark", "Sphere", (-0.35, 1.13, -0.34), (0.09, 0.09, 0.09), SPARK,
          emission="#FF8A00", shadows=False),
        b("Tape", (0, 0.5, 0.0), (0.93, 0.08, 0.93), "#E8C547"),
        {"name": "Wires", "children": [
            s("Wire%d" % i, "Capsule", (0.36 + 0.03 * i, 0.55 - 0.05 * i, 0.28 - 0.08 * i),
              (0.025, 0.12, 0.025), c, euler=(0, 0, 70 - 8 * i))
            for i, c in enumerate(["#E53935", "#1E6FE0", "#FFD23F", "#2EAF4A"])]},
        {"name": "Solid", "components": [mk.box_collider((0, 0.5, 0), (0.8, 1.0, 0.8))]},
        light, clock,
        # A little sign on a stake.
        b("Stake", (-0.95, 0.45, 0.3), (0.06, 0.9, 0.06), mk.WOOD),
        b("Board", (-0.95, 0.92, 0.3), (0.7, 0.32, 0.04), "#FFF8EC"),
        {"name": "BoardText", "position": [-0.95, 0.92, 0.33], "euler": [0, 180, 0],
         "components": [{"type": "TextMesh", "fields": {
             "text": "DANGER", "fontSize": 40, "characterSize": 0.006,
             "color": [0.85, 0.2, 0.2, 1]}}]},
    ]
    return {"id": "bomb", "name": "Bomb", "layer": "Trigger",
            "position": mk.r3((x, mk.height_at(x, z), z)),
            "euler": [0, 0, 0],
            "components": [
                {"type": "SphereCollider", "fields": {"isTrigger": True, "center": [0, 0.5, 0],
                                                      "radius": 1.25}},
                {"type": "AudioSource", "fields": {
                    "playOnAwake": False, "spatialBlend": 1.0, "minDistance": 3,
                    "maxDistance": 30, "rolloffMode": 1, "outputAudioMixerGroup": "SFX"}},
                {"type": "BombControl", "fields": {
                    "ExplosionTemplate": "OutDoor/BombExplosion",
                    "TimeMesh": {"ref": "bomb_clock", "component": "TextMesh"},
                    "RedLight": {"ref": "bomb_light", "component": "Animator"},
                    "TickClip": "Audio/BombTick", "DefusedClip": "Audio/Success"}},
                {"type": "QuestMessageSender", "fields": {"messages": [
                    {"message": "Bomb", "parameter": "Defused"},
                    {"message": "Bomb", "parameter": "Exploded"}]}}],
            "children": kids}


def bomb_canvas(mk):
    """The root canvas "Canvas" above the HUD, holding the bomb panel: the bomb, its clock
    and four wires to cut (wire 2, the blue one, defuses it)."""
    ink = mk.INK
    colours = [("Red", "#E53935"), ("Blue", "#1E6FE0"), ("Yellow", "#FFD23F"),
               ("Green", "#2EAF4A")]
    wires = []
    for i, (label, colour) in enumerate(colours):
        wires.append(quests.ui("Wire%d" % (i + 1), (0.5, 0), (-240 + 160 * i, 30), (140, 150), [
            quests.image("#00000001", 0, True),
            {"type": "Button", "fields": {"onClick": [
                {"target": {"ref": "bomb_panel"}, "component": "BombUI", "method": "SelectLine",
                 "arg": i + 1}]}}], [
            quests.ui("Cable", (0.5, 1), (0, -4), (24, 104), [quests.image(colour, 12)]),
            quests.ui("Label", (0.5, 0), (0, 4), (140, 32),
                      [quests.text(label, 24, "#FFF8EC", 4, True)])]))
    card = quests.ui("Card", (0.5, 0), (0, 16), (960, 330), [quests.image("#3A3F58EB", 24, True)], [
        quests.ui("BombPicture", (0, 1), (30, -30), (96, 96), [quests.image(BOMB, 48)], [
            quests.ui("Fuse", (0.5, 1), (26, 18), (12, 36), [quests.image(FUSE, 5)]),
            quests.ui("Spark", (0.5, 1), (26, 40), (22, 22), [quests.image(SPARK, 11)])]),
        quests.ui("Title", (0, 1), (150, -26), (420, 50),
                  [quests.text("Defuse the bomb!", 38, "#FFC93C", 3, True)]),
        quests.ui("Subtitle", (0, 1), (150, -78), (420, 36),
                  [quests.text("Tap a wire to cut it", 24, "#FFF8EC", 3)]),
        quests.ui("TimeText", (1, 1), (-30, -34), (360, 64),
                  [quests.text("Time  03:00", 48, "#FF5A4F", 5, True)], oid="bomb_time"),
        quests.ui("Terminal", (0.5, 0), (0, 176), (700, 20), [quests.image("#1A1C26", 6)]),
    ] + wires + [
        quests.ui("Hint", (0.5, 0), (-80, 204), (160, 34),
                  [quests.text("psst... \u25bc", 22, "#A8D8EA", 4, True)])])
    panel = {"id": "bomb_panel", "name": "Panel_Bomb", "active": False, "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                             "sizeDelta": [0, 0]}},
        quests.image("#0000001A", 0, True),
        {"type": "BombUI", "fields": {"TimeText": {"ref": "bomb_time", "component": "Text"}}}],
        "children": [card]}
    return {"name": "Canvas", "components": [
        {"type": "Canvas", "fields": {"renderMode": 0, "sortingOrder": 20}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1280, 720],
                                            "screenMatchMode": 0, "matchWidthOrHeight": 0.5}},
        {"type": "RectTransform"}], "children": [panel]}


def explosion_template():
    """OutDoor/BombExplosion: a fireball, rolling smoke and debris with the boom; it pushes
    nothing and hurts no one."""
    def burst(name, **fields):
        f = {"playOnAwake": True, "looping": False, "emissionRate": 0}
        f.update(fields)
        return {"name": name, "components": [{"type": "ParticleSystem", "fields": f}]}
    return {"comment": "The time bomb's explosion (written by tools/town/make_town.py).",
            "object": {"name": "BombExplosion", "components": [
                {"type": "AudioSource", "fields": {
                    "clip": "Audio/Explosion", "playOnAwake": True, "spatialBlend": 0.6,
                    "minDistance": 6, "maxDistance": 80, "outputAudioMixerGroup": "SFX"}}],
                "children": [
                    burst("Fireball", duration=0.2, burstCount=70, startLifetime=0.7,
                          startSpeed=4.5, randomSpeed=0.5, startSize=0.9, endSize=2.2,
                          startColor=[1.0, 0.85, 0.3, 1], endColor=[0.95, 0.3, 0.1, 0],
                          coneAngle=90, shapeRadius=0.4),
                    burst("Smoke", duration=0.6, burstCount=40, emissionRate=30,
                          startLifetime=2.4, startSpeed=1.6, randomSpeed=0.5, startSize=1.0,
                          endSize=3.2, startColor=[0.35, 0.33, 0.32, 0.85],
                          endColor=[0.55, 0.54, 0.52, 0], gravityModifier=-0.08,
                          coneAngle=40, shapeRadius=0.6),
                    burst("Debris", duration=0.1, burstCount=30, startLifetime=1.4,
                          startSpeed=6.5, randomSpeed=0.5, startSize=0.14, endSize=0.1,
                          startColor=[0.2, 0.2, 0.24, 1], endColor=[0.2, 0.2, 0.24, 1],
                          gravityModifier=1.0, coneAngle=55, shapeRadius=0.3)]}}


def fairground(mk):
    return [bomb(mk)]


def roots(mk):
    return [bomb_canvas(mk)]


def templates():
    return {"BombExplosion": explosion_template}
