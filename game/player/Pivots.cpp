/*
 * Registers the marker component and opens its ray length to scenes.
 */
#include "game/player/Pivots.h"

PT_REGISTER_COMPONENT(Pivots);

void Pivots::Reflect(pt::TypeBuilder<Pivots>& t) {
  t.Field("multiplier", &Pivots::multiplier);
}
