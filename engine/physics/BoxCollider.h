#pragma once
#include "engine/physics/Collider.h"

namespace pt {

// A box of `size` centred at `center` in the object's space.
class BoxCollider : public Collider {
 public:
  Vec3 center{0};
  Vec3 size{1};

  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
  Vec3 Center() const override { return center; }
  Signature ShapeSignature() const override;
  static void Reflect(TypeBuilder<BoxCollider>& t);
};

}  // namespace pt
