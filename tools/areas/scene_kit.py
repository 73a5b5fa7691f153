"""What every scene generator shares: the palette, small maths, the terrain grid with its
collider, primitive shapes and templates, the props every area uses, instances on the ground,
the sun and sky, the ambience zones, the camera rigs, the invisible walls, the spawn point and the
writer that keeps the committed files in step with the generators.

The town (tools/town/make_town.py) and every other area (tools/areas/make_*.py) build their
scenes from these pieces, so that an area is a short description of its own places.

World axes: x east, y up, z north.
"""

import argparse
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# Palette (sRGB).
GRASS = "#7BC35B"
PATH = "#E8D9A8"
ROAD = "#6B6F78"
LINE = "#F4F1E8"
WATER = "#4FA9D9"
ROOF_RED = "#D9534F"
ROOF_ORANGE = "#F0A24B"
ROOF_BLUE = "#5B8DD9"
WALL_CREAM = "#F6EBD9"
WALL_SAND = "#E7C9A0"
WOOD = "#A8734A"
WOOD_LIGHT = "#C79467"
LEAF_DARK = "#4E9F4A"
LEAF_LIGHT = "#8CCB5E"
PANEL = "#FFF8EC"
INK = "#3A3F58"
ACCENT = "#FF8A3D"
COIN = "#FFC93C"
STONE = "#CFC6B6"
STONE_DARK = "#A9A39A"
WINDOW = "#A8D8EA"
TRUNK = "#8E5E3C"
SNOW = "#EEF3F4"
PINE = "#3F8A4E"
PINK = "#F27BA8"
LILAC = "#B38CD9"
MOSS = "#62AA4B"
HILL_GRASS = "#8CCB5E"
PAVING_JOINT = "#D8C58F"
ROSE_FIELD = "#F3E7C4"


# ---------------------------------------------------------------------------------------------
# Small maths: rotations as the engine applies Euler angles (z, then x, then y, in degrees).


def rotate(v, euler):
    x, y, z = v
    ex, ey, ez = (math.radians(a) for a in euler)
    # about z
    x, y = x * math.cos(ez) - y * math.sin(ez), x * math.sin(ez) + y * math.cos(ez)
    # about x: +angle turns +z towards -y (nose down)
    y, z = y * math.cos(ex) - z * math.sin(ex), y * math.sin(ex) + z * math.cos(ex)
    # about y: +angle turns +z towards +x
    x, z = x * math.cos(ey) + z * math.sin(ey), -x * math.sin(ey) + z * math.cos(ey)
    return (x, y, z)


