#!/usr/bin/env python3
"""Renders the town from fixed viewpoints into PNG files, for looking at the layout.

Copies assets/ into a temporary folder, takes the camera rigs out of that copy of Town.json
and puts the main camera at each viewpoint, then runs the game offscreen for a few frames.

    python3 tools/town/render_views.py BUILD_DIR [OUT_DIR] [--view NAME ...]
"""

import argparse
import json
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "areas"))
from viewpoint import render_view  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# name: camera position, Euler angles (degrees), field of view
VIEWS = {
    "spawn": ([-5.2, 2.3, 0], [17, 90, 0], 55),
    "overview": ([0, 190, -150], [52, 0, 0], 55),
    "square": ([-28, 14, -26], [22, 45, 0], 55),
    "park": ([-30, 18, 24], [22, -45, 0], 55),
    "home": ([30, 10, 30], [18, 40, 0], 55),
    "fairground": ([30, 12, -24], [20, 135, 0], 55),
    "woods": ([-30, 10, -30], [18, -135, 0], 55),
    "ramp": ([-32, 5, -62], [12, -70, 0], 55),
    "pond": ([-44, 6, 50], [15, -60, 0], 55),
    "street": ([26, 5, -4], [10, 75, 0], 55),
    "north": ([4, 5, 24], [10, 10, 0], 55),
    "back": ([40, 3, 0], [8, -90, 0], 55),
    "aerial": ([-70, 45, -70], [28, 45, 0], 55),
    "mayor": ([-3.6, 2.0, 1.6], [9, -56, 0], 50),
    "mailbox": ([-2.6, 1.9, -3.6], [9, -135, 0], 50),
    "cars": ([30, 3.5, 0], [10, 80, 0], 55),
    "market": ([59, 3.2, -1], [16, 146, 0], 55),
    "boat": ([-51, 2.2, 51], [10, -45, 0], 55),
    "homeroom": ([44, 2.4, 57], [14, 60, 0], 55),
    "rides": ([52, 7, -38], [14, 180, 0], 55),
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="build folder holding the pawtown program")
    parser.add_argument("out", nargs="?", default="/tmp", help="folder for town-<view>.png")
    parser.add_argument("--view", action="append", choices=sorted(VIEWS))
    parser.add_argument("--frames", type=int, default=10)
    args = parser.parse_args()
    program = os.path.join(args.build, "pawtown")
    if not os.path.exists(program):
        print("no pawtown program in " + args.build, file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory() as tmp:
        assets = os.path.join(tmp, "assets")
        shutil.copytree(os.path.join(ROOT, "assets"), assets)
        scene_file = os.path.join(assets, "scenes", "Town.json")
        with open(scene_file, encoding="utf-8") as f:
            scene = json.load(f)
        for name in args.view or sorted(VIEWS):
            out = os.path.join(args.out, "town-%s.png" % name)
            status = render_view(program, assets, "Town", scene, VIEWS[name], out, args.frames,
                                 lambda n: n.startswith("CameraDriven"))
            if status != 0:
                return status
            print(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
