/*
 * Casts a ray from the aim point towards the wanted place and shortens the distance when something
 * solid is in the way. The distance used is remembered between calls, which lets the camera pull
 * in at once but ease out over several frames.
 */
#include "packages/camera_rig/CameraCollider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "packages/camera_rig/CameraPose.h"

namespace pt {

void CameraCollider::Reflect(TypeBuilder<CameraCollider>& t) {
  t.Field("m_CameraRadius", &CameraCollider::m_CameraRadius)
      .Field("m_MinimumDistance", &CameraCollider::m_MinimumDistance)
      .Field("m_Damping", &CameraCollider::m_Damping)
      .Field("m_IgnoreTag", &CameraCollider::m_IgnoreTag);
}

Vec3 CameraCollider::Resolve(const Transform& target, const Vec3& aimPoint, const Vec3& desired,
                             float dt, bool hadPrevious) {
  Vec3 line = desired - aimPoint;
  float wanted = glm::length(line);
  obstructed_ = false;
  // Too short to give a direction; the remembered distance is left as it was.
  if (wanted < 1e-4f) return desired;
  Vec3 direction = line / wanted;

  // The nearest solid collider along the line that is not part of the target.
  float allowed = wanted;
  // The ray runs one radius past the wanted place, so a wall just behind the camera counts too:
  // wanting 5 with a wall at 5.1 gives 4.85.
  for (const RaycastHit& hit :
       Physics::RaycastAll(aimPoint, direction, wanted + m_CameraRadius, kDefaultRaycastLayers,
                           QueryTriggerInteraction::Ignore)) {
    if (!hit.collider) continue;
    Transform& hitTransform = hit.collider->GetTransform();
    if (&hitTransform == &target || hitTransform.IsChildOf(&target)) continue;
    bool ignored = false;
    for (Transform* t = &hitTransform; t && !ignored && !m_IgnoreTag.empty(); t = t->Parent())
      ignored = t->GetGameObject().CompareTag(m_IgnoreTag);
    if (ignored) continue;
    allowed = std::max(m_MinimumDistance, hit.distance - m_CameraRadius);
    obstructed_ = allowed < wanted;
    // The first hit that counts ends the search, which relies on RaycastAll returning the nearest
    // first.
    break;
  }

  float distance = allowed;
  // In at once (never show the inside of a wall); out gently so the view does not jump.
  if (hadPrevious && distance_ >= 0.0f && distance > distance_)
    distance = distance_ + (distance - distance_) * DampingFraction(m_Damping, dt);
  // The minimum distance may exceed the wanted one; this keeps the camera from being pushed out
  // past `desired`, so wanting 0.4 stays 0.4.
  distance_ = std::min(distance, wanted);
  return aimPoint + direction * distance_;
}

PT_REGISTER_COMPONENT(CameraCollider);

}  // namespace pt
