#!/usr/bin/env python3
"""Renders the jigsaw's 30 pictures through the game's own renderer, offscreen:

    assets/textures/PuzzleTexture/1.jpg ... 30.jpg   1024 x 768
    assets/sprites/PuzzleThumb/1.jpg ... 30.jpg      256 x 192

Pictures 1-20 are views of the town (a copy of its scene without the rigs, the HUD and the
spawner) with dogs of different looks placed at its spots, at different hours; 21-30 are drawn
compositions built as UI scenes (bold shapes, a dog's portrait, pennants, a kite over hills).
Each is framed so that every ninth of it shows something of its own.

    python3 tools/puzzle/make_pictures.py BUILD_DIR [--only N ...]
"""

import argparse
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(HERE, "..", "town"))
sys.path.insert(0, os.path.join(HERE, "..", "areas"))
sys.path.insert(0, HERE)

import make_town  # noqa: E402
import compositions  # noqa: E402

SIZE = (1024, 768)
THUMB = (256, 192)
DROPPED = {"CameraDriven", "CameraDrivenSmall", "Spawn", "QuestMarkers", "QuestUI",
           "MobileAdsManager", "Main Camera", "Ambience"}

# target (x, z) on the ground, camera distance, yaw, pitch (degrees, down), field of view, hour,
# and dogs: (x, z, yaw, look) around the spot. Yaw 0 faces north (+z), 90 east.
TOWN_SHOTS = [
    ((1, 4), 10, 0, 16, 50, 10, [(-0.5, 4.5, 150, 0), (2, 5, 210, 2)]),             # fountain
    ((5, -5), 8, 225, 24, 50, 8, [(4.2, -4.6, 200, 1), (6, -5.8, 250, 3)]),            # pigeons
    ((-5, -5.5), 7, 135, 18, 50, 12, [(-4.4, -4.8, 160, 4)]),                          # mailbox
    ((-7.5, 3.5), 7.5, 240, 16, 50, 15, [(-6.2, 2.8, 60, 5), (-6, 4.6, 100, 6)]),     # mayor
    ((38, 11), 10, 20, 16, 50, 11, [(37, 10, 200, 0), (39.5, 10.5, 160, 1)]),          # shops north
    ((48, -11), 10, 160, 16, 50, 17, [(47.5, -10, 340, 2)]),                           # shops south
    ((65, -9), 8, 160, 18, 50, 9, [(64, -8.5, 30, 3), (66.5, -8.2, 330, 4)]),          # veg stall
    ((-60, 12), 10, 350, 14, 50, 18.5, [(-60, 11, 180, 5), (-58.5, 11.5, 220, 1)]),   # cottages
    ((-52, 52), 11, 315, 18, 50, 13, [(-51, 51, 300, 6), (-53, 50, 250, 0)]),          # pond
    ((-36, 36), 9, 300, 18, 50, 16, [(-35, 35.5, 120, 1), (-37, 34.5, 60, 2)]),        # park
    ((55, 52), 10, 20, 16, 50, 9.5, [(54, 51, 190, 3), (56.5, 51.5, 150, 4)]),         # home
    ((50, 50), 10, 70, 18, 50, 17.5, [(50.5, 50, 30, 5), (49, 51, 200, 2)]),            # home, evening
    ((36, -34), 11, 140, 16, 50, 14, [(35, -33.5, 330, 6), (37.5, -33, 10, 0)]),       # fairground
    ((44, -52), 10, 110, 16, 50, 19.2, [(43, -51.5, 80, 1), (45, -53, 20, 6)]),        # fair at dusk
    ((-56, -60), 9, 220, 16, 50, 10.5, [(-55, -59, 210, 2), (-57.5, -58.5, 160, 3)]),  # woods
    ((-41, -47), 11, 165, 22, 50, 12.5, [(-41.5, -46, 200, 4), (-40, -48, 150, 0)]),  # ramp
    ((-73, -71), 10, 225, 18, 50, 11.5, [(-72, -70, 225, 5), (-74.5, -69.5, 180, 6)]), # snow hill
    ((2, 2), 12, 45, 26, 50, 14.5, [(0, 0, 90, 0), (3, 2, 30, 1), (-1, 4, 300, 2)]),   # square
    ((16, 0), 8, 270, 14, 50, 7.5, [(15, 1, 90, 3), (15.2, -1.2, 60, 4)]),             # main street
    ((-12, -14), 9, 100, 22, 50, 16.5, [(-11, -14, 200, 5), (-12.8, -13, 240, 6)]),   # square edge
]


def forward(yaw, pitch):
    y, p = math.radians(yaw), math.radians(pitch)
    return (math.sin(y) * math.cos(p), -math.sin(p), math.cos(y) * math.cos(p))


