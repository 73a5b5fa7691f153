"""The puzzle's drawn pictures (21-30): UI scenes of boxes, helper shapes and the dogs'
portraits on a 1024 x 768 reference screen (x right, y up, from the bottom left). Each one
spreads its shapes and colours over the whole frame, so every ninth looks different."""

import math
import os
import random

import shapes

REF = (1024, 768)


def hexa(text, alpha=1.0):
    text = text.lstrip("#")
    return [int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4)] + [alpha]


def rect(x, y, w, h):
    return {"type": "RectTransform", "fields": {
        "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0.5],
        "anchoredPosition": [x, y], "sizeDelta": [w, h]}}


class Picture:
    def __init__(self, sky):
        self.sky = sky
        self.items = []

    def box(self, x, y, w, h, colour, radius=0):
        f = {"color": hexa(colour) if isinstance(colour, str) else colour, "raycastTarget": False}
        if radius:
            f["cornerRadius"] = radius
        self.items.append({"name": "Box%d" % len(self.items),
                           "components": [rect(x, y, w, h), {"type": "Image", "fields": f}]})

    def shape(self, name, x, y, size, colour, h=None):
        self.items.append({"name": "%s%d" % (name, len(self.items)), "components": [
            rect(x, y, size, h or size),
            {"type": "Image", "fields": {"sprite": "sprites/Shapes/%s.png" % name,
                                         "color": hexa(colour) if isinstance(colour, str)
                                         else colour, "raycastTarget": False}}]})

    def portrait(self, dog, x, y, size):
        self.items.append({"name": "Dog%d" % len(self.items), "components": [
            rect(x, y, size, size),
            {"type": "Image", "fields": {"sprite": "sprites/OutDoor/Player%d.png" % dog,
                                         "raycastTarget": False, "preserveAspect": True}}]})

    def words(self, value, x, y, size, colour, w=900, h=120):
        self.items.append({"name": "Text%d" % len(self.items), "components": [
            rect(x, y, w, h),
            {"type": "Text", "fields": {"text": value, "fontSize": size,
                                        "font": "DejaVuSans-Bold", "color": hexa(colour),
                                        "alignment": 4, "horizontalOverflow": 1,
                                        "raycastTarget": False}}]})

    def scene(self):
        canvas = {"name": "Canvas", "components": [
            {"type": "Canvas", "fields": {"renderMode": 0}},
            {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": list(REF),
                                                "screenMatchMode": 0, "matchWidthOrHeight": 0.5}},
            {"type": "RectTransform"}], "children": self.items}
        return {"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "components": [
                {"type": "Camera", "fields": {"clearFlags": 2, "backgroundColor": self.sky}}]},
            canvas]}


def bands(p, colours, vertical=False):
    n = len(colours)
    for i, c in enumerate(colours):
        if vertical:
            w = REF[0] / n
            p.box(w * (i + 0.5), REF[1] / 2, w + 1, REF[1], c)
        else:
            h = REF[1] / n
            p.box(REF[0] / 2, h * (i + 0.5), REF[0], h + 1, c)


PALETTE = ["#FF8A3D", "#FFC93C", "#7BC35B", "#4FA9D9", "#D9534F", "#5B8DD9", "#F27BA8",
           "#B38CD9", "#F0A24B", "#4E9F4A", "#3A3F58", "#FFF8EC"]


def bold_shapes():
    p = Picture("#FFF8EC")
    bands(p, ["#FFE3C2", "#FFD0A0", "#FFC0D0", "#D8C8F0", "#C2E2F5", "#CDEBC0"], vertical=True)
    kinds = ["Circle", "Star", "Heart", "Diamond", "Ring", "Triangle", "Bone", "Paw", "Flower"]
    rng = random.Random(21)
    for i, kind in enumerate(kinds):
        col, row = i % 3, i // 3
        x = 170 + col * 342 + rng.uniform(-40, 40)
        y = 128 + row * 256 + rng.uniform(-30, 30)
        p.shape("Circle", x + 14, y - 14, 230, "#3A3F58")
        p.shape(kind, x, y, 220, PALETTE[(i * 3) % 10])
        p.shape("Circle", x + 80, y + 80, 50, PALETTE[(i * 3 + 4) % 10])
    return p


