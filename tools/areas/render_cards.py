#!/usr/bin/env python3
"""Renders each play area's card picture for the menus (assets/sprites/Areas/<Scene>.png) from
the area itself.

Copies assets/ into a temporary folder, takes the dog's spawner, the HUD, the camera rigs and
the quest screen out of that copy of each scene, puts the main camera at the area's viewpoint,
and runs the game offscreen for a few frames at the card's size.

    python3 tools/areas/render_cards.py BUILD_DIR [--scene NAME ...]
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SIZE = "512x288"

# scene: camera position, Euler angles (degrees), field of view
VIEWS = {
    "Town": ([-34, 26, -40], [24, 40, 0], 55),
    "Farm": ([34, 20, -40], [22, -40, 0], 55),
    "Beach": ([-30, 16, -48], [18, 50, 0], 55),
    "Snowfield": ([40, 17, -62], [15, -32, 0], 55),
    "Meadow": ([-60, 18, -58], [16, 42, 0], 55),
    "Scene6": ([22, 12, -40], [20, -30, 0], 55),
}
LEFT_OUT = ("Spawn", "CameraDriven", "CameraDrivenSmall", "QuestUI", "MobileAdsManager")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="build folder holding the pawtown program")
    parser.add_argument("--scene", action="append", choices=sorted(VIEWS))
    parser.add_argument("--out", default=os.path.join(ROOT, "assets", "sprites", "Areas"))
    parser.add_argument("--frames", type=int, default=8)
    args = parser.parse_args()
    program = os.path.join(args.build, "pawtown")
    if not os.path.exists(program):
        print("no pawtown program in " + args.build, file=sys.stderr)
        return 2
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        assets = os.path.join(tmp, "assets")
        shutil.copytree(os.path.join(ROOT, "assets"), assets)
        for name in args.scene or sorted(VIEWS):
            scene_file = os.path.join(assets, "scenes", name + ".json")
            with open(scene_file, encoding="utf-8") as f:
                scene = json.load(f)
            pos, euler, fov = VIEWS[name]
            objects = []
            for o in scene["objects"]:
                if o.get("name") in LEFT_OUT:
                    continue
                if o.get("name") == "Main Camera":
                    o = dict(o, position=pos, euler=euler)
                    o["components"] = [{"type": "Camera",
                                        "fields": {"fieldOfView": fov, "farClipPlane": 600}}]
                objects.append(o)
            with open(scene_file, "w", encoding="utf-8") as f:
                json.dump({"objects": objects}, f)
            out = os.path.join(args.out, name + ".png")
            env = dict(os.environ, PAWTOWN_ASSETS=assets, SDL_VIDEODRIVER="offscreen",
                       SDL_AUDIODRIVER="dummy")
            run = subprocess.run([program, "--scene", name, "--frames", str(args.frames),
                                  "--screen", SIZE, "--screenshot", out,
                                  "--data-dir", os.path.join(tmp, "data")],
                                 env=env, capture_output=True, text=True)
            if run.returncode != 0:
                print(run.stdout + run.stderr, file=sys.stderr)
                return run.returncode
            print(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
