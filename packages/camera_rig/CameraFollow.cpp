/*
 * Places a camera at an offset from its target, turned by the frame the binding mode chooses. With
 * damping, the gap to the wanted place is measured in that frame and partly closed on each axis.
 * The caller supplies the previous position, as none is stored here.
 */
#include "packages/camera_rig/CameraFollow.h"

#include <cmath>

#include "packages/camera_rig/CameraPose.h"

namespace pt {

void CameraFollow::Reflect(TypeBuilder<CameraFollow>& t) {
  t.Field("m_FollowOffset", &CameraFollow::m_FollowOffset)
      .Field("m_BindingMode", &CameraFollow::m_BindingMode)
      .Field("m_XDamping", &CameraFollow::m_XDamping)
      .Field("m_YDamping", &CameraFollow::m_YDamping)
      .Field("m_ZDamping", &CameraFollow::m_ZDamping);
}

Quat CameraFollow::Frame(const Transform& target) const {
  switch (m_BindingMode) {
    case FollowBinding::LockToTarget:
      return target.Rotation();
    case FollowBinding::WorldSpace:
      return Quat(1, 0, 0, 0);
    case FollowBinding::LockToTargetWithWorldUp:
    default: {
      Vec3 f = target.Forward();
      // A target facing straight up or down has no heading, so its up vector stands in, flipped
      // when it faces up so that the heading does not jump half a turn.
      if (std::fabs(f.x) < 1e-6f && std::fabs(f.z) < 1e-6f)
        f = target.Up() * -std::copysign(1.0f, f.y);
      return math::AngleAxis(std::atan2(f.x, f.z) * math::kRad2Deg, Vec3(0, 1, 0));
    }
  }
}

Vec3 CameraFollow::Position(const Transform& target, const Vec3& previous, float dt,
                            bool damp) const {
  Quat frame = Frame(target);
  Vec3 desired = target.Position() + frame * m_FollowOffset;
  if (!damp) return desired;
  // Damped in the target's space, so "behind" and "above" settle at their own rates.
  Vec3 gap = glm::inverse(frame) * (desired - previous);
  // At 60 frames a second, a damping of 1 s closes about 7% of the gap each frame.
  gap.x *= DampingFraction(m_XDamping, dt);
  gap.y *= DampingFraction(m_YDamping, dt);
  gap.z *= DampingFraction(m_ZDamping, dt);
  return previous + frame * gap;
}

PT_REGISTER_COMPONENT(CameraFollow);

}  // namespace pt
