"""The town's quests: the quest list (assets/quests/Town.json), the quest objects at the scene's
root, Mayor Mabel who hands out errands, the mailbox with its letter and panel, and the zones
whose visits the errands count. Called by make_town.py, whose helpers come in as `mk`."""

import math

MAYOR_BROWN = "#B97A45"
MAYOR_DARK = "#6B4424"
HAT = "#2B2D3A"
POST_RED = "#D9534F"

# Shipped positions never change: they are part of the saved keys. New quests go before
# TownExplorer, which stays last (and never starts Disabled, or every start would reset).
VISITS = [
    ("SwimPond", "A dip in the pond", "Have a swim in the park's pond, north-west of the square.",
     "Park/Pond", "Pond", "Swim in the pond", 15),
    ("RampClimb", "Up the ramp", "Climb the ramp in the woods, south-west, onto the deck.",
     "Woods/Ramp", "Deck", "Stand on the deck", 15),
    ("FairVisit", "Fun at the fair", "Walk through the arch into the fairground, south-east.",
     "Fairground/Arch", "Fairground", "Go through the fair's arch", 10),
    ("HomeVisit", "Home sweet home", "Trot into the garden of your home, north-east.",
     "Home/Home", "Home", "Visit your garden", 10),
]
RESET_QUESTS = ["MailCall"] + [v[0] for v in VISITS]


def coins(n):
    return [{"post": "Reward", "parameter": "Coin", "value": n}]


def quest_file():
    quests = [{
        "id": "MailCall", "title": "Mail call",
        "description": "Mayor Mabel sent you a letter: the red mailbox on the square.",
        "target": "CentreSquare/Mailbox", "startState": "Active", "maxAcceptances": 1,
        "conditions": [{"message": "Mail", "parameter": "Read", "count": 1,
                        "text": "Check the mailbox"}],
        "failOn": [], "onSuccess": coins(10), "onFailure": []}]
    for qid, title, text, target, place, condition, pay in VISITS:
        quests.append({
            "id": qid, "title": title, "description": text, "target": target,
            "startState": "WaitingToStart", "maxAcceptances": 1,
            "conditions": [{"message": "Visit", "parameter": place, "count": 1, "text": condition}],
            "failOn": [], "onSuccess": coins(pay), "onFailure": []})
    done = [{"questDone": q["id"], "text": q["title"]} for q in quests]
    quests.append({
        "id": "TownExplorer", "title": "Town explorer",
        "description": "Run every errand in town for Mayor Mabel.",
        "target": "CentreSquare/QuestGiver", "startState": "Active", "maxAcceptances": 1,
        "conditions": done, "failOn": [], "onSuccess": coins(50), "onFailure": []})
    return {"comment": "The town's quests, in order (written by tools/town/make_town.py; format in "
                       "assets/README.md). A position is part of the saved key: never reorder.",
            "quests": quests}


def roots():
    """The objects at the scene's root: the database with its saver, and the quest screen."""
    return [
        {"id": "quests", "name": "Quests", "components": [
            {"type": "QuestDatabase", "fields": {"path": "quests/Town"}},
            {"type": "SaveQuest", "fields": {"database": {"ref": "quests"},
                                             "ResetQuests": RESET_QUESTS}}]},
        {"name": "QuestUI", "template": "Quest/QuestUI"},
    ]


def sender(message, parameter):
    return {"type": "QuestMessageSender",
            "fields": {"messages": [{"message": message, "parameter": parameter}]}}


def visit_components(place):
    """What makes a trigger zone count a visit."""
    return [sender("Visit", place), {"type": "QuestTrigger"}]


def zone(mk, name, place, x, z, size, y=None):
    """A trigger box on the "Trigger" layer standing on the ground at (x, z)."""
    ground = mk.height_at(x, z) if y is None else y
    return {"name": name, "layer": "Trigger", "position": mk.r3((x, ground, z)),
            "components": [{"type": "BoxCollider", "fields": {
                "isTrigger": True, "center": [0, size[1] / 2, 0], "size": mk.r3(size)}}]
            + visit_components(place)}


def yaw_towards(x, z, tx, tz):
    return round(math.degrees(math.atan2(tx - x, tz - z)), 1)


