#pragma once
#include "engine/core/Math.h"

// One hit: from the centre of the one hit towards the one hitting (not normalised), and how
// much damage it does.
struct DamageValues {
  pt::Vec3 Direction{0};
  float Amount = 0;

  DamageValues(pt::Vec3 dir, float amount) : Direction(dir), Amount(amount) {}
};

// What the dog's bite can hurt (the wild animals): a component that also derives from this.
class Damageable {
 public:
  virtual ~Damageable() = default;
  // True when the hit landed; false when the target warded it off (dead, immune, just hit).
  virtual bool getDamaged(const DamageValues& DV) = 0;
};
