#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace pt {

// Keeps a virtual camera (on the same object) from going through walls: when a solid collider
// stands between the target it looks at and the place it wants to be, the camera moves in along
// that line to just in front of it, at once; once the way is clear it eases back out over
// `m_Damping` seconds. The target's own colliders (its whole hierarchy) and colliders on
// objects tagged `m_IgnoreTag` never push the camera; triggers never do.
class CameraCollider : public Component {
 public:
  static void Reflect(TypeBuilder<CameraCollider>& t);

  float m_CameraRadius = 0.25f;    // metres kept between the camera and a wall
  float m_MinimumDistance = 0.6f;  // never closer to the target than this
  float m_Damping = 0.4f;          // seconds to ease back out
  std::string m_IgnoreTag = "Player";

  // Where the camera may stand when it wants `desired` and looks at `aimPoint` on `target`.
  // `hadPrevious` is false on a camera's first frame in use (no easing from a stale place).
  Vec3 Resolve(const Transform& target, const Vec3& aimPoint, const Vec3& desired, float dt,
               bool hadPrevious);
  // Whether the last Resolve found the view blocked.
  bool IsObstructed() const { return obstructed_; }

 private:
  float distance_ = -1.0f;  // distance from the aim point used last frame
  bool obstructed_ = false;
};

}  // namespace pt