def mayor(mk, x, z):
    """Mayor Mabel: an old basset hound in a top hat and a sash, sitting on a podium."""
    s, b = mk.shape, mk.box
    dog = [
        s("Body", "Capsule", (0, 0.42, 0), (0.46, 0.46, 0.46), MAYOR_BROWN, euler=(90, 0, 0)),
        s("Chest", "Sphere", (0, 0.38, 0.3), (0.38, 0.36, 0.34), mk.WALL_CREAM),
        s("Sash", "Cylinder", (0, 0.44, 0.08), (0.5, 0.05, 0.5), POST_RED, euler=(62, 0, 0)),
        s("Medal", "Cylinder", (0.12, 0.5, 0.36), (0.1, 0.01, 0.1), mk.COIN, euler=(70, 0, 0),
          emission="#5A3C00"),
        s("Head", "Sphere", (0, 0.74, 0.5), (0.36, 0.34, 0.4), MAYOR_BROWN),
        s("Snout", "Capsule", (0, 0.67, 0.73), (0.2, 0.13, 0.2), mk.WALL_CREAM, euler=(90, 0, 0)),
        s("Nose", "Sphere", (0, 0.7, 0.86), (0.1, 0.08, 0.08), mk.INK),
        s("EyeL", "Sphere", (-0.09, 0.8, 0.66), (0.06, 0.05, 0.05), mk.INK),
        s("EyeR", "Sphere", (0.09, 0.8, 0.66), (0.06, 0.05, 0.05), mk.INK),
        s("EarL", "Capsule", (-0.2, 0.6, 0.47), (0.07, 0.22, 0.15), MAYOR_DARK, euler=(0, 0, 8)),
        s("EarR", "Capsule", (0.2, 0.6, 0.47), (0.07, 0.22, 0.15), MAYOR_DARK, euler=(0, 0, -8)),
        s("HatBrim", "Cylinder", (0, 0.9, 0.47), (0.36, 0.012, 0.36), HAT),
        s("HatCrown", "Cylinder", (0, 1.02, 0.47), (0.22, 0.12, 0.22), HAT),
        s("HatBand", "Cylinder", (0, 0.935, 0.47), (0.226, 0.025, 0.226), POST_RED),
        s("Tail", "Capsule", (0, 0.62, -0.5), (0.06, 0.16, 0.06), MAYOR_BROWN, euler=(-40, 0, 0)),
    ]
    # Short basset legs under the body, white paws.
    for i, (lx, lz) in enumerate([(-0.14, 0.22), (0.14, 0.22), (-0.14, -0.26), (0.14, -0.26)]):
        dog.append(s("Leg%d" % i, "Cylinder", (lx, 0.13, lz), (0.13, 0.09, 0.13), MAYOR_BROWN))
        dog.append(s("Paw%d" % i, "Sphere", (lx, 0.04, lz + 0.03), (0.15, 0.08, 0.18),
                     mk.WALL_CREAM))
    kids = [
        s("Podium", "Cylinder", (0, 0.25, 0), (1.9, 0.25, 1.9), mk.STONE),
        s("PodiumTop", "Cylinder", (0, 0.515, 0), (2.0, 0.015, 2.0), mk.WOOD_LIGHT),
        b("Step", (0, 0.12, 1.05), (0.9, 0.24, 0.4), mk.STONE_DARK),
        {"name": "Mabel", "position": [0, 0.53, 0], "scale": [1.5, 1.5, 1.5], "children": dog},
        {"id": "mayor_marker", "name": "Marker", "position": [0, 2.75, 0.7], "children": [
            b("Bar", (0, 0.36, 0), (0.16, 0.46, 0.16), mk.COIN, emission="#7A5200"),
            s("Dot", "Sphere", (0, 0, 0), (0.19, 0.19, 0.19), mk.COIN, emission="#7A5200")]},
    ]
    return {"name": "QuestGiver", "position": mk.r3((x, mk.height_at(x, z), z)),
            "euler": [0, yaw_towards(x, z, 0, 0), 0],
            "components": [
                mk.box_collider((0, 0.9, 0), (1.9, 1.8, 1.9)),
                {"type": "QuestGiver", "fields": {
                    "giverName": "Mayor Mabel", "greeting": "Errands for a good dog",
                    "quests": ["MailCall"] + [v[0] for v in VISITS] + ["TownExplorer"],
                    "marker": {"ref": "mayor_marker"}, "talkDistance": 3.0}}],
            "children": kids}