def smoothstep(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def r3(v):
    return [round(float(c), 3) for c in v]



# ---------------------------------------------------------------------------------------------
# Terrain: a square height grid, drawn in coloured parts, collided as one mesh whose flat ground
# is merged into large rectangles.


class Terrain:
    """`raw_height(x, z)` gives the ground's shape; `kind(cx, cy, cz)` names the part a
    triangle with that centre is drawn in; `colours` maps each part to its colour, in the order
    the parts are written."""

    def __init__(self, half, cell, raw_height, kind, colours):
        self.half, self.cell = half, cell
        self.raw_height, self.kind, self.colours = raw_height, kind, colours
        self.n = int(round(2 * half / cell)) + 1
        self.grid = [[round(raw_height(-half + i * cell, -half + k * cell), 3)
                      for i in range(self.n)] for k in range(self.n)]

    def grid_vertex(self, i, k):
        return (-self.half + i * self.cell, self.grid[k][i], -self.half + k * self.cell)

    @staticmethod
    def cell_triangles(i, k):
        """The two triangles of cell (i, k) as vertex index pairs, diagonals alternating."""
        a, b, c, d = (i, k), (i + 1, k), (i + 1, k + 1), (i, k + 1)
        # Winding: counter-clockwise seen from above in x-z, which the renderer draws as front.
        if (i + k) % 2 == 0:
            return [(a, d, c), (a, c, b)]
        return [(a, d, b), (b, d, c)]

    def height_at(self, x, z):
        """The terrain's height at (x, z), on the very triangles the collider uses."""
        n = self.n
        fx = (x + self.half) / self.cell
        fz = (z + self.half) / self.cell
        i = max(0, min(n - 2, int(math.floor(fx))))
        k = max(0, min(n - 2, int(math.floor(fz))))
        for tri in self.cell_triangles(i, k):
            p = [self.grid_vertex(*v) for v in tri]
            # barycentric in x-z
            (x0, y0, z0), (x1, y1, z1), (x2, y2, z2) = p
            det = (z1 - z2) * (x0 - x2) + (x2 - x1) * (z0 - z2)
            l0 = ((z1 - z2) * (x - x2) + (x2 - x1) * (z - z2)) / det
            l1 = ((z2 - z0) * (x - x2) + (x0 - x2) * (z - z2)) / det
            l2 = 1 - l0 - l1
            if min(l0, l1, l2) >= -1e-6:
                return l0 * y0 + l1 * y1 + l2 * y2
        return self.raw_height(x, z)

    def tri_kind(self, tri):
        cx = sum(self.grid_vertex(*v)[0] for v in tri) / 3
        cy = sum(self.grid_vertex(*v)[1] for v in tri) / 3
        cz = sum(self.grid_vertex(*v)[2] for v in tri) / 3
        return self.kind(cx, cy, cz)

    def is_flat(self, i, k):
        g = self.grid
        return all(g[k + dk][i + di] == 0.0 for di in (0, 1) for dk in (0, 1))

    def collider_triangles(self):
        """The collider's triangles: the flat ground merged into large rectangles (a mesh of a
        few hundred triangles builds and queries far faster than one of thousands), every
        other cell as drawn."""
        n = self.n
        tris = []
        done = [[False] * (n - 1) for _ in range(n - 1)]
        for k in range(n - 1):
            for i in range(n - 1):
                if done[k][i]:
                    continue
                if not self.is_flat(i, k):
                    tris.extend(self.cell_triangles(i, k))
                    done[k][i] = True
                    continue
                w = 1
                while i + w < n - 1 and not done[k][i + w] and self.is_flat(i + w, k):
                    w += 1
                h = 1
                while k + h < n - 1 and all(not done[k + h][i + d] and self.is_flat(i + d, k + h)
                                            for d in range(w)):
                    h += 1
                for dk in range(h):
                    for di in range(w):
                        done[k + dk][i + di] = True
                a, b, c, d = (i, k), (i + w, k), (i + w, k + h), (i, k + h)
                tris.extend([(a, d, c), (a, c, b)])
        return tris

    def template(self):
        used = {}
        vertices = []

        def index(v):
            if v not in used:
                used[v] = len(vertices)
                vertices.append(r3(self.grid_vertex(*v)))
            return used[v]

        all_tris = [index(v) for tri in self.collider_triangles() for v in tri]
        parts = {kind: [] for kind in self.colours}
        for k in range(self.n - 1):
            for i in range(self.n - 1):
                for tri in self.cell_triangles(i, k):
                    parts[self.tri_kind(tri)].append(tri)
        children = []
        for kind, tris in parts.items():
            if not tris:
                continue
            seen = {}
            verts = []
            indices = []
            for tri in tris:
                for v in tri:
                    if v not in seen:
                        seen[v] = len(verts)
                        verts.append(r3(self.grid_vertex(*v)))
                    indices.append(seen[v])
            children.append({
                "name": kind.capitalize(),
                "components": [{
                    "type": "MeshRenderer",
                    "fields": {"mesh": {"name": "Terrain" + kind.capitalize(), "vertices": verts,
                                        "triangles": indices},
                               "material": {"color": self.colours[kind]},
                               "castShadows": False},
                }],
            })
        return {
            "object": {
                "name": "Terrain",
                "layer": 0,
                "tag": "Floor",
                "components": [{"type": "MeshCollider",
                                "fields": {"vertices": vertices, "triangles": all_tris}}],
                "children": children,
            }
        }



# ---------------------------------------------------------------------------------------------
# Building blocks of objects in the scene form.


def material(colour, **extra):
    m = {"color": colour}
    m.update(extra)
    return m


def shape(name, mesh, pos, scale, colour, euler=None, collider=None, shadows=True, **mat):
    """A primitive child. `collider`: None, "box" (the primitive's own unit box) or a dict of
    BoxCollider fields."""
    o = {"name": name, "position": r3(pos), "scale": r3(scale)}
    if euler:
        o["euler"] = r3(euler)
    fields = {"mesh": mesh, "material": material(colour, **mat)}
    if not shadows:
        fields["castShadows"] = False
    comps = [{"type": "MeshRenderer", "fields": fields}]
    if collider == "box":
        comps.append({"type": "BoxCollider"})
    elif isinstance(collider, dict):
        comps.append({"type": "BoxCollider", "fields": collider})
    o["components"] = comps
    return o


def box(name, pos, scale, colour, **kw):
    return shape(name, "Box", pos, scale, colour, **kw)


def box_collider(center, size):
    return {"type": "BoxCollider", "fields": {"center": r3(center), "size": r3(size)}}


def capsule_collider(center, radius, height):
    return {"type": "CapsuleCollider",
            "fields": {"center": r3(center), "radius": radius, "height": height, "direction": 1}}


def template(name, children, components=None, layer=0):
    o = {"name": name, "layer": layer, "children": children}
    if components:
        o["components"] = components
    return {"object": o}


def gable_roof(width, depth, base_y, rise, colour, overhang=0.45):
    """A pitched roof along z: a box turned 45 degrees about z inside a parent flattened on y,
    so the ridge is `rise` above `base_y`. Its lower half hides inside the walls."""
    half = width / 2 + overhang
    side = half * math.sqrt(2)
    return {
        "name": "Roof",
        "position": [0, round(base_y, 3), 0],
        "scale": [1, round(rise / half, 4), 1],
        "children": [box("Slab", (0, 0, 0), (side, side, depth + 2 * overhang), colour,
                         euler=(0, 0, 45))],
    }


# ---------------------------------------------------------------------------------------------
# Props every area uses. The town writes them under Town/; the other areas place them from
# there ("Town/TreePine"). Origins sit on the ground.


def tree_round_template():
    kids = [
        shape("Trunk", "Cylinder", (0, 1.1, 0), (0.45, 1.1, 0.45), TRUNK),
        shape("Crown", "Sphere", (0, 3.3, 0), (3.2, 2.8, 3.2), LEAF_DARK),
        shape("CrownTop", "Sphere", (0.5, 4.5, 0.3), (2.2, 1.9, 2.2), LEAF_LIGHT),
        shape("CrownSide", "Sphere", (-0.9, 3.0, -0.6), (1.8, 1.6, 1.8), LEAF_LIGHT),
    ]
    return template("TreeRound", kids, [capsule_collider((0, 1.5, 0), 0.3, 3.0)])


def tree_pine_template():
    kids = [
        shape("Trunk", "Cylinder", (0, 0.9, 0), (0.4, 0.9, 0.4), TRUNK),
        shape("Low", "Cone", (0, 1.4, 0), (3.4, 2.8, 3.4), PINE),
        shape("Mid", "Cone", (0, 2.9, 0), (2.6, 2.4, 2.6), LEAF_DARK),
        shape("Top", "Cone", (0, 4.3, 0), (1.7, 2.0, 1.7), PINE),
    ]
    return template("TreePine", kids, [capsule_collider((0, 1.5, 0), 0.3, 3.0)])


def bush_template():
    kids = [
        shape("Leaves", "Sphere", (0, 0.5, 0), (1.8, 1.1, 1.5), LEAF_LIGHT),
        shape("LeavesBack", "Sphere", (0.6, 0.6, -0.3), (1.2, 1.0, 1.1), LEAF_DARK),
    ]
    return template("Bush", kids, [box_collider((0, 0.5, 0), (2.0, 1.0, 1.6))])


def fence_template():
    """One 4 m section along x, from x = 0 to 4: a post at its start and two rails. A line of
    sections gets its last post from a FencePost."""
    kids = [
        box("Post", (0, 0.55, 0), (0.18, 1.1, 0.18), WOOD),
        box("RailLow", (2.0, 0.4, 0), (4.0, 0.12, 0.08), PANEL),
        box("RailHigh", (2.0, 0.85, 0), (4.0, 0.12, 0.08), PANEL),
    ]
    return template("Fence", kids, [box_collider((2.0, 0.6, 0), (4.0, 1.2, 0.3))])


def fence_post_template():
    return template("FencePost", [box("Post", (0, 0.55, 0), (0.18, 1.1, 0.18), WOOD)],
                    [box_collider((0, 0.6, 0), (0.3, 1.2, 0.3))])


def lamp_template():
    kids = [
        shape("Base", "Cylinder", (0, 0.2, 0), (0.36, 0.2, 0.36), INK),
        shape("Pole", "Cylinder", (0, 2.0, 0), (0.14, 2.0, 0.14), INK),
        box("Arm", (0, 3.9, 0.3), (0.1, 0.1, 0.7), INK),
        shape("Lamp", "Sphere", (0, 4.05, 0.0), (0.55, 0.55, 0.55), COIN,
              emission="#7A5A10"),
        shape("Cap", "Cone", (0, 4.25, 0), (0.6, 0.3, 0.6), INK),
    ]
    return template("LampPost", kids, [capsule_collider((0, 2.0, 0), 0.2, 4.0)])


def bench_template():
    kids = [
        box("Seat", (0, 0.45, 0), (1.8, 0.1, 0.5), WOOD),
        box("Back", (0, 0.8, -0.23), (1.8, 0.45, 0.08), WOOD, euler=(-8, 0, 0)),
        box("LegLeft", (-0.75, 0.22, 0), (0.1, 0.44, 0.45), INK),
        box("LegRight", (0.75, 0.22, 0), (0.1, 0.44, 0.45), INK),
    ]
    return template("Bench", kids, [box_collider((0, 0.45, 0), (1.9, 0.9, 0.6))])


def rock_template():
    kids = [shape("Stone", "Sphere", (0, 0.3, 0), (1.6, 0.9, 1.3), STONE_DARK),
            shape("Pebble", "Sphere", (0.9, 0.15, 0.4), (0.6, 0.4, 0.5), STONE)]
    return template("Rock", kids, [box_collider((0, 0.35, 0), (1.5, 0.7, 1.2))])


def flowers_template():
    kids = [shape("Bed", "Cylinder", (0, 0.12, 0), (2.4, 0.12, 2.4), WOOD_LIGHT),
            shape("Soil", "Cylinder", (0, 0.25, 0), (2.1, 0.02, 2.1), "#7A5238")]
    colours = [PINK, COIN, ACCENT, LILAC, PANEL, PINK, COIN]
    for i, c in enumerate(colours):
        x, _, z = rotate((0, 0, 0.65 if i else 0), (0, i * 360 / 6, 0))
        kids.append(shape("Bloom%d" % i, "Sphere", (x, 0.45, z), (0.45, 0.35, 0.45), c))
    return template("Flowers", kids, [box_collider((0, 0.2, 0), (2.2, 0.4, 2.2))])


def cloud_template():
    kids = [shape("Puff%d" % i, "Sphere", p, s, PANEL, shadows=False, lit=False)
            for i, (p, s) in enumerate([((0, 0, 0), (14, 5, 9)), ((7, 1.2, 1), (9, 5, 7)),
                                        ((-6, 0.8, -1), (8, 4, 6)), ((1, 2.6, 0), (8, 4, 6))])]
    return template("Cloud", kids)


def barrier_template():
    kids = [box("Board", (0, 0.8, 0), (3.6, 0.35, 0.12), PANEL),
            box("LegWest", (-1.5, 0.4, 0), (0.12, 0.8, 0.12), INK),
            box("LegEast", (1.5, 0.4, 0), (0.12, 0.8, 0.12), INK)]
    # Red bands through the board, showing on both faces.
    for k, x in enumerate((-1.2, 0.0, 1.2)):
        kids.append(box("Stripe%d" % k, (x, 0.8, 0), (0.45, 0.36, 0.14), ROOF_RED))
    return template("Barrier", kids, [box_collider((0, 0.5, 0), (3.6, 1.0, 0.3))])


# ---------------------------------------------------------------------------------------------
# Placing objects in an area.


def colour_override(path, colour):
    return {"path": path,
            "components": [{"type": "MeshRenderer", "fields": {"material": {"color": colour}}}]}


def scatter(rng, count, x_range, z_range, keep_clear, gap=3.5):
    """Up to `count` points in the area, none where `keep_clear` says so and none closer than
    `gap` to another (so crowns do not grow into each other)."""
    points = []
    for _ in range(count * 40):
        if len(points) == count:
            break
        x, z = rng.uniform(*x_range), rng.uniform(*z_range)
        if keep_clear(x, z) or any(math.hypot(x - px, z - pz) < gap for px, pz in points):
            continue
        points.append((x, z))
    return points


def group(name, children, **extra):
    o = {"name": name, "children": children}
    o.update(extra)
    return o


def flat(name, x, z, sx, sz, colour, top=0.03, yaw=0.0):
    """A paint-thin surface lying on flat ground (roads, paths, squares): drawn only, the
    terrain below carries the dog."""
    o = box(name, (x, top - 0.02, z), (sx, 0.04, sz), colour, shadows=False)
    if yaw:
        o["euler"] = [0, yaw, 0]
    return o


class Placer:
    """Puts template instances and markers on an area's ground. A template name without a
    folder is the area's own (under `folder`/); "Town/Fence" names a shared prop."""

    def __init__(self, folder, height_at):
        self.folder, self.height_at = folder, height_at

    def inst(self, tpl, x, z, yaw=0.0, name=None, y=None, overrides=None, scale=None):
        """A template instance standing on the terrain at (x, z)."""
        o = {"template": tpl if "/" in tpl else self.folder + "/" + tpl,
             "position": r3((x, self.height_at(x, z) if y is None else y, z))}
        if name:
            o["name"] = name
        if yaw:
            o["euler"] = [0, round(yaw, 2), 0]
        if scale:
            o["scale"] = r3(scale)
        if overrides:
            o["overrides"] = overrides
        return o

    def spot(self, name, x, z, y=None):
        """An empty marker where later content goes."""
        return {"name": name, "position": r3((x, self.height_at(x, z) if y is None else y, z))}

    def fence_line(self, name, x0, z0, x1, z1, gaps=(), section="Fence", post="FencePost"):
        """Sections from (x0, z0) towards (x1, z1), skipping the section indexes in `gaps`."""
        length = math.hypot(x1 - x0, z1 - z0)
        n = max(1, int(round(length / 4.0)))
        yaw = math.degrees(math.atan2(-(z1 - z0), x1 - x0))  # turns local +x onto the line
        kids = []
        for s in range(n):
            t0 = s / n
            x, z = x0 + (x1 - x0) * t0, z0 + (z1 - z0) * t0
            if s in gaps:
                if s - 1 not in gaps and s > 0:
                    kids.append(self.inst(post, x, z))
                continue
            kids.append(self.inst(section, x, z, yaw, scale=(length / n / 4.0, 1, 1)))
        if n - 1 not in gaps:
            kids.append(self.inst(post, x1, z1))
        return group(name, kids)



# ---------------------------------------------------------------------------------------------
# The sky, the sound, the cameras, the walls and the spawn.

SKY = {
    "fog": True, "fogColor": "#CFE6EE", "fogStartDistance": 70, "fogEndDistance": 320,
    "skyTopColor": "#5FA8E6", "skyHorizonColor": "#D6EEF5", "skyGroundColor": "#BFD9B0",
    "ambientSkyColor": "#A9BFDD", "ambientGroundColor": "#8A7F6A",
    "ambientIntensity": 1.0, "sunTint": "#FFF4E0", "shadowStrength": 0.45}


def environment(sky=None, hour=9, sun_euler=(50, 128, 0), sun_colour="#FFF1DA", intensity=1.05,
                extra=()):
    """The environment (fog, sky colours, ambient light), the clock and the sun. `sky` changes
    some of the town's sky fields; `extra` adds components (weather, say)."""
    fields = dict(SKY)
    fields.update(sky or {})
    return {
        "id": "environment", "name": "Environment",
        "components": [{"type": "SceneEnvironment", "fields": fields},
                       # The clock: a whole day in 24 minutes, from `hour` on.
                       {"type": "SkySystem", "fields": {"hour": hour, "dayLengthMinutes": 24}}]
        + list(extra),
        "children": [{
            "name": "Sun", "euler": list(sun_euler),
            "components": [{"type": "Light", "fields": {
                "type": 1, "color": sun_colour, "intensity": intensity, "shadows": True}}]}],
    }


def ambience(zone_list):
    """The ambience sequencer and its zones, tried in list order: (name, centre x, z, size x,
    z, loops, one-shots)."""
    zones = [{"name": name, "position": [x, 0, z],
              "components": [{"type": "AmbienceZone", "fields": {
                  "size": [sx, 200, sz], "loops": loops, "oneShots": shots}}]}
             for name, x, z, sx, sz, loops, shots in zone_list]
    return {"id": "ambience", "name": "Ambience",
            "components": [{"type": "AmbienceSequencer", "fields": {
                "sky": {"ref": "environment", "component": "SkySystem"}}}],
            "children": zones}


def tidy(v):
    """A number rounded to millimetres, written as an integer when it is one."""
    r = round(float(v), 3)
    return int(r) if r == int(r) else r


def follow_cam(name, offset, aim, fov, priority, spawn, yaw, damping=0.6):
    ex, ez = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    return {
        "id": name, "name": name,
        # Placed on the spawn point's line of sight, so the first frame before the dog arrives
        # already looks down the open lane.
        "position": r3((spawn[0] - offset[2] * ex, spawn[1] + offset[1], spawn[2] - offset[2] * ez)),
        "euler": [round(math.degrees(math.atan2(offset[1] - aim, -offset[2])), 2), yaw, 0],
        "components": [
            {"type": "VirtualCamera", "fields": {"m_Priority": priority, "m_FieldOfView": fov}},
            {"type": "CameraFollow", "fields": {
                "m_FollowOffset": r3(offset), "m_BindingMode": 0,
                "m_XDamping": damping, "m_YDamping": damping * 1.5, "m_ZDamping": damping}},
            {"type": "CameraAim", "fields": {
                "m_TrackedObjectOffset": [0, aim, 0], "m_HorizontalDamping": 0.25,
                "m_VerticalDamping": 0.35}},
            # Houses and fences never come between the dog and the player's view.
            {"type": "CameraCollider", "fields": {"m_CameraRadius": 0.3, "m_MinimumDistance": 0.8}},
        ],
    }


def camera_rig(name, scale, active, spawn, yaw):
    """A state-driven rig: the follow camera behind and above the dog, a longer view while
    running or driving, a lower one while swimming. Small dogs get the same rig scaled down."""
    s = scale
    cams = [
        follow_cam(name + "Follow", (0, 2.3 * s, -5.2 * s), 0.7 * s, 55, 12, spawn, yaw),
        follow_cam(name + "Run", (0, 2.6 * s, -6.4 * s), 0.7 * s, 58, 11, spawn, yaw,
                   damping=0.45),
        follow_cam(name + "Swim", (0, 1.7 * s, -5.0 * s), 0.4 * s, 55, 11, spawn, yaw),
        follow_cam(name + "Drive", (0, 3.4 * s, -8.5 * s), 1.0 * s, 60, 11, spawn, yaw,
                   damping=0.4),
    ]
    instructions = [{"m_State": st, "m_VirtualCamera": {"ref": name + cam}}
                    for st, cam in [("Walk", "Follow"), ("Run", "Run"), ("Swim", "Swim"),
                                    ("SwimIdle", "Swim"), ("Drive", "Drive")]]
    o = {
        "id": name, "name": name,
        "components": [{"type": "StateDrivenCamera", "fields": {
            "m_Priority": 10, "m_DefaultBlend": 0.6, "m_Instructions": instructions}}],
        "children": cams,
    }
    if not active:
        o["active"] = False
    return o


def main_camera(spawn, yaw):
    """The camera the rigs drive, first placed behind the spawn point."""
    ex, ez = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    return {
        "id": "mainCamera", "name": "Main Camera", "tag": "MainCamera",
        "position": [tidy(spawn[0] - 5.2 * ex), tidy(spawn[1] + 2.3), tidy(spawn[2] - 5.2 * ez)],
        "euler": [17, tidy(yaw), 0],
        "components": [
            {"type": "Camera", "fields": {"fieldOfView": 55, "nearClipPlane": 0.3,
                                          "farClipPlane": 420}},
            {"type": "CameraBrain", "fields": {"m_DefaultBlend": 0.6}},
        ],
    }


def bounds(wall_at, half):
    """Invisible walls on every side (on "Ignore Raycast", so they are neither ground nor
    in the way of ray casts) and a floor below everything. The walls reach from far below the
    floor to far above the hills, so they hold whatever is under the ground as well."""
    walls = []
    bottom, top, thick = -40.0, 80.0, 2.0
    tall, mid = top - bottom, (top + bottom) / 2
    span = 2 * wall_at + 2 * thick
    for name, pos, size in [
        ("WallNorth", (0, mid, wall_at + thick / 2), (span, tall, thick)),
        ("WallSouth", (0, mid, -wall_at - thick / 2), (span, tall, thick)),
        ("WallEast", (wall_at + thick / 2, mid, 0), (thick, tall, span)),
        ("WallWest", (-wall_at - thick / 2, mid, 0), (thick, tall, span)),
    ]:
        walls.append({"name": name, "layer": "Ignore Raycast", "position": r3(pos),
                      "components": [box_collider((0, 0, 0), size)]})
    walls.append({"name": "SafetyFloor", "layer": 0, "position": [0, -4.0, 0],
                  "components": [box_collider((0, 0, 0), (2 * half, 2.0, 2 * half))]})
    return group("Bounds", walls)


def spawn_point(spawn, yaw):
    """Where the selected dog appears, with the cameras, the sky, the ambience and the HUD it
    is wired to."""
    return {"id": "spawn", "name": "Spawn", "position": list(spawn), "euler": [0, yaw, 0],
            "components": [{"type": "OutDoorLoadDogs", "fields": {
                "playerParent": {"ref": "spawn"},
                "cameraDriven": {"ref": "CameraDriven"},
                "cameraDrivenSmall": {"ref": "CameraDrivenSmall"},
                "caelorMgr": {"ref": "environment", "component": "SkySystem"},
                "am": {"ref": "ambience", "component": "AmbienceSequencer"},
                "playerCamera": {"ref": "mainCamera", "component": "Camera"},
                "isLoadUI": True, "ScalePlayer": False, "playerScale": 1.0}}]}


def clouds(placer, seed=3, count=14, colour=None):
    """Clouds low over the hills all round, so a camera behind the dog sees some above the
    horizon."""
    import random
    rng = random.Random(seed)
    kids = []
    for i in range(count):
        a = i * 360 / count + rng.uniform(-8, 8)
        d = rng.uniform(170, 230)
        x, _, z = rotate((0, 0, d), (0, a, 0))
        o = placer.inst("Town/Cloud", x, z, rng.uniform(0, 360), y=rng.uniform(30, 44),
                        name="Cloud%d" % i,
                        scale=(1.2 + rng.random(), 0.9 + 0.3 * rng.random(), 1.1))
        if colour:
            o["overrides"] = [colour_override("Puff%d" % k, colour) for k in range(4)]
        kids.append(o)
    return group("Sky", kids)


# ---------------------------------------------------------------------------------------------
# Output: compact arrays of numbers, one key a line elsewhere, so diffs stay readable.


def dumps(value, indent=0):
    pad = " " * indent
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [pad + "  " + json.dumps(k) + ": " + dumps(v, indent + 2)
                 for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value) or all(
                isinstance(v, list) and all(not isinstance(w, (dict, list)) for w in v)
                for v in value):
            return json.dumps(value, separators=(",", ":") if len(value) > 8 else (", ", ": "))
        items = [pad + "  " + dumps(v, indent + 2) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value)


def run(outputs, description):
    """The generator's command line: write the files `outputs()` returns ({path: text},
    paths from the repository's root), or with --check only report the ones that differ."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--check", action="store_true",
                        help="report files that differ from what this script writes")
    args = parser.parse_args()
    stale = []
    for path, text in outputs().items():
        full = os.path.join(ROOT, path)
        old = None
        if os.path.exists(full):
            with open(full, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        stale.append(path)
        if not args.check:
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
    if args.check:
        for path in stale:
            print("out of date: " + path)
        return 1 if stale else 0
    for path in stale:
        print("wrote " + path)
    return 0
