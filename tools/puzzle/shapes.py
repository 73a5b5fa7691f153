"""Small shapes drawn in pure Python as signed distances, rasterised with 4 samples a pixel:
the helper pictures of the puzzle's drawn compositions and the puzzle's icons.

A shape is a function (x, y) -> distance, negative inside, in a unit square with y up
(0..1 on both axes); `paint` fills a picture with layers of (shape, colour)."""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "portraits"))
from render_portraits import write_png  # noqa: E402


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(cx, cy, hw, hh, radius=0.0):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + radius, abs(y - cy) - hh + radius
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return d


def polygon(points):
    """A convex or concave polygon, by its corners."""
    n = len(points)

    def d(x, y):
        best, inside = 1e9, False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best
    return d


def star(cx, cy, r_out, r_in, points=5, turn=90.0):
    corners = []
    for i in range(points * 2):
        a = math.radians(turn + i * 180.0 / points)
        r = r_out if i % 2 == 0 else r_in
        corners.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(corners)


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def paw(cx, cy, s):
    return union(circle(cx, cy - 0.08 * s, 0.2 * s),
                 circle(cx - 0.22 * s, cy + 0.14 * s, 0.08 * s),
                 circle(cx - 0.08 * s, cy + 0.26 * s, 0.085 * s),
                 circle(cx + 0.08 * s, cy + 0.26 * s, 0.085 * s),
                 circle(cx + 0.22 * s, cy + 0.14 * s, 0.08 * s))


def bone(cx, cy, s):
    return union(box(cx, cy, 0.3 * s, 0.07 * s, 0.05 * s),
                 circle(cx - 0.3 * s, cy - 0.08 * s, 0.1 * s),
                 circle(cx - 0.3 * s, cy + 0.08 * s, 0.1 * s),
                 circle(cx + 0.3 * s, cy - 0.08 * s, 0.1 * s),
                 circle(cx + 0.3 * s, cy + 0.08 * s, 0.1 * s))


def heart(cx, cy, s):
    return union(circle(cx - 0.13 * s, cy + 0.08 * s, 0.16 * s),
                 circle(cx + 0.13 * s, cy + 0.08 * s, 0.16 * s),
                 polygon([(cx - 0.28 * s, cy + 0.02 * s), (cx + 0.28 * s, cy + 0.02 * s),
                          (cx, cy - 0.3 * s)]))


def paint(size, layers, background=(0, 0, 0, 0)):
    """Rows of RGBA (top first) of `size` x `size`, each layer (shape, (r, g, b, a)) over the
    ones before it."""
    out = []
    offsets = ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75))
    for row in range(size):
        line = []
        for col in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for ox, oy in offsets:
                x, y = (col + ox) / size, 1 - (row + oy) / size
                r, g, b, a = [c / 255.0 for c in background]
                for shape, colour in layers:
                    if shape(x, y) <= 0:
                        cr, cg, cb, ca = [c / 255.0 for c in colour]
                        r, g, b = (r * (1 - ca) + cr * ca, g * (1 - ca) + cg * ca,
                                   b * (1 - ca) + cb * ca)
                        a = a + ca * (1 - a)
                acc = [acc[0] + r * a, acc[1] + g * a, acc[2] + b * a, acc[3] + a]
            a = acc[3] / 4
            if a > 0:
                px = tuple(int(round(min(1.0, acc[k] / acc[3]) * 255)) for k in range(3))
            else:
                px = (0, 0, 0)
            line.append(px + (int(round(a * 255)),))
        out.append(line)
    return out


def hex_colour(text, alpha=255):
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


def save(path, size, layers, background=(0, 0, 0, 0)):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    write_png(path, paint(size, layers, background))
