/*
 * Ties a collider to the physics world: Awake registers it, changes mark it dirty, and destruction
 * makes the world forget it. Calls to the world are skipped while `world_` is null.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace pt {

Collider::Collider() = default;

Collider::~Collider() {
  if (world_) world_->Forget(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
  // The search starts at the collider's own object, so its own body wins over a parent's. A body
  // that is no longer alive is passed over and the search goes on upwards.
  for (Transform* t = &GetTransform(); t; t = t->Parent()) {
    Rigidbody* body = t->GetGameObject().GetComponent<Rigidbody>();
    if (body && body->IsAlive()) return body;
  }
  return nullptr;
}

Bounds Collider::GetBounds() const {
  // Without a world the result is a point at the object's position, without the shape's offset.
  if (!world_) return Bounds{GetTransform().Position(), Vec3(0)};
  return world_->ColliderBounds(*this);
}

void Collider::Awake() {
  GetEngine().GetService<PhysicsWorld>().Register(*this);
}

void Collider::MarkChanged() {
  if (world_) world_->MarkDirty(*this);
}

void Collider::OnActiveStateChanged(bool) {
  MarkChanged();
}

void Collider::OnDestroy() {
  if (world_) world_->Forget(*this);
}

void Collider::Reflect(TypeBuilder<Collider>& t) {
  t.Field("isTrigger", &Collider::isTrigger).Field("material", &Collider::material);
}

namespace physics {

// The index matters only with several parts: -1 finds the sole part of a list of one, but gives
// null for a list of two.
Collider* Proxy::Part(int index) const {
  if (single) return single;
  if (!parts || parts->empty()) return nullptr;
  if (parts->size() == 1) return (*parts)[0];
  if (index < 0 || index >= static_cast<int>(parts->size())) return nullptr;
  return (*parts)[static_cast<size_t>(index)];
}

}  // namespace physics
}  // namespace pt
