#pragma once
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace pt {

// The engine's one random source, seeded from the command line so runs repeat exactly.
class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }
  // Integer in [min, max); min when max <= min.
  int Range(int min, int max);
  // Float in [min, max], both ends included.
  float Range(float min, float max);
  // Float in [0, 1], both ends included.
  float Value();
  Vec3 InsideUnitSphere();
  Vec2 InsideUnitCircle();
  Vec3 OnUnitSphere();

 private:
  std::mt19937_64 engine_;
};

}  // namespace pt
