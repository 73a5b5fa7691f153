/*
 * Draws numbers and points from one 64-bit engine, whose state advances with each draw, so the
 * order of calls decides later values. Points are redrawn until they fit, so a call may take
 * several draws.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace pt {

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // The distribution includes both ends, hence max - 1: Range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int> d(min, max - 1);
  return d(engine_);
}

float Random::Value() {
  // 24 random bits over [0, 2^24] so both ends can come up.
  uint64_t bits = engine_() % ((1ull << 24) + 1);
  return static_cast<float>(static_cast<double>(bits) / static_cast<double>(1ull << 24));
}

float Random::Range(float min, float max) {
  if (max < min) std::swap(min, max);
  return min + (max - min) * Value();
}

Vec3 Random::InsideUnitSphere() {
  for (;;) {
    Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec2 Random::InsideUnitCircle() {
  for (;;) {
    Vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec3 Random::OnUnitSphere() {
  for (;;) {
    Vec3 p = InsideUnitSphere();
    float len = glm::length(p);
    // Very short vectors are redrawn, as dividing by a near-zero length loses precision.
    if (len > 1e-3f) return p / len;
  }
}

}  // namespace pt
