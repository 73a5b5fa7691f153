/*
 * Turns the box's fields into a Bullet shape with the world scale baked in, and into a signature
 * that changes whenever one of those fields does.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include "engine/physics/BulletMath.h"

namespace pt {

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vec3& scale) const {
  Vec3 half = glm::abs(size * scale) * 0.5f;
  // A zero size or scale on an axis still gives a box 0.0002 thick there.
  half = glm::max(half, Vec3(1e-4f));
  auto shape = std::make_unique<btBoxShape>(physics::ToBt(half));
  // Bullet keeps the margin inside the box; thin boxes need a thinner margin.
  float smallest = std::min({half.x, half.y, half.z});
  // Half extents of 0.5, 0.5 and 0.02 give a margin of 0.01 instead of 0.04.
  shape->setMargin(std::min(0.04f, smallest * 0.5f));
  return shape;
}

Collider::Signature BoxCollider::ShapeSignature() const {
  return {center.x, center.y, center.z, size.x, size.y, size.z, 0, 0};
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
  t.Base<Collider>().Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

PT_REGISTER_COMPONENT(BoxCollider);

}  // namespace pt
