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
import sys
import tempfile

from viewpoint import render_view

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
            out = os.path.join(args.out, name + ".png")
            status = render_view(program, assets, name, scene, VIEWS[name], out, args.frames,
                                 lambda n: n in LEFT_OUT, SIZE)
            if status != 0:
                return status
            print(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
