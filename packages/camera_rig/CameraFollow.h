#pragma once
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace pt {

// How a follow offset turns with its target.
enum class FollowBinding {
  LockToTargetWithWorldUp = 0,  // turns with the target's heading only: no roll or pitch
  LockToTarget = 1,             // turns with the target's full rotation
  WorldSpace = 2,               // never turns
};

// The follow component of a virtual camera (on the same object): keeps the camera at
// `m_FollowOffset` from the follow target, in the target's space, reaching it with a damping
// time per axis of that space.
class CameraFollow : public Component {
 public:
  static void Reflect(TypeBuilder<CameraFollow>& t);

  Vec3 m_FollowOffset{0.0f, 0.0f, -10.0f};
  FollowBinding m_BindingMode = FollowBinding::LockToTargetWithWorldUp;
  float m_XDamping = 1.0f;  // seconds
  float m_YDamping = 1.0f;
  float m_ZDamping = 1.0f;

  // Where the camera should be now, coming from `previous`.
  Vec3 Position(const Transform& target, const Vec3& previous, float dt, bool damp) const;
  // The rotation the offset is expressed in.
  Quat Frame(const Transform& target) const;
};

}  // namespace pt
