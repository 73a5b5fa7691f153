#pragma once
#include "engine/physics/Collider.h"

namespace pt {

// A capsule along axis `direction` (0 x, 1 y, 2 z). `height` is the whole length, caps
// included; a height below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
 public:
  Vec3 center{0};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
  Vec3 Center() const override { return center; }
  Signature ShapeSignature() const override;
  static void Reflect(TypeBuilder<CapsuleCollider>& t);

  // Builds a capsule shape of the engine's measure (height with caps) along an axis.
  static std::unique_ptr<btCollisionShape> MakeShape(float radius, float height, int direction,
                                                     const Vec3& scale);
};

}  // namespace pt