def dog_portrait():
    p = Picture("#FFC93C")
    for i in range(12):
        a = i * math.pi / 6
        p.box(512 + math.cos(a) * 420, 384 + math.sin(a) * 320, 300, 300,
              PALETTE[i % 8], 150)
    p.shape("Circle", 512, 400, 520, "#FFF8EC")
    p.portrait(3, 512, 400, 480)
    for i, (x, y) in enumerate([(110, 660), (914, 660), (110, 110), (914, 110)]):
        p.shape(["Bone", "Paw", "Heart", "Star"][i], x, y, 170, ["#FFF8EC", "#3A3F58",
                                                                 "#D9534F", "#5B8DD9"][i])
    p.box(512, 80, 460, 100, "#3A3F58", 50)
    p.words("Good dog!", 512, 80, 64, "#FFF8EC")
    return p


def pennants():
    p = Picture("#A8D8EA")
    bands(p, ["#7BC35B", "#8CCB5E", "#A8D8EA", "#BEE3F2", "#D4EDF8", "#E6F5FB"])
    p.shape("Cloud", 170, 680, 260, "#FFF8EC", 150)
    p.shape("Circle", 880, 660, 170, "#FFC93C")
    p.shape("Ring", 860, 420, 230, "#D9534F")
    p.box(860, 280, 14, 120, "#A8734A")
    p.shape("Tree", 150, 420, 220, "#4E9F4A")
    rng = random.Random(23)
    for row, (y, sag) in enumerate([(610, 40), (470, 70), (330, 30)]):
        for i in range(7):
            t = i / 6.0
            x = 250 + i * 85 + row * 20
            dy = -sag * 4 * t * (1 - t)
            p.box(x, y + 50 + dy, 90, 6, "#3A3F58")
            p.shape("Triangle", x, y + dy, 70 + rng.uniform(-10, 25), PALETTE[rng.randrange(10)],
                    100)
    p.shape("House", 170, 120, 230, "#F6EBD9")
    p.box(170, 70, 60, 90, "#A8734A", 8)
    p.shape("Tent", 850, 120, 280, "#F27BA8")
    p.portrait(1, 510, 120, 200)
    return p


def kite_over_hills():
    p = Picture("#8FD0F0")
    bands(p, ["#8FD0F0", "#A6DBF4", "#BDE5F7", "#D3EEFA"])
    p.shape("Circle", 140, 640, 180, "#FFC93C")
    for x, y, s in [(480, 680, 220), (800, 600, 260), (300, 520, 160)]:
        p.shape("Cloud", x, y, s, "#FFF8EC", s * 0.6)
    p.shape("Circle", 160, -120, 900, "#4E9F4A")
    p.shape("Circle", 760, -260, 1100, "#7BC35B")
    p.shape("Circle", 1000, -40, 500, "#8CCB5E")
    for i in range(9):
        p.shape("Circle", 620 + i * 26 - i * i * 2, 500 - i * 34, 16, "#3A3F58")
        if i % 2:
            p.shape("Bow", 620 + i * 26 - i * i * 2, 500 - i * 34, 50, PALETTE[i % 6], 30)
    p.shape("Diamond", 640, 560, 200, "#D9534F", 260)
    p.shape("Diamond", 640, 560, 100, "#FFC93C", 130)
    p.portrait(2, 250, 200, 200)
    p.shape("Flower", 900, 180, 90, "#F27BA8")
    p.shape("Flower", 460, 90, 80, "#FFC93C")
    return p


def gallery():
    p = Picture("#FFF8EC")
    colours = ["#FFD0A0", "#C2E2F5", "#CDEBC0", "#FFC0D0", "#D8C8F0", "#FFE9A0", "#F5C6B8",
               "#BFE8E0", "#E2D3F5"]
    for i in range(9):
        col, row = i % 3, i // 3
        x, y = 171 + col * 341, 128 + row * 256
        p.box(x, y, 320, 236, colours[i], 30)
        p.portrait(i % 7, x - 40, y, 200)
        p.shape(["Bone", "Paw", "Heart", "Star", "Ring", "Flower", "Circle", "Diamond",
                 "Triangle"][i], x + 105, y + 60, 80, PALETTE[i])
    return p


