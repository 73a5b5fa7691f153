/*
 * Registers a marker component that has no fields and does no work of its own.
 */
#include "game/scenery/GlobalSnowIntegration.h"

PT_REGISTER_COMPONENT(GlobalSnowIntegration);
