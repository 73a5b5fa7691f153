"""Renders a scene from a fixed viewpoint into a PNG file, for the menus' area cards and for
looking at a layout. Shared by tools/areas/render_cards.py and tools/town/render_views.py."""

import json
import os
import subprocess
import sys


def render_view(program, assets, scene_name, scene, view, out, frames, left_out, size=None):
    """Writes `scene` as assets/scenes/<scene_name>.json with the main camera at `view`
    (position, Euler angles in degrees, field of view) and without the objects whose names
    `left_out` accepts, then runs the game offscreen on it for `frames` frames and saves the
    last one to `out`. `assets` is a scratch copy of the assets folder. Returns the program's
    exit status, printing its output when it failed."""
    pos, euler, fov = view
    objects = []
    for o in scene["objects"]:
        if left_out(o.get("name", "")):
            continue
        if o.get("name") == "Main Camera":
            o = dict(o, position=pos, euler=euler)
            o["components"] = [{"type": "Camera",
                                "fields": {"fieldOfView": fov, "farClipPlane": 600}}]
        objects.append(o)
    with open(os.path.join(assets, "scenes", scene_name + ".json"), "w", encoding="utf-8") as f:
        json.dump({"objects": objects}, f)
    env = dict(os.environ, PAWTOWN_ASSETS=assets, SDL_VIDEODRIVER="offscreen",
               SDL_AUDIODRIVER="dummy")
    command = [program, "--scene", scene_name, "--frames", str(frames), "--screenshot", out,
               "--data-dir", os.path.join(os.path.dirname(assets), "data")]
    if size:
        command += ["--screen", size]
    run = subprocess.run(command, env=env, capture_output=True, text=True)
    if run.returncode != 0:
        print(run.stdout + run.stderr, file=sys.stderr)
    return run.returncode
