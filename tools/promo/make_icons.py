#!/usr/bin/env python3
"""Draws the pictures of the sample apps the cross-promotion shows, and the test server's site.

    python3 tools/promo/make_icons.py           # rewrite the pictures and the site's descriptors
    python3 tools/promo/make_icons.py --check   # exit 1 when a committed file is out of date

Writes assets/sprites/Promo/<Key>.png (the built-in icons of the menus' promotion page, slots
and panel) and tools/promo-server/site/ (adsMore.json, adsFull.json and image/<name>: icons and
the pop-up's wide pictures). Every app is one we made up; the art is drawn here, shape by shape.
"""

import argparse
import json
import math
import os
import struct
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SPRITES = os.path.join(ROOT, "assets", "sprites", "Promo")
SITE = os.path.join(ROOT, "tools", "promo-server", "site")

# key, name, store id, background top and bottom, animal, its colour
APPS = [
    ("KittyLane", "Kitty Lane", "com.pawtown.kittylane", "#FFB36B", "#FF7F50", "cat", "#6B5B73"),
    ("HoppyMeadow", "Hoppy Meadow", "com.pawtown.hoppymeadow", "#9BE27A", "#4FB06D", "bunny",
     "#F4EDE4"),
    ("DuckPond", "Duck Pond Dash", "com.pawtown.duckpond", "#8FD3F4", "#4FA9D9", "duck", "#FFD23F"),
    ("PonyRanch", "Pony Ranch", "com.pawtown.ponyranch", "#F7A1C4", "#C86FC9", "pony", "#A0674B"),
    ("OwlNight", "Owl Night", "com.pawtown.owlnight", "#5B6BBF", "#2E3A78", "owl", "#B08968"),
]
STATIC = APPS[:3]


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


# --- shapes as signed distances (negative inside), in pixels ------------------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry, angle=0.0):
    c, s = math.cos(angle), math.sin(angle)

    def d(x, y):
        dx, dy = x - cx, y - cy
        u, v = (dx * c + dy * s) / rx, (-dx * s + dy * c) / ry
        return (math.hypot(u, v) - 1.0) * min(rx, ry)
    return d


def rounded_box(x0, y0, x1, y1, r):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def animal(kind, colour, cx, cy, s):
    """The face of one animal centred at (cx, cy), s pixels across: (shape, colour) in order."""
    dark = mix(colour, (0.1, 0.1, 0.15), 0.55)
    light = mix(colour, (1, 1, 1), 0.55)
    eye, shine, pink = (0.15, 0.15, 0.2), (1, 1, 1), (0.95, 0.55, 0.6)
    out = []
    if kind == "cat":
        out += [(ellipse(cx - s * .26, cy - s * .28, s * .12, s * .2, -0.45), colour),
                (ellipse(cx + s * .26, cy - s * .28, s * .12, s * .2, 0.45), colour),
                (ellipse(cx - s * .25, cy - s * .26, s * .06, s * .11, -0.45), pink),
                (ellipse(cx + s * .25, cy - s * .26, s * .06, s * .11, 0.45), pink),
                (ellipse(cx, cy + s * .02, s * .36, s * .31), colour),
                (ellipse(cx, cy + s * .14, s * .16, s * .11), light)]
    elif kind == "bunny":
        out += [(ellipse(cx - s * .13, cy - s * .33, s * .08, s * .24, -0.12), colour),
                (ellipse(cx + s * .13, cy - s * .33, s * .08, s * .24, 0.12), colour),
                (ellipse(cx - s * .13, cy - s * .31, s * .04, s * .17, -0.12), pink),
                (ellipse(cx + s * .13, cy - s * .31, s * .04, s * .17, 0.12), pink),
                (circle(cx, cy + s * .08, s * .3), colour),
                (ellipse(cx, cy + s * .2, s * .14, s * .09), light)]
    elif kind == "duck":
        out += [(circle(cx, cy, s * .34), colour),
                (ellipse(cx, cy + s * .15, s * .2, s * .08), (1.0, 0.55, 0.15))]
    elif kind == "pony":
        out += [(ellipse(cx - s * .2, cy - s * .3, s * .07, s * .14, -0.3), colour),
                (ellipse(cx + s * .2, cy - s * .3, s * .07, s * .14, 0.3), colour),
                (ellipse(cx, cy, s * .27, s * .36), colour),
                (ellipse(cx, cy - s * .3, s * .2, s * .08), dark),
                (ellipse(cx, cy + s * .2, s * .2, s * .14), light)]
    elif kind == "owl":
        out += [(ellipse(cx - s * .24, cy - s * .3, s * .07, s * .13, -0.5), dark),
                (ellipse(cx + s * .24, cy - s * .3, s * .07, s * .13, 0.5), dark),
                (ellipse(cx, cy + s * .02, s * .36, s * .33), colour),
                (circle(cx - s * .14, cy - s * .04, s * .13), light),
                (circle(cx + s * .14, cy - s * .04, s * .13), light)]
    # eyes and nose
    ey = cy - s * (0.04 if kind != "bunny" else -0.02)
    er = s * (0.07 if kind == "owl" else 0.05)
    out += [(circle(cx - s * .14, ey, er), eye), (circle(cx + s * .14, ey, er), eye),
            (circle(cx - s * .125, ey - er * .4, er * .35), shine),
            (circle(cx + s * .155, ey - er * .4, er * .35), shine)]
    if kind in ("cat", "bunny"):
        out.append((ellipse(cx, cy + s * .1, s * .04, s * .03), pink))
    elif kind == "owl":
        out.append((ellipse(cx, cy + s * .08, s * .04, s * .06), (1.0, 0.7, 0.2)))
    elif kind == "pony":
        out += [(circle(cx - s * .07, cy + s * .22, s * .025), dark),
                (circle(cx + s * .07, cy + s * .22, s * .025), dark)]
    return out


