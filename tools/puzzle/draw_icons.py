#!/usr/bin/env python3
"""Draws the puzzle's small pictures and writes its recommendation table:

    assets/sprites/PuzzleIcons/1.png ... 30.png    icons of the recommended sibling apps
    assets/sprites/Puzzle/{Music,Sound}{On,Off}.png the menu's volume icons
    assets/textures/PuzzleBackground.png           the board's backdrop
    assets/puzzle/recommendations.json             the app recommended after each picture

The apps are made-up siblings of Pawtown (identifiers under com.pawtown.), not real products.

    python3 tools/puzzle/draw_icons.py
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import shapes as s  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
WHITE = (255, 248, 236, 255)
INK = s.hex_colour("#3A3F58")

# picture -> (store identifier, name, emblem, colour)
APPS = [
    ("puppyparade", "Puppy Parade", "paw", "#FF8A3D"),
    ("bonebuilder", "Bone Builder", "bone", "#5B8DD9"),
    ("starfetch", "Star Fetch", "star", "#3A3F58"),
    ("kittencafe", "Kitten Caf\u00e9", "heart", "#F27BA8"),
    ("ballbounce", "Ball Bounce", "ball", "#D9534F"),
    ("gardenpals", "Garden Pals", "flower", "#7BC35B"),
    ("tinyhomes", "Tiny Homes", "house", "#F0A24B"),
    ("moonnaps", "Moon Naps", "moon", "#B38CD9"),
    ("kitecraft", "Kite Craft", "kite", "#4FA9D9"),
    ("forestfriends", "Forest Friends", "tree", "#4E9F4A"),
    ("sailpup", "Sail Pup", "boat", "#4FA9D9"),
    ("beachbark", "Beach Bark", "umbrella", "#FFC93C"),
    ("pennantparty", "Pennant Party", "pennant", "#B38CD9"),
    ("ringtoss", "Ring Toss", "ring", "#FF8A3D"),
    ("cloudhop", "Cloud Hop", "cloud", "#5B8DD9"),
    ("pawprintpainter", "Paw Print Painter", "paw", "#F27BA8"),
    ("treatstacker", "Treat Stacker", "bone", "#F0A24B"),
    ("wishingstars", "Wishing Stars", "star", "#B38CD9"),
    ("heartsandtails", "Hearts and Tails", "heart", "#D9534F"),
    ("fetchfield", "Fetch Field", "ball", "#7BC35B"),
    ("bloomblocks", "Bloom Blocks", "flower", "#FFC93C"),
    ("doghousedesigner", "Doghouse Designer", "house", "#D9534F"),
    ("nightwatch", "Night Watch", "moon", "#3A3F58"),
    ("skykites", "Sky Kites", "kite", "#FF8A3D"),
    ("pinepuzzles", "Pine Puzzles", "tree", "#8CCB5E"),
    ("harbourhounds", "Harbour Hounds", "boat", "#3A3F58"),
    ("sunnysands", "Sunny Sands", "umbrella", "#FF8A3D"),
    ("tentcamp", "Tent Camp", "pennant", "#4E9F4A"),
    ("hoopjump", "Hoop Jump", "ring", "#5B8DD9"),
    ("rainydaypups", "Rainy Day Pups", "cloud", "#B38CD9"),
]
DEFAULT = ("puzzlebox", "Puzzle Box")


def emblem(kind):
    return {
        "paw": s.paw(0.5, 0.46, 1.2),
        "bone": s.bone(0.5, 0.5, 1.0),
        "star": s.star(0.5, 0.47, 0.36, 0.16),
        "heart": s.heart(0.5, 0.53, 1.2),
        "ball": s.subtract(s.circle(0.5, 0.5, 0.3), s.box(0.5, 0.5, 0.4, 0.03)),
        "flower": s.union(s.circle(0.5, 0.5, 0.1), *[
            s.circle(0.5 + 0.19 * math.cos(a), 0.5 + 0.19 * math.sin(a), 0.12)
            for a in [i * math.pi / 3 for i in range(6)]]),
        "house": s.polygon([(0.22, 0.2), (0.78, 0.2), (0.78, 0.52), (0.5, 0.78), (0.22, 0.52)]),
        "moon": s.subtract(s.circle(0.5, 0.5, 0.3), s.circle(0.63, 0.6, 0.25)),
        "kite": s.polygon([(0.5, 0.82), (0.74, 0.52), (0.5, 0.18), (0.26, 0.52)]),
        "tree": s.union(s.circle(0.5, 0.6, 0.24), s.box(0.5, 0.27, 0.05, 0.12)),
        "boat": s.union(s.polygon([(0.2, 0.38), (0.8, 0.38), (0.68, 0.22), (0.32, 0.22)]),
                        s.polygon([(0.48, 0.42), (0.48, 0.8), (0.74, 0.42)])),
        "umbrella": s.union(s.subtract(s.circle(0.5, 0.42, 0.32), s.box(0.5, 0.1, 0.5, 0.32)),
                            s.box(0.5, 0.3, 0.025, 0.14)),
        "pennant": s.polygon([(0.25, 0.78), (0.78, 0.62), (0.25, 0.46)]),
        "ring": s.subtract(s.circle(0.5, 0.5, 0.3), s.circle(0.5, 0.5, 0.18)),
        "cloud": s.union(s.circle(0.36, 0.46, 0.15), s.circle(0.53, 0.55, 0.19),
                         s.circle(0.68, 0.45, 0.13), s.box(0.52, 0.38, 0.22, 0.08, 0.06)),
    }[kind]


def app_icon(path, kind, colour, number):
    tile = s.box(0.5, 0.5, 0.47, 0.47, 0.2)
    dot = s.circle(0.8, 0.8, 0.07)
    accent = s.hex_colour(["#FFC93C", "#FFF8EC", "#7BC35B", "#F27BA8"][number % 4])
    body = s.hex_colour(colour)
    dark = tuple(int(c * 0.78) for c in body[:3]) + (255,)
    s.save(path, 128, [(tile, dark), (s.box(0.5, 0.52, 0.47, 0.45, 0.2), body),
                       (emblem(kind), WHITE), (dot, accent)])


def volume_icons(folder):
    note = s.union(s.circle(0.36, 0.3, 0.12), s.box(0.46, 0.55, 0.035, 0.26),
                   s.polygon([(0.46, 0.81), (0.72, 0.7), (0.72, 0.58), (0.46, 0.66)]))
    speaker = s.union(s.box(0.27, 0.5, 0.09, 0.12, 0.02),
                      s.polygon([(0.26, 0.5), (0.52, 0.8), (0.52, 0.2)]))
    waves = s.union(
        s.subtract(s.subtract(s.circle(0.52, 0.5, 0.3), s.circle(0.52, 0.5, 0.24)),
                   s.box(0.3, 0.5, 0.3, 0.5)),
        s.subtract(s.subtract(s.circle(0.52, 0.5, 0.18), s.circle(0.52, 0.5, 0.12)),
                   s.box(0.3, 0.5, 0.3, 0.5)))
    slash = s.polygon([(0.16, 0.8), (0.22, 0.86), (0.86, 0.22), (0.8, 0.16)])
    back = s.circle(0.5, 0.5, 0.48)
    face = (255, 248, 236, 255)
    red = s.hex_colour("#D9534F")
    s.save(os.path.join(folder, "MusicOn.png"), 96, [(back, face), (note, INK)])
    s.save(os.path.join(folder, "MusicOff.png"), 96, [(back, face), (note, (160, 163, 178, 255)),
                                                     (slash, red)])
    s.save(os.path.join(folder, "SoundOn.png"), 96, [(back, face), (speaker, INK), (waves, INK)])
    s.save(os.path.join(folder, "SoundOff.png"), 96, [(back, face), (speaker, (160, 163, 178, 255)),
                                                     (slash, red)])


def backdrop(path):
    """A soft blue field with pale paw prints, behind the board."""
    layers = []
    for i in range(14):
        x = (i * 0.37 + 0.1) % 1.0
        y = (i * 0.61 + 0.15) % 1.0
        layers.append((s.paw(x, y, 0.22 + 0.04 * (i % 3)), (255, 255, 255, 60)))
    pixels = s.paint(160, layers, background=s.hex_colour("#BFE3F2"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    s.write_png(path, pixels)


def recommendations():
    rows = [{"key": str(i + 1), "id": "com.pawtown." + app, "name": name}
            for i, (app, name, _, _) in enumerate(APPS)]
    return {"comment": "Written by tools/puzzle/draw_icons.py. The app recommended after each "
                       "puzzle picture (key: the picture's name; its icon is "
                       "sprites/PuzzleIcons/<key>.png) and the default for other pictures; "
                       "links are the storeLinkBase setting followed by the id.",
            "rows": rows,
            "default": {"id": "com.pawtown." + DEFAULT[0], "name": DEFAULT[1]}}


def main():
    icons = os.path.join(ROOT, "assets", "sprites", "PuzzleIcons")
    for i, (_, _, kind, colour) in enumerate(APPS):
        app_icon(os.path.join(icons, "%d.png" % (i + 1)), kind, colour, i)
    volume_icons(os.path.join(ROOT, "assets", "sprites", "Puzzle"))
    backdrop(os.path.join(ROOT, "assets", "textures", "PuzzleBackground.png"))
    table = os.path.join(ROOT, "assets", "puzzle", "recommendations.json")
    os.makedirs(os.path.dirname(table), exist_ok=True)
    with open(table, "w", encoding="utf-8") as f:
        json.dump(recommendations(), f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("wrote the icons, the volume icons, the backdrop and " + os.path.relpath(table, ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
