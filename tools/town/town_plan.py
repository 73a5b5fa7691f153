"""The town's fixed numbers: its size, the pond, the ramp, the snowy hill and the home. The
terrain (make_town.py) and the props (town_props.py) both shape themselves by them."""

TOWN_HALF = 120.0  # the ground reaches from -120 to 120 on x and z
CELL = 4.0  # terrain grid spacing
WALL_AT = 114.0  # invisible walls stand here on every side
SPAWN = (0.0, 0.0, 0.0)
SPAWN_YAW = 90.0  # facing east, down the main street

POND_CENTRE = (-64.0, 64.0)
POND_SWIM = 9.0  # half the side of the square swimming trigger, inside the deep bed
POND_DEEP = 12.8  # radius of the flat deep bed
POND_SHORE = 17.5  # radius where the bed meets the lawn
POND_DEPTH = 0.7  # the bed under the deep part; a dog standing there has its head out
WATER_LEVEL = -0.18

RAMP_ANGLE = 20.0
RAMP_LENGTH = 8.0
RAMP_FOOT = (-40.0, -44.0)  # the ramp climbs north to south: its foot is at the north end

SNOW_HILL = (-82.0, -80.0, 5.0, 15.0)  # x, z, height, radius
HOME = (56.0, 62.0)