def ui(name, anchor, pos, size, components=(), children=(), active=True, oid=None):
    o = {"name": name, "components": [{"type": "RectTransform", "fields": {
        "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(anchor),
        "anchoredPosition": list(pos), "sizeDelta": list(size)}}] + list(components)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    if oid:
        o["id"] = oid
    return o


def text(value, size, colour, alignment=4, bold=False):
    return {"type": "Text", "fields": {
        "text": value, "fontSize": size, "color": colour, "alignment": alignment,
        "font": "DejaVuSans-Bold" if bold else "DejaVuSans", "raycastTarget": False}}


def image(colour, radius=0, taps=False):
    return {"type": "Image", "fields": {"color": colour, "cornerRadius": radius,
                                        "raycastTarget": taps}}


def mail_canvas(mk):
    """The panel the mail opens: a letter on paper with the tip and a Close button."""
    stripes = [ui("Stripe%d" % i, (0, 1), (24 + i * 64, -18), (40, 12),
                  [image(POST_RED if i % 2 == 0 else mk.ROOF_BLUE, 3)]) for i in range(10)]
    card = ui("Paper", (0.5, 0.5), (0, 10), (700, 440), [image(mk.PANEL, 18, True)], stripes + [
        ui("Header", (0.5, 1), (0, -50), (620, 56), [text("A letter for you!", 40, mk.INK, 4, True)]),
        ui("From", (0.5, 1), (0, -104), (620, 36),
           [text("From Mayor Mabel, with a paw print", 22, mk.INK + "99")]),
        ui("Tip", (0.5, 0.5), (0, 6), (600, 110), [text("", 32, mk.INK)], oid="mail_tip"),
        ui("CloseButton", (0.5, 0), (0, 30), (280, 96), [
            image(mk.ACCENT, 10, True),
            {"type": "Button", "fields": {"onClick": [
                {"target": {"ref": "mailbox"}, "component": "MailControl", "method": "HideMail"}]}}],
           [ui("Label", (0.5, 0.5), (0, 0), (280, 96), [text("Close", 30, mk.PANEL, 4, True)])]),
    ])
    panel = {"id": "mail_panel", "name": "MailPanel", "active": False, "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                             "sizeDelta": [0, 0]}},
        image("#3A3F5873", 0, True)], "children": [card]}
    return {"name": "MailCanvas", "components": [
        {"type": "Canvas", "fields": {"renderMode": 0, "sortingOrder": 25}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1280, 720],
                                            "screenMatchMode": 0, "matchWidthOrHeight": 0.5}},
        {"type": "RectTransform"}], "children": [panel]}


def mailbox(mk, x, z):
    """A red mailbox on a post. Its lid lifts and its flag goes up when the dog comes by
    (animator "Mailbox"), a letter rises out of it, and 2 s later the mail panel opens."""
    s, b = mk.shape, mk.box
    kids = [
        b("Post", (0, 0.5, 0), (0.14, 1.0, 0.14), mk.WOOD),
        b("Foot", (0, 0.03, 0), (0.5, 0.06, 0.5), mk.STONE_DARK),
        b("Box", (0, 1.2, 0), (0.5, 0.42, 0.72), POST_RED),
        b("Slot", (0, 1.28, 0.362), (0.3, 0.05, 0.01), mk.INK, shadows=False),
        {"name": "Lid", "position": [0, 1.41, -0.36], "children": [
            s("Top", "Cylinder", (0, 0, 0.36), (0.5, 0.36, 0.5), POST_RED, euler=(90, 0, 0))]},
        {"name": "Flag", "position": [0.08, 1.1, 0.37], "children": [
            b("Stick", (0.14, 0, 0), (0.28, 0.035, 0.03), mk.INK),
            b("Banner", (0.26, 0.05, 0), (0.1, 0.1, 0.03), mk.COIN)]},
        {"id": "mail_letter", "name": "Letter", "position": [0, 1.45, 0], "active": False,
         "children": [
             b("Envelope", (0, 0, 0), (0.36, 0.26, 0.02), mk.PANEL, shadows=False),
             b("Stamp", (0.11, 0.07, 0.012), (0.07, 0.08, 0.005), POST_RED, shadows=False)]},
        {"name": "Solid", "components": [mk.box_collider((0, 0.8, 0), (0.55, 1.6, 0.8))]},
        mail_canvas(mk),
    ]
    return {"id": "mailbox", "name": "Mailbox", "layer": "Trigger",
            "position": mk.r3((x, mk.height_at(x, z), z)),
            "euler": [0, yaw_towards(x, z, 0, 0), 0],
            "components": [
                {"type": "BoxCollider", "fields": {"isTrigger": True, "center": [0, 1.0, 0.5],
                                                   "size": [2.6, 2.0, 2.6]}},
                {"type": "Animator", "fields": {"controller": "Mailbox"}},
                {"type": "MailControl", "fields": {
                    "MailBoxAni": {"ref": "mailbox"}, "Mail": {"ref": "mail_letter"},
                    "MailPanel": {"ref": "mail_panel"}, "TipsText": {"ref": "mail_tip"}}},
                sender("Mail", "Read")],
            "children": kids}