def paint(width, height, background, shapes, clip=None):
    """RGBA rows: a vertical gradient, the shapes over it, cut to `clip` (a shape) if given."""
    top, bottom = background
    rows = []
    for y in range(height):
        base = mix(top, bottom, y / max(1, height - 1))
        row = bytearray()
        for x in range(width):
            px, py = x + 0.5, y + 0.5
            c = base
            for shape, colour in shapes:
                cover = min(1.0, max(0.0, 0.5 - shape(px, py)))
                if cover > 0:
                    c = mix(c, colour, cover)
            alpha = 1.0 if clip is None else min(1.0, max(0.0, 0.5 - clip(px, py)))
            row += bytes((round(c[0] * 255), round(c[1] * 255), round(c[2] * 255),
                          round(alpha * 255)))
        rows.append(bytes(row))
    return rows


def png(width, height, rows):
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def icon(app, side=128):
    _, _, _, top, bottom, kind, colour = app
    shapes = [(circle(side * .5, side * 1.25, side * .62), mix(rgb(bottom), (1, 1, 1), 0.18))]
    shapes += animal(kind, rgb(colour), side * .5, side * .56, side * .86)
    clip = rounded_box(0, 0, side, side, side * .22)
    return png(side, side, paint(side, side, (rgb(top), rgb(bottom)), shapes, clip))


def wide(app, width=640, height=360):
    _, _, _, top, bottom, kind, colour = app
    hill = mix(rgb(bottom), (1, 1, 1), 0.22)
    shapes = [(circle(width * .2, height * 1.45, height * .8), hill),
              (circle(width * .8, height * 1.5, height * .85), hill),
              (circle(width * .83, height * .2, height * .09), (1.0, 0.93, 0.6))]
    for i, (x, y, r) in enumerate([(.13, .23, .05), (.18, .2, .07), (.23, .23, .05)]):
        shapes.append((circle(width * x, height * y, height * r), (1, 1, 1)))
    shapes += animal(kind, rgb(colour), width * .5, height * .56, height * .86)
    return png(width, height, paint(width, height, (rgb(top), rgb(bottom)), shapes))


def descriptor(version, apps, picture):
    games = [{"name": a[1], "pkg": a[2], "icon": picture(a)} for a in apps]
    return json.dumps({"Version": version, "games": games}, indent=1) + "\n"


def outputs():
    files = {}
    for app in STATIC:
        files[os.path.join(SPRITES, app[0] + ".png")] = icon(app)
    for app in APPS:
        files[os.path.join(SITE, "image", app[0].lower() + ".png")] = icon(app)
        files[os.path.join(SITE, "image", app[0].lower() + "_wide.png")] = wide(app)
    files[os.path.join(SITE, "adsMore.json")] = descriptor(
        1, APPS, lambda a: a[0].lower() + ".png").encode()
    files[os.path.join(SITE, "adsFull.json")] = descriptor(
        1, APPS[1:], lambda a: a[0].lower() + "_wide.png").encode()
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    stale = []
    for path, data in outputs().items():
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old == data:
            continue
        if args.check:
            stale.append(os.path.relpath(path, ROOT))
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        print("wrote " + os.path.relpath(path, ROOT))
    if stale:
        print("out of date (run tools/promo/make_icons.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
