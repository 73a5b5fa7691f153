/*
 * Registers the marker component; it has no fields or behaviour to implement.
 */
#include "game/scenery/TrafficData.h"

PT_REGISTER_COMPONENT(TrafficData);