def paw_prints():
    p = Picture("#7BC35B")
    bands(p, ["#6DB64E", "#7BC35B", "#8CCB5E", "#9ED26F"], vertical=True)
    rng = random.Random(26)
    for i in range(40):
        p.shape("Paw", rng.uniform(0, 1024), rng.uniform(0, 768), rng.uniform(60, 150),
                PALETTE[i % 9])
    p.shape("Bone", 512, 384, 360, "#FFF8EC", 200)
    p.shape("Ball", 170, 620, 150, "#FFC93C")
    p.shape("Ball", 860, 150, 180, "#D9534F")
    return p


def balloons():
    p = Picture("#FDE8F0")
    bands(p, ["#FDE8F0", "#F9DCEB", "#EFE0F7", "#E2E8FA"])
    rng = random.Random(27)
    for i in range(16):
        x, y = 60 + (i % 8) * 130 + rng.uniform(-20, 20), 250 + (i // 8) * 270 + rng.uniform(-60, 60)
        p.box(x, y - 150, 4, 160, "#3A3F58")
        p.shape("Circle", x, y, 120 + rng.uniform(-20, 30), PALETTE[i % 10], 150)
    p.box(512, 60, 1024, 120, "#A8734A")
    p.portrait(4, 300, 130, 190)
    p.portrait(5, 720, 130, 190)
    p.words("Party!", 512, 60, 70, "#FFF8EC")
    return p


def night_sky():
    p = Picture("#1F2A4D")
    bands(p, ["#3A3F58", "#2C3560", "#26306A", "#1F2A4D", "#1B2444"])
    p.shape("Moon", 820, 620, 200, "#FFF1DA")
    rng = random.Random(28)
    for i in range(45):
        p.shape("Star", rng.uniform(0, 1024), rng.uniform(300, 768), rng.uniform(18, 60),
                ["#FFC93C", "#FFF8EC", "#F27BA8", "#A8D8EA"][i % 4])
    for i, (x, w, h, c) in enumerate([(120, 200, 260, "#5B8DD9"), (330, 180, 200, "#D9534F"),
                                      (560, 220, 300, "#F0A24B"), (860, 240, 220, "#7BC35B")]):
        p.box(x, h / 2, w, h, c, 6)
        for k in range(3):
            p.box(x - w / 4 + (k % 2) * w / 2, h - 50 - k * 60, 40, 40, "#FFC93C", 4)
    p.portrait(6, 700, 360, 150)
    return p


def beach():
    p = Picture("#8FD0F0")
    p.box(512, 640, 1024, 260, "#9ED6F0")
    p.box(512, 440, 1024, 140, "#4FA9D9")
    p.box(512, 385, 1024, 30, "#7CC3E6")
    p.box(512, 160, 1024, 320, "#E8D9A8")
    p.shape("Circle", 160, 650, 160, "#FFC93C")
    p.shape("Cloud", 700, 660, 260, "#FFF8EC", 150)
    p.shape("Umbrella", 300, 300, 300, "#D9534F", 170)
    p.box(300, 190, 10, 200, "#A8734A")
    p.shape("Umbrella", 820, 290, 260, "#5B8DD9", 150)
    p.box(820, 190, 10, 180, "#A8734A")
    p.shape("Ball", 560, 120, 120, "#FF8A3D")
    p.portrait(0, 120, 130, 170)
    p.shape("Star", 950, 80, 90, "#F27BA8")
    p.shape("Boat", 620, 470, 200, "#FFF8EC", 110)
    return p


def garden():
    p = Picture("#CDEBC0")
    bands(p, ["#7BC35B", "#8CCB5E", "#BEE3F2", "#D4EDF8"])
    for i in range(12):
        p.box(45 + i * 85, 300, 30, 190, "#F6EBD9", 6)
    p.box(512, 330, 1024, 22, "#F6EBD9")
    p.box(512, 260, 1024, 22, "#F6EBD9")
    rng = random.Random(30)
    for i in range(22):
        x, y = rng.uniform(30, 1000), rng.uniform(40, 200)
        p.box(x, y - 40, 8, 80, "#4E9F4A")
        p.shape("Flower", x, y, rng.uniform(60, 100), PALETTE[i % 9])
    for i, (x, y) in enumerate([(180, 560), (520, 650), (850, 520)]):
        p.shape("Heart", x - 30, y, 80, PALETTE[i + 5])
        p.shape("Heart", x + 30, y, 80, PALETTE[i + 6])
    p.shape("Tree", 920, 470, 220, "#4E9F4A")
    p.portrait(5, 120, 480, 150)
    return p


def scenes():
    return [c().scene() for c in (bold_shapes, dog_portrait, pennants, kite_over_hills, gallery,
                                  paw_prints, balloons, night_sky, beach, garden)]


def write_shapes(folder):
    """The white helper pictures the compositions tint."""
    s, W = shapes, (255, 255, 255, 255)
    pictures = {
        "Circle": s.circle(0.5, 0.5, 0.49),
        "Ring": s.subtract(s.circle(0.5, 0.5, 0.49), s.circle(0.5, 0.5, 0.3)),
        "Star": s.star(0.5, 0.48, 0.5, 0.22),
        "Heart": s.heart(0.5, 0.52, 1.55),
        "Diamond": s.polygon([(0.5, 0.0), (1.0, 0.5), (0.5, 1.0), (0.0, 0.5)]),
        "Triangle": s.polygon([(0.0, 1.0), (1.0, 1.0), (0.5, 0.0)]),
        "Bone": s.bone(0.5, 0.5, 1.2),
        "Paw": s.paw(0.5, 0.45, 1.6),
        "Flower": s.union(*[s.circle(0.5 + 0.27 * math.cos(a), 0.5 + 0.27 * math.sin(a), 0.21)
                            for a in [i * math.pi / 3 for i in range(6)]]),
        "Cloud": s.union(s.circle(0.3, 0.4, 0.25), s.circle(0.55, 0.55, 0.32),
                         s.circle(0.78, 0.4, 0.22), s.box(0.52, 0.3, 0.36, 0.15, 0.1)),
        "House": s.polygon([(0.05, 0.0), (0.95, 0.0), (0.95, 0.55), (0.5, 1.0), (0.05, 0.55)]),
        "Tent": s.polygon([(0.0, 0.0), (1.0, 0.0), (0.5, 1.0)]),
        "Moon": s.subtract(s.circle(0.5, 0.5, 0.48), s.circle(0.68, 0.62, 0.4)),
        "Umbrella": s.subtract(s.circle(0.5, 0.0, 0.5), s.box(0.5, -0.5, 1, 0.5)),
        "Ball": s.circle(0.5, 0.5, 0.49),
        "Bow": s.union(s.polygon([(0.0, 0.0), (0.5, 0.5), (0.0, 1.0)]),
                       s.polygon([(1.0, 0.0), (0.5, 0.5), (1.0, 1.0)])),
        "Boat": s.union(s.polygon([(0.0, 0.3), (1.0, 0.3), (0.8, 0.0), (0.2, 0.0)]),
                        s.polygon([(0.5, 0.35), (0.5, 1.0), (0.9, 0.35)])),
        "Tree": s.union(s.circle(0.5, 0.62, 0.36), s.box(0.5, 0.15, 0.07, 0.15)),
    }
    for name, shape in pictures.items():
        # Circles grow into hills and suns: they get more pixels.
        s.save(os.path.join(folder, name + ".png"), 320 if name == "Circle" else 128,
               [(shape, W)])
    # The ball's seam and the tree's trunk read better with a second colour.
    s.save(os.path.join(folder, "Ball.png"), 128, [
        (s.circle(0.5, 0.5, 0.49), W),
        (s.subtract(s.circle(0.5, 0.5, 0.49), s.box(0.5, 0.5, 0.6, 0.05)), (255, 255, 255, 255)),
        (s.box(0.5, 0.5, 0.49, 0.04), (60, 60, 80, 255))])
    s.save(os.path.join(folder, "Tree.png"), 128, [
        (s.box(0.5, 0.15, 0.07, 0.15), (150, 100, 70, 255)),
        (s.circle(0.5, 0.62, 0.36), W)])
