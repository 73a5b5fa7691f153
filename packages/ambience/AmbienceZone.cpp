/*
 * Tests whether a world point lies in a box that moves with its object but ignores the object's
 * rotation and scale.
 */
#include "packages/ambience/AmbienceZone.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace pt {

PT_REGISTER_COMPONENT(AmbienceZone);

void AmbienceZone::Reflect(TypeBuilder<AmbienceZone>& t) {
  t.Field("size", &AmbienceZone::size)
      .Field("loops", &AmbienceZone::loops)
      .Field("oneShots", &AmbienceZone::oneShots);
}

bool AmbienceZone::Contains(const Vec3& point) const {
  const Vec3 d = glm::abs(point - GetTransform().Position());
  // A negative size acts like its positive twin; 40 across reaches 20 each way.
  const Vec3 half = glm::abs(size) * 0.5f;
  return d.x <= half.x && d.y <= half.y && d.z <= half.z;
}

}  // namespace pt
