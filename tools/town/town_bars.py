"""The wild animals' health bars: a small screen-space canvas on each animal whose bar floats
over the animal's head, scales with its distance to the camera and fades as the dog moves
away. Used by town_animals.py (and through it by the areas' animals)."""

# The HUD's canvas sorts at 10: the bars draw under it.
BAR_ORDER = 5
BAR_SIZE = (92, 14)  # reference pixels at 1280 x 720, before the distance scaling
# The bar gives both images one colour, white with the fade in its alpha: their colours are
# their pictures' (tools/scenery/make_scenery.py).
BACK_PICTURE = "sprites/Bars/Back.png"
FILL_PICTURE = "sprites/Bars/Fill.png"


def rect(size=(0, 0), anchor_min=(0, 0), anchor_max=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {
        "anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "pivot": list(pivot),
        "sizeDelta": list(size)}}


def animal_bar(y, life):
    """The animal's bar: the canvas "Bar", its point `BarPoint` `y` metres over the animal's
    origin, and the slider (id "bar", maximum `life`) whose fill shows the animal's life. The
    bar's bottom centre sits on the point's screen position."""
    point = {"id": "bar_point", "name": "BarPoint", "position": [0, round(y, 3), 0]}
    fill = {"name": "Fill Area", "components": [rect((-4, -4), (0, 0), (1, 1))], "children": [
        {"name": "Fill", "id": "fill", "components": [
            rect((0, 0), (0, 0), (1, 1)),
            {"type": "Image", "fields": {"sprite": FILL_PICTURE, "raycastTarget": False}}]}]}
    bar = {"id": "bar", "name": "HealthBar", "components": [
        rect(BAR_SIZE, pivot=(0.5, 0)),
        {"type": "Image", "fields": {"sprite": BACK_PICTURE, "raycastTarget": False}},
        {"type": "Slider", "fields": {"fillRect": {"ref": "fill", "component": "RectTransform"},
                                      "interactable": False, "transition": 0,
                                      "minValue": 0, "maxValue": life, "value": life}},
        {"type": "VitalBarFollow", "fields": {
            "followObject": {"ref": "bar_point"}, "enableBasedScaling": True,
            "Blood": {"ref": "bar", "component": "Image"},
            "BloodImage": {"ref": "fill", "component": "Image"}}}],
        "children": [fill]}
    canvas = {"name": "Bar", "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "fields": {"renderMode": 0}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1280, 720],
                                            "screenMatchMode": 0, "matchWidthOrHeight": 0.5}},
        {"type": "UIDepth", "fields": {"isUI": True, "order": BAR_ORDER}},
        {"type": "VitalBarPlayerLink"}], "children": [bar]}
    return [point, canvas]
