/*
 * Turns a sphere's radius and its object's scale into a Bullet shape, and lists the fields that
 * define it.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/physics/BulletMath.h"

namespace pt {

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vec3& scale) const {
  Vec3 s = glm::abs(scale);
  // Radius 0.5 under scale (1, -3, 2) gives 1.5; the floor keeps a zero radius or scale from
  // making an empty sphere.
  float r = std::max(1e-4f, std::abs(radius) * std::max({s.x, s.y, s.z}));
  return std::make_unique<btSphereShape>(r);
}

Collider::Signature SphereCollider::ShapeSignature() const {
  // Unused slots stay 0. Scale is absent, as BuildShape receives it separately.
  return {center.x, center.y, center.z, radius, 0, 0, 0, 0};
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
  t.Base<Collider>()
      .Field("center", &SphereCollider::center)
      .Field("radius", &SphereCollider::radius);
}

PT_REGISTER_COMPONENT(SphereCollider);

}  // namespace pt
