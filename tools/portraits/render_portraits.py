#!/usr/bin/env python3
"""Renders the HUD's round dog portraits (assets/sprites/OutDoor/Player0.png ... Player6.png).

Copies assets/ into a temporary folder, replaces that copy's Town scene by a small studio (the
dog template on a floor, a soft sun, a camera close to the head over a plain backdrop), runs
the game offscreen once per dog look (ChangeMaterials.ChangePlayer), and cuts a round portrait
with a cream ring out of each frame.

    python3 tools/portraits/render_portraits.py BUILD_DIR
"""

import argparse
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DOGS = 7
SHOT = 320       # the rendered frame, square
SIZE = 192       # the portrait
RING = 9         # cream ring, pixels
BACKDROP = "#9FD3EE"
RING_COLOUR = (0xFF, 0xF8, 0xEC)


def studio():
    return {"objects": [
        {"name": "Environment", "components": [{"type": "SceneEnvironment", "fields": {
            "fog": False, "ambientSkyColor": "#C9D8EE", "ambientGroundColor": "#A89878",
            "ambientIntensity": 1.1, "shadowStrength": 0.25}}],
         "children": [{"name": "Sun", "euler": [35, 160, 0], "components": [
             {"type": "Light", "fields": {"type": 1, "color": "#FFF1DA", "intensity": 1.0}}]}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [0.55, 1.2, 2.75],
         "euler": [8.5, 193.5, 0],
         "components": [{"type": "Camera", "fields": {
             "fieldOfView": 25, "clearFlags": 2, "backgroundColor": BACKDROP}}]},
        {"name": "Floor", "position": [0, -0.5, 0], "components": [
            {"type": "BoxCollider", "fields": {"size": [10, 1, 10]}}]},
        {"name": "Dog", "template": "OutDoor/Animal"},
    ]}


def read_png(path):
    """RGBA rows (top first) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError("unexpected PNG format in " + path)
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b, c = prev[x], prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    out = []
    for line in rows:
        px = []
        for x in range(width):
            p = line[x * channels:(x + 1) * channels]
            px.append((p[0], p[1], p[2], p[3] if channels == 4 else 255))
        out.append(px)
    return out


def write_png(path, pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in pixels)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(
            ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def sample(shot, x, y):
    """Bilinear sample of the shot at pixel coordinates."""
    n = len(shot)
    x, y = min(max(x, 0), n - 1.001), min(max(y, 0), n - 1.001)
    x0, y0 = int(x), int(y)
    fx, fy = x - x0, y - y0
    out = []
    for k in range(3):
        a = shot[y0][x0][k] * (1 - fx) + shot[y0][x0 + 1][k] * fx
        b = shot[y0 + 1][x0][k] * (1 - fx) + shot[y0 + 1][x0 + 1][k] * fx
        out.append(a * (1 - fy) + b * fy)
    return out


def portrait(shot):
    """A round picture: the shot scaled into a disc with a cream ring, clear outside."""
    n = len(shot)
    r_out = SIZE / 2.0
    r_in = r_out - RING
    out = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            dx, dy = x + 0.5 - r_out, y + 0.5 - r_out
            d = math.hypot(dx, dy)
            alpha = min(max(r_out - d, 0.0), 1.0)       # smooth outer edge
            inner = min(max(r_in - d, 0.0), 1.0)        # smooth ring edge
            picture = sample(shot, (x + 0.5) / SIZE * n, (y + 0.5) / SIZE * n)
            rgb = [p * inner + r * (1 - inner) for p, r in zip(picture, RING_COLOUR)]
            row.append(tuple(int(round(v)) for v in rgb) + (int(round(alpha * 255)),))
        out.append(row)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="build folder holding the pawtown program")
    args = parser.parse_args()
    program = os.path.join(args.build, "pawtown")
    if not os.path.exists(program):
        print("no pawtown program in " + args.build, file=sys.stderr)
        return 2
    out_dir = os.path.join(ROOT, "assets", "sprites", "OutDoor")
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        assets = os.path.join(tmp, "assets")
        shutil.copytree(os.path.join(ROOT, "assets"), assets)
        with open(os.path.join(assets, "scenes", "Town.json"), "w", encoding="utf-8") as f:
            json.dump(studio(), f)
        for dog in range(DOGS):
            script = os.path.join(tmp, "look.jsonl")
            with open(script, "w", encoding="utf-8") as f:
                f.write(json.dumps({"frame": 2, "call": {
                    "component": "ChangeMaterials", "method": "ChangePlayer", "arg": dog}}) + "\n")
            shot = os.path.join(tmp, "shot.png")
            env = dict(os.environ, PAWTOWN_ASSETS=assets, SDL_VIDEODRIVER="offscreen",
                       SDL_AUDIODRIVER="dummy")
            run = subprocess.run([program, "--scene", "Town", "--frames", "12",
                                  "--screen", "%dx%d" % (SHOT, SHOT), "--input", script,
                                  "--screenshot", shot, "--screenshot-frame", "11",
                                  "--data-dir", os.path.join(tmp, "data")],
                                 env=env, capture_output=True, text=True)
            if run.returncode != 0:
                print(run.stdout + run.stderr, file=sys.stderr)
                return run.returncode
            target = os.path.join(out_dir, "Player%d.png" % dog)
            write_png(target, portrait(read_png(shot)))
            print(target)
    return 0


if __name__ == "__main__":
    sys.exit(main())
