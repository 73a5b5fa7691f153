"""The town's world items: bones, hydrants, showers, sprinklers, props to push, lamps, the
pitching machine, the portal, carry toys and their effects (templates under Town/ and the
objects placed in the zones). make_town.py imports this module and calls `templates()` and the
placing functions."""

from scene_kit import *  # noqa: F401,F403  (the palette, shapes and props)

BALL_YELLOW = "#E4EC4A"


def pitch_ball_template():
    """The pitching machine's ball: a tennis ball of 20 kg, so the machine's one step of force
    (200 / mass m/s) sends it off at 10 m/s; it knocks, thuds and rolls and is gone after 8 s."""
    kids = [shape("Ball", "Sphere", (0, 0, 0), (0.26, 0.26, 0.26), BALL_YELLOW),
            shape("Seam", "Sphere", (0, 0, 0), (0.27, 0.05, 0.27), PANEL, shadows=False)]
    o = template("PitchBall", kids, [
        {"type": "SphereCollider", "fields": {"radius": 0.13,
                                              "material": {"bounciness": 0.6}}},
        {"type": "Rigidbody", "fields": {"mass": 20, "drag": 0.05, "angularDrag": 0.3}},
        {"type": "AudioSource", "fields": {"spatialBlend": 1.0, "minDistance": 2,
                                           "maxDistance": 30, "outputAudioMixerGroup": "SFX"}},
        {"type": "SceneHitItem", "fields": {"hitClip": "Audio/Knock", "dropClip": "Audio/Thud",
                                            "rollClip": "Audio/Roll"}},
        {"type": "ParticleDestory", "fields": {"isDestory": True, "life_time": 8}},
    ])
    o["object"]["tag"] = "MoveProps"
    return o


def templates():
    return {
        "PitchBall": pitch_ball_template,
    }