# Props set into each view's foreground and sides (distance ahead, offset to the right), so
# the lower and side ninths never show bare ground.
PROP_SPOTS = [(4.6, -2.5), (4.4, 0.4), (4.8, 2.6), (8.5, -4.6), (8.8, 4.4)]
PROPS = ["Town/Flowers", "Town/Bush", "Town/Rock", "Town/Bench", "Town/Flowers", "Town/Bush",
         "Town/FencePost", "Town/Rock"]


def props(number, cam, yaw):
    f = forward(yaw, 0)
    right = (f[2], 0, -f[0])
    out = []
    for i, (ahead, side) in enumerate(PROP_SPOTS):
        x = cam[0] + f[0] * ahead + right[0] * side
        z = cam[2] + f[2] * ahead + right[2] * side
        out.append({"name": "Prop%d" % i, "template": PROPS[(number * 3 + i * 5) % len(PROPS)],
                    "position": [round(x, 3), round(make_town.height_at(x, z) + 0.02, 3),
                                 round(z, 3)],
                    "euler": [0, (number * 47 + i * 73) % 360, 0]})
    return out


def town_scene(town, shot, number):
    (tx, tz), dist, yaw, pitch, fov, hour, dogs = shot
    ty = make_town.height_at(tx, tz)
    f = forward(yaw, pitch)
    cam = [round(tx - f[0] * dist, 3), round(ty + 0.8 - f[1] * dist, 3),
           round(tz - f[2] * dist, 3)]
    objects = []
    for o in town["objects"]:
        if o.get("name") in DROPPED:
            continue
        if o.get("name") == "Environment":
            o = json.loads(json.dumps(o))
            for c in o.get("components", []):
                if c["type"] == "SkySystem":
                    c["fields"]["hour"] = hour
                    c["fields"]["dayLengthMinutes"] = 100000
        objects.append(o)
    objects.append({"name": "Main Camera", "tag": "MainCamera", "position": cam,
                    "euler": [pitch, yaw, 0], "components": [
                        {"type": "Camera", "fields": {"fieldOfView": fov,
                                                      "farClipPlane": 600}}]})
    objects += props(number, cam, yaw)
    for i, (x, z, dog_yaw, look) in enumerate(dogs):
        objects.append({"name": "Dog%d" % i, "template": "OutDoor/Animal",
                        "position": [x, make_town.height_at(x, z) + 0.05, z],
                        "euler": [0, dog_yaw, 0],
                        "components": [{"type": "ChangeMaterials",
                                        "fields": {"fixedLook": look}}]})
    return {"objects": objects}


def render(program, assets, data, scene_json, size, out, frames=20):
    with open(os.path.join(assets, "scenes", "Town.json"), "w", encoding="utf-8") as f:
        json.dump(scene_json, f)
    env = dict(os.environ, PAWTOWN_ASSETS=assets, SDL_VIDEODRIVER="offscreen",
               SDL_AUDIODRIVER="dummy")
    run = subprocess.run([program, "--scene", "Town", "--frames", str(frames),
                          "--screen", "%dx%d" % size, "--screenshot", out,
                          "--screenshot-frame", str(frames - 1), "--data-dir", data],
                         env=env, capture_output=True, text=True)
    if run.returncode != 0:
        sys.stderr.write(run.stdout + run.stderr)
        raise SystemExit(run.returncode)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="build folder holding the pawtown program")
    parser.add_argument("--only", type=int, action="append", help="just these pictures (1-30)")
    parser.add_argument("--out", help="write here instead of assets/ (for a look first)")
    parser.add_argument("--png", action="store_true", help="PNG files (for viewers without JPEG)")
    args = parser.parse_args()
    program = os.path.join(args.build, "pawtown")
    if not os.path.exists(program):
        print("no pawtown program in " + args.build, file=sys.stderr)
        return 2
    pictures = os.path.join(args.out or os.path.join(ROOT, "assets", "textures"), "PuzzleTexture")
    thumbs = os.path.join(args.out or os.path.join(ROOT, "assets", "sprites"), "PuzzleThumb")
    os.makedirs(pictures, exist_ok=True)
    os.makedirs(thumbs, exist_ok=True)
    with open(os.path.join(ROOT, "assets", "scenes", "Town.json"), encoding="utf-8") as f:
        town = json.load(f)
    scenes = [town_scene(town, shot, i) for i, shot in enumerate(TOWN_SHOTS)] + compositions.scenes()
    with tempfile.TemporaryDirectory() as tmp:
        assets = os.path.join(tmp, "assets")
        shutil.copytree(os.path.join(ROOT, "assets"), assets)
        compositions.write_shapes(os.path.join(assets, "sprites", "Shapes"))
        for number, scene in enumerate(scenes, 1):
            if args.only and number not in args.only:
                continue
            data = os.path.join(tmp, "data%d" % number)
            for size, folder in ((SIZE, pictures), (THUMB, thumbs)):
                out = os.path.join(folder, "%d.%s" % (number, "png" if args.png else "jpg"))
                render(program, assets, data, scene, size, out)
                print(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
