#pragma once
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace pt {

// The aim component of a virtual camera (on the same object): turns the camera towards the
// look-at target, aiming at `m_TrackedObjectOffset` in the target's space, with damping
// times for turning (horizontal) and tilting (vertical).
class CameraAim : public Component {
 public:
  static void Reflect(TypeBuilder<CameraAim>& t);

  Vec3 m_TrackedObjectOffset{0.0f};
  float m_HorizontalDamping = 0.5f;  // seconds
  float m_VerticalDamping = 0.5f;

  // The world point aimed at.
  Vec3 AimPoint(const Transform& target) const;
  // The camera's rotation now, standing at `position`, coming from `previous`.
  Quat Rotation(const Transform& target, const Vec3& position, const Quat& previous, float dt,
                bool damp) const;
};

}  // namespace pt
