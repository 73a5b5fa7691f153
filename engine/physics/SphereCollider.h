#pragma once
#include "engine/physics/Collider.h"

namespace pt {

// A sphere of `radius` at `center`; scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
 public:
  Vec3 center{0};
  float radius = 0.5f;

  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
  Vec3 Center() const override { return center; }
  Signature ShapeSignature() const override;
  static void Reflect(TypeBuilder<SphereCollider>& t);
};

}  // namespace pt
