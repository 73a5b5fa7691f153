/*
 * Builds Bullet capsules from a radius, a whole height and an axis, with the scale baked into the
 * measures. CharacterController makes its upright capsule through the same MakeShape.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/physics/BulletMath.h"

namespace pt {

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(float radius, float height,
                                                             int direction, const Vec3& scale) {
  Vec3 s = glm::abs(scale);
  int axis = std::clamp(direction, 0, 2);
  // The larger of the two scales across the axis widens the radius, so the section stays round:
  // radius 0.5 along y at scale (2, 1, 3) becomes 1.5.
  float across = axis == 0   ? std::max(s.y, s.z)
                 : axis == 1 ? std::max(s.x, s.z)
                             : std::max(s.x, s.y);
  float r = std::max(1e-4f, std::abs(radius) * across);
  // With r 0.5, a height of 2 leaves a straight part of 1; a height of 0.8 leaves 0, a sphere 1
  // across.
  float h = std::abs(height) * s[axis];
  // Bullet measures only the straight part between the caps.
  float straight = std::max(0.0f, h - 2 * r);
  switch (axis) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(r, straight);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(r, straight);
    default:
      return std::make_unique<btCapsuleShape>(r, straight);
  }
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vec3& scale) const {
  return MakeShape(radius, height, direction, scale);
}

Collider::Signature CapsuleCollider::ShapeSignature() const {
  return {center.x, center.y, center.z, radius, height, static_cast<float>(direction), 0, 0};
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
  t.Base<Collider>()
      .Field("center", &CapsuleCollider::center)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

PT_REGISTER_COMPONENT(CapsuleCollider);

}  // namespace pt
